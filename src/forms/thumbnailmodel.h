// The pages of a document as small pictures for the preview's thumbnail strip; pictures are
// drawn only when the strip asks for them (the visible ones).
#pragma once

#include "forms/pageimagecache.h"

#include <QAbstractListModel>

namespace reportengine
{
class Document;
}

namespace forms
{

class ThumbnailModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ThumbnailModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setDocument(const reportengine::Document* doc);
    // Pages were added (existing pictures stay), or the document changed as a whole.
    void pagesAdded();
    void pagesChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Device pixels per logical pixel of the strip's screen.
    void setDevicePixelRatio(double ratio);
    double devicePixelRatio() const { return ratio_; }

    static constexpr double kPixelsPerMm = 0.45;

private:
    const reportengine::Document* doc_ = nullptr;
    int rows_ = 0;
    double ratio_ = 1.0;
    mutable PageImageCache cache_{8 * 1024};
};

} // namespace forms
