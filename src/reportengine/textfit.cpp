#include "reportengine/textfit.h"

#include "reportengine/textmeasurer.h"

#include <cmath>

namespace reportengine
{

namespace
{
// Devices draw the layout's widths to within 0.05 %: a text set to fill its box exactly is
// set a hair smaller, so that no device draws it past the edge.
constexpr double kDeviceMargin = 0.998;
const QString kEllipsis = QStringLiteral("…");
} // namespace

FittedText fitText(const QFont& font, const QString& text, double widthMm)
{
    const double size = font.pointSizeF();
    const double width = TextMeasurer::width(font, text);
    if (width <= widthMm || text.isEmpty()) {
        return {text, size};
    }
    // Widths grow in proportion to the size: the size that fills the box, in hundredths.
    const double fitting = std::floor(size * widthMm / width * kDeviceMargin * 100) / 100;
    if (fitting >= kSmallestTextPt) {
        return {text, fitting};
    }
    QFont small = font;
    small.setPointSizeF(kSmallestTextPt);
    const double room = widthMm * kDeviceMargin;
    int keep = int(text.size());
    while (keep > 0 && TextMeasurer::width(small, text.left(keep) + kEllipsis) > room) {
        --keep;
    }
    QString cut = text.left(keep);
    while (cut.endsWith(u' ')) {
        cut.chop(1);
    }
    return {TextMeasurer::width(small, kEllipsis) <= room ? cut + kEllipsis : QString(),
            kSmallestTextPt};
}

} // namespace reportengine
