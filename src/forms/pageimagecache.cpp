#include "forms/pageimagecache.h"

#include "reportengine/document.h"
#include "reportengine/pagepainter.h"

#include <QPainter>

namespace forms
{

namespace
{
constexpr int kUnitsPerMm = 10;
}

QImage PageImageCache::image(const reportengine::Document& doc, int page, double pixelsPerMm,
                             double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QString key =
        QStringLiteral("%1/%2/%3").arg(page).arg(pixelsPerMm, 0, 'f', 4).arg(ratio, 0, 'f', 3);
    if (QImage* hit = cache_.object(key)) {
        return *hit;
    }
    const QSizeF paper = doc.pageSetup().paper;
    const double devicePerMm = pixelsPerMm * ratio;
    QImage img(qMax(1, qRound(paper.width() * devicePerMm)),
               qMax(1, qRound(paper.height() * devicePerMm)), QImage::Format_ARGB32_Premultiplied);
    // The painter then works in logical pixels, as the viewer lays out the page.
    img.setDevicePixelRatio(ratio);
    // The page painter takes its scale from the device's resolution, which an image keeps in
    // whole dots per inch: a zoom's own resolution would be rounded (0.45 px/mm is 11.43 dpi)
    // and the page drawn too small. An exact 254 dpi (ten units to the millimetre) scaled to
    // the zoom keeps every mark where it belongs.
    img.setDotsPerMeterX(kUnitsPerMm * 1000);
    img.setDotsPerMeterY(kUnitsPerMm * 1000);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
        reportengine::PagePainter(doc).paintPage(page, p);
    }
    const int costKb = int(img.sizeInBytes() / 1024) + 1;
    cache_.insert(key, new QImage(img), costKb);
    return img;
}

} // namespace forms
