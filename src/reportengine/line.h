#pragma once

#include "reportengine/element.h"

#include <QColor>

namespace reportengine
{

// A horizontal line along the top of its rectangle or a vertical one along its left edge.
class Line : public Element
{
public:
    Line(QString name, QRectF rectMm, Qt::Orientation orientation)
        : Element(ElementKind::Line, std::move(name), rectMm), orientation(orientation)
    {
    }
    Qt::Orientation orientation;
    QColor color = Qt::black;
    double widthPt = 0.75; // points
};

} // namespace reportengine
