/*
 * Serves a document's final pages as list rows, with the page number as text and a picture as
 * decoration. The row count is kept in rows_ and changes only between the model's begin and end
 * calls, so attached views stay in step. Pictures are made in data() on request and cached until
 * the document or the pixel ratio changes.
 */
#include "forms/thumbnailmodel.h"

#include "reportengine/document.h"

#include <QPixmap>

namespace forms
{

void ThumbnailModel::setDocument(const reportengine::Document* doc)
{
    beginResetModel();
    doc_ = doc;
    rows_ = 0;
    cache_.clear();
    endResetModel();
    pagesChanged();
}

void ThumbnailModel::pagesAdded()
{
    const int count = doc_ ? doc_->finalPages() : 0;
    if (count > rows_) {
        // With 3 rows and 5 final pages, rows 3 to 4 are announced.
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    }
}

void ThumbnailModel::pagesChanged()
{
    const int count = doc_ ? doc_->finalPages() : 0;
    cache_.clear();
    if (count < rows_) {
        beginResetModel();
        rows_ = count;
        endResetModel();
    } else if (count > rows_) {
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    }
    // Rows that were there before must be fetched again too, since their cached pictures were
    // dropped.
    if (rows_ > 0) {
        emit dataChanged(index(0), index(rows_ - 1), {Qt::DecorationRole});
    }
}

void ThumbnailModel::setDevicePixelRatio(double ratio)
{
    if (ratio > 0 && ratio != ratio_) {
        ratio_ = ratio;
        cache_.clear();
        if (rows_ > 0) {
            emit dataChanged(index(0), index(rows_ - 1), {Qt::DecorationRole});
        }
    }
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!doc_ || !index.isValid() || index.row() >= rows_) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::number(index.row() + 1);
    }
    if (role == Qt::DecorationRole) {
        return QPixmap::fromImage(cache_.image(*doc_, index.row(), kPixelsPerMm, ratio_));
    }
    return {};
}

} // namespace forms
