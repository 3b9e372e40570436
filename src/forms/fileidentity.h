// Whether two names reach one existing file (a link, another spelling, a hard link): the
// device and file number on Linux, the volume and file index on Windows.
#pragma once

#include <QString>

namespace forms
{

bool sameExistingFile(const QString& a, const QString& b);

} // namespace forms
