#include "reports/r10/r10report.h"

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

namespace
{

constexpr double kWidth = 284.3; // printable width of the landscape page, mm
const QColor kSilver(192, 192, 192);
const QColor kLightGrey(238, 238, 238);

// A text box at left, top and width (mm), one line of the font size (pt) high.
QRectF line(double left, double top, double width, double pt)
{
    return QRectF(left, top, width, pt * 0.3528 * 1.2);
}

// A caption that takes the width of its text.
template <class Container>
Label* caption(Container& c, const QString& name, double left, double top, const QString& text,
               Font f)
{
    auto* l = label(c, name, line(left, top, 0, f.size), text, f);
    l->autoSize = true;
    return l;
}

} // namespace

R10Report::R10Report(R10Data& data, const R10FormState& state, forms::LogoSource logo)
    : ppRelatorio(QStringLiteral("ppRelatorio")), data_(data), state_(state),
      logo_(std::move(logo)), ppBDEPipeline1(data.cds_Relatorio),
      ppBDEPipeline2(data.cds_RelatorioItem), ppBDEPipeline3(data.CDS_Total),
      ppBDEPipeline4(data.CDS_Legenda), ppBDEPipeline5(data.cds_lotes),
      ppBDEPipeline6(data.cdsLegendaAnomalias)
{
    build();
}

void R10Report::build()
{
    ppRelatorio.page = PageSetup::a4Landscape(6.35);
    ppRelatorio.data = &ppBDEPipeline1;
    ppRelatorio.preview = {true, true, true};
    ppRelatorio.documentName = QStringLiteral("Report");
    ppRelatorio.maxRecordsPerPage = 30;
    ppRelatorio.beforePrint = [this] { ppRelatorioBeforePrint(); };
    buildPageHeader();
    buildOpeningHeader();
    buildHalfCarcassList();
    buildTotals();
    buildSummary();
    buildPageFooter();
}

