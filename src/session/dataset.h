// A query on the session connection with its whole result in memory and a cursor: the
// library's client data set.
#pragma once

#include "session/dbconnection.h"
#include "session/resulttable.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace session
{

class DataSet
{
public:
    explicit DataSet(DbConnection* connection = nullptr, const QString& sql = QString());

    void setConnection(DbConnection* connection) { connection_ = connection; }
    DbConnection* connection() const { return connection_; }
    // Replaces the statement (Oracle SQL); closes the data set and forgets parameter values.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }

    // The statement's parameter names, as written, each once.
    const QStringList& paramNames() const { return paramNames_; }
    // Sets a parameter by name without regard to case; throws session::Error ("Parameter 'X'
    // not found") when the statement has none by that name. Values stay set across reopening.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;

    // Runs the statement and reads all its rows; the cursor is on the first row. Does nothing
    // when already open. Throws the database's error and leaves the data set closed.
    void open();
    // Opens the data set with the statement's columns and no rows, without running the
    // statement where the database allows it (the embedded one; others run it and fetch no
    // row). Throws the database's error and leaves the data set closed.
    void describe();
    void close();
    bool isOpen() const { return open_; }

    void first();
    void next();
    bool eof() const;
    bool isEmpty() const { return rowCount() == 0; }
    int rowCount() const;
    // The current row, -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);

    int fieldCount() const;
    // Names match without regard to case; -1 when missing.
    int fieldIndex(const QString& name) const;
    const Column& fieldInfo(int index) const;
    // The current row's value of a field; throws session::Error ("Field 'X' not found") for a
    // name that is not a column, or when closed. A null of the column's type when no row.
    QVariant field(const QString& name) const;
    // Same, but invalid instead of throwing when there is no row or no such field.
    QVariant value(const QString& name) const;
    const QVariant& value(int row, int column) const { return table_.value(row, column); }

private:
    void requireOpen() const;

    QPointer<DbConnection> connection_;
    QString sql_;
    QStringList paramNames_;
    QHash<QString, QVariant> params_; // by upper-case name
    ResultTable table_;
    bool open_ = false;
    int row_ = 0;
};

} // namespace session
