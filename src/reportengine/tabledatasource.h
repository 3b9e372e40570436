// An in-memory DataSource: columns and rows of values. Used for generated and test data.
#pragma once

#include "reportengine/datasource.h"

#include <QStringList>
#include <QVector>

namespace reportengine
{

class TableDataSource : public DataSource
{
public:
    explicit TableDataSource(QStringList columns = {});

    // Replaces the rows (a "reopen"); the cursor goes to the first row.
    void setRows(QVector<QVector<QVariant>> rows);
    void appendRow(QVector<QVariant> row);
    void clear();

    int rowCount() const override { return int(rows_.size()); }
    int currentRow() const override { return current_; }
    void setCurrentRow(int row) override;
    QVariant value(const QString& field) const override;

private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    int current_ = -1;
};

} // namespace reportengine
