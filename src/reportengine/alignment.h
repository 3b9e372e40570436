// The horizontal alignment of a printed text in its box.
#pragma once

#include <QtGlobal>

namespace reportengine
{

enum class Alignment : quint8 { Left, Right, Center };

} // namespace reportengine
