/*
 * Opens the ERP database kept in SQLite files as a Qt connection that behaves like an Oracle
 * session. An in-memory main database gets the files attached read-only, then the Oracle functions
 * and ERP routines are registered, the login is checked and an authorizer is installed. Each
 * connection has one SessionState, found through a map keyed by the SQLite handle and freed by
 * SQLite when the connection closes. Other functions translate and cache Oracle SQL, supply the
 * server time, convert dates, and turn SQLite error codes into messages that name the faulty file.
 */
#include "embeddeddb.h"

#include "erproutines.h"
#include "oraclebuiltins.h"
#include "platform/filesystem.h"
#include "printable.h"
#include "sessionstate_p.h"
#include "sqltranslator.h"

#include <QDir>
#include <QFile>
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

// The map only finds the session; destroySession is what frees it.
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
            // exchange() clears the pointer before the map is deleted, so a later sessionState()
            // finds no map and a later addSession() makes a new one.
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

// Body of ORA__SESSION. The function is registered for the sake of its destructor, destroySession,
// and calling it just yields NULL.
void noop(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_null(ctx);
}

// Gives the SQLite handle behind a Qt connection, or null when the connection is invalid, closed
// or of another driver. The type name is checked before the cast, because the variant's content is
// read as a raw pointer.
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
    // SQLite asks while a statement is being prepared, so the bridge must raise s->internal around
    // its own prepare calls. Actions that concern no particular database come with a null name and
    // are allowed.
    if (s->internal > 0 || !database) {
        return SQLITE_OK;
    }
    // Upper-cased for the comparisons below, since SQL may spell a schema name in any case.
    const QString name = QString::fromUtf8(database).toUpper();
    if (name == systemSchemaName()) {
        return SQLITE_DENY;
    }
    // Without a role only reading columns of the ERP schemas is refused. Other actions pass, and
    // so do reads in other databases such as VORLA and main.
    if (s->role.isEmpty() && schemaNames().contains(name) && action == SQLITE_READ) {
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

QString fileUri(const QString& path)
{
    // The path is percent-encoded except for the slashes, because a '?' or '#' in it would end the
    // path part of the URI: /data/a?b becomes file:/data/a%3Fb?mode=ro. The mode makes SQLite open
    // the file read-only.
    return QStringLiteral("file:") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
           QStringLiteral("?mode=ro");
}

// Why the file or folder at path cannot be used, or empty when it can. A missing one and one
// behind a folder we may not search are different faults and are told apart.
QString pathProblem(const QString& path, bool folder)
{
    const platform::PathStatus status = platform::pathStatus(path);
    const QString what = folder ? QStringLiteral("folder") : QStringLiteral("file");
    switch (status.kind) {
    case platform::PathStatus::Missing:
        return QStringLiteral("embedded database %1 not found: %2").arg(what, printable(path));
    case platform::PathStatus::Unreadable:
        return QStringLiteral("The database %1 %2 is unreadable: %3.")
            .arg(what, printable(path), status.reason);
    case platform::PathStatus::Folder:
        if (!folder) {
            return QStringLiteral("embedded database file not found: %1 is not a file")
                .arg(printable(path));
        }
        break;
    case platform::PathStatus::File:
    case platform::PathStatus::Other:
        if (folder) {
            return QStringLiteral("embedded database folder not found: %1").arg(printable(path));
        }
        if (status.kind == platform::PathStatus::Other) {
            return QStringLiteral("embedded database file not found: %1 is not a file")
                .arg(printable(path));
        }
        break;
    }
    QString reason;
    // The kind is right at this point, but it may still be unreadable for this user.
    if (!platform::canRead(path, folder, &reason)) {
        return QStringLiteral("The database %1 %2 is unreadable: %3.")
            .arg(what, printable(path), reason);
    }
    // SQLite takes a file of 0 bytes for a valid empty database, so attaching it would succeed and
    // the fault would show only later, as missing tables.
    if (!folder && status.size == 0) {
        return QStringLiteral("The database file %1 is damaged: it is empty (0 bytes).")
            .arg(printable(path));
    }
    return {};
}

// The text for a failure with SQLite's (extended) code on the file at path, when the code
// says the file is damaged or cannot be read; empty for any other failure.
QString fileFailure(const QString& path, int code, const QString& detail)
{
    // The low byte of an extended code is the primary one: SQLITE_IOERR_READ is 266, that is 10 +
    // 256, and the mask leaves 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("The database file %1 is damaged (%2).").arg(printable(path), detail);
    case SQLITE_READONLY:
        // A journal left by an interrupted write has to be rolled back before the file can be
        // read, and a read-only connection cannot do that. Any other SQLITE_READONLY is a refused
        // write and says nothing about the state of the file.
        if (code == SQLITE_READONLY_ROLLBACK ||
            QFileInfo::exists(path + QStringLiteral("-journal"))) {
            return QStringLiteral("The database file %1 is unreadable: an interrupted write left "
                                  "the journal %1-journal, which must be rolled back by opening "
                                  "the file with write access, or the file restored (%2).")
                .arg(printable(path), detail);
        }
        return {};
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
        return QStringLiteral("The database file %1 is unreadable (%2).")
            .arg(printable(path), detail);
    default:
        return {};
    }
}

