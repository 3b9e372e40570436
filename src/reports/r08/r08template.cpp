// The template of report R08 ("ppRel"): its bands and elements, in millimetres. The band
// handlers are in r08report.cpp.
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

// The half-carcass list's columns; the last, "Conforme Para", is a region of its own.
std::vector<kit::GridColumn> listColumns()
{
    // The widths add up to 141.3 mm and so fit one 145.325 mm column of the list report. They pair
    // with cells by position: the loop runs over the widths, so a width added without a cell of
    // its own would read past the end of the array.
    std::vector<kit::GridColumn> columns = kit::sideBySide({6.1, 8.2, 8.2, 12.7, 21.4, 15.1, 69.6});
    struct Cell {
        const char* caption;
        const char* valueName;
        const char* field;
        Alignment align;
    };
    const Cell cells[] = {
        {"Lote", "ppDBText23", "SEQ_LOTE", Alignment::Right},
        {"Seq.", "ppDBText25", "SEQUENCIA_ABATE", Alignment::Right},
        {"Banda", "ppDBText7", "BANDA", Alignment::Right},
        {"Habilitação", "ppDBText28", "CLASSIFICACAO", Alignment::Left},
        {"SISBOV", "ppDBText29", "NUMERO_DIA", Alignment::Center},
        {"Motivo Des-\nclassificação", "ppDBText6", "ANOMALIAS", Alignment::Center},
        {"Conforme Para", nullptr, nullptr, Alignment::Center}};
    // Captions hold accented letters in UTF-8 and go through fromUtf8; read as Latin-1, each would
    // print as two wrong characters. Names and fields are plain ASCII. A null name or field, as in
    // the last cell, becomes an empty string.
    for (size_t c = 0; c < columns.size(); ++c) {
        columns[c].caption = QString::fromUtf8(cells[c].caption);
        columns[c].valueName = QLatin1String(cells[c].valueName);
        columns[c].field = QLatin1String(cells[c].field);
        columns[c].valueAlign = cells[c].align;
    }
    // Index 4 is SISBOV, counted from 0, so moving a column means changing this index too.
    columns[4].captionFont.bold = true;
    return columns;
}

kit::GridStyle listStyle()
{
    // A caption of two lines starts higher.
    const auto caption = [](const kit::GridColumn& c) {
        // The boxes differ so that both kinds of caption sit near the middle of the 8.202 mm
        // header: two lines run from 1.2 to 7.2 mm, a single line from 2.6 to 5.6 mm.
        const bool twoLines = c.caption.contains(u'\n');
        return QRectF(c.left + 0.3, twoLines ? 1.2 : 2.6, c.width - 0.6, twoLines ? 6 : 3);
    };
    const auto value = [](const kit::GridColumn& c) {
        return QRectF(c.left + 0.4, 0.2, c.width - 0.8, 2.6);
    };
    // The values are named one by one (listColumns).
    return {8.202,
            2.910,
            true,
            {QStringLiteral("ppShape%1"), 30},
            {{QStringLiteral("ppLabel%1"), 27}, caption},
            {QStringLiteral("ppShape%1"), 38},
            {{}, value}};
}

// Under its rule, one line of texts 2 mm down; the captions end where their values start.
kit::PageFooterLayout pageFooter()
{
    // Each caption is 14 mm wide and its value begins 15 mm after the caption's left edge, which
    // leaves 1 mm between them: "Usuário:" runs from 90 to 104 and its value starts at 105.
    const auto at = [](double left, double width) { return QRectF(left, 2, width, 3.6); };
    const auto caption = [&](const char* name, double left, const QString& text) {
        return kit::TextPart{QLatin1String(name), at(left, 14), text, {8, false}, Alignment::Right};
    };
    return {7.938,
            true,
            {},
            {QStringLiteral("ppLine1"), QRectF(0, 0, kLandscapeWidth, 0)},
            {QStringLiteral("ppLabel34"), at(0, 90),
             QStringLiteral("rastro - Rastreabilidade de Abate")},
            caption("ppLabel37", 90, QStringLiteral("Usuário:")),
            {QStringLiteral("ppDBText31"), at(105, 45)},
            caption("ppLabel40", 150, QStringLiteral("Emissão:")),
            {QStringLiteral("ppSystemVariable2"), at(165, 40), SystemVariableType::PrintDateTime},
            {QStringLiteral("ppSystemVariable4"), at(kLandscapeWidth - 40, 40)}};
}

} // namespace

void R08Report::build()
{
    // The handlers set here and in the build methods capture this, so the R08Report must stay at
    // the same address for as long as ppRel can be generated.
    kit::setUpLandscape(ppRel, &ppBDEPipeline1, [this] { ppRelBeforePrint(); });
    buildPageHeader();
    buildChamberHeading();
    buildHalfCarcassList();
    footer_ = kit::addPageFooter(ppRel, &ppBDEPipeline1, pageFooter());
    buildSummary();
}

