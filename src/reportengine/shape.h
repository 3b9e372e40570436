#pragma once

#include "reportengine/element.h"

#include <QColor>

namespace reportengine
{

// A rectangle with an optional fill and border.
class Shape : public Element
{
public:
    Shape(QString name, QRectF rectMm) : Element(ElementKind::Shape, std::move(name), rectMm) {}
    QColor fill;                 // invalid: no fill
    QColor border = Qt::black;   // invalid: no border
    double borderWidthPt = 0.75; // points
};

} // namespace reportengine