// Path of the file attached under the schema name, or empty when there is no such schema.
QString fileOf(sqlite3* h, const QString& schema)
{
    const char* name = sqlite3_db_filename(h, schema.toUtf8().constData());
    // In Qt's spelling, as every other path of the messages (SQLite's is the system's own).
    return name ? QDir::fromNativeSeparators(QString::fromUtf8(name)) : QString();
}

void attach(sqlite3* h, const QString& path, const QString& schema)
{
    const QByteArray sql =
        QStringLiteral("ATTACH DATABASE '%1' AS %2")
            .arg(QString(fileUri(path)).replace(u'\'', QStringLiteral("''")), schema)
            .toUtf8();
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Code and text are fetched right after the failure, as the next SQLite call on this
        // handle may replace them.
        const int code = sqlite3_extended_errcode(h);
        const QString detail = QString::fromUtf8(sqlite3_errmsg(h));
        const QString failure = fileFailure(path, code, detail);
        throw DatabaseError(failure.isEmpty() ? detail : failure, DatabaseError::Codes::Sqlite,
                            code);
    }
}

void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        throw DatabaseError(q.lastError().text(), DatabaseError::Codes::Sqlite,
                            q.lastError().nativeErrorCode().toInt());
    }
}

// Compares the salted hash of the typed password with the stored one. An unknown user and a wrong
// password end in the same ORA-01017, while a failure to read the accounts is thrown as an SQLite
// error. s->user is set only once the login is accepted.
void checkLogin(SessionState* s, const QString& user, const QString& password)
{
    sqlite3_stmt* stmt = nullptr;
    ++s->internal;
    sqlite3_prepare_v2(s->db, "SELECT SALT, PASSWORD_HASH FROM SYS.USERS WHERE USERNAME = ?1", -1,
                       &stmt, nullptr);
    --s->internal;
    const QString upper = user.toUpper();
    // The length is given in bytes, two for each UTF-16 unit, so "ANA" is passed as 6.
    // SQLITE_TRANSIENT makes SQLite copy the text.
    sqlite3_bind_text16(stmt, 1, upper.utf16(), int(upper.size() * 2), SQLITE_TRANSIENT);
    bool ok = false;
    // stmt is null when the prepare failed; its error code then takes the place of a step result.
    const int rc = stmt ? sqlite3_step(stmt) : sqlite3_errcode(s->db);
    if (rc == SQLITE_ROW) {
        auto text = [&](int col) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)));
        };
        ok = hashPassword(text(0), password) == text(1);
    }
    // A read error is not a wrong password: it must not send the user looking for one.
    const int code =
        rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(s->db);
    const QString detail = QString::fromUtf8(sqlite3_errmsg(s->db));
    sqlite3_finalize(stmt);
    if (code != SQLITE_OK) {
        const QString path = fileOf(s->db, systemSchemaName());
        const QString failure = fileFailure(path, code, detail);
        throw DatabaseError(failure.isEmpty() ? detail : failure, DatabaseError::Codes::Sqlite,
                            code);
    }
    if (!ok) {
        throw DatabaseError::oracle(
            1017, QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    }
    s->user = upper;
}

