#include "reports/kit/templateparts.h"

#include "reportengine/line.h"
#include "reportengine/shape.h"

namespace kit
{

using namespace reportengine;

namespace
{

template <class Container> Label* addText(Container& c, const TextPart& t)
{
    Label* l = label(c, t.name, t.rect, t.text, t.font, t.align);
    l->autoSize = t.autoSize;
    return l;
}

QString numbered(const QString& pattern, int first, size_t column)
{
    return pattern.arg(first + int(column));
}

} // namespace

void paintDisqualified(Shape& cell, TextElement& text, bool disqualified)
{
    cell.fill = disqualified ? QColor(255, 0, 0) : QColor(255, 255, 255);
    text.color = disqualified ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

PageFooter addPageFooter(Report& report, DataSource* main, const PageFooterLayout& layout)
{
    Band& b = report.band(BandKind::PageFooter, layout.height);
    b.canGrow = layout.canGrow;
    addSignatures(b, layout.signatures);
    b.add<reportengine::Line>(layout.ruleName, layout.rule, Qt::Horizontal);
    addText(b, layout.system);
    addText(b, layout.userCaption);
    dbText(b, layout.userName, layout.user, main, QStringLiteral("USUARIO"));
    PageFooter footer;
    footer.emissionCaption = addText(b, layout.emissionCaption);
    footer.emission =
        b.add<SystemVariable>(layout.emissionName, layout.emission, layout.emissionType);
    if (!layout.emissionFormat.isEmpty()) {
        footer.emission->displayFormat = layout.emissionFormat;
    }
    // Right-aligned: a longer page text grows leftwards, never past the page's edge.
    auto* page =
        b.add<SystemVariable>(layout.pageName, layout.page, SystemVariableType::PageDescription);
    page->alignment = Alignment::Right;
    page->autoSize = true;
    return footer;
}

std::unique_ptr<Report> buildLegend(const LegendLayout& layout, DataSource* source,
                                    const PageSetup& page)
{
    auto legend = std::make_unique<Report>(layout.name);
    legend->page = page;
    legend->data = source;
    Band& title = legend->band(BandKind::Title, layout.titleHeight);
    box(title, layout.barName, layout.bar, kSilver);
    addText(title, layout.title);
    if (layout.heading) {
        layout.heading(title);
    }
    Band& row = legend->band(BandKind::Detail, layout.rowHeight);
    if (!layout.frameName.isEmpty()) {
        box(row, layout.frameName, QRectF(0, 0, layout.width, layout.rowHeight))
            ->stretchWithParent = true;
    } else {
        vrule(row, layout.name + QStringLiteral(" left"), 0, layout.rowHeight);
        vrule(row, layout.name + QStringLiteral(" right"), layout.width, layout.rowHeight);
    }
    for (const auto& [name, x] : layout.separators) {
        vrule(row, name, x, layout.rowHeight);
    }
    for (const FieldPart& f : layout.fields) {
        dbText(row, f.name, f.rect, source, f.field, f.font, f.align)->wrap = f.wrap;
    }
    if (!layout.endName.isEmpty()) {
        legend->band(BandKind::Summary, 0.5)
            .add<reportengine::Line>(layout.endName, QRectF(0, 0, layout.width, 0), Qt::Horizontal);
    }
    return legend;
}

std::vector<GridColumn> sideBySide(const std::vector<double>& widths)
{
    std::vector<GridColumn> columns;
    double at = 0;
    for (const double w : widths) {
        GridColumn c;
        c.left = at;
        c.width = w;
        columns.push_back(c);
        at += w;
    }
    return columns;
}

void addColumnGrid(Band& header, Band& row, DataSource* source,
                   const std::vector<GridColumn>& columns, const GridStyle& style)
{
    for (size_t n = 0; n < columns.size(); ++n) {
        const GridColumn& c = columns[n];
        box(header, numbered(style.headerBoxName, style.headerBoxFirst, n),
            QRectF(c.left, 0, c.width, style.headerHeight));
        if (!c.caption.isEmpty()) {
            label(header, numbered(style.captionName, style.captionFirst, n), style.captionRect(c),
                  c.caption, c.captionFont, c.captionAlign);
        }
        if (c.field.isEmpty()) {
            continue;
        }
        box(row, numbered(style.rowBoxName, style.rowBoxFirst, n),
            QRectF(c.left, 0, c.width, style.rowHeight))
            ->stretchWithParent = style.stretchRowBoxes;
        const QString name =
            c.valueName.isEmpty() ? numbered(style.valueName, style.valueFirst, n) : c.valueName;
        auto* value =
            dbText(row, name, style.valueRect(c), source, c.field, c.valueFont, c.valueAlign);
        if (!c.displayFormat.isEmpty()) {
            value->displayFormat = c.displayFormat;
        }
    }
}

} // namespace kit
