// The rows of a search dialog's data set as a table for the grid: each grid column shows one
// field (or none), optionally with a check column holding each row's mark in memory.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

namespace session
{
class DataSet;
}

namespace lookup
{

// A value as the grid and the result lists show it: empty for null, numbers and dates in the
// workstation's locale with the library's short date format.
QString valueText(const QVariant& value);

class DataSetGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The raw value of a cell, for sorting.
    static constexpr int ValueRole = Qt::UserRole;

    explicit DataSetGridModel(const session::DataSet& dataSet, QObject* parent = nullptr);

    // fields[c] is the field shown in column c, -1 for none.
    void setColumns(const QList<int>& fields);
    // One column per field of the data set.
    void showAllFields();
    int fieldOfColumn(int column) const { return fields_.value(column, -1); }

    // The column that shows the marks (-1: none); marks start from the values of its field.
    void setCheckColumn(int column) { checkColumn_ = column; }
    int checkColumn() const { return checkColumn_; }
    // The field whose text "1" marks an active row; inactive rows are drawn red while on.
    void setActiveField(int field, bool highlightInactive);

    // Re-reads the data set (after it opened or closed); marks come back to the data set's.
    void reload();
    // Marks stop changing until the next reload (the dialog has been confirmed).
    void freezeMarks() { frozen_ = true; }

    int mark(int row) const { return marks_.value(row); }
    void setMark(int row, int value);
    bool isActive(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const session::DataSet& dataSet_;
    QList<int> fields_;
    int checkColumn_ = -1;
    int activeField_ = -1;
    bool highlightInactive_ = false;
    QList<int> marks_;
    bool frozen_ = false;
};

} // namespace lookup