void R10Report::buildPageHeader()
{
    Band& b = ppRelatorio.band(BandKind::PageHeader, 47.6);
    b.canGrow = false;
    b.beforePrint = [this] { ppHeaderBand1BeforePrint(); };
    box(b, QStringLiteral("ppShape1"), QRectF(0, 17.7, kWidth, 29.9));
    ppImage1 = b.add<ImageElement>(QStringLiteral("ppImage1"), QRectF(0, 1.1, 45.0, 16.4));
    ppImage1->keepAspectRatio = true;
    label(b, QStringLiteral("ppLabel1"), line(186.3, 11.1, 97.4, 14),
          QStringLiteral("Registro de pH em Meias Carcaças"), {14, true}, Alignment::Right);

    struct Row {
        const char* labelName;
        const char* text;
        double labelLeft, top, labelWidth;
    };
    const Row rows[] = {{"ppLabel2", "Linha Produção:", 2.1, 18.8, 24.9},
                        {"ppLabel3", "Data do Abate:", 5.3, 22.8, 21.7},
                        {"ppLabel4", "Habilitação:", 10.9, 26.7, 16.1},
                        {"ppLabel5", "Lote:", 19.9, 30.7, 6.8},
                        {"ppLabel6", "Câmara:", 15.9, 34.4, 11.1}};
    for (const Row& r : rows) {
        label(b, QLatin1String(r.labelName), line(r.labelLeft, r.top, r.labelWidth, 8),
              QString::fromUtf8(r.text), {8, true}, Alignment::Right);
    }
    dbText(b, QStringLiteral("ppDBText1"), line(28.0, 18.8, 105.3, 8), &ppBDEPipeline1,
           QStringLiteral("DESCRICAO_LINHA"));
    dbText(b, QStringLiteral("ppDBText2"), line(28.0, 22.8, 27.0, 8), &ppBDEPipeline1,
           QStringLiteral("DATA_ABATE"))
        ->displayFormat = QStringLiteral("dd/mm/yyyy");
    // The filter texts print on one line, growing to the right.
    ppLblProcedencia = caption(b, QStringLiteral("ppLblProcedencia"), 28.0, 26.7, {}, {8, false});
    ppLblLote = caption(b, QStringLiteral("ppLblLote"), 28.0, 30.7, {}, {8, false});
    ppLblCamara = caption(b, QStringLiteral("ppLblCamara"), 28.0, 34.4, {}, {8, false});
    label(b, QStringLiteral("ppLabel8"), line(14.3, 38.1, 12.7, 8), QStringLiteral("Situação:"),
          {8, true});
    dbText(b, QStringLiteral("ppDBText3"), line(28.0, 38.1, 27.0, 8), &ppBDEPipeline1,
           QStringLiteral("SITUACAO_FILTRO"));
    // Sized to its text, its right edge at 271.5 mm.
    auto* sif = dbText(b, QStringLiteral("ppDBText4"), line(171.5, 42.3, 100.0, 8), &ppBDEPipeline1,
                       QStringLiteral("SIF"), {8, false}, Alignment::Right);
    sif->font.setItalic(true);
    sif->autoSize = true;
    box(b, QStringLiteral("ppShape2"), QRectF(273.6, 41.0, 10.6, 6.3), kLightGrey, QColor());
    label(b, QStringLiteral("ppLabel9"), line(275.7, 41.8, 7.1, 11), QStringLiteral("R10"),
          {11, true}, Alignment::Right);
}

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
        return QStringLiteral("%1 - Abertura %2")
            .arg(ppBDEPipeline1.value(QStringLiteral("DESCRICAO_CAMARA")).toString(),
                 formatValue(ppBDEPipeline1.value(QStringLiteral("DATA_ABERTURA_CAMARA")),
                             QStringLiteral("dd/mm/yyyy hh:nn"), QLocale()));
    };
    Band& b = g.header;
    b.height = 21.7;
    b.beforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };

    box(b, QStringLiteral("ppShape3"), QRectF(0, 0, kWidth, 21.7))->stretchWithParent = true;
    box(b, QStringLiteral("ppShape4"), QRectF(0.3, 0.3, 244.5, 4.8), kSilver, kSilver);
    caption(b, QStringLiteral("ppLabel10"), 4.0, 0.8, QStringLiteral("Câmara:"), {9, true});
    dbText(b, QStringLiteral("ppDBText5"), line(17.5, 0.8, 79.4, 9), &ppBDEPipeline1,
           QStringLiteral("DESCRICAO_CAMARA"), {9, true});
    box(b, QStringLiteral("ppShape5"), QRectF(243.7, 0.0, 40.5, 5.0), Qt::black);
    dbText(b, QStringLiteral("ppDBText6"), line(244.5, 0.5, 38.6, 9), &ppBDEPipeline1,
           QStringLiteral("DESC_MATURACA"), {9, true}, Alignment::Center)
        ->color = Qt::white;

    struct Date {
        const char* labelName;
        const char* text;
        double labelLeft, top, labelWidth;
        const char* valueName;
        const char* field;
    };
    const Date dates[] = {
        {"ppLabel11", "Fechamento:", 7.1, 5.8, 19.3, "ppDBText7", "DATA_FECHAMENTO_CAMARA"},
        {"ppLabel12", "Abertura:", 12.2, 9.8, 14.3, "ppDBText8", "DATA_ABERTURA_CAMARA"},
        {"ppLabel13", "Data Início Coleta:", 0.8, 13.5, 26.2, "ppDBText9", "DATA_INICIO_COLETA"},
        {"ppLabel14", "Data Final Coleta:", 0.0, 17.2, 26.5, "ppDBText10", "DATA_FIM_COLETA"}};
    for (const Date& d : dates) {
        label(b, QLatin1String(d.labelName), line(d.labelLeft, d.top, d.labelWidth, 8),
              QString::fromUtf8(d.text), {8, true}, Alignment::Right);
        dbText(b, QLatin1String(d.valueName), line(27.3, d.top, 40.5, 8), &ppBDEPipeline1,
               QLatin1String(d.field))
            ->displayFormat = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    }
    caption(b, QStringLiteral("ppLabel15"), 69.6, 16.9, QStringLiteral("Total Horas:"), {8, true});
    dbText(b, QStringLiteral("ppDBText11"), line(87.8, 16.9, 17.5, 8), &ppBDEPipeline1,
           QStringLiteral("TOTAL_HORAS"))
        ->blankWhenZero = true;
    caption(b, QStringLiteral("ppLabel16"), 196.3, 13.0,
            QStringLiteral("Número de Carcaças na Câmara:"), {8, true});
    dbText(b, QStringLiteral("ppDBText12"), line(245.8, 13.0, 17.5, 8), &ppBDEPipeline1,
           QStringLiteral("TOTAL_CABECAS_CAMARA"), {8, false}, Alignment::Right)
        ->blankWhenZero = true;
    caption(b, QStringLiteral("ppLabel17"), 196.3, 16.9, QStringLiteral("Identificação dos Lotes:"),
            {8, true});
    buildLotGrid(b);
}