void R08Report::buildPageHeader()
{
    Band& b = ppRel.band(BandKind::PageHeader, 42.333);
    b.beforePrint = [this] { ppHeaderBand2BeforePrint(); };
    logoImage_ = b.add<ImageElement>(QStringLiteral("ppImage2"), QRectF(0, 0, 40.7, 15.3));
    label(b, QStringLiteral("ppLabel11"), QRectF(140, 1, kLandscapeWidth - 140, 7), kReport.name,
          {14, true}, Alignment::Right);
    box(b, QStringLiteral("ppShape9"), QRectF(0, 15.6, kLandscapeWidth, 26.7));
    // A row has either a field or a place in filled, not both. The loop writes through filled
    // whenever field is null, so a row with neither would dereference a null pointer.
    struct Line {
        const char* labelName;
        const char* caption;
        const char* valueName;
        const char* field; // null: a label the handlers fill
        Label** filled;
    };
    const Line lines[] = {
        {"ppLabel13", "Linha Produção:", "ppDBText5", "DESCRICAO_LINHA", nullptr},
        {"ppLabel14", "Data do Abate:", "ppDBText8", "DATA_ABATE", nullptr},
        {"ppLabel4", "Habilitação:", "pplblProcedencia", nullptr, &procedenciaText_},
        {"ppLabel6", "Lote:", "pplblLote", nullptr, &loteText_},
        {"ppLabel3", "Câmara:", "pplblCamara", "DESCRICAOFILTROCAMARA", nullptr},
    };
    // Rows are 4.2 mm apart, so the five start at 17.5, 21.7, 25.9, 30.1 and 34.3 mm. Another row
    // would start at 38.5 mm, on top of the SIF text at 37.6 mm.
    double y = 17.5;
    for (const Line& l : lines) {
        label(b, QLatin1String(l.labelName), QRectF(2, y, 30, 3.6), QString::fromUtf8(l.caption),
              {8, true}, Alignment::Right);
        const QRectF value(33, y, 200, 3.6);
        if (l.field) {
            auto* t = dbText(b, QLatin1String(l.valueName), value, &ppBDEPipeline1,
                             QLatin1String(l.field));
            if (QLatin1String(l.field) == QLatin1String("DATA_ABATE")) {
                t->displayFormat = QStringLiteral("dd/mm/yyyy");
            }
        } else {
            *l.filled = label(b, QLatin1String(l.valueName), value, QString());
        }
        y += 4.2;
    }
    dbText(b, QStringLiteral("ppDBText18"), QRectF(110, 37.6, 150, 3.6), &ppBDEPipeline1,
           QStringLiteral("SIF"), {8, false}, Alignment::Right);
    // The top is worked out from the frame above: 15.6 + 26.7 - 6.2 = 36.1 mm, so the box ends at
    // 42.3 mm, level with the frame's lower edge. Changing the frame means changing the label's
    // position below as well.
    box(b, QStringLiteral("ppShape10"), QRectF(kLandscapeWidth - 20, 15.6 + 26.7 - 6.2, 20, 6.2),
        kSilver, QColor());
    label(b, QStringLiteral("ppLabel22"), QRectF(kLandscapeWidth - 19, 15.6 + 26.7 - 5.6, 18, 5),
          kReport.code, {11, true}, Alignment::Right);
}

