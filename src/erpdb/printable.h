// Outside text (a server name, a path) made safe to put into a message: control characters
// shown escaped, so that they reach a terminal, a log or the host as text, never as commands.
#pragma once

#include <QString>

namespace erpdb
{

// text unchanged when it holds no control character; otherwise every control character (C0,
// DEL, C1), line or paragraph separator and invisible format character (bidirectional
// overrides among them) written as an escape ("\n", "\r", "\t", "\e", "\x07", "\u202E"), and
// every backslash of the text doubled so that none reads as an escape.
QString printable(const QString& text);

} // namespace erpdb
