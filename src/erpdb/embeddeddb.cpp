#include "embeddeddb.h"

#include "erproutines.h"
#include "oraclebuiltins.h"
#include "sessionstate_p.h"
#include "sqltranslator.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

#include <utility>

namespace erpdb
{

namespace
{

// The open sessions. A plain pointer, made with the first session and freed with the last:
// Qt's connection registry may close a connection while the process exits, after the static
// objects of this library are gone, and closing ends the session through this map.
QHash<sqlite3*, SessionState*>* openSessions = nullptr;

void addSession(SessionState* s)
{
    if (!openSessions) {
        openSessions = new QHash<sqlite3*, SessionState*>;
    }
    openSessions->insert(s->db, s);
}

// Runs when SQLite closes the connection: the session ends with it.
void destroySession(void* p)
{
    auto* s = static_cast<SessionState*>(p);
    if (openSessions) {
        openSessions->remove(s->db);
        if (openSessions->isEmpty()) {
            delete std::exchange(openSessions, nullptr);
        }
    }
    delete s;
}

// SQLite reports the close before it checks for statements still prepared, which would make
// the close fail: the routines' statements end here.
int onClose(unsigned type, void* p, void*, void*)
{
    if (type == SQLITE_TRACE_CLOSE) {
        finalizeRoutineStatements(static_cast<SessionState*>(p));
    }
    return 0;
}

void noop(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_null(ctx);
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || db.driverName() != QLatin1String("QSQLITE")) {
        return nullptr;
    }
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(h.constData());
}

// The user's statements see the ERP schemas only with the application role enabled, and never
// the accounts; the bridge's own statements see everything.
int authorize(void* p, int action, const char*, const char*, const char* database, const char*)
{
    const auto* s = static_cast<SessionState*>(p);
    if (s->internal > 0 || !database) {
        return SQLITE_OK;
    }
    const QString name = QString::fromUtf8(database).toUpper();
    if (name == systemSchemaName()) {
        return SQLITE_DENY;
    }
    if (s->role.isEmpty() && schemaNames().contains(name) && action == SQLITE_READ) {
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        throw DatabaseError(q.lastError().text().toStdString());
    }
}

QString fileUri(const QString& path)
{
    return QStringLiteral("file:") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
           QStringLiteral("?mode=ro");
}

void checkLogin(SessionState* s, const QString& user, const QString& password)
{
    sqlite3_stmt* stmt = nullptr;
    ++s->internal;
    sqlite3_prepare_v2(s->db, "SELECT SALT, PASSWORD_HASH FROM SYS.USERS WHERE USERNAME = ?1", -1,
                       &stmt, nullptr);
    --s->internal;
    const QString upper = user.toUpper();
    sqlite3_bind_text16(stmt, 1, upper.utf16(), int(upper.size() * 2), SQLITE_TRANSIENT);
    bool ok = false;
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int col) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)));
        };
        ok = hashPassword(text(0), password) == text(1);
    }
    sqlite3_finalize(stmt);
    if (!ok) {
        throw DatabaseError("ORA-01017: invalid username/password; logon denied");
    }
    s->user = upper;
}

void setUp(QSqlDatabase& db, const QString& folder, const QString& user, const QString& password)
{
    sqlite3* h = handleOf(db);
    if (!h) {
        throw DatabaseError("the embedded database needs the QSQLITE driver on the system SQLite");
    }
    auto* s = new SessionState;
    s->db = h;
    addSession(s);
    sqlite3_create_function_v2(h, "ORA__SESSION", 0, SQLITE_UTF8, s, noop, nullptr, nullptr,
                               destroySession);
    sqlite3_trace_v2(h, SQLITE_TRACE_CLOSE, onClose, s);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    QStringList files = schemaNames();
    files << systemSchemaName();
    for (const QString& name : files) {
        exec(db, QStringLiteral("ATTACH DATABASE '%1' AS %2")
                     .arg(fileUri(QDir(folder).filePath(name + QStringLiteral(".db"))), name));
    }
    // The key-list table is private to the session and keeps its rows across commits.
    exec(db, QStringLiteral("ATTACH DATABASE ':memory:' AS VORLA"));
    exec(db, QStringLiteral("CREATE TABLE VORLA.CLAUSULA_IN (CHAVE NUMBER(5), NUMERO NUMBER, "
                            "CARACTER VARCHAR2(4000), DATA DATE)"));
    exec(db, QStringLiteral("CREATE INDEX VORLA.CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE)"));
    exec(db, QStringLiteral("CREATE TABLE main.DUAL (DUMMY VARCHAR2(1))"));
    exec(db, QStringLiteral("INSERT INTO main.DUAL VALUES ('X')"));
    exec(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    registerOracleBuiltins(h, s);
    registerErpRoutines(h, s);
    checkLogin(s, user, password);
    sqlite3_set_authorizer(h, authorize, s);
}

} // namespace

SessionState* sessionState(sqlite3* db)
{
    return openSessions ? openSessions->value(db, nullptr) : nullptr;
}

bool isEmbeddedServer(const QString& serverName)
{
    return serverName.startsWith(QLatin1String("sqlite:"));
}

QString embeddedFolder(const QString& serverName)
{
    return isEmbeddedServer(serverName) ? serverName.mid(7) : QString();
}

QSqlDatabase openEmbedded(const QString& connectionName, const QString& folder, const QString& user,
                          const QString& password)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        throw DatabaseError(
            QStringLiteral("embedded database folder not found: %1").arg(folder).toStdString());
    }
    QStringList files = schemaNames();
    files << systemSchemaName();
    for (const QString& name : files) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".db"));
        if (!QFileInfo(path).isFile()) {
            throw DatabaseError(
                QStringLiteral("embedded database file not found: %1").arg(path).toStdString());
        }
    }
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            throw DatabaseError(db.lastError().text().toStdString());
        }
        setUp(db, folder, user, password);
        return db;
    } catch (...) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
}

bool isEmbedded(const QSqlDatabase& db)
{
    sqlite3* h = handleOf(db);
    return h && sessionState(h);
}

QString translate(const QString& oracleSql)
{
    // Report statements repeat; translating each text once keeps the bridge off the profile.
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(oracleSql);
    if (it != cache.constEnd()) {
        return it.value();
    }
    QString sql = translateOracleSql(oracleSql, erpRoutineNames());
    if (cache.size() > 512) {
        cache.clear();
    }
    cache.insert(oracleSql, sql);
    return sql;
}

void beginStatement(const QSqlDatabase& db)
{
    if (SessionState* s = sessionState(handleOf(db))) {
        s->statementTime = serverNow();
    }
}

QString toDbText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime fromDbText(const QString& text)
{
    if (text.size() != 19) {
        return {};
    }
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime serverNow()
{
    const qint64 offset = qEnvironmentVariableIntValue("RASTRO_SERVER_CLOCK_OFFSET");
    QDateTime now = QDateTime::currentDateTime().addSecs(offset);
    const QTime t = now.time();
    now.setTime(QTime(t.hour(), t.minute(), t.second()));
    return now;
}

QStringList databaseFiles(const QString& folder)
{
    QStringList files;
    for (const QString& name : schemaNames() + QStringList{systemSchemaName()}) {
        files << QDir(folder).filePath(name + QStringLiteral(".db"));
    }
    return files;
}

} // namespace erpdb