void R10Report::buildLotGrid(Band& header)
{
    auto lots = std::make_unique<Report>(QStringLiteral("ppChildReport2"));
    lots->data = &ppBDEPipeline5;
    lots->columnFlow = ColumnFlow::AcrossThenDown;
    for (int c = 0; c < 7; ++c) {
        lots->columns.push_back({3.81 + c * 5.588, 5.588});
    }
    Band& cell = lots->band(BandKind::Detail, 4.8);
    dbText(cell, QStringLiteral("ppDBText13"), line(0.8, 0.8, 3.2, 7), &ppBDEPipeline5,
           QStringLiteral("LOTE"), {7, false}, Alignment::Right)
        ->blankWhenZero = true;
    header.add<SubReport>(QStringLiteral("ppSubReport2"), QRectF(231.5, 16.4, 47.9, 4.0),
                          std::move(lots));
}

void R10Report::buildHalfCarcassList()
{
    Band& detail = ppRelatorio.band(BandKind::Detail, 3.7);
    detail.beforePrint = [this] { ppDetailBand1BeforePrint(); };

    auto list = std::make_unique<Report>(QStringLiteral("ppChildReport3"));
    list->data = &ppBDEPipeline2;
    // The second column starts 142.748 mm to the right; the columns overlap by design.
    list->columns = {{0, 144.69}, {142.748, 144.69}};
    list->columnFlow = ColumnFlow::DownThenAcross;

    struct Column {
        double left, width;
        const char* caption;
        Alignment captionAlign;
        const char* field;
        Alignment valueAlign;
        double valueSize;
    };
    const Column columns[] = {
        {0.0, 6.9, "Lote", Alignment::Right, "LOTE", Alignment::Right, 7},
        {6.6, 8.2, "Seq.", Alignment::Right, "SEQUENCIAL", Alignment::Center, 7},
        {14.6, 8.7, "Banda", Alignment::Center, "BANDA", Alignment::Center, 7},
        {23.0, 15.9, "Habilitação", Alignment::Center, "PROCEDENCIA", Alignment::Center, 7},
        {38.6, 19.8, "SISBOV", Alignment::Center, "NUMERO_DIA", Alignment::Center, 7},
        {58.2, 8.5, "pH", Alignment::Right, "VALOR_PH", Alignment::Right, 7},
        {66.4, 55.8, "Conforme Para", Alignment::Center, nullptr, Alignment::Center, 6},
        {122.0, 19.6, nullptr, Alignment::Center, "ANOMALIAS", Alignment::Center, 6}};

    Band& header = list->band(BandKind::ColumnHeader, 7.1);
    Band& row = list->band(BandKind::Detail, 3.7);
    row.beforePrint = [this] { ppDetailBand5BeforePrint(); };
    int n = 0;
    for (const Column& c : columns) {
        ++n;
        box(header, QStringLiteral("ppShapeCabecalho%1").arg(n), QRectF(c.left, 0, c.width, 7.1));
        if (c.caption) {
            label(header, QStringLiteral("ppLabelCabecalho%1").arg(n),
                  line(c.left, 3.7, c.width, 7), QString::fromUtf8(c.caption), {7, true},
                  c.captionAlign);
        }
        if (!c.field) {
            continue; // the status cell is a region of its own
        }
        box(row, QStringLiteral("ppShapeLinha%1").arg(n), QRectF(c.left, 0, c.width, 3.2));
        auto* value = dbText(row, QStringLiteral("ppDBTextLinha%1").arg(n),
                             line(c.left, 0.2, c.width, c.valueSize), &ppBDEPipeline2,
                             QLatin1String(c.field), {c.valueSize, false}, c.valueAlign);
        if (QLatin1String(c.field) == QLatin1String("VALOR_PH")) {
            value->displayFormat = QStringLiteral("#,0.00;-#,0.00");
        }
    }
    label(header, QStringLiteral("ppLabelMotivo1"), line(122.0, 1.1, 19.6, 7),
          QStringLiteral("Motivo Descla-"), {7, false}, Alignment::Center);
    label(header, QStringLiteral("ppLabelMotivo2"), line(122.0, 3.7, 19.6, 7),
          QStringLiteral("ssificação"), {7, false}, Alignment::Center);

    // The status cell grows with its wrapped text; the other boxes keep their height.
    auto* status =
        row.add<Region>(QStringLiteral("ppRegionConformePara"), QRectF(66.4, 0.0, 55.8, 3.2));
    ppShape18 = box(*status, QStringLiteral("ppShape18"), QRectF(0, 0, 55.8, 3.2), Qt::white);
    ppShape18->stretchWithParent = true;
    ppDBText24 = dbText(*status, QStringLiteral("ppDBText24"), line(0.4, 0.2, 55.0, 6),
                        &ppBDEPipeline2, QStringLiteral("STATUS"), {6, false}, Alignment::Center);
    ppDBText24->wrap = WrapMode::Word;

    // Kept together; right under its opening's header it counts as starting at the top of
    // the page, so a list too long for the room left starts there rather than leave the
    // header alone on its page.
    detail
        .add<SubReport>(QStringLiteral("ppSubReport3"), QRectF(0, 0, kWidth, 3.7), std::move(list))
        ->keepTogether = true;
}