// Turns a freshly opened connection into a session. The order matters: the session must exist
// before the functions that receive it, the files must be attached before the login reads the
// accounts, and the authorizer comes last so that it does not apply to the set-up's own
// statements. A throw part way leaves the closing to openEmbedded.
void setUp(QSqlDatabase& db, const QString& folder, const QString& user, const QString& password)
{
    sqlite3* h = handleOf(db);
    if (!h) {
        throw DatabaseError("the embedded database needs the QSQLITE driver on the system SQLite");
    }
    auto* s = new SessionState;
    s->db = h;
    addSession(s);
    // From here on the connection owns the session: SQLite calls destroySession when the function
    // is dropped, which happens at the latest on close.
    sqlite3_create_function_v2(h, "ORA__SESSION", 0, SQLITE_UTF8, s, noop, nullptr, nullptr,
                               destroySession);
    sqlite3_trace_v2(h, SQLITE_TRACE_CLOSE, onClose, s);
    // Switches off SQLite's habit of reading an unknown double-quoted name as a string, so a
    // misspelt "COLUMN" is an error, as in Oracle, and not a constant text.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    QStringList files = schemaNames();
    files << systemSchemaName();
    for (const QString& name : files) {
        attach(h, QDir(folder).filePath(name + QStringLiteral(".db")), name);
    }
    // The key-list table is private to the session and keeps its rows across commits.
    exec(db, QStringLiteral("ATTACH DATABASE ':memory:' AS VORLA"));
    exec(db, QStringLiteral("CREATE TABLE VORLA.CLAUSULA_IN (CHAVE NUMBER(5), NUMERO NUMBER, "
                            "CARACTER VARCHAR2(4000), DATA DATE)"));
    exec(db, QStringLiteral("CREATE INDEX VORLA.CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE)"));
    // Oracle's one-row table, for statements of the form SELECT ... FROM DUAL. It lives in the
    // in-memory main database, so no file is touched.
    exec(db, QStringLiteral("CREATE TABLE main.DUAL (DUMMY VARCHAR2(1))"));
    exec(db, QStringLiteral("INSERT INTO main.DUAL VALUES ('X')"));
    // SQLite's LIKE ignores the case of ASCII letters by default, Oracle's does not.
    exec(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    registerOracleBuiltins(h, s);
    registerErpRoutines(h, s);
    checkLogin(s, user, password);
    sqlite3_set_authorizer(h, authorize, s);
}

} // namespace

// Null when the handle belongs to no session, also before the first session opens and after the
// last has closed.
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
    // 7 is the length of "sqlite:", so "sqlite:/srv/erp" gives "/srv/erp". Any other server name
    // gives an empty string.
    return isEmbeddedServer(serverName) ? serverName.mid(7) : QString();
}

// Opens and logs in a session under connectionName, or throws DatabaseError and leaves no
// connection of that name behind. Folder and files are checked before the connection is made, so
// that a plain fault is reported with its path.
QSqlDatabase openEmbedded(const QString& connectionName, const QString& folder, const QString& user,
                          const QString& password)
{
    if (folder.isEmpty()) {
        throw DatabaseError("embedded database folder not found: ");
    }
    if (const QString problem = pathProblem(folder, true); !problem.isEmpty()) {
        throw DatabaseError(problem.toStdString());
    }
    QStringList files = schemaNames();
    files << systemSchemaName();
    for (const QString& name : files) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".db"));
        if (const QString problem = pathProblem(path, false); !problem.isEmpty()) {
            throw DatabaseError(problem.toStdString());
        }
    }
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // The main database is in memory and takes only session objects such as DUAL; the ERP data
        // comes from the attached files.
        db.setDatabaseName(QStringLiteral(":memory:"));
        // Without this option SQLite would take the "file:...?mode=ro" text given to ATTACH for a
        // literal file name.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            throw DatabaseError(db.lastError().text(), DatabaseError::Codes::Sqlite,
                                db.lastError().nativeErrorCode().toInt());
        }
        setUp(db, folder, user, password);
        return db;
    } catch (...) {
        // By now the db variable of the try block is gone, as removeDatabase() requires. The false
        // stops Qt from reopening the connection just to close it. Closing also frees the session
        // if setUp had registered it.
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
}

// True only for connections that went through setUp; an ordinary SQLite connection has a handle
// but no session.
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
    // Keeps the cache bounded: it may reach 513 entries, and the next new text empties it and
    // starts again.
    if (cache.size() > 512) {
        cache.clear();
    }
    cache.insert(oracleSql, sql);
    return sql;
}

