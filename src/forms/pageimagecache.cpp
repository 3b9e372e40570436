/*
 * Draws a report page into an image once and hands out the kept copy while the cache still holds
 * it; the key names page, scale and pixel ratio but not the document, so clear() must run before
 * another document's pages are asked for.
 */
#include "forms/pageimagecache.h"

#include "reportengine/document.h"
#include "reportengine/pagepainter.h"

#include <QPainter>

namespace forms
{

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
    // The painter then works in logical pixels and the page lays out as at ratio 1.
    img.setDevicePixelRatio(ratio);
    const int dotsPerMeter = qRound(devicePerMm * 1000);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is copied.
        QPainter p(&img);
        reportengine::PagePainter(doc).paintPage(page, p);
    }
    const int costKb = int(img.sizeInBytes() / 1024) + 1;
    // The cache owns this copy and deletes it at once if it alone exceeds the budget, so the local
    // image is returned.
    cache_.insert(key, new QImage(img), costKb);
    return img;
}

} // namespace forms