void R10Report::buildTotals()
{
    Band& footer = ppRelatorio.groups.front()->footer;
    footer.height = 4.0;

    auto totals = std::make_unique<Report>(QStringLiteral("ppChildReport1"));
    totals->data = &ppBDEPipeline3;
    Band& title = totals->band(BandKind::Title, 18.0);
    box(title, QStringLiteral("ppShape6"), QRectF(0.0, 6.9, 63.2, 6.3), kSilver);
    caption(title, QStringLiteral("ppLabel18"), 1.9, 8.2, QStringLiteral("Total de Meias Carcaças"),
            {9, true});
    box(title, QStringLiteral("ppShape7"), QRectF(0.0, 13.0, 41.8, 5.0));
    box(title, QStringLiteral("ppShape8"), QRectF(41.5, 13.0, 21.7, 5.0));
    caption(title, QStringLiteral("ppLabel19"), 1.9, 14.0, QStringLiteral("Status"), {8, false});
    label(title, QStringLiteral("ppLabel20"), line(45.8, 14.3, 12.6, 7),
          QStringLiteral("Quantidade"), {7, false}, Alignment::Right);

    Band& row = totals->band(BandKind::Detail, 3.4);
    for (const auto& [name, x] :
         {std::pair{"ppLine1", 0.0}, std::pair{"ppLine2", 41.5}, std::pair{"ppLine3", 63.0}}) {
        vrule(row, QLatin1String(name), x, 3.4);
    }
    dbText(row, QStringLiteral("ppDBText14"), line(1.9, 0.3, 36.5, 7), &ppBDEPipeline3,
           QStringLiteral("STATUS"), {7, false});
    dbText(row, QStringLiteral("ppDBText15"), line(46.3, 0.3, 12.2, 7), &ppBDEPipeline3,
           QStringLiteral("QUANTIDADE"), {7, false}, Alignment::Right);

    Band& sum = totals->band(BandKind::Summary, 18.0);
    sum.beforePrint = [this] { ppSummaryBand2BeforePrint(); };
    box(sum, QStringLiteral("ppShape9"), QRectF(0.0, 0.0, 63.2, 4.5));
    sum.add<reportengine::Line>(QStringLiteral("ppLine4"), QRectF(41.5, 0.0, 0, 4.5), Qt::Vertical);
    auto* total = sum.add<Calc>(QStringLiteral("ppDBCalc1"), line(46.3, 0.5, 12.2, 7),
                                CalcKind::Sum, &ppBDEPipeline3, QStringLiteral("QUANTIDADE"));
    total->font.setPointSizeF(7);
    sum.add<SubReport>(QStringLiteral("ppSubReport4"), QRectF(0.0, 9.3, kWidth, 4.0), buildLegend())
        ->keepTogether = true;

    footer
        .add<SubReport>(QStringLiteral("ppSubReport1"), QRectF(0, 0, 188.1, 4.0), std::move(totals))
        ->keepTogether = true;
}

