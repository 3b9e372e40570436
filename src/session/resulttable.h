// A query's whole result in memory, each column typed once.
#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace session
{

class SqlStatement;

// The type a column is delivered as, after the connection's type-mapping rules.
enum class FieldType { String, Int8, Int16, Int32, Int64, Double, DateTime, Bytes };

// The metatype of the values of a column: int for Int8 to Int32, qlonglong, double,
// QDateTime, QString, QByteArray.
QMetaType valueMetaType(FieldType type);

// The type of a column declared with an Oracle type ("NUMBER(10,2)", "VARCHAR2(20)", "DATE");
// false when the declaration does not decide it (no declaration, plain NUMBER, unknown type).
bool typeFromDeclaration(const QString& declared, FieldType* type);

// The type of an undeclared column from all its values: any fraction makes it a double, a text
// of the exact form YYYY-MM-DD HH:MM:SS (every non-null value) a date-time.
FieldType typeFromValues(const QList<QVariant>& values);

struct Column {
    QString name; // as the database reports it: unquoted names upper case
    FieldType type = FieldType::String;
};

class ResultTable
{
public:
    // Reads every row of the executed statement. Throws session::Error when a value cannot be
    // delivered as its column's type (e.g. a DATE column holding "tomorrow").
    static ResultTable fetch(SqlStatement& statement);
    // The columns of a prepared statement and no rows. The embedded database tells them
    // without running the statement; other databases run it (fetching no row).
    static ResultTable describe(SqlStatement& statement);

    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return int(columns_.size()); }
    const Column& column(int index) const { return columns_.at(index); }
    // -1 when there is no such column; names match without regard to case.
    int columnIndex(const QString& name) const;
    const QVariant& value(int row, int column) const { return rows_.at(row).at(column); }
    // A null value of the column's type.
    QVariant nullValue(int column) const;

private:
    QList<Column> columns_;
    QList<QList<QVariant>> rows_;
    QHash<QString, int> index_;
};

} // namespace session
