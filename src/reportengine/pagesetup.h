/*
 * Holds a page's size and margins, with A4 landscape as the default, and derives the width left
 * for content.
 */
#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace reportengine
{

// Paper and margins in mm.
struct PageSetup {
    QSizeF paper{297, 210};
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};

    static PageSetup a4Landscape(double marginMm = 6.35)
    {
        return {QSizeF(297, 210), QMarginsF(marginMm, marginMm, marginMm, marginMm)};
    }
    // With the defaults 297 - 6.35 - 6.35 = 284.3 mm; not clamped when the margins exceed the
    // paper.
    double printableWidth() const { return paper.width() - margins.left() - margins.right(); }
};

} // namespace reportengine