void R08Report::buildChamberHeading()
{
    // Chamber numbers repeat across companies: a chamber is its id, named by its number.
    Group& g =
        ppRel.addGroup(QStringLiteral("ppGroup2"), &ppBDEPipeline1, QStringLiteral("ID_CAMARA"));
    // The outline names the chamber as its heading does ("1 - Câmara de Resfriamento 01").
    g.outlineText = [this] { return ppBDEPipeline1.value(QStringLiteral("CAMARA")).toString(); };
    g.newPage = true;
    g.outline = true;
    g.footer.visible = false;
    Band& b = g.header;
    b.height = 17.463;
    b.beforePrint = [this] { ppGroupHeaderBand2BeforePrint(); };

    // The frame has to follow the band when the lot grid makes it taller. A row of lots is 3.969
    // mm high and the grid starts at 10.8 mm, so a second row ends at 18.738 mm, below the
    // designed 17.463 mm.
    auto* frame = box(b, QStringLiteral("ppShape11"), QRectF(0, 0, kLandscapeWidth, 17.463));
    frame->stretchWithParent = true;
    box(b, QStringLiteral("ppShape12"), QRectF(0, 0, kLandscapeWidth - 40, 4.8), kSilver, QColor());
    box(b, QStringLiteral("ppShape13"), QRectF(kLandscapeWidth - 40, 0, 40, 4.8), Qt::black,
        QColor());
    label(b, QStringLiteral("ppLabel24"), QRectF(1.5, 0.6, 13, 3.6), QStringLiteral("Câmara:"),
          {8, true});
    dbText(b, QStringLiteral("ppDBText20"), QRectF(14.5, 0.6, 200, 3.6), &ppBDEPipeline1,
           QStringLiteral("CAMARA"), {8, true});
    // The text lies on the black box ppShape13, where the default dark text could not be read.
    dbText(b, QStringLiteral("ppDBText19"), QRectF(kLandscapeWidth - 40, 0.6, 40, 3.6),
           &ppBDEPipeline1, QStringLiteral("DESC_MATURACAO"), {8, true}, Alignment::Center)
        ->color = Qt::white;

    label(b, QStringLiteral("ppLabel26"), QRectF(1.5, 6.3, 27, 3.6),
          QStringLiteral("Data Fechamento:"), {8, true});
    // In these patterns mm is the month and nn the minutes, unlike Qt's own formats, where MM is
    // the month and mm the minutes.
    dbText(b, QStringLiteral("ppDBText22"), QRectF(28.5, 6.3, 30, 3.6), &ppBDEPipeline1,
           QStringLiteral("DATA_FECHAMENTO_CAMARA"), {8, true})
        ->displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    label(b, QStringLiteral("ppLabel18"), QRectF(90, 6.3, 55, 3.6),
          QStringLiteral("Total de Meias Carcaças na Câmara:"), {8, true});
    // The total is read from totalCamara_, not from the pipeline that feeds the rest of the
    // heading. A zero prints as blank.
    dbText(b, QStringLiteral("ppDBText17"), QRectF(145, 6.3, 14, 3.6), &totalCamara_,
           QStringLiteral("TOTAL_CAMARA"), {8, false}, Alignment::Right)
        ->blankWhenZero = true;
    label(b, QStringLiteral("ppLabel19"), QRectF(90, 11.3, 38, 3.6),
          QStringLiteral("Identificação dos Lotes:"), {8, true});
    buildLotGrid(b);
}

// Lays the chamber's lot numbers out as a small report of eight narrow columns, filled row by row,
// so the ninth lot starts the second row. Everything is set before the report is moved into its
// SubReport, because lots is null afterwards.
void R08Report::buildLotGrid(Band& heading)
{
    auto lots = std::make_unique<Report>(QStringLiteral("ppChildReport1"));
    lots->page.paper = QSizeF(47.889, 297);
    lots->page.margins = QMarginsF(3.81, 6.35, 3.81, 6.35);
    lots->data = &lotesCamara_;
    lots->columnFlow = ColumnFlow::AcrossThenDown;
    // The offsets count from the paper's edge, so the first equals the left margin. The last
    // column ends at 39.032 + 5.033 = 44.065 mm, which with the right margin of 3.81 just fits the
    // 47.889 mm paper.
    for (double left : {3.81, 8.842, 13.874, 18.905, 23.937, 28.969, 34.001, 39.032}) {
        lots->columns.push_back({left, 5.033});
    }
    dbText(lots->band(BandKind::Detail, 3.969), QStringLiteral("ppDBText3"),
           QRectF(0, 0, 5.033, 3.969), &lotesCamara_, QStringLiteral("LOTE"), {7, false},
           Alignment::Right)
        ->blankWhenZero = true;
    heading.add<SubReport>(QStringLiteral("ppSubReport1"), QRectF(128, 10.8, 47.889, 4),
                           std::move(lots));
}

