// The summary of report R08's template: the table of halves per chamber, its totals, the three
// legends and the signatures, in millimetres.
#include "reports/r08/r08report.h"

#include "reports/kit/templateparts.h"

#include "reportengine/band.h"
#include "reportengine/calc.h"
#include "reportengine/datatext.h"
#include "reportengine/group.h"
#include "reportengine/imageelement.h"
#include "reportengine/label.h"
#include "reportengine/line.h"
#include "reportengine/region.h"
#include "reportengine/shape.h"
#include "reportengine/subreport.h"
#include "reportengine/systemvariable.h"
#include "reportengine/templatebuilder.h"

namespace r08
{

using namespace reportengine;
using kit::kLandscapeWidth;
using kit::kSilver;

namespace
{

// The summary's columns; the third, "Conforme Para", is a region the form may hide.
std::vector<kit::GridColumn> summaryColumns()
{
    // The order matters beyond this function: the builders treat index 2 as the part that can be
    // hidden and put the sums under indexes 4 to 6. The seven widths add up to 275 mm.
    std::vector<kit::GridColumn> columns =
        kit::sideBySide({55.0, 23.0, 69.5, 41.5, 12.2, 35.7, 38.1});
    // Needs one caption for each width above, since the loop runs over the columns and would read
    // past a shorter array.
    const char* const captions[] = {"Câmara",
                                    "Habilitação",
                                    "Conforme Para",
                                    "Motivo Desclassificação",
                                    "Total",
                                    "Desclassificadas Abate",
                                    "Habilitadas p/ Exportação"};
    for (size_t c = 0; c < columns.size(); ++c) {
        columns[c].caption = QString::fromUtf8(captions[c]);
    }
    return columns;
}

// Where the closing vertical rule of a row stands. The list must not be empty, because back() has
// no element to return then.
double rightEdge(const std::vector<kit::GridColumn>& columns)
{
    return columns.back().left + columns.back().width;
}

// One of the summary's three legends: a column of descriptions under a silver title.
kit::LegendLayout legend(const QString& caption)
{
    // Equal to the width of the rectangles buildLegends places the legends in. The texts keep 1 mm
    // free on both sides, which leaves 105.2 mm.
    const double width = 107.2;
    // Element names start with the caption, so the parts of the three legends get different names.
    const kit::FieldPart description{caption + QStringLiteral(" DESCRICAO"),
                                     QRectF(1, 0.4, width - 2, 3.6),
                                     QStringLiteral("DESCRICAO"),
                                     {8, false},
                                     Alignment::Left,
                                     WrapMode::Word};
    return {caption,
            {5.5,
             {caption + QStringLiteral(" box"), QRectF(0, 0, width, 5.5)},
             {caption, QRectF(1, 0.8, width - 2, 4.2), caption, {9, true}}},
            {4.2, width, {}, {}, {description}},
            caption + QStringLiteral(" end")};
}

} // namespace

void R08Report::buildSummary()
{
    // The table is a child report inside this band. The band's handler opens cds_Resumo, which the
    // table reads through ppBDEPipeline4, so it has to run before the table prints.
    Band& summary = ppRel.band(BandKind::Summary, 11.377);
    summary.newPage = true;
    summary.outlineText = QStringLiteral("Resumo");
    // The handlers capture this, which stays valid because R08Report can be neither copied nor
    // moved.
    summary.beforePrint = [this] { ppSummaryBand4BeforePrint(); };

    auto table = std::make_unique<Report>(QStringLiteral("ppChildReport5"));
    table->page = ppRel.page;
    table->data = &ppBDEPipeline4;
    const std::vector<kit::GridColumn> columns = summaryColumns();
    buildSummaryTitle(table->band(BandKind::Title, 8.467), columns);
    buildSummaryRow(table->band(BandKind::Detail, 4.498), columns);
    // buildSignatures repeats this height to place its region at the bottom, so the two numbers
    // have to change together.
    Band& end = table->band(BandKind::Summary, 68.527);
    end.beforePrint = [this] { ppSummaryBand5BeforePrint(); };
    // Shared by the totals and the legends, so that the legends start below the totals row
    // whatever its height.
    const double totalHeight = 5.556;
    buildSummaryTotals(end, columns, totalHeight);
    buildLegends(end, totalHeight);
    buildSignatures(end);
    // The table is moved into the subreport here, so all its bands have to be built before this
    // point.
    auto* sub = summary.add<SubReport>(QStringLiteral("ppSubReport5"),
                                       QRectF(0, 0, kLandscapeWidth, 11.377), std::move(table));
    sub->keepTogether = true;
}

void R08Report::buildSummaryTitle(Band& title, const std::vector<kit::GridColumn>& columns)
{
    for (size_t c = 0; c < columns.size(); ++c) {
        const QRectF cell(columns[c].left, 0, columns[c].width, 8.467);
        // Box and caption of the third column go into a region, with coordinates counted from the
        // region's own corner, so that one visibility switch covers both. Adding the region to
        // conformeParaParts_ is what lets setConformeParaVisible reach it.
        if (c == 2) {
            auto* region = title.add<Region>(QStringLiteral("ppRegionResumoConformePara"), cell);
            box(*region, QStringLiteral("ppShape60"), QRectF(0, 0, cell.width(), cell.height()),
                kSilver);
            label(*region, QStringLiteral("ppLabel60"), QRectF(0.5, 2.3, cell.width() - 1, 4),
                  columns[c].caption, {8, true}, Alignment::Center);
            conformeParaParts_ << region;
            continue;
        }
        box(title, QStringLiteral("ppShape%1").arg(50 + c), cell, kSilver);
        label(title, QStringLiteral("ppLabel%1").arg(50 + c),
              QRectF(cell.left() + 0.5, 2.3, cell.width() - 1, 4), columns[c].caption, {8, true},
              Alignment::Center);
    }
}

void R08Report::buildSummaryRow(Band& row, const std::vector<kit::GridColumn>& columns)
{
    // One rule at the left of each column, ppLine20 to ppLine26, and a last one, ppLine27, at the
    // right edge. They belong to the band rather than to the region, so hiding the third column
    // leaves them in place.
    for (size_t c = 0; c < columns.size(); ++c) {
        vrule(row, QStringLiteral("ppLine%1").arg(20 + c), columns[c].left, 4.498);
    }
    vrule(row, QStringLiteral("ppLine%1").arg(20 + columns.size()), rightEdge(columns), 4.498);
    // Leaves 0.6 mm free on both sides: the 12.2 mm wide total column has 11 mm for its text.
    auto cell = [&](size_t c) {
        return QRectF(columns[c].left + 0.6, 0.5, columns[c].width - 1.2, 3.6);
    };
    dbText(row, QStringLiteral("ppDBText32"), cell(0), &ppBDEPipeline4, QStringLiteral("CAMARA"));
    dbText(row, QStringLiteral("ppDBText2"), cell(1), &ppBDEPipeline4,
           QStringLiteral("classificacao_rastreabilidade"));
    auto* statusRegion = row.add<Region>(QStringLiteral("ppRegionResumoDadosConformePara"),
                                         QRectF(columns[2].left, 0, columns[2].width, 4.498));
    // The query lets this text run to 100 characters, more than one line of the column may hold,
    // so it can break at any character.
    dbText(*statusRegion, QStringLiteral("ppDbmStatus"),
           QRectF(0.6, 0.5, columns[2].width - 1.2, 3.6), &ppBDEPipeline4, QStringLiteral("STATUS"))
        ->wrap = WrapMode::Anywhere;
    conformeParaParts_ << statusRegion;
    dbText(row, QStringLiteral("ppDbmAnomalias"), cell(3), &ppBDEPipeline4,
           QStringLiteral("ANOMALIAS"))
        ->wrap = WrapMode::Anywhere;
    // The last three fields follow the order of the captions: total, disqualified, then
    // conforming.
    dbText(row, QStringLiteral("ppDBText33"), cell(4), &ppBDEPipeline4,
           QStringLiteral("TOTAL_CAMARA"), {}, Alignment::Right);
    dbText(row, QStringLiteral("ppDBText34"), cell(5), &ppBDEPipeline4,
           QStringLiteral("DESCLASSIFICADOS"), {}, Alignment::Right);
    dbText(row, QStringLiteral("ppDBText35"), cell(6), &ppBDEPipeline4,
           QStringLiteral("CLASSIFICADOS"), {}, Alignment::Right);
}

void R08Report::buildSummaryTotals(Band& end, const std::vector<kit::GridColumn>& columns,
                                   double height)
{
    for (size_t c = 0; c < columns.size(); ++c) {
        const QRectF boxRect(columns[c].left, 0, columns[c].width, height);
        // The third box is wrapped in a region as in the title, so that it disappears together
        // with its column.
        if (c == 2) {
            auto* region =
                end.add<Region>(QStringLiteral("ppRegionResumoTotalConformePara"), boxRect);
            box(*region, QStringLiteral("ppShape72"), QRectF(0, 0, boxRect.width(), height));
            conformeParaParts_ << region;
        } else {
            box(end, QStringLiteral("ppShape%1").arg(70 + c), boxRect);
        }
    }
    label(end, QStringLiteral("ppLabel70"), QRectF(0.6, 1, columns[0].width - 1.2, 3.6),
          QStringLiteral("Total"), {8, true}, Alignment::Right);
    const char* const sums[][2] = {{"ppDBCalc4", "TOTAL_CAMARA"},
                                   {"ppDBCalc5", "DESCLASSIFICADOS"},
                                   {"ppDBCalc6", "CLASSIFICADOS"}};
    for (size_t k = 0; k < 3; ++k) {
        // The sums start at the fifth column: k = 0 gives index 4, the total, and k = 2 gives
        // index 6, the conforming halves. TOTAL_CAMARA is the sum of the other two in each row, so
        // the first figure equals the other two added up.
        const kit::GridColumn& c = columns[4 + k];
        auto* sum =
            end.add<Calc>(QLatin1String(sums[k][0]), QRectF(c.left + 0.6, 1, c.width - 1.2, 3.6),
                          CalcKind::Sum, &ppBDEPipeline4, QLatin1String(sums[k][1]));
        sum->font.setPointSizeF(8);
    }
}

void R08Report::buildLegends(Band& end, double top)
{
    // Each legend keeps together and moves down below the one before it as that one grows.
    const QRectF rect(0, top + 3, 107.2, 6);
    // One row of the table below, which sets the legends' order on the page.
    struct Legend {
        const char* name;
        const char* caption;
        forms::DataSetSource* source;
        bool conformePara; // shown only with the "Conforme Para" columns
    };
    const Legend legends[] = {
        {"ppSubReport6", "Legenda Habilitações", &ppBDEPipeline3, false},
        {"ppSubReport3", "Legenda Conforme Para", &ppResumoConformePara, true},
        {"ppSubReport2", "Legenda Anomalias", &ppBDEPipeline6, false},
    };
    // Links each legend to the one placed before it; it is null for the first, which has nothing
    // to move below.
    SubReport* above = nullptr;
    for (size_t k = 0; k < std::size(legends); ++k) {
        const QString caption = QString::fromUtf8(legends[k].caption);
        // With the totals 5.556 mm high, the legends start at 8.556, 16.556 and 24.556 mm. Each is
        // 6 mm high before it grows, which leaves 2 mm between them.
        auto* sub =
            end.add<SubReport>(QLatin1String(legends[k].name), rect.translated(0, 8.0 * k),
                               kit::buildLegend(legend(caption), legends[k].source, ppRel.page));
        sub->keepTogether = true;
        sub->shiftBelow = above;
        above = sub;
        if (legends[k].conformePara) {
            conformeParaParts_ << sub;
        }
    }
}

void R08Report::buildSignatures(Band& end)
{
    // Kept in a member because setAssinaturaVisible switches the whole region on or off. Its top
    // is 68.527 - 22.49 = 46.037 mm, below the last legend's initial end at 30.556 mm.
    ppRegionAssinatura = end.add<Region>(QStringLiteral("ppRegionAssinatura"),
                                         QRectF(0, 68.527 - 22.49, 273.8, 22.49));
    // The band can become taller when the legends grow; the anchor ties the signatures to its
    // bottom edge instead of to a fixed top.
    ppRegionAssinatura->anchorBottom = true;
    const double rule = 81.8;
    const double y = 12;
    std::vector<kit::Signature> signatures;
    // The two rules lie 10 mm in from either side of the region: the first runs from 10 to 91.8
    // mm, the second from 182 to 263.8 mm. Each caption is centred 1 mm under its rule.
    for (const auto& [x0, caption, name] :
         {std::tuple{10.0, QStringLiteral("Inspetor da Rastreabilidade"),
                     QStringLiteral("ppLabel80")},
          std::tuple{273.8 - 10.0 - rule, QStringLiteral("Supervisor da Rastreabilidade"),
                     QStringLiteral("ppLabel81")}}) {
        signatures.push_back(
            {name + QStringLiteral("Linha"),
             QRectF(x0, y, rule, 0),
             {name, QRectF(x0, y + 1, rule, 3.6), caption, {8, false}, Alignment::Center}});
    }
    kit::addSignatures(*ppRegionAssinatura, signatures);
}

} // namespace r08
