// Short forms for building templates in code: an element added to a band or region with its
// name, rectangle (mm), font and alignment in one call.
#pragma once

#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/line.h"
#include "reportengine/shape.h"

namespace reportengine
{

// Arial at a size in points, bold or not.
struct Font {
    double size = 8;
    bool bold = false;
};

template <class Container>
Label* label(Container& c, const QString& name, QRectF r, const QString& caption, Font f = {},
             Alignment align = Alignment::Left)
{
    auto* l = c.template add<Label>(name, r, caption);
    l->font.setPointSizeF(f.size);
    l->font.setBold(f.bold);
    l->alignment = align;
    return l;
}

template <class Container>
DataText* dbText(Container& c, const QString& name, QRectF r, DataSource* source,
                 const QString& field, Font f = {}, Alignment align = Alignment::Left)
{
    auto* t = c.template add<DataText>(name, r, source, field);
    t->font.setPointSizeF(f.size);
    t->font.setBold(f.bold);
    t->alignment = align;
    return t;
}

// A rectangle; an invalid colour leaves out the fill or the border.
template <class Container>
Shape* box(Container& c, const QString& name, QRectF r, QColor fill = QColor(),
           QColor border = Qt::black)
{
    auto* s = c.template add<Shape>(name, r);
    s->fill = fill;
    s->border = border;
    return s;
}

// A vertical line at x that follows the height of its band.
template <class Container> Line* vrule(Container& c, const QString& name, double x, double height)
{
    auto* l = c.template add<Line>(name, QRectF(x, 0, 0, height), Qt::Vertical);
    l->stretchWithParent = true;
    return l;
}

} // namespace reportengine