std::unique_ptr<Report> R10Report::buildLegend()
{
    auto legend = std::make_unique<Report>(QStringLiteral("ppChildReport4"));
    legend->data = &ppBDEPipeline4;
    Band& title = legend->band(BandKind::Title, 13.2);
    box(title, QStringLiteral("ppShape10"), QRectF(0.0, 3.4, 104.0, 5.0), kSilver);
    caption(title, QStringLiteral("ppLabel21"), 1.3, 4.2, QStringLiteral("Legenda"), {9, true});
    box(title, QStringLiteral("ppShape11"), QRectF(0.0, 8.2, 72.5, 5.0));
    box(title, QStringLiteral("ppShape12"), QRectF(72.2, 8.2, 31.8, 5.0));
    caption(title, QStringLiteral("ppLabel22"), 1.3, 9.3, QStringLiteral("Descrição"), {8, false});
    // The range column's heading comes from the legend's first row.
    dbText(title, QStringLiteral("ppDBText16"), line(74.6, 9.3, 27.5, 8), &ppBDEPipeline4,
           QStringLiteral("DESCRICAO_PH"), {8, false}, Alignment::Right);

    Band& row = legend->band(BandKind::Detail, 3.7);
    box(row, QStringLiteral("ppShape13"), QRectF(0.0, 0.0, 104.0, 3.7))->stretchWithParent = true;
    dbText(row, QStringLiteral("ppDBText17"), line(1.3, 0.3, 69.6, 7), &ppBDEPipeline4,
           QStringLiteral("DESCRICAO"), {7, false});
    vrule(row, QStringLiteral("ppLine5"), 72.2, 3.7);
    dbText(row, QStringLiteral("ppDBText18"), line(74.6, 0.3, 27.5, 7), &ppBDEPipeline4,
           QStringLiteral("PH"), {7, false}, Alignment::Right);
    return legend;
}

