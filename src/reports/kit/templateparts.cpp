/*
 * Builds the parts that report templates share: page setup, page footer, legend and column grid.
 * Callers describe a part in a layout structure with names, rectangles and fields, and these
 * functions create the matching elements in a band. Elements that change during a run are handed
 * back as pointers, as the footer's emission time is. Data sources are passed on as plain pointers
 * and must outlive the reports that read them.
 */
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

} // namespace

void paintDisqualified(Shape& cell, TextElement& text, bool disqualified)
{
    // Both colours are set in either case because the same cell serves row after row; otherwise a
    // normal row after a disqualified one would stay red.
    cell.fill = disqualified ? QColor(255, 0, 0) : QColor(255, 255, 255);
    text.color = disqualified ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

void setUpLandscape(Report& report, DataSource* main, std::function<void()> beforePrint)
{
    report.page = PageSetup::a4Landscape(6.35);
    report.data = main;
    report.preview = {true, true, true};
    report.documentName = QStringLiteral("Report");
    report.beforePrint = std::move(beforePrint);
}

PageFooter addPageFooter(Report& report, DataSource* main, const PageFooterLayout& layout)
{
    Band& b = report.band(BandKind::PageFooter, layout.height);
    b.canGrow = layout.canGrow;
    addSignatures(b, layout.signatures);
    b.add<reportengine::Line>(layout.rule.name, layout.rule.rect, Qt::Horizontal);
    addText(b, layout.system);
    addText(b, layout.userCaption);
    dbText(b, layout.user.name, layout.user.rect, main, QStringLiteral("USUARIO"));
    PageFooter footer;
    footer.emissionCaption = addText(b, layout.emissionCaption);
    const EmissionPart& e = layout.emission;
    footer.emission = b.add<SystemVariable>(e.name, e.rect, e.type);
    // Without a format in the layout, the element keeps its own default.
    if (!e.format.isEmpty()) {
        footer.emission->displayFormat = e.format;
    }
    // Right-aligned: a longer page text grows leftwards, never past the page's edge.
    auto* page = b.add<SystemVariable>(layout.page.name, layout.page.rect,
                                       SystemVariableType::PageDescription);
    page->alignment = Alignment::Right;
    page->autoSize = true;
    return footer;
}

// The caller owns the returned report. The page setup is copied into it, so later changes to the
// caller's page do not reach the legend.
std::unique_ptr<Report> buildLegend(const LegendLayout& layout, DataSource* source,
                                    const PageSetup& page)
{
    auto legend = std::make_unique<Report>(layout.name);
    legend->page = page;
    legend->data = source;
    Band& title = legend->band(BandKind::Title, layout.title.height);
    box(title, layout.title.bar.name, layout.title.bar.rect, kSilver);
    addText(title, layout.title.text);
    if (layout.heading) {
        layout.heading(title);
    }
    const LegendLayout::Row& r = layout.row;
    Band& row = legend->band(BandKind::Detail, r.height);
    // A named frame is one box that grows with its row. Without a name the sides are drawn as two
    // rules, at 0 and at the row's width, named after the legend.
    if (!r.frameName.isEmpty()) {
        box(row, r.frameName, QRectF(0, 0, r.width, r.height))->stretchWithParent = true;
    } else {
        vrule(row, layout.name + QStringLiteral(" left"), 0, r.height);
        vrule(row, layout.name + QStringLiteral(" right"), r.width, r.height);
    }
    for (const auto& [name, x] : r.separators) {
        vrule(row, name, x, r.height);
    }
    for (const FieldPart& f : r.fields) {
        dbText(row, f.name, f.rect, source, f.field, f.font, f.align)->wrap = f.wrap;
    }
    // The closing line sits in the summary, so it prints once after the last row, as wide as the
    // rows.
    if (!layout.endName.isEmpty()) {
        legend->band(BandKind::Summary, 0.5)
            .add<reportengine::Line>(layout.endName, QRectF(0, 0, r.width, 0), Qt::Horizontal);
    }
    return legend;
}

std::vector<GridColumn> sideBySide(const std::vector<double>& widths)
{
    std::vector<GridColumn> columns;
    // Each column starts where the previous one ends: widths 20, 30 and 15 give left edges 0, 20
    // and 50.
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
    // Names are taken by column index, so a column without a caption or field leaves a gap in the
    // numbering and does not shift the names after it.
    for (size_t n = 0; n < columns.size(); ++n) {
        const GridColumn& c = columns[n];
        box(header, style.headerBoxes.of(n), QRectF(c.left, 0, c.width, style.headerHeight));
        if (!c.caption.isEmpty()) {
            label(header, style.caption.names.of(n), style.caption.rect(c), c.caption,
                  c.captionFont, c.captionAlign);
        }
        // A column without a field has only its header part; the row gets neither box nor value
        // there.
        if (c.field.isEmpty()) {
            continue;
        }
        box(row, style.rowBoxes.of(n), QRectF(c.left, 0, c.width, style.rowHeight))
            ->stretchWithParent = style.stretchRowBoxes;
        // A name given by the column wins over the numbered one.
        const QString name = c.valueName.isEmpty() ? style.value.names.of(n) : c.valueName;
        auto* value =
            dbText(row, name, style.value.rect(c), source, c.field, c.valueFont, c.valueAlign);
        if (!c.displayFormat.isEmpty()) {
            value->displayFormat = c.displayFormat;
        }
    }
}

} // namespace kit
