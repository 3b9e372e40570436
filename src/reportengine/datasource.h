// The narrow row interface the engine reads; a session DataSet satisfies it through an adapter.
#pragma once

#include <QString>
#include <QVariant>

namespace reportengine
{

class DataSource
{
public:
    virtual ~DataSource() = default;

    virtual int rowCount() const = 0;
    // The row the fields are read from; -1 when there is none.
    virtual int currentRow() const = 0;
    // Moves the cursor; the engine only asks for rows in [0, rowCount()).
    virtual void setCurrentRow(int row) = 0;
    // Field of the current row by name, case-insensitive; invalid when no row or no such field.
    virtual QVariant value(const QString& field) const = 0;

    bool isEmpty() const { return rowCount() == 0; }
};

} // namespace reportengine
