/*
 * Runs one statement, copies its whole result into memory and walks the copy with a row index.
 * setSql extracts the parameter names, setParam checks against them, and open binds the stored
 * values and fetches; afterwards, cursor moves and field reads touch only the copy. The row index
 * runs from 0 to the row count, and the count itself means past the last row.
 */
#include "session/dataset.h"

#include "session/dbconnection.h"
#include "session/error.h"
#include "session/sqlstatement.h"
#include "session/sqltext.h"

namespace session
{

DataSet::DataSet(DbConnection* connection, const QString& sql) : connection_(connection)
{
    setSql(sql);
}

void DataSet::setSql(const QString& sql)
{
    close();
    sql_ = sql;
    paramNames_ = bindNames(sql);
    params_.clear();
}

void DataSet::setParam(const QString& name, const QVariant& value)
{
    const QString key = name.toUpper();
    // The names keep their written spelling while the values are keyed in upper case, so both
    // sides are folded for the comparison.
    for (const QString& p : paramNames_) {
        if (p.toUpper() == key) {
            params_.insert(key, value);
            return;
        }
    }
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

QVariant DataSet::param(const QString& name) const
{
    return params_.value(name.toUpper());
}

void DataSet::open()
{
    // Rows already in memory stay as they are: a new parameter value takes effect only after close
    // and another open.
    if (open_) {
        return;
    }
    if (!connection_) {
        throw Error(QStringLiteral("O conjunto de dados não tem conexão com o banco de dados."));
    }
    SqlStatement statement(*connection_, sql_);
    for (const QString& p : paramNames_) {
        // A parameter that was never set is bound as an invalid QVariant.
        statement.bind(p, params_.value(p.toUpper()));
    }
    statement.exec();
    table_ = ResultTable::fetch(statement);
    // Set only once the fetch has succeeded, so an exception above leaves the data set closed.
    open_ = true;
    row_ = 0;
}

void DataSet::describe()
{
    close();
    if (!connection_) {
        throw Error(QStringLiteral("O conjunto de dados não tem conexão com o banco de dados."));
    }
    SqlStatement statement(*connection_, sql_);
    for (const QString& p : paramNames_) {
        statement.bind(p, params_.value(p.toUpper()));
    }
    table_ = ResultTable::describe(statement);
    open_ = true;
    row_ = 0;
}

void DataSet::close()
{
    open_ = false;
    table_ = ResultTable();
    row_ = 0;
}

void DataSet::requireOpen() const
{
    if (!open_) {
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }
}

void DataSet::first()
{
    requireOpen();
    row_ = 0;
}

void DataSet::next()
{
    requireOpen();
    if (row_ < table_.rowCount()) {
        ++row_;
    }
}

bool DataSet::eof() const
{
    return !open_ || row_ >= table_.rowCount();
}

int DataSet::rowCount() const
{
    return open_ ? table_.rowCount() : 0;
}

int DataSet::currentRow() const
{
    return eof() ? -1 : row_;
}

void DataSet::setCurrentRow(int row)
{
    requireOpen();
    // The upper bound is the row count, not the last row: with 3 rows, 7 becomes 3, which is eof,
    // and -2 becomes 0.
    row_ = qBound(0, row, table_.rowCount());
}

int DataSet::fieldCount() const
{
    return open_ ? table_.columnCount() : 0;
}

int DataSet::fieldIndex(const QString& name) const
{
    return open_ ? table_.columnIndex(name) : -1;
}

const Column& DataSet::fieldInfo(int index) const
{
    requireOpen();
    return table_.column(index);
}

QVariant DataSet::field(const QString& name) const
{
    requireOpen();
    const int column = table_.columnIndex(name);
    if (column < 0) {
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    }
    return eof() ? table_.nullValue(column) : table_.value(row_, column);
}

QVariant DataSet::value(const QString& name) const
{
    const int column = fieldIndex(name);
    if (column < 0 || eof()) {
        return QVariant();
    }
    return table_.value(row_, column);
}

} // namespace session
