// Text from the data as a reader may be shown it, on paper or in a file's metadata.
#pragma once

#include <QString>

namespace reportengine
{

// text unchanged unless it holds a character that would act instead of showing: a control
// character (C0, DEL, C1: an escape sequence's start, a line break, a NUL), a line or paragraph
// separator, or a bidirectional control (overrides, embeddings, isolates, marks), which would
// reorder what follows. Each of those is shown as its code point, "<U+202E>".
QString visibleText(const QString& text);

} // namespace reportengine