// Finds out which file lies behind a failed statement and returns a message naming it. The result
// is empty when db is no embedded session, when the code is of another kind, or when a read-only
// error proves to be just a refused write.
QString damagedFileError(const QSqlDatabase& db, int code, const QString& detail)
{
    sqlite3* h = handleOf(db);
    SessionState* s = h ? sessionState(h) : nullptr;
    if (!s) {
        return {};
    }
    const int primary = code & 0xff;
    if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB && primary != SQLITE_IOERR &&
        primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN) {
        return {};
    }
    // The failing statement does not say which file it read: check each one.
    QStringList files = schemaNames();
    files << systemSchemaName();
    // The checks include the accounts' schema, which the authorizer would otherwise refuse. The
    // counter must be lowered again on the way out, or the user's later statements would go
    // unchecked.
    ++s->internal;
    QString found;
    for (const QString& name : files) {
        const QString path = fileOf(h, name);
        sqlite3_stmt* stmt = nullptr;
        // quick_check(1) stops at the first fault and returns a single row "ok" for an intact
        // file.
        const QByteArray sql = QStringLiteral("PRAGMA %1.quick_check(1)").arg(name).toUtf8();
        int rc = sqlite3_prepare_v2(h, sql.constData(), -1, &stmt, nullptr);
        QString result;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                result =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
        }
        const int failCode = rc == SQLITE_ROW ? SQLITE_OK : sqlite3_extended_errcode(h);
        const QString failText = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(stmt);
        if (failCode != SQLITE_OK) {
            // May stay empty when the code does not point to the file, and the search then goes on
            // with the next one.
            found = fileFailure(path, failCode, failText);
        } else if (result != QLatin1String("ok")) {
            // The check ran but did not answer "ok", so the file counts as corrupt; the message
            // carries the text of the original failure.
            found = fileFailure(path, SQLITE_CORRUPT, detail);
        }
        if (!found.isEmpty()) {
            break;
        }
    }
    --s->internal;
    // No single file could be blamed, so the message names the folder. A read-only error is left
    // out, since a refused write is no sign of damage.
    if (found.isEmpty() && primary != SQLITE_READONLY) {
        found =
            QStringLiteral("The embedded database in %1 is damaged or unreadable (%2).")
                .arg(printable(QFileInfo(fileOf(h, systemSchemaName())).absolutePath()), detail);
    }
    return found;
}

// Fixes the session's time for the statement about to run, so whatever reads statementTime during
// it sees one and the same moment. Does nothing on a connection without a session.
void beginStatement(const QSqlDatabase& db)
{
    if (SessionState* s = sessionState(handleOf(db))) {
        s->statementTime = serverNow();
    }
}

// Fixed width with the largest unit first, so comparing two texts also compares the times.
// Milliseconds are dropped.
QString toDbText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime fromDbText(const QString& text)
{
    // Accepts only the 19 characters that toDbText writes, such as "2024-03-05 14:30:00". The
    // length is tested first, so text[10] exists; a bare date gives an invalid value.
    if (text.size() != 19 || text[10] != u' ') {
        return {};
    }
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime t = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    return d.isValid() && t.isValid() ? QDateTime(d, t, Qt::UTC) : QDateTime();
}

// The local wall clock cut to whole seconds, plus an offset in seconds from the environment, which
// counts as 0 when unset. The time is labelled UTC without being converted, so later arithmetic
// meets no daylight-saving jumps. With an offset of 60, a local 14:30:05.250 gives 14:31:05.
QDateTime serverNow()
{
    const qint64 offset = qEnvironmentVariableIntValue("RASTRO_SERVER_CLOCK_OFFSET");
    const QDateTime local = QDateTime::currentDateTime();
    const QTime t = local.time();
    return QDateTime(local.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC)
        .addSecs(offset);
}

// Lists the expected paths with the system file last; whether they exist is not checked here.
QStringList databaseFiles(const QString& folder)
{
    QStringList files;
    for (const QString& name : schemaNames() + QStringList{systemSchemaName()}) {
        files << QDir(folder).filePath(name + QStringLiteral(".db"));
    }
    return files;
}

} // namespace erpdb
