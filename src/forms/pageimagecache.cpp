#include "forms/pageimagecache.h"

#include "reportengine/document.h"
#include "reportengine/pagepainter.h"

#include <QPainter>

namespace forms
{

QImage PageImageCache::image(const reportengine::Document& doc, int page, double pixelsPerMm)
{
    const QString key = QStringLiteral("%1/%2").arg(page).arg(pixelsPerMm, 0, 'f', 4);
    if (QImage* hit = cache_.object(key)) {
        return *hit;
    }
    const QSizeF paper = doc.pageSetup().paper;
    QImage img(qMax(1, qRound(paper.width() * pixelsPerMm)),
               qMax(1, qRound(paper.height() * pixelsPerMm)), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(pixelsPerMm * 1000);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        reportengine::PagePainter(doc).paintPage(page, p);
    }
    const int costKb = int(img.sizeInBytes() / 1024) + 1;
    cache_.insert(key, new QImage(img), costKb);
    return img;
}

} // namespace forms
