/*
 * Replays the drawing operations stored for one page onto a painter, in their stored order.
 * Coordinates and line widths become device units through one scale worked out per page, while
 * fonts keep their point sizes. The text, box and line steps share a memory of the painter's font,
 * pen and brush in mutable members, so equal settings in a row are sent once. That memory
 * describes a single painter, so one object must not paint on two threads at once.
 */
#include "reportengine/pagepainter.h"

namespace reportengine
{

namespace
{

constexpr double kMmPerInch = 25.4;

QRectF scaled(const DrawOp& op, double s)
{
    return QRectF(op.x * s, op.y * s, op.w * s, op.h * s);
}

} // namespace

void PagePainter::paintPage(int page, QPainter& painter, PageTexts texts) const
{
    if (page < 0 || page >= doc_.pageCount()) {
        return;
    }
    // At 254 dpi this gives 10 units per mm, so a box 20 mm wide covers 200 units.
    const double scale = painter.device()->logicalDpiX() / kMmPerInch; // device units per mm
    painter.save();
    // The painter may be another one, or have been changed since the last page, so the remembered
    // font, pen and brush are forgotten and their first use sets them again.
    lastFont_ = -1;
    penSet_ = false;
    brushSet_ = false;
    painter.setOpacity(1.0); // below 1 the PDF engine would rasterize the page
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const DrawOp& op : doc_.page(page).ops) {
        if ((texts == PageTexts::Skip && op.kind == OpKind::PageText) ||
            (texts == PageTexts::Only && op.kind != OpKind::PageText)) {
            continue;
        }
        switch (op.kind) {
        case OpKind::Text:
        case OpKind::PageText:
            paintText(op, painter, scale, page);
            break;
        case OpKind::Box:
            paintBox(op, painter, scale);
            break;
        case OpKind::Line:
            paintLine(op, painter, scale);
            break;
        case OpKind::Image:
            paintImage(op, painter, scale);
            break;
        case OpKind::Region:
            break;
        }
    }
    painter.restore();
}

void PagePainter::paintText(const DrawOp& op, QPainter& p, double scale, int page) const
{
    QString text = op.text;
    if (op.kind == OpKind::PageText) {
        const int total = doc_.isComplete() ? doc_.pageCount() : doc_.finalPages();
        // The first arg() fills the lowest-numbered placeholder, the second the next: "%1/%2" at
        // index 2 of 10 pages reads "3/10".
        text = text.arg(page + 1).arg(total);
    }
    if (text.isEmpty()) {
        return;
    }
    const TextStyle& style = doc_.textStyleAt(op.style);
    if (lastFont_ != op.style) {
        lastFont_ = op.style;
        p.setFont(style.font); // point sizes resolve against the device's own resolution
    }
    // Text takes only the pen's colour: a box's pen of the same colour serves as it is.
    if (!penSet_ || penColor_ != style.color) {
        // A known width and cap are kept, so a box with the same border can follow without another
        // change.
        usePen(p, style.color, penSet_ ? penWidth_ : 0, penSet_ ? penCap_ : Qt::SquareCap);
    }
    const Qt::Alignment h = op.align == Alignment::Right    ? Qt::AlignRight
                            : op.align == Alignment::Center ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
    const QRectF box = scaled(op, scale);
    const int flags = int(h | Qt::AlignTop) | Qt::TextDontClip;
    if (!text.contains('\n')) {
        // Never clipped: right-aligned texts (page count) grow leftwards.
        p.drawText(box, flags, text);
        return;
    }
    const QStringList lines = text.split('\n');
    // Lines follow the layout's own line height, whatever the device's hinted metrics say.
    const double step = lines.size() > 1 ? style.lineHeightMm * scale : 0;
    for (int i = 0; i < lines.size(); ++i) {
        // With a line height of 5 mm at 10 units per mm, three lines start 0, 50 and 100 units
        // below the box's top.
        const QRectF lineBox(box.x(), box.y() + i * step, box.width(),
                             step > 0 ? step : box.height());
        p.drawText(lineBox, flags, lines[i]);
    }
}

void PagePainter::paintBox(const DrawOp& op, QPainter& p, double scale) const
{
    const ShapeStyle& s = doc_.shapeStyleAt(op.style);
    if (!s.hasFill && !s.hasBorder) {
        return;
    }
    QRectF r = scaled(op, scale);
    const double w = s.hasBorder ? s.borderWidthPt / 72.0 * kMmPerInch * scale : 0;
    if (s.hasBorder) {
        usePen(p, s.border, w, Qt::SquareCap);
    } else {
        // This pen bypasses usePen(), so the memory is dropped; otherwise a later text in the
        // remembered colour would be drawn with no pen.
        penSet_ = false;
        p.setPen(Qt::NoPen);
    }
    useBrush(p, s.hasFill, s.fill);
    // The border lies inside the box, as on the template.
    r.adjust(w / 2, w / 2, -w / 2, -w / 2);
    // A pen straddles the outline it draws: with w = 4, a box 100 units wide is drawn as 96, and
    // its ink reaches out to 100 again.
    p.drawRect(r);
}

void PagePainter::paintLine(const DrawOp& op, QPainter& p, double scale) const
{
    const ShapeStyle& s = doc_.shapeStyleAt(op.style);
    if (!s.hasBorder) {
        return;
    }
    const double w = s.borderWidthPt / 72.0 * kMmPerInch * scale;
    usePen(p, s.border, w, Qt::FlatCap);
    p.drawLine(QPointF(op.x * scale, op.y * scale),
               QPointF((op.x + op.w) * scale, (op.y + op.h) * scale));
}

void PagePainter::usePen(QPainter& p, QRgb color, double width, Qt::PenCapStyle cap) const
{
    if (penSet_ && penColor_ == color && penWidth_ == width && penCap_ == cap) {
        return;
    }
    penSet_ = true;
    penColor_ = color;
    penWidth_ = width;
    penCap_ = cap;
    p.setPen(QPen(QColor::fromRgba(color), width, Qt::SolidLine, cap, Qt::MiterJoin));
}

void PagePainter::useBrush(QPainter& p, bool fill, QRgb color) const
{
    // Without a fill the colour has no effect, so a differing one does not count as a change.
    if (brushSet_ && brushFill_ == fill && (!fill || brushColor_ == color)) {
        return;
    }
    brushSet_ = true;
    brushFill_ = fill;
    brushColor_ = color;
    p.setBrush(fill ? QBrush(QColor::fromRgba(color)) : QBrush(Qt::NoBrush));
}

void PagePainter::paintImage(const DrawOp& op, QPainter& p, double scale) const
{
    // For an image operation the style field holds the index of the picture, not of a style.
    p.drawImage(scaled(op, scale), doc_.imageAt(op.style));
}

} // namespace reportengine
