/*
 * Holds the rows together with a cursor that is -1 exactly while there are none, which is how
 * value knows it has nothing to read.
 */
#include "reportengine/tabledatasource.h"

namespace reportengine
{

TableDataSource::TableDataSource(QStringList columns) : columns_(std::move(columns)) {}

void TableDataSource::setRows(QVector<QVector<QVariant>> rows)
{
    rows_ = std::move(rows);
    current_ = rows_.isEmpty() ? -1 : 0;
}

void TableDataSource::appendRow(QVector<QVariant> row)
{
    rows_.append(std::move(row));
    // Only the first row added to an empty table moves the cursor.
    if (current_ < 0) {
        current_ = 0;
    }
}

void TableDataSource::clear()
{
    rows_.clear();
    current_ = -1;
}

void TableDataSource::setCurrentRow(int row)
{
    if (rows_.isEmpty()) {
        current_ = -1;
        return;
    }
    // With three rows, 7 becomes 2 and -2 becomes 0.
    current_ = qBound(0, row, int(rows_.size()) - 1);
}

QVariant TableDataSource::value(const QString& field) const
{
    if (current_ < 0) {
        return {};
    }
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(field, Qt::CaseInsensitive) == 0) {
            const auto& row = rows_[current_];
            // A row may be shorter than the column list; its absent cells read as null.
            return i < row.size() ? row[i] : QVariant();
        }
    }
    return {};
}

} // namespace reportengine
