#include "session/sqlstatement.h"

#include "erpdb/embeddeddb.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/redaction.h"
#include "session/sqltext.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

namespace session
{
namespace
{

QString errorText(const QSqlError& error)
{
    const QString db = error.databaseText();
    const QString driver = error.driverText();
    if (!db.isEmpty()) {
        return db;
    }
    return driver.isEmpty() ? QStringLiteral("database error") : driver;
}

} // namespace

DatabaseError SqlStatement::failure() const
{
    const QSqlError error = query_.lastError();
    QString text = errorText(error);
    if (embedded_) {
        // A damaged or unreadable file is named, not left as "malformed" or "no such table".
        const QString damaged = erpdb::damagedFileError(db_, error.nativeErrorCode().toInt(), text);
        if (!damaged.isEmpty()) {
            text = damaged;
        }
    }
    // QSQLITE reports SQLite's extended result code, QOCI Oracle's error number.
    return DatabaseError(text,
                         embedded_ ? DatabaseError::Codes::Sqlite : DatabaseError::Codes::Oracle,
                         error.nativeErrorCode().toInt());
}

bool SqlStatement::next()
{
    if (query_.next()) {
        return true;
    }
    // The end of the rows and a failed read look alike; only the error tells them apart.
    if (query_.lastError().type() != QSqlError::NoError) {
        throw failure();
    }
    return false;
}

SqlStatement::SqlStatement(const DbConnection& connection, const QString& oracleSql)
    : db_(connection.database()), embedded_(connection.isEmbedded()), query_(db_)
{
    // The text is redacted once, here, and the observer gets that copy on each exec(). The
    // constructor that takes a plain QSqlDatabase sets no observer.
    if (connection.statementObserver) {
        observer_ = connection.statementObserver;
        observedText_ = redactSecrets(oracleSql);
    }
    prepare(oracleSql);
}

SqlStatement::SqlStatement(const QSqlDatabase& db, const QString& oracleSql)
    : db_(db), embedded_(erpdb::isEmbedded(db)), query_(db_)
{
    prepare(oracleSql);
}

void SqlStatement::prepare(const QString& oracleSql)
{
    sql_ = embedded_ ? erpdb::translate(oracleSql) : oracleSql;
    for (const QString& name : bindSpellings(sql_)) {
        spellings_[name.toUpper()].append(name);
    }
    query_.setForwardOnly(true);
    if (!query_.prepare(sql_)) {
        throw failure();
    }
}

void SqlStatement::bind(const QString& name, const QVariant& value)
{
    const QString key = name.startsWith(u':') ? name.mid(1).toUpper() : name.toUpper();
    if (!spellings_.contains(key)) {
        throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
    }
    values_.insert(key, value);
}

void SqlStatement::exec()
{
    for (auto it = spellings_.cbegin(); it != spellings_.cend(); ++it) {
        QVariant value = values_.value(it.key());
        const int type = value.typeId();
        if (type == QMetaType::QString && value.toString().isEmpty()) {
            value = QVariant(QString()); // a null text: bound as NULL
        } else if (embedded_ && type == QMetaType::QDateTime) {
            value = erpdb::toDbText(value.toDateTime());
        } else if (embedded_ && type == QMetaType::QDate) {
            // The day's start as it reads, not the local zone's first instant of it (01:00 on a
            // day whose midnight summer time skips).
            value = erpdb::toDbText(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        }
        for (const QString& spelling : it.value()) {
            query_.bindValue(QLatin1Char(':') + spelling, value);
        }
    }
    if (observer_) {
        observer_(observedText_);
    }
    if (embedded_) {
        erpdb::beginStatement(db_);
    }
    if (!query_.exec()) {
        throw failure();
    }
}

} // namespace session
