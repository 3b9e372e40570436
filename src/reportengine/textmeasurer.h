// Device-independent text metrics in mm: fonts are measured unhinted at a fixed high
// resolution, so a page wraps and breaks the same on screen, printer and PDF.
#pragma once

#include "reportengine/textelement.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace reportengine
{

class TextMeasurer
{
public:
    // The font as every device must draw it (no hinting, sizes in points).
    static QFont layoutFont(const QFont& font);
    static double width(const QFont& font, const QString& text);
    static double lineHeight(const QFont& font);
    // Lines of text in at most widthMm: at spaces (Word) or anywhere (Anywhere); a word wider
    // than the line is cut at a character. Explicit line breaks always break.
    static QStringList wrap(const QFont& font, const QString& text, double widthMm, WrapMode mode);
};

} // namespace reportengine
