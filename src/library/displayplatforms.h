// The Qt platforms that can show rastro's windows on this system, best first; offscreen comes
// after them when none can start.
#pragma once

#include <QByteArrayList>

namespace rastrolib
{

QByteArrayList displayPlatforms();

} // namespace rastrolib
