// A session data set as the report engine reads it: the engine keeps its own row positions
// and moves the cursor only while it reads.
#pragma once

#include "reportengine/datasource.h"
#include "session/dataset.h"

namespace forms
{

class DataSetSource : public reportengine::DataSource
{
public:
    explicit DataSetSource(session::DataSet& dataSet) : dataSet_(dataSet) {}

    int rowCount() const override { return dataSet_.isOpen() ? dataSet_.rowCount() : 0; }
    int currentRow() const override { return dataSet_.isOpen() ? dataSet_.currentRow() : -1; }
    void setCurrentRow(int row) override { dataSet_.setCurrentRow(row); }
    QVariant value(const QString& field) const override { return dataSet_.value(field); }

private:
    session::DataSet& dataSet_;
};

} // namespace forms
