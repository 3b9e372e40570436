// The template of report R10 ("ppRelatorio") and its sub-reports: bands and elements, in
// millimetres.
#include "reports/r10/r10report.h"

#include "reports/kit/templateparts.h"

#include "forms/reportlogo.h"

#include "reportengine/band.h"
#include "reportengine/calc.h"
#include "reportengine/displayformat.h"
#include "reportengine/group.h"
#include "reportengine/imageelement.h"
#include "reportengine/region.h"
#include "reportengine/subreport.h"
#include "reportengine/systemvariable.h"
#include "reportengine/templatebuilder.h"

#include <algorithm>

namespace r10
{

using namespace reportengine;
using kit::autoCaption;
using kit::kLightGrey;
using kit::kSilver;
using kit::textLine;
// Full-width frames and rules follow this value, but elements near the right edge, such as
// ppShape2 and ppShape5, have fixed positions and would not move with it.
constexpr double kWidth = kit::kLandscapeWidth;

namespace
{

// The half-carcass list's columns; "Conforme Para" is a region of its own, and the reason
// column's caption takes two labels.
std::vector<kit::GridColumn> listColumns()
{
    // One line of the table below. A null caption or field marks a part that the grid leaves empty
    // and buildHalfCarcassList() fills in by other means.
    struct Column {
        double left, width;
        const char* caption;
        Alignment captionAlign;
        const char* field;
        Alignment valueAlign;
        double valueSize;
    };
    // Each column starts 0.2 or 0.3 mm before the previous one ends, so that adjoining borders
    // merge: "Lote" ends at 6.9 and "Seq." starts at 6.6. The last one ends at 122.0 + 19.6 =
    // 141.6, which must stay below the 142.748 mm where the list's second column begins.
    const Column columns[] = {
        {0.0, 6.9, "Lote", Alignment::Right, "LOTE", Alignment::Right, 7},
        {6.6, 8.2, "Seq.", Alignment::Right, "SEQUENCIAL", Alignment::Center, 7},
        {14.6, 8.7, "Banda", Alignment::Center, "BANDA", Alignment::Center, 7},
        {23.0, 15.9, "Habilitação", Alignment::Center, "PROCEDENCIA", Alignment::Center, 7},
        {38.6, 19.8, "SISBOV", Alignment::Center, "NUMERO_DIA", Alignment::Center, 7},
        {58.2, 8.5, "pH", Alignment::Right, "VALOR_PH", Alignment::Right, 7},
        {66.4, 55.8, "Conforme Para", Alignment::Center, nullptr, Alignment::Center, 6},
        {122.0, 19.6, nullptr, Alignment::Center, "ANOMALIAS", Alignment::Center, 6}};
    std::vector<kit::GridColumn> grid;
    for (const Column& c : columns) {
        kit::GridColumn g;
        g.left = c.left;
        g.width = c.width;
        // fromUtf8 keeps the accented captions intact, and it turns the reason column's null
        // caption into a null string. QLatin1String likewise accepts the null field of "Conforme
        // Para" and gives an empty name.
        g.caption = QString::fromUtf8(c.caption);
        g.field = QLatin1String(c.field);
        g.captionFont = {7, true};
        g.captionAlign = c.captionAlign;
        g.valueFont = {c.valueSize, false};
        g.valueAlign = c.valueAlign;
        // Only the pH gets a number format, with two decimals and a separate pattern for negative
        // values; the other columns print without one.
        if (g.field == QLatin1String("VALOR_PH")) {
            g.displayFormat = QStringLiteral("#,0.00;-#,0.00");
        }
        grid.push_back(g);
    }
    return grid;
}

// Gives the grid its heights, its element name patterns and the placing of its texts. The two
// lambdas capture nothing local, so they can be returned inside the style.
kit::GridStyle listStyle()
{
    // Captions sit 3.7 mm down, in the lower half of the 7.1 mm heading. ppLabelMotivo2 uses the
    // same top, so the second line of the reason caption is level with the others.
    const auto caption = [](const kit::GridColumn& c) { return textLine(c.left, 3.7, c.width, 7); };
    // 7.1 is also the height of the list's column header band, and 3.2 that of the status region
    // in buildHalfCarcassList(). These values need to change together.
    kit::GridStyle style{7.1, 3.2, false, {QStringLiteral("ppShapeCabecalho%1")}};
    style.caption = {{QStringLiteral("ppLabelCabecalho%1")}, caption};
    style.rowBoxes = {QStringLiteral("ppShapeLinha%1")};
    // The text line takes the column's own font size, since the reason column prints at 6 points
    // and the others at 7.
    style.value = {{QStringLiteral("ppDBTextLinha%1")}, [](const kit::GridColumn& c) {
                       return textLine(c.left, 0.2, c.width, c.valueFont.size);
                   }};
    return style;
}

} // namespace

// Builds the whole template once, before printing. The page is set up first, and
// buildOpeningHeader() must come before buildTotals(), which fetches the group it adds. The
// handlers and pipeline pointers stored here refer to this object, so the template cannot be used
// after it is gone.
void R10Report::build()
{
    kit::setUpLandscape(ppRelatorio, &ppBDEPipeline1, [this] { ppRelatorioBeforePrint(); });
    ppRelatorio.maxRecordsPerPage = 30;
    buildPageHeader();
    buildOpeningHeader();
    buildHalfCarcassList();
    buildTotals();
    buildSummary();
    buildPageFooter();
}

// Lays out the frame with the run's filters. The logo and three of the filter texts are created
// empty, and their pointers are kept in members so that they can be filled in later.
void R10Report::buildPageHeader()
{
    Band& b = ppRelatorio.band(BandKind::PageHeader, 47.6);
    // The frame ends exactly at the band's bottom, 17.7 + 29.9 = 47.6, and the band is held at
    // that height.
    b.canGrow = false;
    b.beforePrint = [this] { ppHeaderBand1BeforePrint(); };
    box(b, QStringLiteral("ppShape1"), QRectF(0, 17.7, kWidth, 29.9));
    logoImage_ = b.add<ImageElement>(QStringLiteral("ppImage1"), QRectF(0, 1.1, 45.0, 16.4));
    logoImage_->keepAspectRatio = true;
    label(b, QStringLiteral("ppLabel1"), textLine(186.3, 11.1, 97.4, 14), kReport.name, {14, true},
          Alignment::Right);

    struct Row {
        const char* labelName;
        const char* text;
        double labelLeft, top, labelWidth;
    };
    // Left plus width comes to 27.0 for all but "Lote:", which ends at 26.7, so the right-aligned
    // captions line up just before the values at 28.0.
    const Row rows[] = {{"ppLabel2", "Linha Produção:", 2.1, 18.8, 24.9},
                        {"ppLabel3", "Data do Abate:", 5.3, 22.8, 21.7},
                        {"ppLabel4", "Habilitação:", 10.9, 26.7, 16.1},
                        {"ppLabel5", "Lote:", 19.9, 30.7, 6.8},
                        {"ppLabel6", "Câmara:", 15.9, 34.4, 11.1}};
    for (const Row& r : rows) {
        label(b, QLatin1String(r.labelName), textLine(r.labelLeft, r.top, r.labelWidth, 8),
              QString::fromUtf8(r.text), {8, true}, Alignment::Right);
    }
    dbText(b, QStringLiteral("ppDBText1"), textLine(28.0, 18.8, 105.3, 8), &ppBDEPipeline1,
           QStringLiteral("DESCRICAO_LINHA"));
    dbText(b, QStringLiteral("ppDBText2"), textLine(28.0, 22.8, 27.0, 8), &ppBDEPipeline1,
           QStringLiteral("DATA_ABATE"))
        ->displayFormat = QStringLiteral("dd/mm/yyyy");
    // The filter texts print on one line, growing to the right.
    procedenciaText_ =
        autoCaption(b, QStringLiteral("ppLblProcedencia"), 28.0, 26.7, {}, {8, false});
    loteText_ = autoCaption(b, QStringLiteral("ppLblLote"), 28.0, 30.7, {}, {8, false});
    ppLblCamara = autoCaption(b, QStringLiteral("ppLblCamara"), 28.0, 34.4, {}, {8, false});
    label(b, QStringLiteral("ppLabel8"), textLine(14.3, 38.1, 12.7, 8), QStringLiteral("Situação:"),
          {8, true});
    dbText(b, QStringLiteral("ppDBText3"), textLine(28.0, 38.1, 27.0, 8), &ppBDEPipeline1,
           QStringLiteral("SITUACAO_FILTRO"));
    // Sized to its text, its right edge at 271.5 mm.
    auto* sif = dbText(b, QStringLiteral("ppDBText4"), textLine(171.5, 42.3, 100.0, 8),
                       &ppBDEPipeline1, QStringLiteral("SIF"), {8, false}, Alignment::Right);
    sif->font.setItalic(true);
    sif->autoSize = true;
    box(b, QStringLiteral("ppShape2"), QRectF(273.6, 41.0, 10.6, 6.3), kLightGrey, QColor());
    label(b, QStringLiteral("ppLabel9"), textLine(275.7, 41.8, 7.1, 11), kReport.code, {11, true},
          Alignment::Right);
}

// Adds the group that splits the report by chamber opening and lays out its header. buildTotals()
// later fills the same group's footer, so this group has to stay the first one.
void R10Report::buildOpeningHeader()
{
    // One group per chamber opening: a chamber opened twice gets a header, a list and totals
    // for each opening.
    Group& g = ppRelatorio.addGroup(QStringLiteral("ppGroup1"), &ppBDEPipeline1,
                                    QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
    g.newPage = true;
    // The outline names an opening by its chamber and when it opened: a chamber opened twice
    // has two nodes.
    g.outlineText = [this] {
        // Runs when the outline node is made, reading the pipeline's current record. The
        // two-argument arg() replaces both markers in one pass, so a "%2" within a chamber's
        // description is left alone. In the date pattern "nn" stands for minutes, as "mm" is the
        // month.
        return QStringLiteral("%1 - Abertura %2")
            .arg(ppBDEPipeline1.value(QStringLiteral("DESCRICAO_CAMARA")).toString(),
                 formatValue(ppBDEPipeline1.value(QStringLiteral("DATA_ABERTURA_CAMARA")),
                             QStringLiteral("dd/mm/yyyy hh:nn"), QLocale()));
    };
    Band& b = g.header;
    b.height = 21.7;
    b.beforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };

    // Stretches with the band, so the frame still encloses the whole header if its contents make
    // it taller than 21.7 mm.
    box(b, QStringLiteral("ppShape3"), QRectF(0, 0, kWidth, 21.7))->stretchWithParent = true;
    box(b, QStringLiteral("ppShape4"), QRectF(0.3, 0.3, 244.5, 4.8), kSilver, kSilver);
    autoCaption(b, QStringLiteral("ppLabel10"), 4.0, 0.8, QStringLiteral("Câmara:"), {9, true});
    dbText(b, QStringLiteral("ppDBText5"), textLine(17.5, 0.8, 79.4, 9), &ppBDEPipeline1,
           QStringLiteral("DESCRICAO_CAMARA"), {9, true});
    // The silver bar ends at 0.3 + 244.5 = 244.8 and this box starts at 243.7, so the two overlap
    // by 1.1 mm. Its black fill is what makes the white text of ppDBText6 readable; change both
    // colours together.
    box(b, QStringLiteral("ppShape5"), QRectF(243.7, 0.0, 40.5, 5.0), Qt::black);
    dbText(b, QStringLiteral("ppDBText6"), textLine(244.5, 0.5, 38.6, 9), &ppBDEPipeline1,
           QStringLiteral("DESC_MATURACA"), {9, true}, Alignment::Center)
        ->color = Qt::white;

    struct Date {
        const char* labelName;
        const char* text;
        double labelLeft, top, labelWidth;
        const char* valueName;
        const char* field;
    };
    // All four dates share the value column at 27.3 mm, and the captions end at or before 27.0. A
    // longer caption needs a smaller left position, and "Data Final Coleta:" already starts at
    // 0.0.
    const Date dates[] = {
        {"ppLabel11", "Fechamento:", 7.1, 5.8, 19.3, "ppDBText7", "DATA_FECHAMENTO_CAMARA"},
        {"ppLabel12", "Abertura:", 12.2, 9.8, 14.3, "ppDBText8", "DATA_ABERTURA_CAMARA"},
        {"ppLabel13", "Data Início Coleta:", 0.8, 13.5, 26.2, "ppDBText9", "DATA_INICIO_COLETA"},
        {"ppLabel14", "Data Final Coleta:", 0.0, 17.2, 26.5, "ppDBText10", "DATA_FIM_COLETA"}};
    for (const Date& d : dates) {
        label(b, QLatin1String(d.labelName), textLine(d.labelLeft, d.top, d.labelWidth, 8),
              QString::fromUtf8(d.text), {8, true}, Alignment::Right);
        dbText(b, QLatin1String(d.valueName), textLine(27.3, d.top, 40.5, 8), &ppBDEPipeline1,
               QLatin1String(d.field))
            ->displayFormat = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    }
    autoCaption(b, QStringLiteral("ppLabel15"), 69.6, 16.9, QStringLiteral("Total Horas:"),
                {8, true});
    // A zero total prints as an empty space rather than as "0"; the number of carcasses below is
    // treated the same way.
    dbText(b, QStringLiteral("ppDBText11"), textLine(87.8, 16.9, 17.5, 8), &ppBDEPipeline1,
           QStringLiteral("TOTAL_HORAS"))
        ->blankWhenZero = true;
    autoCaption(b, QStringLiteral("ppLabel16"), 196.3, 13.0,
                QStringLiteral("Número de Carcaças na Câmara:"), {8, true});
    dbText(b, QStringLiteral("ppDBText12"), textLine(245.8, 13.0, 17.5, 8), &ppBDEPipeline1,
           QStringLiteral("TOTAL_CABECAS_CAMARA"), {8, false}, Alignment::Right)
        ->blankWhenZero = true;
    autoCaption(b, QStringLiteral("ppLabel17"), 196.3, 16.9,
                QStringLiteral("Identificação dos Lotes:"), {8, true});
    buildLotGrid(b);
}

// Places the lots of an opening in a child report with one small cell per row of ppBDEPipeline5.
// The cells fill a line of seven from left to right, then go on to the next line: an eighth lot
// starts the second.
void R10Report::buildLotGrid(Band& header)
{
    auto lots = std::make_unique<Report>(QStringLiteral("ppChildReport2"));
    lots->data = &ppBDEPipeline5;
    lots->columnFlow = ColumnFlow::AcrossThenDown;
    // Column c starts at 3.81 + c * 5.588, so the first is at 3.81 and the seventh at 37.338. That
    // one ends at 42.926, within the 47.9 mm of the sub-report; an eighth column would end at
    // 48.514 and no longer fit.
    for (int c = 0; c < 7; ++c) {
        lots->columns.push_back({3.81 + c * 5.588, 5.588});
    }
    Band& cell = lots->band(BandKind::Detail, 4.8);
    // The number takes 0.8 + 3.2 = 4.0 mm of the 5.588 mm cell, which leaves a space before the
    // next lot. A lot of zero leaves its cell blank.
    dbText(cell, QStringLiteral("ppDBText13"), textLine(0.8, 0.8, 3.2, 7), &ppBDEPipeline5,
           QStringLiteral("LOTE"), {7, false}, Alignment::Right)
        ->blankWhenZero = true;
    header.add<SubReport>(QStringLiteral("ppSubReport2"), QRectF(231.5, 16.4, 47.9, 4.0),
                          std::move(lots));
}

// The main report's detail band holds nothing but a sub-report with the opening's half carcasses,
// read from ppBDEPipeline2. The grid comes from listColumns() and listStyle(); the reason caption
// and the status cell are then added over the places the grid leaves empty.
void R10Report::buildHalfCarcassList()
{
    Band& detail = ppRelatorio.band(BandKind::Detail, 3.7);
    detail.beforePrint = [this] { ppDetailBand1BeforePrint(); };

    auto list = std::make_unique<Report>(QStringLiteral("ppChildReport3"));
    list->data = &ppBDEPipeline2;
    // The second column starts 142.748 mm to the right; the columns overlap by design.
    list->columns = {{0, 144.69}, {142.748, 144.69}};
    // Rows fill the left column to the bottom before the right one starts. The columns overlap by
    // 144.69 - 142.748 = 1.942 mm, but the grid ends at 141.6, so nothing printed in one reaches
    // the other.
    list->columnFlow = ColumnFlow::DownThenAcross;

    Band& header = list->band(BandKind::ColumnHeader, 7.1);
    Band& row = list->band(BandKind::Detail, 3.7);
    row.beforePrint = [this] { ppDetailBand5BeforePrint(); };
    kit::addColumnGrid(header, row, &ppBDEPipeline2, listColumns(), listStyle());
    // The caption is broken by hand into two centred lines, at 1.1 and 3.7 mm, because the 19.6 mm
    // column is too narrow for it. Both labels repeat the reason column's left and width from
    // listColumns().
    label(header, QStringLiteral("ppLabelMotivo1"), textLine(122.0, 1.1, 19.6, 7),
          QStringLiteral("Motivo Descla-"), {7, false}, Alignment::Center);
    label(header, QStringLiteral("ppLabelMotivo2"), textLine(122.0, 3.7, 19.6, 7),
          QStringLiteral("ssificação"), {7, false}, Alignment::Center);

    // The status cell grows with its wrapped text; the other boxes keep their height.
    auto* status =
        row.add<Region>(QStringLiteral("ppRegionConformePara"), QRectF(66.4, 0.0, 55.8, 3.2));
    // Positions inside the region count from its own corner, hence 0, 0. The region itself repeats
    // the left and width of "Conforme Para" in listColumns(), 66.4 and 55.8, and must be moved
    // along with that column.
    statusCell_ = box(*status, QStringLiteral("ppShape18"), QRectF(0, 0, 55.8, 3.2), Qt::white);
    statusCell_->stretchWithParent = true;
    // The text is 0.4 mm inside the box on either side (0.4 + 55.0 + 0.4 = 55.8). Its pointer is
    // kept in a member, as the box's is, so that both can be changed row by row.
    statusText_ = dbText(*status, QStringLiteral("ppDBText24"), textLine(0.4, 0.2, 55.0, 6),
                         &ppBDEPipeline2, QStringLiteral("STATUS"), {6, false}, Alignment::Center);
    statusText_->wrap = WrapMode::Word;

    // Kept together; right under its opening's header it counts as starting at the top of
    // the page, so a list too long for the room left starts there rather than leave the
    // header alone on its page.
    detail
        .add<SubReport>(QStringLiteral("ppSubReport3"), QRectF(0, 0, kWidth, 3.7), std::move(list))
        ->keepTogether = true;
}

// Gathers the signatures and the line of texts into the kit's footer description, and keeps what
// addPageFooter() returns in footer_.
void R10Report::buildPageFooter()
{
    // Three signatures above the rule; under it one line of texts, each caption as wide as its
    // text.
    struct Signature {
        const char* lineName;
        double lineLeft;
        const char* titleName;
        double titleLeft;
        const char* title;
    };
    // Each title starts 10.1 mm after its rule, which centres its 38.6 mm under the 58.7 mm rule:
    // (58.7 - 38.6) / 2 is 10.05. To move a signature, shift both positions by the same amount.
    const Signature signatures[] = {
        {"ppLine8", 3.4, "ppLabel28", 13.5, "Inspetor de Qualidade"},
        {"ppLine9", 112.7, "ppLabel29", 122.8, "Supervisor de Qualidade"},
        {"ppLine10", 224.6, "ppLabel30", 234.7, "Garantia de Qualidade"}};
    std::vector<kit::Signature> signing;
    for (const Signature& s : signatures) {
        // A rectangle of height 0 gives a horizontal rule at 13.0 mm; the title follows half a
        // millimetre below it.
        signing.push_back({QLatin1String(s.lineName),
                           QRectF(s.lineLeft, 13.0, 58.7, 0),
                           {QLatin1String(s.titleName),
                            textLine(s.titleLeft, 13.5, 38.6, 8),
                            QString::fromUtf8(s.title),
                            {8, true},
                            Alignment::Center}});
    }
    // Puts every text of the bottom line at 19.3 mm, just under the rule at 19.05.
    const auto at = [](double left, double width) { return textLine(left, 19.3, width, 8); };
    // Width 0 goes with the final true, which sizes the caption to its text. The values have fixed
    // positions, so a longer caption could run into the one after it.
    const auto caption = [&](const char* name, double left, const QString& text) {
        return kit::TextPart{QLatin1String(name), at(left, 0),     text,
                             {8, false},          Alignment::Left, true};
    };
    // The description is filled by position, so the order of the entries decides their role. The
    // three captions have the same type: swapping two of them would still compile but print them
    // in each other's role.
    footer_ = kit::addPageFooter(
        ppRelatorio, &ppBDEPipeline1,
        {22.5,
         false,
         signing,
         {QStringLiteral("ppLine11"), QRectF(0.0, 19.05, kWidth, 0)},
         caption("ppLabel31", 0.8, QStringLiteral("rastro - Rastreabilidade de Abate")),
         caption("ppLabel32", 104.5, QStringLiteral("Usuario:")),
         {QStringLiteral("ppDBText22"), at(116.7, 51.1)},
         caption("ppLabel7", 222.0, QStringLiteral("Emissão:")),
         {QStringLiteral("ppSystemVariable1"), at(234.4, 14.3), SystemVariableType::PrintDate,
          QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("ppSystemVariable2"), at(268.6, 11.1)}});
}

} // namespace r10
