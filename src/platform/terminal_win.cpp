/*
 * Asks the C runtime about the descriptor behind the stream.
 */
#include "platform/terminal.h"

#include <io.h>

namespace platform
{

bool isTerminal(std::FILE* stream)
{
    return ::_isatty(::_fileno(stream)) != 0;
}

} // namespace platform
