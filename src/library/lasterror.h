// The text rastro_last_error() returns: per thread, in a fixed buffer, so that nothing with a
// destructor is left in thread-local storage (which would keep the library from unloading).
#pragma once

#include <QString>

namespace rastrolib
{

void setLastError(const QString& text); // longer texts are cut at a character boundary
void clearLastError();
const char* lastError();

} // namespace rastrolib
