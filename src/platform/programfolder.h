// The folder of the program that loaded rastro (the host's, for its log folder): readable
// before and without a Qt application object.
#pragma once

#include <QString>

namespace platform
{

QString programFolder();

} // namespace platform