void R10Report::buildSummary()
{
    Band& summary = ppRelatorio.band(BandKind::Summary, 13.2);
    summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };

    auto reasons = std::make_unique<Report>(QStringLiteral("ppChildReport5"));
    reasons->data = &ppBDEPipeline6;
    Band& title = reasons->band(BandKind::Title, 14.6);
    caption(title, QStringLiteral("ppLabel23"), 0.5, 1.9,
            QStringLiteral("Motivo Desclassificações"), {9, true});
    box(title, QStringLiteral("ppShape14"), QRectF(0.3, 7.1, 166.2, 7.4), kLightGrey, QColor());
    for (const auto& [name, x] : {std::pair{"ppLine6", 14.3}, std::pair{"ppLine7", 148.4}}) {
        auto* bar = title.add<reportengine::Line>(QLatin1String(name), QRectF(x, 7.1, 0, 7.4),
                                                  Qt::Vertical);
        bar->widthPt = 0.25;
    }
    label(title, QStringLiteral("ppLabel24"), line(1.3, 9.8, 11.1, 8), QStringLiteral("Código"),
          {8, false}, Alignment::Right);
    caption(title, QStringLiteral("ppLabel25"), 16.7, 9.8, QStringLiteral("Descrição"), {8, false});
    label(title, QStringLiteral("ppLabel26"), line(150.0, 10.1, 14.6, 8),
          QStringLiteral("Quantidade"), {8, false}, Alignment::Right);

    Band& row = reasons->band(BandKind::Detail, 4.8);
    box(row, QStringLiteral("ppShape15"), QRectF(0.3, 0, 14.5, 4.8));
    box(row, QStringLiteral("ppShape16"), QRectF(14.3, 0, 134.4, 4.8));
    box(row, QStringLiteral("ppShape17"), QRectF(148.4, 0, 18.0, 4.8));
    dbText(row, QStringLiteral("ppDBText19"), line(1.6, 0.5, 10.8, 8), &ppBDEPipeline6,
           QStringLiteral("CODIGO"), {8, false}, Alignment::Right);
    dbText(row, QStringLiteral("ppDBText20"), line(16.7, 0.5, 128.9, 8), &ppBDEPipeline6,
           QStringLiteral("DESCRICAO"), {8, false});
    dbText(row, QStringLiteral("ppDBText21"), line(151.6, 0.5, 11.4, 8), &ppBDEPipeline6,
           QStringLiteral("QTDE"), {8, false}, Alignment::Right);

    Band& end = reasons->band(BandKind::Summary, 10.6);
    box(end, QStringLiteral("ppShape19"), QRectF(0.3, 0.0, 166.2, 4.8));
    caption(end, QStringLiteral("ppLabel27"), 5.8, 0.8, QStringLiteral("Total"), {8, true});
    auto* total = end.add<Calc>(QStringLiteral("ppDBCalc2"), line(145.8, 0.8, 17.2, 8),
                                CalcKind::Sum, &ppBDEPipeline6, QStringLiteral("QTDE"));
    total->font.setPointSizeF(8);

    ppSubReport5 = summary.add<SubReport>(QStringLiteral("ppSubReport5"),
                                          QRectF(0, 3.7, kWidth, 9.5), std::move(reasons));
    ppSubReport5->keepTogether = true;
}

