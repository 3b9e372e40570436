/*
 * Builds a throwaway database folder for a test and gives two ways into it. The direct way opens
 * plain SQLite with each schema file attached under its schema name; it creates the tables, loads
 * rows and reads them back. The other opens an embedded connection as the test user, on which
 * query() translates Oracle SQL before running it. Construction creates the files and login rows,
 * load() adds data and open() connects. A statement that fails on either way ends in a
 * DatabaseError carrying the driver's message.
 */
#include "erpfixture.h"

#include "erpdb/embeddeddb.h"
#include "erpdb/erpschema.h"
#include "erpdb/oraclebuiltins.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <functional>

namespace testsupport
{

namespace
{

// Puts the statement into the message: the lists run here are long, and SQLite's text alone would
// not tell which entry failed.
void execOrThrow(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql)) {
        throw erpdb::DatabaseError((q.lastError().text() + " in: " + sql).toStdString());
    }
}

// Runs work on a plain SQLite connection with every schema file of folder attached.
void withAttachedFiles(const QString& folder, const std::function<void(QSqlQuery&)>& work)
{
    // addDatabase replaces a connection already registered under the same name, so a fresh name
    // per call keeps nested or repeated calls apart.
    const QString name = QUuid::createUuid().toString();
    {
        // The inner block ends the life of q and db before removeDatabase, which complains about a
        // connection still in use while copies of it exist.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(":memory:");
        db.open();
        QSqlQuery q(db);
        QStringList schemas = erpdb::schemaNames();
        schemas << erpdb::systemSchemaName();
        for (const QString& s : schemas) {
            // ATTACH creates a file that does not exist yet, which is how the constructor gets its
            // schema files. The alias is what makes VORLA_PEC.DESTINO_ABATE resolve to the table
            // in VORLA_PEC.db.
            execOrThrow(
                q, QString("ATTACH DATABASE '%1' AS %2").arg(QDir(folder).filePath(s + ".db"), s));
            // A fixture is thrown away with its test: waiting for the disk on every statement
            // only makes the suite slow.
            execOrThrow(q, QString("PRAGMA %1.synchronous = OFF").arg(s));
            execOrThrow(q, QString("PRAGMA %1.journal_mode = MEMORY").arg(s));
        }
        work(q);
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

ErpFixture::ErpFixture()
{
    withAttachedFiles(dir_.path(), [](QSqlQuery& q) {
        QStringList schemas = erpdb::schemaNames();
        schemas << erpdb::systemSchemaName();
        for (const QString& s : schemas) {
            for (QString ddl : erpdb::schemaDdl(s)) {
                // Qualify the created object so that it lands in its own file.
                static const QStringList kinds = {"CREATE TABLE ", "CREATE VIEW ",
                                                  "CREATE UNIQUE INDEX ", "CREATE INDEX "};
                // Each prefix ends in a blank, so the insert lands right before the object's name:
                // "CREATE TABLE X" becomes "CREATE TABLE VORLA_PEC.X". Unqualified, the object
                // would go to the in-memory main database and vanish with the connection.
                for (const QString& k : kinds) {
                    if (ddl.startsWith(k)) {
                        ddl.insert(k.size(), s + ".");
                        break;
                    }
                }
                execOrThrow(q, ddl);
            }
        }
        const QString salt = "f1x";
        // The salt is stored beside the hash made with it, since the same salt is needed to arrive
        // at the same hash again.
        execOrThrow(q, QString("INSERT INTO SYS.USERS VALUES ('%1', '%2', '%3')")
                           .arg(user, salt, erpdb::hashPassword(salt, password)));
        // The role name has to match the one open() names in SET ROLE.
        execOrThrow(q, QString("INSERT INTO SYS.ROLES VALUES ('VORLA_USER', '%1', '%2')")
                           .arg(salt, erpdb::hashPassword(salt, rolePassword)));
    });
}

ErpFixture::~ErpFixture() = default;

void ErpFixture::load(const QStringList& statements)
{
    loadInto(dir_.path(), statements);
}

void loadInto(const QString& folder, const QStringList& statements)
{
    withAttachedFiles(folder, [&](QSqlQuery& q) {
        // Unless the list opens a transaction itself, each statement commits on its own: when one
        // fails, the rows of those before it stay in the files.
        for (const QString& sql : statements) {
            execOrThrow(q, sql);
        }
    });
}

QStringList sqliteLines(const QString& folder, const QString& sql)
{
    QStringList lines;
    withAttachedFiles(folder, [&](QSqlQuery& q) {
        execOrThrow(q, sql);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c) {
                cells << (q.value(c).isNull() ? QString("<null>") : q.value(c).toString());
            }
            lines << cells.join('|');
        }
    });
    return lines;
}

QByteArray ErpFixture::settings() const
{
    return "SERVER NAME=sqlite:" + folder().toUtf8() + "\nUSER NAME=" + user +
           "\nPASSWORD=" + password + "\nDEFAULT COMPANY=1\nROLE PASSWORD=" + rolePassword + "\n";
}

QSqlDatabase ErpFixture::open(const QString& connectionName, bool sessionSetUp) const
{
    QSqlDatabase db = erpdb::openEmbedded(connectionName, folder(), user, password);
    if (sessionSetUp) {
        // The role comes first, then the number and date settings, then company 1, the same
        // company settings() gives as default.
        query(db, QString("SET ROLE VORLA_USER IDENTIFIED BY %1").arg(rolePassword));
        query(db, "BEGIN VORLA.SET_NLS_PARAMETERS; END;");
        query(db, "BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;", {{"empresa", 1.0}});
    }
    return db;
}

QList<QVariantList> query(QSqlDatabase& db, const QString& oracleSql, const QVariantMap& binds)
{
    const QString sql = erpdb::translate(oracleSql);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        throw erpdb::DatabaseError(q.lastError().text().toStdString());
    }
    for (auto it = binds.begin(); it != binds.end(); ++it) {
        QVariant v = it.value();
        // Dates are bound as the database's own date text. A QDate has no time, so it becomes the
        // start of its day and equals a column value stored at midnight.
        if (v.typeId() == QMetaType::QDate) {
            v = erpdb::toDbText(v.toDate().startOfDay());
        } else if (v.typeId() == QMetaType::QDateTime) {
            v = erpdb::toDbText(v.toDateTime());
        }
        // Keys may be written in any case: "Data_Abate" binds :DATA_ABATE. This relies on the
        // translated text carrying its placeholders in upper case.
        q.bindValue(":" + it.key().toUpper(), v);
    }
    erpdb::beginStatement(db);
    if (!q.exec()) {
        throw erpdb::DatabaseError(q.lastError().text().toStdString());
    }
    QList<QVariantList> rows;
    // A statement without a result set, such as an INSERT or a BEGIN ... END block, gives an empty
    // list here.
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c) {
            row << q.value(c);
        }
        rows << row;
    }
    return rows;
}

QStringList queryLines(QSqlDatabase& db, const QString& oracleSql, const QVariantMap& binds)
{
    QStringList lines;
    for (const QVariantList& row : query(db, oracleSql, binds)) {
        QStringList cells;
        for (const QVariant& v : row) {
            // A value that arrives as a number is written by Qt with a point, as in 1.5; a comma
            // in a line comes from text made inside the SQL.
            cells << (v.isNull() ? QString("<null>") : v.toString());
        }
        lines << cells.join('|');
    }
    return lines;
}

} // namespace testsupport
