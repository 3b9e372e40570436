// The closing parts of report R10's template: each opening's totals and the pH legend under
// them, and the run's table of disqualification reasons, in millimetres.
#include "reports/r10/r10report.h"

#include "reports/kit/templateparts.h"

#include "reportengine/band.h"
#include "reportengine/calc.h"
#include "reportengine/group.h"
#include "reportengine/subreport.h"
#include "reportengine/templatebuilder.h"

namespace r10
{

using namespace reportengine;
using namespace kit;

// Fills the footer of the opening's group in three nested levels: the footer holds ppChildReport1,
// whose title and rows list the statuses from ppBDEPipeline3, and whose summary holds the total
// and the legend from buildLegend(). Each level is finished before it is moved into the one above.
void R10Report::buildTotals()
{
    // The group is the one buildOpeningHeader() adds. front() on an empty list is undefined
    // behaviour, so this method must run after it, as build() does. Another group added ahead of
    // that one would receive the totals instead.
    Band& footer = ppRelatorio.groups.front()->footer;
    footer.height = 4.0;

    auto totals = std::make_unique<Report>(QStringLiteral("ppChildReport1"));
    totals->data = &ppBDEPipeline3;
    Band& title = totals->band(BandKind::Title, 18.0);
    box(title, QStringLiteral("ppShape6"), QRectF(0.0, 6.9, 63.2, 6.3), kSilver);
    autoCaption(title, QStringLiteral("ppLabel18"), 1.9, 8.2,
                QStringLiteral("Total de Meias Carcaças"), {9, true});
    // The two heading boxes overlap by 0.3 mm (0.0 + 41.8 against 41.5), so their borders meet
    // without a gap, and the second ends at 41.5 + 21.7 = 63.2, the width of ppShape6 above.
    box(title, QStringLiteral("ppShape7"), QRectF(0.0, 13.0, 41.8, 5.0));
    box(title, QStringLiteral("ppShape8"), QRectF(41.5, 13.0, 21.7, 5.0));
    autoCaption(title, QStringLiteral("ppLabel19"), 1.9, 14.0, QStringLiteral("Status"),
                {8, false});
    label(title, QStringLiteral("ppLabel20"), textLine(45.8, 14.3, 12.6, 7),
          QStringLiteral("Quantidade"), {7, false}, Alignment::Right);

    Band& row = totals->band(BandKind::Detail, 3.4);
    for (const auto& [name, x] :
         {std::pair{"ppLine1", 0.0}, std::pair{"ppLine2", 41.5}, std::pair{"ppLine3", 63.0}}) {
        // Each rule is as tall as its band, 3.4 mm, so the rules of successive rows join into
        // unbroken lines. A change to the band's height has to be made here too.
        vrule(row, QLatin1String(name), x, 3.4);
    }
    dbText(row, QStringLiteral("ppDBText14"), textLine(1.9, 0.3, 36.5, 7), &ppBDEPipeline3,
           QStringLiteral("STATUS"), {7, false});
    dbText(row, QStringLiteral("ppDBText15"), textLine(46.3, 0.3, 12.2, 7), &ppBDEPipeline3,
           QStringLiteral("QUANTIDADE"), {7, false}, Alignment::Right);

    Band& sum = totals->band(BandKind::Summary, 18.0);
    sum.beforePrint = [this] { ppSummaryBand2BeforePrint(); };
    box(sum, QStringLiteral("ppShape9"), QRectF(0.0, 0.0, 63.2, 4.5));
    sum.add<reportengine::Line>(QStringLiteral("ppLine4"), QRectF(41.5, 0.0, 0, 4.5), Qt::Vertical);
    // Sums the same field that the rows print, in the same position and width as ppDBText15 (46.3
    // and 12.2), so the total stands under the quantities.
    auto* total = sum.add<Calc>(QStringLiteral("ppDBCalc1"), textLine(46.3, 0.5, 12.2, 7),
                                CalcKind::Sum, &ppBDEPipeline3, QStringLiteral("QUANTIDADE"));
    total->font.setPointSizeF(7);
    // The sub-report takes the landscape width rather than the table's 63.2 mm because the legend
    // is 104.0 mm wide. buildLegend() hands over ownership of the report it returns.
    sum.add<SubReport>(QStringLiteral("ppSubReport4"), QRectF(0.0, 9.3, kit::kLandscapeWidth, 4.0),
                       buildLegend())
        ->keepTogether = true;

    // After the move totals is null, so everything that belongs in the child report has to be
    // added above this statement.
    footer
        .add<SubReport>(QStringLiteral("ppSubReport1"), QRectF(0, 0, 188.1, 4.0), std::move(totals))
        ->keepTogether = true;
}

// Describes the legend as a kit::LegendLayout and lets the kit build the report from it, with
// ppBDEPipeline4 supplying the rows. The caller owns the result; buildTotals() puts it straight
// into a sub-report.
std::unique_ptr<Report> R10Report::buildLegend()
{
    // Two columns, the description and the pH range, framed row by row.
    kit::LegendLayout::Row row{3.7, 104.0, QStringLiteral("ppShape13")};
    // The separator splits the 104.0 mm row into 72.2 and 31.8 mm, the same edge at which the
    // heading box ppShape12 starts. Moving one means moving the other.
    row.separators = {{QStringLiteral("ppLine5"), 72.2}};
    row.fields = {{QStringLiteral("ppDBText17"),
                   textLine(1.3, 0.3, 69.6, 7),
                   QStringLiteral("DESCRICAO"),
                   {7, false}},
                  {QStringLiteral("ppDBText18"),
                   textLine(74.6, 0.3, 27.5, 7),
                   QStringLiteral("PH"),
                   {7, false},
                   Alignment::Right}};
    // The title's 13.2 mm is the bottom of the column headings, 8.2 + 5.0. The caption has width 0
    // because its last flag sizes it to its text.
    kit::LegendLayout l{QStringLiteral("ppChildReport4"),
                        {13.2,
                         {QStringLiteral("ppShape10"), QRectF(0.0, 3.4, 104.0, 5.0)},
                         {QStringLiteral("ppLabel21"),
                          textLine(1.3, 4.2, 0, 9),
                          QStringLiteral("Legenda"),
                          {9, true},
                          Alignment::Left,
                          true}},
                        row};
    // Captures only this, for ppBDEPipeline4, and none of the locals, so it does not depend on how
    // long l or row live.
    l.heading = [this](Band& title) {
        box(title, QStringLiteral("ppShape11"), QRectF(0.0, 8.2, 72.5, 5.0));
        box(title, QStringLiteral("ppShape12"), QRectF(72.2, 8.2, 31.8, 5.0));
        autoCaption(title, QStringLiteral("ppLabel22"), 1.3, 9.3, QStringLiteral("Descrição"),
                    {8, false});
        // The range column's heading comes from the legend's first row.
        dbText(title, QStringLiteral("ppDBText16"), textLine(74.6, 9.3, 27.5, 8), &ppBDEPipeline4,
               QStringLiteral("DESCRICAO_PH"), {8, false}, Alignment::Right);
    };
    return kit::buildLegend(l, &ppBDEPipeline4, PageSetup());
}

// Builds the table of reasons as a child report on ppBDEPipeline6 and places it in the main
// report's summary band. The band's 13.2 mm is the sub-report's top plus its height, 3.7 + 9.5.
void R10Report::buildSummary()
{
    Band& summary = ppRelatorio.band(BandKind::Summary, 13.2);
    summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };

    auto reasons = std::make_unique<Report>(QStringLiteral("ppChildReport5"));
    reasons->data = &ppBDEPipeline6;
    Band& title = reasons->band(BandKind::Title, 14.6);
    autoCaption(title, QStringLiteral("ppLabel23"), 0.5, 1.9,
                QStringLiteral("Motivo Desclassificações"), {9, true});
    box(title, QStringLiteral("ppShape14"), QRectF(0.3, 7.1, 166.2, 7.4), kLightGrey, QColor());
    // The bars stand at 14.3 and 148.4, the left edges of the row boxes ppShape16 and ppShape17,
    // so that the heading's divisions continue into the rows.
    for (const auto& [name, x] : {std::pair{"ppLine6", 14.3}, std::pair{"ppLine7", 148.4}}) {
        auto* bar = title.add<reportengine::Line>(QLatin1String(name), QRectF(x, 7.1, 0, 7.4),
                                                  Qt::Vertical);
        bar->widthPt = 0.25;
    }
    label(title, QStringLiteral("ppLabel24"), textLine(1.3, 9.8, 11.1, 8), QStringLiteral("Código"),
          {8, false}, Alignment::Right);
    autoCaption(title, QStringLiteral("ppLabel25"), 16.7, 9.8, QStringLiteral("Descrição"),
                {8, false});
    label(title, QStringLiteral("ppLabel26"), textLine(150.0, 10.1, 14.6, 8),
          QStringLiteral("Quantidade"), {8, false}, Alignment::Right);

    Band& row = reasons->band(BandKind::Detail, 4.8);
    // Neighbouring boxes overlap slightly so that no gap shows between them: the first ends at 0.3
    // + 14.5 = 14.8, past the second's 14.3, and the second ends at 148.7, past the third's 148.4.
    box(row, QStringLiteral("ppShape15"), QRectF(0.3, 0, 14.5, 4.8));
    box(row, QStringLiteral("ppShape16"), QRectF(14.3, 0, 134.4, 4.8));
    box(row, QStringLiteral("ppShape17"), QRectF(148.4, 0, 18.0, 4.8));
    dbText(row, QStringLiteral("ppDBText19"), textLine(1.6, 0.5, 10.8, 8), &ppBDEPipeline6,
           QStringLiteral("CODIGO"), {8, false}, Alignment::Right);
    dbText(row, QStringLiteral("ppDBText20"), textLine(16.7, 0.5, 128.9, 8), &ppBDEPipeline6,
           QStringLiteral("DESCRICAO"), {8, false});
    dbText(row, QStringLiteral("ppDBText21"), textLine(151.6, 0.5, 11.4, 8), &ppBDEPipeline6,
           QStringLiteral("QTDE"), {8, false}, Alignment::Right);

    Band& end = reasons->band(BandKind::Summary, 10.6);
    box(end, QStringLiteral("ppShape19"), QRectF(0.3, 0.0, 166.2, 4.8));
    autoCaption(end, QStringLiteral("ppLabel27"), 5.8, 0.8, QStringLiteral("Total"), {8, true});
    // The total's right edge, 145.8 + 17.2 = 163.0, is that of the quantities above, 151.6 + 11.4.
    // The field is wider to the left, leaving room for a longer number.
    auto* total = end.add<Calc>(QStringLiteral("ppDBCalc2"), textLine(145.8, 0.8, 17.2, 8),
                                CalcKind::Sum, &ppBDEPipeline6, QStringLiteral("QTDE"));
    total->font.setPointSizeF(8);

    // The band takes over the child report; the member keeps only a plain pointer to the
    // sub-report element, through which other methods can reach it once the template is built.
    ppSubReport5 =
        summary.add<SubReport>(QStringLiteral("ppSubReport5"),
                               QRectF(0, 3.7, kit::kLandscapeWidth, 9.5), std::move(reasons));
    ppSubReport5->keepTogether = true;
}

} // namespace r10
