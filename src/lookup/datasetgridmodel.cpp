/*
 * Presents a data set's rows as a flat table whose one changeable part is a check mark per row,
 * kept in memory and not written to the data set. Texts, raw sort values and colours are worked
 * out on demand from the data set, so the model holds no copy of the rows, only the marks. The
 * columns and the check column have to be set before reload, which looks up the mark field through
 * them, and reload has to follow each opening or closing so that views and marks match the rows.
 */
#include "lookup/datasetgridmodel.h"

#include "session/dataset.h"
#include "session/shortdate.h"

#include <QBrush>
#include <QDateTime>
#include <QLocale>

namespace lookup
{

// Floating-point numbers get no exponent and no thousands separator, and only the digits needed to
// read back the same number: 1234.50 gives 1234.5, with the locale's decimal sign. isActive
// compares this text, so changing the format can change which rows count as active.
QString valueText(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        return QString();
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        QString text = session::toShortDate(t.date());
        // Midnight is taken as no time of day, so only the date is shown.
        if (t.time() != QTime(0, 0)) {
            text += u' ' + t.time().toString(QStringLiteral("hh:mm:ss"));
        }
        return text;
    }
    case QMetaType::QDate:
        return session::toShortDate(value.toDate());
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

DataSetGridModel::DataSetGridModel(const session::DataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet)
{
}

void DataSetGridModel::setColumns(const QList<int>& fields)
{
    beginResetModel();
    fields_ = fields;
    endResetModel();
}

void DataSetGridModel::showAllFields()
{
    QList<int> fields;
    for (int i = 0; i < dataSet_.fieldCount(); ++i) {
        fields.append(i);
    }
    setColumns(fields);
}

void DataSetGridModel::setActiveField(int field, bool highlightInactive)
{
    activeField_ = field;
    highlightInactive_ = highlightInactive;
}

void DataSetGridModel::reload()
{
    beginResetModel();
    frozen_ = false;
    marks_.clear();
    const int markField = fieldOfColumn(checkColumn_);
    for (int row = 0; row < dataSet_.rowCount(); ++row) {
        // Without a check column, or with one bound to no field, the marks start at 0, still one
        // per row.
        const bool hasField = markField >= 0 && markField < dataSet_.fieldCount();
        marks_.append(hasField ? dataSet_.value(row, markField).toInt() : 0);
    }
    endResetModel();
}

void DataSetGridModel::setMark(int row, int value)
{
    // Row -1, a caller's "no current row", ends here, as does a mark that would not change, so
    // views are notified of real changes only.
    if (frozen_ || row < 0 || row >= marks_.size() || marks_.at(row) == value) {
        return;
    }
    marks_[row] = value;
    const QModelIndex cell = index(row, checkColumn_);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

bool DataSetGridModel::isActive(int row) const
{
    const bool hasField = activeField_ >= 0 && activeField_ < dataSet_.fieldCount();
    return hasField && valueText(dataSet_.value(row, activeField_)) == QStringLiteral("1");
}

int DataSetGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : dataSet_.rowCount();
}

int DataSetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant DataSetGridModel::data(const QModelIndex& index, int role) const
{
    // The data set can close or shrink before reload tells the views, so a row they still ask for
    // may be gone.
    if (!index.isValid() || index.row() >= dataSet_.rowCount()) {
        return QVariant();
    }
    const int row = index.row();
    if (index.column() == checkColumn_) {
        if (role == Qt::CheckStateRole) {
            const int m = marks_.value(row);
            // Only 1 and 0 are plain states; any other mark, such as 2, shows as partially
            // checked.
            return m == 1 ? Qt::Checked : m == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
        }
        if (role == ValueRole) {
            return marks_.value(row);
        }
    } else {
        const int field = fieldOfColumn(index.column());
        const bool bound = field >= 0 && field < dataSet_.fieldCount();
        if (role == Qt::DisplayRole) {
            return bound ? valueText(dataSet_.value(row, field)) : QString();
        }
        if (role == ValueRole) {
            return bound ? dataSet_.value(row, field) : QVariant();
        }
    }
    if (role == Qt::ForegroundRole) {
        const bool red = highlightInactive_ && !isActive(row);
        return QBrush(red ? QColor(Qt::red) : QColor(Qt::black));
    }
    return QVariant();
}

bool DataSetGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != checkColumn_ || role != Qt::CheckStateRole) {
        return false;
    }
    setMark(index.row(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

Qt::ItemFlags DataSetGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // This flag lets a click toggle the box through setData even when the view has no edit
    // triggers.
    if (index.isValid() && index.column() == checkColumn_) {
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

QVariant DataSetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    if (orientation == Qt::Vertical) {
        return QString();
    }
    if (section == checkColumn_) {
        return QString();
    }
    const int field = fieldOfColumn(section);
    return field >= 0 && field < dataSet_.fieldCount() && dataSet_.isOpen()
               ? dataSet_.fieldInfo(field).name
               : QString();
}

} // namespace lookup
