// The page layout every output device gets for a report's paper.
#pragma once

#include <QPageLayout>

namespace reportengine
{

struct PageSetup;

// The paper of setup (mm) in its orientation, with zero margins: the engine places
// everything itself, margins included.
QPageLayout pageLayoutFor(const PageSetup& setup);

} // namespace reportengine
