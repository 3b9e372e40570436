// Lays out the elements of one band (sub-reports excepted) for the current rows: resolves the
// texts, wraps and sizes them, grows the band, stretches and anchors what asks for it. The
// result is drawing operations relative to the band's top left.
#pragma once

#include "reportengine/band.h"
#include "reportengine/document.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <vector>

namespace reportengine
{

class Region;
class TextElement;

struct LaidOp {
    DrawOp op;
    bool stretch = false;  // height follows the band's growth
    bool anchored = false; // moves down with the band's bottom
};

struct LaidBand {
    std::vector<LaidOp> ops;
    double height = 0;       // band height after growing (sub-reports not included)
    double designHeight = 0; // band height at design
    double anchorSpan = 0;   // distance from the highest anchored element's top to the bottom
    // Final placement once the band's real height is known: stretches and anchors.
    void finalize(double bandHeight);
};

class BandLayouter
{
public:
    BandLayouter(Document& doc, QDateTime printTime, QLocale locale);

    LaidBand layout(const Band& band, double widthMm);
    QString textOf(const TextElement& e) const;

private:
    // Lays out elements into `out`, offset by (dx, dy); returns the lowest growing bottom.
    double layoutElements(const std::vector<std::unique_ptr<Element>>& elements, double dx,
                          double dy, std::vector<LaidOp>& out);
    void layoutText(const TextElement& e, double dx, double dy, std::vector<LaidOp>& out,
                    double& bottom);
    void layoutRegion(const Region& r, double dx, double dy, std::vector<LaidOp>& out,
                      double& bottom);

    // The document's index of an element's name, looked up once per element.
    quint32 nameId(const Element& e);

    Document& doc_;
    QHash<const Element*, quint32> nameIds_;
    QDateTime printTime_;
    QLocale locale_;
};

} // namespace reportengine
