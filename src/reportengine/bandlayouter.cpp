/*
 * Turns a band's elements into drawing operations positioned in millimetres from the band's top
 * left corner. layout() places the elements, recursing through regions, and takes the lowest
 * bottom they reach as the height the band needs. Only then can finalize() stretch or move the
 * operations that depend on that height. Styles, images and names are registered in the shared
 * Document, and the operations carry the ids it returns.
 */
#include "reportengine/bandlayouter.h"

#include "reportengine/calc.h"
#include "reportengine/datasource.h"
#include "reportengine/datatext.h"
#include "reportengine/displayformat.h"
#include "reportengine/imageelement.h"
#include "reportengine/label.h"
#include "reportengine/line.h"
#include "reportengine/region.h"
#include "reportengine/shape.h"
#include "reportengine/systemvariable.h"
#include "reportengine/textfit.h"
#include "reportengine/textmeasurer.h"
#include "reportengine/visibletext.h"

#include <algorithm>

namespace reportengine
{

namespace
{

constexpr double kMmPerPoint = 25.4 / 72.0;

// Text is never zero here, even "0", so blankWhenZero blanks only values held as numbers.
bool isZero(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == 0 && v.typeId() != QMetaType::QString;
}

// A drawing of the kind, everything else at its default.
DrawOp drawOp(OpKind kind)
{
    DrawOp op;
    op.kind = kind;
    return op;
}

} // namespace

void LaidBand::finalize(double bandHeight)
{
    // With a design height of 10 and a band height of 14, a stretched operation 10 high becomes 14
    // and an anchored one at 8 moves to 12. designHeight is left alone, so calling again without
    // updating it would add the same growth twice.
    const double growth = bandHeight - designHeight;
    for (LaidOp& l : ops) {
        if (l.stretch) {
            l.op.h = float(std::max(0.0, l.op.h + growth));
        }
        if (l.anchored) {
            l.op.y = float(l.op.y + growth);
        }
    }
}

BandLayouter::BandLayouter(Document& doc, QDateTime printTime, QLocale locale)
    : doc_(doc), printTime_(std::move(printTime)), locale_(std::move(locale))
{
}

quint32 BandLayouter::nameId(const Element& e)
{
    // Cached by the element's address: a name changed after the element's first layout is not
    // picked up.
    auto it = nameIds_.constFind(&e);
    if (it == nameIds_.constEnd()) {
        it = nameIds_.insert(&e, doc_.nameId(e.name));
    }
    return *it;
}

LaidBand BandLayouter::layout(const Band& band, double widthMm)
{
    Q_UNUSED(widthMm);
    LaidBand out;
    out.designHeight = band.height;
    const double bottom = layoutElements(band.elements, 0, 0, out.ops);
    // A band that may not grow keeps its design height even if its content reaches lower;
    // finalize() then has no growth to apply.
    out.height = band.canGrow ? std::max(band.height, bottom) : band.height;
    for (const auto& e : band.elements) {
        if (e->visible && e->anchorBottom) {
            // The largest distance from an anchored element's top to the design bottom: in a band
            // 20 high, an anchored element at 15 gives 5.
            out.anchorSpan = std::max(out.anchorSpan, band.height - e->rect.top());
        }
    }
    out.finalize(out.height);
    // finalize() is applied again by a host band that grows with its sub-reports, so keep the
    // design reference for that second pass.
    out.designHeight = out.height;
    return out;
}

QString BandLayouter::textOf(const TextElement& e) const
{
    switch (e.kind()) {
    case ElementKind::Label:
        return static_cast<const Label&>(e).caption;
    case ElementKind::DataText: {
        const auto& d = static_cast<const DataText&>(e);
        // Checked before value() is called, so that no field is read when there is no row.
        if (!d.source || d.source->rowCount() == 0) {
            return {};
        }
        const QVariant v = d.source->value(d.field);
        if (d.blankWhenZero && isZero(v)) {
            return {};
        }
        // Shown, never obeyed: a control character or a direction override in the data would
        // otherwise hide or reorder what the page says.
        return visibleText(formatValue(v, d.displayFormat, locale_));
    }
    case ElementKind::Calc: {
        const auto& c = static_cast<const Calc&>(e);
        if (c.calcKind == CalcKind::Count) {
            return formatValue(QVariant(qlonglong(c.value)), c.displayFormat, locale_);
        }
        return formatValue(QVariant(c.value), c.displayFormat, locale_);
    }
    case ElementKind::SystemVariable: {
        const auto& s = static_cast<const SystemVariable&>(e);
        switch (s.type) {
        case SystemVariableType::PageNumber:
            // The placeholders stay unfilled here; layoutText marks such an operation as PageText.
            return QStringLiteral("%1");
        case SystemVariableType::PageDescription:
            return QStringLiteral("Página %1 de %2");
        case SystemVariableType::PrintDate:
            return formatValue(QVariant(printTime_.date()), s.displayFormat, locale_);
        case SystemVariableType::PrintDateTime:
            return formatValue(QVariant(printTime_), s.displayFormat, locale_);
        }
        return {};
    }
    default:
        return {};
    }
}

// dx and dy are the container's origin and shift every operation, but the returned bottom is
// measured from the container's own top. Operations are appended in element order.
double BandLayouter::layoutElements(const std::vector<std::unique_ptr<Element>>& elements,
                                    double dx, double dy, std::vector<LaidOp>& out)
{
    double bottom = 0;
    for (const auto& ptr : elements) {
        const Element& e = *ptr;
        if (!e.visible || e.kind() == ElementKind::SubReport) {
            continue;
        }
        const QRectF r = e.rect.translated(dx, dy);
        LaidOp l{drawOp(OpKind::Box), e.stretchWithParent, e.anchorBottom};
        l.op.name = nameId(e);
        l.op.x = float(r.x());
        l.op.y = float(r.y());
        l.op.w = float(r.width());
        l.op.h = float(r.height());
        switch (e.kind()) {
        case ElementKind::Label:
        case ElementKind::DataText:
        case ElementKind::Calc:
        case ElementKind::SystemVariable:
            // Texts and regions append their own operations and update bottom themselves, so the
            // loop continues without pushing l.
            layoutText(static_cast<const TextElement&>(e), dx, dy, out, bottom);
            continue;
        case ElementKind::Region:
            layoutRegion(static_cast<const Region&>(e), dx, dy, out, bottom);
            continue;
        case ElementKind::Shape: {
            const auto& s = static_cast<const Shape&>(e);
            l.op.kind = OpKind::Box;
            l.op.style = doc_.shapeStyle(s.fill, s.border, s.borderWidthPt);
            break;
        }
        case ElementKind::Line: {
            const auto& ln = static_cast<const Line&>(e);
            l.op.kind = OpKind::Line;
            l.op.style = doc_.shapeStyle(QColor(), ln.color, ln.widthPt);
            if (ln.orientation == Qt::Horizontal) {
                // The operation loses its extent across the line, while bottom below still counts
                // the element's whole design box.
                l.op.h = 0;
            } else {
                l.op.w = 0;
            }
            break;
        }
        case ElementKind::Image: {
            const auto& img = static_cast<const ImageElement&>(e);
            // An element without a picture draws nothing and takes no part in the height.
            if (img.image.isNull()) {
                continue;
            }
            l.op.kind = OpKind::Image;
            l.op.style = doc_.addImage(img.image);
            if (img.keepAspectRatio) {
                // The picture is fitted and centred: a square one in a box 40 by 20 becomes 20 by
                // 20 and starts 10 from the left edge.
                QSizeF fitted = QSizeF(img.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                l.op.x = float(r.x() + (r.width() - fitted.width()) / 2);
                l.op.y = float(r.y() + (r.height() - fitted.height()) / 2);
                l.op.w = float(fitted.width());
                l.op.h = float(fitted.height());
            }
            break;
        }
        case ElementKind::SubReport:
            continue;
        }
        // Elements that follow the container's height cannot also help to decide it.
        if (!e.stretchWithParent && !e.anchorBottom) {
            bottom = std::max(bottom, r.bottom() - dy);
        }
        out.push_back(l);
    }
    return bottom;
}

// Wrapping takes precedence over autoSize. Page texts are neither wrapped, fitted nor measured,
// because their placeholders are not the final text, and they keep the design box.
void BandLayouter::layoutText(const TextElement& e, double dx, double dy, std::vector<LaidOp>& out,
                              double& bottom)
{
    const QRectF r = e.rect.translated(dx, dy);
    LaidOp l{drawOp(OpKind::Text), e.stretchWithParent, e.anchorBottom};
    l.op.name = nameId(e);
    l.op.align = e.alignment;
    l.op.style = doc_.textStyle(e.font, e.color);
    QString text = textOf(e);
    const bool pageText =
        e.kind() == ElementKind::SystemVariable &&
        (static_cast<const SystemVariable&>(e).type == SystemVariableType::PageNumber ||
         static_cast<const SystemVariable&>(e).type == SystemVariableType::PageDescription);
    l.op.kind = pageText ? OpKind::PageText : OpKind::Text;
    double x = r.x();
    double w = r.width();
    double h = r.height();
    if (e.wrap != WrapMode::None && !pageText) {
        const QStringList lines = TextMeasurer::wrap(e.font, text, r.width(), e.wrap);
        text = lines.join('\n');
        // A box drawn tighter than the font's line height still holds its first line: only
        // the lines that wrapping adds make it grow.
        const double line = TextMeasurer::lineHeight(e.font);
        // With a line height of 5 and a box 4 high, one line gives max(4, 5 - 1) = 4 and two lines
        // give 10 - 1 = 9, so the box grows by exactly the added line.
        h = std::max(h, lines.size() * line - std::max(0.0, line - h));
    } else if (!e.autoSize && !pageText && !text.contains(u'\n') && r.width() > 0) {
        // A text in a box of fixed width stays inside it.
        const FittedText fitted = fitText(e.font, text, r.width());
        // The style registered above belongs to the design font, so a changed size needs a style
        // of its own.
        if (fitted.pointSize != e.font.pointSizeF()) {
            QFont smaller = e.font;
            smaller.setPointSizeF(fitted.pointSize);
            l.op.style = doc_.textStyle(smaller, e.color);
        }
        text = fitted.text;
    } else if (e.autoSize && !pageText) {
        // The box takes the text's width and keeps the edge or centre its alignment names. For a
        // right-aligned box from 10 to 50, a text 25 wide starts at 25 and one 60 wide at -10.
        w = TextMeasurer::width(e.font, text);
        if (l.op.align == Alignment::Right) {
            x = r.right() - w;
        } else if (l.op.align == Alignment::Center) {
            x = r.center().x() - w / 2;
        }
    }
    l.op.x = float(x);
    l.op.y = float(r.y());
    l.op.w = float(w);
    l.op.h = float(h);
    l.op.text = text;
    if (!e.stretchWithParent && !e.anchorBottom) {
        // r already includes dy, which is taken off again to give a bottom relative to the
        // container.
        bottom = std::max(bottom, r.y() + h - dy);
    }
    out.push_back(std::move(l));
}

void BandLayouter::layoutRegion(const Region& region, double dx, double dy,
                                std::vector<LaidOp>& out, double& bottom)
{
    const QRectF r = region.rect.translated(dx, dy);
    // The region's operation goes in ahead of its content, and its index is kept because its
    // height is known only after the content is laid out.
    const size_t marker = out.size();
    LaidOp l{drawOp(OpKind::Region), region.stretchWithParent, region.anchorBottom};
    l.op.name = nameId(region);
    out.push_back(l);
    // The content is collected apart so that the region's growth reaches only its own operations.
    std::vector<LaidOp> inner;
    const double contentBottom = layoutElements(region.elements, r.x(), r.y(), inner);
    const double height = region.stretch ? std::max(r.height(), contentBottom) : r.height();
    const double growth = height - r.height();
    // The same adjustment as LaidBand::finalize, one level down: a region 10 high whose content
    // reaches 16 grows by 6 if it may stretch, and its stretched and anchored children follow.
    for (LaidOp& c : inner) {
        if (c.stretch) {
            c.op.h = float(std::max(0.0, c.op.h + growth));
        }
        if (c.anchored) {
            c.op.y = float(c.op.y + growth);
        }
        // Everything in the region follows the region's own growth in its band.
        c.stretch = c.stretch && region.stretchWithParent;
        // Replaced, not combined: the child's own anchor was used up by the growth above, and from
        // here on it moves only if the region itself is anchored.
        c.anchored = region.anchorBottom;
        out.push_back(std::move(c));
    }
    // Looked up by index only now, since the push_back calls above may have moved the vector's
    // storage.
    LaidOp& m = out[marker];
    m.op.x = float(r.x());
    m.op.y = float(r.y());
    m.op.w = float(r.width());
    m.op.h = float(height);
    if (!region.stretchWithParent && !region.anchorBottom) {
        bottom = std::max(bottom, r.y() - dy + height);
    }
}

} // namespace reportengine
