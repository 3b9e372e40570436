// Common part of the elements that print a text: font, colour, alignment, wrapping, sizing.
#pragma once

#include "reportengine/alignment.h"

#include "reportengine/element.h"

#include <QColor>
#include <QFont>

namespace reportengine
{

enum class WrapMode { None, Word, Anywhere };

class TextElement : public Element
{
public:
    TextElement(ElementKind kind, QString name, QRectF rectMm)
        : Element(kind, std::move(name), rectMm)
    {
        font = QFont(QStringLiteral("Arial"));
        font.setPointSizeF(8);
    }

    // Font family, size in points, bold and italic are what count.
    QFont font;
    QColor color = Qt::black;
    Alignment alignment = Alignment::Left;
    WrapMode wrap = WrapMode::None;
    // Without wrapping: the width follows the text (to the right, or leftwards when
    // right-aligned), so the text is never clipped.
    bool autoSize = false;
};

} // namespace reportengine
