// Whether a standard stream is a terminal a person watches (a progress bar is drawn there, not
// into a file or a pipe).
#pragma once

#include <cstdio>

namespace platform
{

bool isTerminal(std::FILE* stream);

} // namespace platform
