// The one path every statement takes to the database: Oracle SQL in, translated for the
// embedded database, values bound by name without regard to case.
#pragma once

#include "session/error.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

namespace session
{

class DbConnection;

class SqlStatement
{
public:
    // Prepares oracleSql on the open connection. Throws session::DatabaseError when the
    // database (or the embedded translator) refuses it, session::Error when not connected.
    explicit SqlStatement(const DbConnection& connection, const QString& oracleSql);
    SqlStatement(const QSqlDatabase& db, const QString& oracleSql);

    // Binds value to the statement's parameter name (":Chave" matches "CHAVE"). Throws
    // session::Error when the statement has no such parameter. Parameters left unbound are
    // NULL. An empty text is bound as NULL (Oracle's empty string is NULL); dates are bound in
    // the database's own date form.
    void bind(const QString& name, const QVariant& value);

    // Runs the statement; throws session::DatabaseError with the database's text.
    void exec();

    // Moves to the executed query's next row: false after the last one. Throws
    // session::DatabaseError when reading a row fails, so that a read error never passes for the
    // end of the rows.
    bool next();

    // The executed query, positioned before its first row. Read its rows through next().
    QSqlQuery& query() { return query_; }
    bool isEmbedded() const { return embedded_; }
    const QString& executedSql() const { return sql_; }

private:
    void prepare(const QString& oracleSql);
    // The database error of the query's last failure.
    DatabaseError failure() const;

    QSqlDatabase db_;
    bool embedded_ = false;
    QString sql_;
    QSqlQuery query_;
    QHash<QString, QStringList> spellings_; // upper-case name -> names as written in sql_
    QHash<QString, QVariant> values_;
    std::function<void(const QString&)> observer_;
    QString observedText_;
};

} // namespace session
