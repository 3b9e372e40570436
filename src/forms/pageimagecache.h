// Pictures of generated pages at a given scale, kept within a memory budget so that paging
// back and forth repaints from memory while a long report does not fill it.
#pragma once

#include <QCache>
#include <QImage>

namespace reportengine
{
class Document;
}

namespace forms
{

class PageImageCache
{
public:
    explicit PageImageCache(int budgetKb = 96 * 1024) : cache_(budgetKb) {}

    // Page `page` (0-based) of `doc` drawn at `pixelsPerMm` logical pixels, with
    // `devicePixelRatio` device pixels to each of them so that a HiDPI screen shows it sharp.
    QImage image(const reportengine::Document& doc, int page, double pixelsPerMm,
                 double devicePixelRatio = 1.0);
    // Forgets every picture (a new document, or the page count became known).
    void clear() { cache_.clear(); }
    int budgetKb() const { return cache_.maxCost(); }
    int usedKb() const { return int(cache_.totalCost()); }

private:
    QCache<QString, QImage> cache_;
};

} // namespace forms