// Nests the half-carcass list in the main detail band, as a report of its own over ppBDEPipeline2.
// The references to its bands, and the element pointers kept in members, survive the final move,
// since only ownership of the Report passes on and the object itself stays where it is.
void R08Report::buildHalfCarcassList()
{
    ppDetailBand3 = &ppRel.band(BandKind::Detail, 5.027);
    ppDetailBand3->beforePrint = [this] { ppDetailBand3BeforePrint(); };

    auto list = std::make_unique<Report>(QStringLiteral("ppChildReport4"));
    list->page = PageSetup::a4Landscape(6.35);
    // Without a left margin, 297 mm of A4 landscape less 6.35 on the right leaves 290.65 mm,
    // exactly two columns of 145.325. Any left margin would push the second column beyond the
    // printable width.
    list->page.margins.setLeft(0);
    list->data = &ppBDEPipeline2;
    list->columns = {{0, 145.325}, {145.325, 145.325}};
    list->columnFlow = ColumnFlow::DownThenAcross;

    // The captions' boxes stay inside the band: the first row follows its boxes without a gap.
    Band& header = list->band(BandKind::ColumnHeader, 8.202);
    header.canGrow = false;
    Band& row = list->band(BandKind::Detail, 2.910);
    row.beforePrint = [this] { ppDetailBand6BeforePrint(); };
    std::vector<kit::GridColumn> columns = listColumns();
    // This must be a copy, since pop_back destroys the element. The column is taken out of the
    // grid because its cells go into regions, which addColumnGrid is not asked to make.
    const kit::GridColumn conformePara = columns.back();
    columns.pop_back();
    kit::addColumnGrid(header, row, &ppBDEPipeline2, columns, listStyle());
    buildConformeParaColumn(header, row, conformePara);
    buildLotTotal(*list);
    ppDetailBand3->add<SubReport>(QStringLiteral("ppSubReport4"),
                                  QRectF(0, 0, kLandscapeWidth, 5.027), std::move(list));
}

void R08Report::buildConformeParaColumn(Band& header, Band& row, const kit::GridColumn& c)
{
    // The caption stands inside and outside its region, the box outside it, so both print
    // whether or not the "Conforme Para" data is shown.
    box(header, QStringLiteral("ppShape33"), QRectF(c.left, 0, c.width, 8.202));
    auto* headerRegion = header.add<Region>(QStringLiteral("ppRegionConformePara"),
                                            QRectF(c.left, 0, c.width, 8.202));
    // Positions inside a region count from the region's own corner, so c.left is missing here but
    // present for the twin caption in the band. Both captions land on the same spot and have to be
    // moved together.
    label(*headerRegion, QStringLiteral("ppLabel33"), QRectF(0.3, 2.6, c.width - 0.6, 3), c.caption,
          {7, false}, Alignment::Center);
    label(header, QStringLiteral("ppLabel17"), QRectF(c.left + 0.3, 2.6, c.width - 0.6, 3),
          c.caption, {7, false}, Alignment::Center);

    auto* dataRegion = row.add<Region>(QStringLiteral("ppRegionDadosConformePara"),
                                       QRectF(c.left, 0, c.width, 2.910));
    // Unlike the header's box, this one lies inside the region and goes when the region goes. It
    // stretches because the status text wraps and may need more than one line.
    statusCell_ =
        box(*dataRegion, QStringLiteral("ppShape45"), QRectF(0, 0, c.width, 2.910), Qt::white);
    statusCell_->stretchWithParent = true;
    statusText_ =
        dbText(*dataRegion, QStringLiteral("ppDBText4"), QRectF(0.4, 0.2, c.width - 0.8, 2.6),
               &ppBDEPipeline2, QStringLiteral("STATUS"), {7, false}, Alignment::Center);
    statusText_->wrap = WrapMode::Word;
    conformeParaParts_ << headerRegion << dataRegion;
}

// Closes each lot with a count of its half carcasses. The group's header has no height, so a lot
// begins without a heading and only the footer takes up room.
void R08Report::buildLotTotal(Report& list)
{
    Group& lot =
        list.addGroup(QStringLiteral("ppGroup1"), &ppBDEPipeline2, QStringLiteral("SEQ_LOTE"));
    lot.keepTogether = true;
    lot.outlineText = [this] {
        return QStringLiteral("Lote %1").arg(
            ppBDEPipeline2.value(QStringLiteral("SEQ_LOTE")).toString());
    };
    lot.header.height = 0;
    lot.footer.height = 3.175;
    auto* totalRegion =
        lot.footer.add<Region>(QStringLiteral("ppRegionTotalPorLote"), QRectF(0, 0, 139.7, 3.175));
    box(*totalRegion, QStringLiteral("ppShape46"), QRectF(0, 0, 139.7, 3.175));
    label(*totalRegion, QStringLiteral("ppLabel35"), QRectF(1, 0.3, 15, 2.6),
          QStringLiteral("TOTAL:"), {7, false});
    auto* count =
        totalRegion->add<Calc>(QStringLiteral("ppDBCalc1"), QRectF(16, 0.3, 20, 2.6),
                               CalcKind::Count, &ppBDEPipeline2, QStringLiteral("SEQUENCIA_ABATE"));
    count->font.setPointSizeF(7);
    count->displayFormat = QStringLiteral("#,0;-#,0");
    // Restarts the count at each lot; without it the figure would not belong to the lot it stands
    // under. The group is held by address and so must outlive the Calc.
    count->resetGroup = &lot;
    // The total joins the same list as the two "Conforme Para" regions, so whatever is done to
    // that list reaches the lot totals too.
    conformeParaParts_ << totalRegion;
}

} // namespace r08
