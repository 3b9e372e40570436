/*
 * Converts a report's paper size into a Qt page layout with an explicit orientation.
 */
#include "reportengine/pagelayout.h"

#include "reportengine/pagesetup.h"

#include <QPageSize>

namespace reportengine
{

QPageLayout pageLayoutFor(const PageSetup& setup)
{
    const QSizeF paper = setup.paper;
    const bool landscape = paper.width() > paper.height();
    // The size is given upright and turned by the orientation: 297 x 210 becomes 210 x 297,
    // Landscape.
    const QPageSize size(landscape ? paper.transposed() : paper, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace reportengine