void R10Report::buildPageFooter()
{
    Band& b = ppRelatorio.band(BandKind::PageFooter, 22.5);
    b.canGrow = false;
    struct Signature {
        const char* lineName;
        double lineLeft;
        const char* titleName;
        double titleLeft;
        const char* title;
    };
    const Signature signatures[] = {
        {"ppLine8", 3.4, "ppLabel28", 13.5, "Inspetor de Qualidade"},
        {"ppLine9", 112.7, "ppLabel29", 122.8, "Supervisor de Qualidade"},
        {"ppLine10", 224.6, "ppLabel30", 234.7, "Garantia de Qualidade"}};
    for (const Signature& s : signatures) {
        b.add<reportengine::Line>(QLatin1String(s.lineName), QRectF(s.lineLeft, 13.0, 58.7, 0),
                                  Qt::Horizontal);
        label(b, QLatin1String(s.titleName), line(s.titleLeft, 13.5, 38.6, 8),
              QString::fromUtf8(s.title), {8, true}, Alignment::Center);
    }
    b.add<reportengine::Line>(QStringLiteral("ppLine11"), QRectF(0.0, 19.05, kWidth, 0),
                              Qt::Horizontal);
    caption(b, QStringLiteral("ppLabel31"), 0.8, 19.3,
            QStringLiteral("rastro - Rastreabilidade de Abate"), {8, false});
    caption(b, QStringLiteral("ppLabel32"), 104.5, 19.3, QStringLiteral("Usuario:"), {8, false});
    dbText(b, QStringLiteral("ppDBText22"), line(116.7, 19.3, 51.1, 8), &ppBDEPipeline1,
           QStringLiteral("USUARIO"));
    ppLabel7 =
        caption(b, QStringLiteral("ppLabel7"), 222.0, 19.3, QStringLiteral("Emissão:"), {8, false});
    ppSystemVariable1 =
        b.add<SystemVariable>(QStringLiteral("ppSystemVariable1"), line(234.4, 19.3, 14.3, 8),
                              SystemVariableType::PrintDate);
    ppSystemVariable1->displayFormat = QStringLiteral("dd/mm/yyyy");
    // Right-aligned: a longer page text grows leftwards, never past the page's edge.
    auto* page =
        b.add<SystemVariable>(QStringLiteral("ppSystemVariable2"), line(268.6, 19.3, 11.1, 8),
                              SystemVariableType::PageDescription);
    page->alignment = Alignment::Right;
    page->autoSize = true;
}

void R10Report::ppRelatorioBeforePrint()
{
    rows_ = std::make_shared<R10Rows>();
    forms::loadLogoOnce(*ppImage1, logo_);
    ppLblCamara->caption = state_.listaCamaraFiltro;
    ppLblLote->caption = state_.listaLoteFiltro;
    ppLblProcedencia->caption = state_.listaProcedenciaFiltro;
    // Keys 5 and 6 cover the whole run: built once, when the first legend or the summary
    // reads them, so that the first page does not wait for them.
    legendKeysBuilt_ = false;
}

void R10Report::buildLegendKeys()
{
    if (!legendKeysBuilt_) {
        data_.CarregaLegendas(state_.filtros);
        legendKeysBuilt_ = true;
    }
}

void R10Report::ppHeaderBand1BeforePrint()
{
    ppLabel7->visible = state_.ImprimiDataEmissao;
    ppSystemVariable1->visible = state_.ImprimiDataEmissao;
}

void R10Report::ppGroupHeaderBand1BeforePrint()
{
    data_.openLotes(state_.filtros);
}

void R10Report::ppDetailBand1BeforePrint()
{
    data_.openRelatorioItem(state_.filtros);
    rows_->opening(data_.cds_Relatorio, data_.cds_RelatorioItem, data_.CDS_Total);
}

void R10Report::ppSummaryBand1BeforePrint()
{
    buildLegendKeys();
    data_.openLegendaAnomalias();
    rows_->reasons(data_.cdsLegendaAnomalias);
    ppSubReport5->visible = !data_.cdsLegendaAnomalias.isEmpty();
    // The summary is the reasons' table: without one it has nothing to show in the outline.
    ppRelatorio.band(BandKind::Summary).outlineText =
        ppSubReport5->visible ? QStringLiteral("Motivo Desclassificações") : QString();
}

void R10Report::ppDetailBand5BeforePrint()
{
    // Codes are what is left after blanks and control characters at both ends.
    const QString codes = data_.cds_RelatorioItem.field(QStringLiteral("ANOMALIAS")).toString();
    const bool disqualified =
        std::any_of(codes.begin(), codes.end(), [](QChar c) { return c.unicode() > 32; });
    ppShape18->fill = disqualified ? QColor(255, 0, 0) : QColor(255, 255, 255);
    ppDBText24->color = disqualified ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

void R10Report::ppSummaryBand2BeforePrint()
{
    buildLegendKeys();
    data_.openLegenda();
}

} // namespace r10
