#include "reports/r08/r08report.h"

#include "forms/reportlogo.h"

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

#include <QSet>

namespace r08
{

using namespace reportengine;

namespace
{

const QColor kSilver(192, 192, 192);
constexpr double kWidth = 284.3; // printable width of the landscape page, mm

struct Column {
    QString caption;
    double width;
};

// Left edges of columns laid side by side from x = 0.
std::vector<double> lefts(const std::vector<Column>& columns)
{
    std::vector<double> x;
    double at = 0;
    for (const Column& c : columns) {
        x.push_back(at);
        at += c.width;
    }
    x.push_back(at);
    return x;
}

} // namespace

R08Report::R08Report(R08Data& data, const R08FormState& state,
                     std::function<std::optional<QImage>()> logo)
    : ppRel(QStringLiteral("ppRel")), data_(data), state_(state), logo_(std::move(logo)),
      ppBDEPipeline1(data.cds_Relatorio), ppBDEPipeline2(data.cds_classificado),
      ppBDEPipeline3(data.cds_Legenda), ppBDEPipeline4(data.cds_Resumo),
      ppBDEPipeline6(data.cds_LegendaAnomalias), ppResumoConformePara(data.cds_ConformePara)
{
    build();
}

void R08Report::build()
{
    ppRel.page = PageSetup::a4Landscape(6.35);
    ppRel.data = &ppBDEPipeline1;
    ppRel.preview = {true, true, true};
    ppRel.documentName = QStringLiteral("Report");
    ppRel.beforePrint = [this] { ppRelBeforePrint(); };
    buildPageHeader();
    buildChamberHeading();
    buildHalfCarcassList();
    buildPageFooter();
    buildSummary();
}

void R08Report::buildPageHeader()
{
    Band& b = ppRel.band(BandKind::PageHeader, 42.333);
    b.beforePrint = [this] { ppHeaderBand2BeforePrint(); };
    b.add<ImageElement>(QStringLiteral("ppImage2"), QRectF(0, 0, 40.7, 15.3));
    label(b, QStringLiteral("ppLabel11"), QRectF(140, 1, kWidth - 140, 7),
          QStringLiteral("Mapeamento de Câmaras de Resfriamento"), {14, true}, Alignment::Right);
    box(b, QStringLiteral("ppShape9"), QRectF(0, 15.6, kWidth, 26.7));
    struct Line {
        const char* labelName;
        const char* caption;
        const char* valueName;
        const char* field; // null: a label the handlers fill
    };
    const Line lines[] = {
        {"ppLabel13", "Linha Produção:", "ppDBText5", "DESCRICAO_LINHA"},
        {"ppLabel14", "Data do Abate:", "ppDBText8", "DATA_ABATE"},
        {"ppLabel4", "Habilitação:", "pplblProcedencia", nullptr},
        {"ppLabel6", "Lote:", "pplblLote", nullptr},
        {"ppLabel3", "Câmara:", "pplblCamara", "DESCRICAOFILTROCAMARA"},
    };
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
            label(b, QLatin1String(l.valueName), value, QString());
        }
        y += 4.2;
    }
    dbText(b, QStringLiteral("ppDBText18"), QRectF(110, 37.6, 150, 3.6), &ppBDEPipeline1,
           QStringLiteral("SIF"), {8, false}, Alignment::Right);
    box(b, QStringLiteral("ppShape10"), QRectF(kWidth - 20, 15.6 + 26.7 - 6.2, 20, 6.2), kSilver,
        QColor());
    label(b, QStringLiteral("ppLabel22"), QRectF(kWidth - 19, 15.6 + 26.7 - 5.6, 18, 5),
          QStringLiteral("R08"), {11, true}, Alignment::Right);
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

    auto* frame = box(b, QStringLiteral("ppShape11"), QRectF(0, 0, kWidth, 17.463));
    frame->stretchWithParent = true;
    box(b, QStringLiteral("ppShape12"), QRectF(0, 0, kWidth - 40, 4.8), kSilver, QColor());
    box(b, QStringLiteral("ppShape13"), QRectF(kWidth - 40, 0, 40, 4.8), Qt::black, QColor());
    label(b, QStringLiteral("ppLabel24"), QRectF(1.5, 0.6, 13, 3.6), QStringLiteral("Câmara:"),
          {8, true});
    dbText(b, QStringLiteral("ppDBText20"), QRectF(14.5, 0.6, 200, 3.6), &ppBDEPipeline1,
           QStringLiteral("CAMARA"), {8, true});
    auto* maturacao =
        dbText(b, QStringLiteral("ppDBText19"), QRectF(kWidth - 40, 0.6, 40, 3.6), &ppBDEPipeline1,
               QStringLiteral("DESC_MATURACAO"), {8, true}, Alignment::Center);
    maturacao->color = Qt::white;

    label(b, QStringLiteral("ppLabel26"), QRectF(1.5, 6.3, 27, 3.6),
          QStringLiteral("Data Fechamento:"), {8, true});
    auto* fechamento = dbText(b, QStringLiteral("ppDBText22"), QRectF(28.5, 6.3, 30, 3.6),
                              &ppBDEPipeline1, QStringLiteral("DATA_FECHAMENTO_CAMARA"), {8, true});
    fechamento->displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    label(b, QStringLiteral("ppLabel18"), QRectF(90, 6.3, 55, 3.6),
          QStringLiteral("Total de Meias Carcaças na Câmara:"), {8, true});
    auto* total = dbText(b, QStringLiteral("ppDBText17"), QRectF(145, 6.3, 14, 3.6), &totalCamara_,
                         QStringLiteral("TOTAL_CAMARA"), {8, false}, Alignment::Right);
    total->blankWhenZero = true;
    label(b, QStringLiteral("ppLabel19"), QRectF(90, 11.3, 38, 3.6),
          QStringLiteral("Identificação dos Lotes:"), {8, true});

    auto lots = std::make_unique<Report>(QStringLiteral("ppChildReport1"));
    lots->page.paper = QSizeF(47.889, 297);
    lots->page.margins = QMarginsF(3.81, 6.35, 3.81, 6.35);
    lots->data = &lotesCamara_;
    lots->columnFlow = ColumnFlow::AcrossThenDown;
    for (double left : {3.81, 8.842, 13.874, 18.905, 23.937, 28.969, 34.001, 39.032}) {
        lots->columns.push_back({left, 5.033});
    }
    auto* lote = dbText(lots->band(BandKind::Detail, 3.969), QStringLiteral("ppDBText3"),
                        QRectF(0, 0, 5.033, 3.969), &lotesCamara_, QStringLiteral("LOTE"),
                        {7, false}, Alignment::Right);
    lote->blankWhenZero = true;
    b.add<SubReport>(QStringLiteral("ppSubReport1"), QRectF(128, 10.8, 47.889, 4), std::move(lots));
}

void R08Report::buildHalfCarcassList()
{
    Band& detail = ppRel.band(BandKind::Detail, 5.027);
    detail.beforePrint = [this] { ppDetailBand3BeforePrint(); };

    auto list = std::make_unique<Report>(QStringLiteral("ppChildReport4"));
    list->page = PageSetup::a4Landscape(6.35);
    list->page.margins.setLeft(0);
    list->data = &ppBDEPipeline2;
    list->columns = {{0, 145.325}, {145.325, 145.325}};
    list->columnFlow = ColumnFlow::DownThenAcross;

    const std::vector<Column> columns = {{QStringLiteral("Lote"), 6.1},
                                         {QStringLiteral("Seq."), 8.2},
                                         {QStringLiteral("Banda"), 8.2},
                                         {QStringLiteral("Habilitação"), 12.7},
                                         {QStringLiteral("SISBOV"), 21.4},
                                         {QStringLiteral("Motivo Des-\nclassificação"), 15.1},
                                         {QStringLiteral("Conforme Para"), 69.6}};
    const std::vector<double> x = lefts(columns);

    // The captions' boxes stay inside the band: the first row follows its boxes without a gap.
    Band& header = list->band(BandKind::ColumnHeader, 8.202);
    header.canGrow = false;
    for (size_t c = 0; c + 1 < columns.size(); ++c) {
        const bool twoLines = columns[c].caption.contains(u'\n');
        box(header, QStringLiteral("ppShape%1").arg(30 + c),
            QRectF(x[c], 0, columns[c].width, 8.202));
        label(header, QStringLiteral("ppLabel%1").arg(27 + c),
              QRectF(x[c] + 0.3, twoLines ? 1.2 : 2.6, columns[c].width - 0.6, twoLines ? 6 : 3),
              columns[c].caption, {7, c == 4}, Alignment::Center);
    }
    // Column 7: the caption stands inside and outside its region, the box outside it, so both
    // print whether or not the "Conforme Para" data is shown.
    box(header, QStringLiteral("ppShape33"), QRectF(x[6], 0, columns[6].width, 8.202));
    auto* headerRegion = header.add<Region>(QStringLiteral("ppRegionConformePara"),
                                            QRectF(x[6], 0, columns[6].width, 8.202));
    label(*headerRegion, QStringLiteral("ppLabel33"), QRectF(0.3, 2.6, columns[6].width - 0.6, 3),
          columns[6].caption, {7, false}, Alignment::Center);
    label(header, QStringLiteral("ppLabel17"), QRectF(x[6] + 0.3, 2.6, columns[6].width - 0.6, 3),
          columns[6].caption, {7, false}, Alignment::Center);

    Band& row = list->band(BandKind::Detail, 2.910);
    row.beforePrint = [this] { ppDetailBand6BeforePrint(); };
    struct Field {
        const char* name;
        const char* field;
        Alignment align;
    };
    const Field fields[] = {{"ppDBText23", "SEQ_LOTE", Alignment::Right},
                            {"ppDBText25", "SEQUENCIA_ABATE", Alignment::Right},
                            {"ppDBText7", "BANDA", Alignment::Right},
                            {"ppDBText28", "CLASSIFICACAO", Alignment::Left},
                            {"ppDBText29", "NUMERO_DIA", Alignment::Center},
                            {"ppDBText6", "ANOMALIAS", Alignment::Center}};
    for (size_t c = 0; c < std::size(fields); ++c) {
        box(row, QStringLiteral("ppShape%1").arg(38 + c), QRectF(x[c], 0, columns[c].width, 2.910))
            ->stretchWithParent = true;
        dbText(row, QLatin1String(fields[c].name),
               QRectF(x[c] + 0.4, 0.2, columns[c].width - 0.8, 2.6), &ppBDEPipeline2,
               QLatin1String(fields[c].field), {7, false}, fields[c].align);
    }
    auto* dataRegion = row.add<Region>(QStringLiteral("ppRegionDadosConformePara"),
                                       QRectF(x[6], 0, columns[6].width, 2.910));
    box(*dataRegion, QStringLiteral("ppShape45"), QRectF(0, 0, columns[6].width, 2.910), Qt::white)
        ->stretchWithParent = true;
    auto* status = dbText(*dataRegion, QStringLiteral("ppDBText4"),
                          QRectF(0.4, 0.2, columns[6].width - 0.8, 2.6), &ppBDEPipeline2,
                          QStringLiteral("STATUS"), {7, false}, Alignment::Center);
    status->wrap = WrapMode::Word;

    Group& lot =
        list->addGroup(QStringLiteral("ppGroup1"), &ppBDEPipeline2, QStringLiteral("SEQ_LOTE"));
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
    count->resetGroup = &lot;

    detail.add<SubReport>(QStringLiteral("ppSubReport4"), QRectF(0, 0, kWidth, 5.027),
                          std::move(list));
}

void R08Report::buildPageFooter()
{
    Band& b = ppRel.band(BandKind::PageFooter, 7.938);
    b.add<reportengine::Line>(QStringLiteral("ppLine1"), QRectF(0, 0, kWidth, 0), Qt::Horizontal);
    label(b, QStringLiteral("ppLabel34"), QRectF(0, 2, 90, 3.6),
          QStringLiteral("rastro - Rastreabilidade de Abate"));
    label(b, QStringLiteral("ppLabel37"), QRectF(90, 2, 14, 3.6), QStringLiteral("Usuário:"),
          {8, false}, Alignment::Right);
    dbText(b, QStringLiteral("ppDBText31"), QRectF(105, 2, 45, 3.6), &ppBDEPipeline1,
           QStringLiteral("USUARIO"));
    label(b, QStringLiteral("ppLabel40"), QRectF(150, 2, 14, 3.6), QStringLiteral("Emissão:"),
          {8, false}, Alignment::Right);
    b.add<SystemVariable>(QStringLiteral("ppSystemVariable2"), QRectF(165, 2, 40, 3.6),
                          SystemVariableType::PrintDateTime);
    auto* page =
        b.add<SystemVariable>(QStringLiteral("ppSystemVariable4"), QRectF(kWidth - 40, 2, 40, 3.6),
                              SystemVariableType::PageDescription);
    page->alignment = Alignment::Right;
    page->autoSize = true;
}

void R08Report::buildSummary()
{
    Band& summary = ppRel.band(BandKind::Summary, 11.377);
    summary.newPage = true;
    summary.outlineText = QStringLiteral("Resumo");
    summary.beforePrint = [this] { ppSummaryBand4BeforePrint(); };

    auto table = std::make_unique<Report>(QStringLiteral("ppChildReport5"));
    table->page = ppRel.page;
    table->data = &ppBDEPipeline4;

    const std::vector<Column> columns = {{QStringLiteral("Câmara"), 55.0},
                                         {QStringLiteral("Habilitação"), 23.0},
                                         {QStringLiteral("Conforme Para"), 69.5},
                                         {QStringLiteral("Motivo Desclassificação"), 41.5},
                                         {QStringLiteral("Total"), 12.2},
                                         {QStringLiteral("Desclassificadas Abate"), 35.7},
                                         {QStringLiteral("Habilitadas p/ Exportação"), 38.1}};
    const std::vector<double> x = lefts(columns);

    Band& title = table->band(BandKind::Title, 8.467);
    for (size_t c = 0; c < columns.size(); ++c) {
        const QRectF cell(x[c], 0, columns[c].width, 8.467);
        if (c == 2) {
            auto* region = title.add<Region>(QStringLiteral("ppRegionResumoConformePara"), cell);
            box(*region, QStringLiteral("ppShape60"), QRectF(0, 0, cell.width(), cell.height()),
                kSilver);
            label(*region, QStringLiteral("ppLabel60"), QRectF(0.5, 2.3, cell.width() - 1, 4),
                  columns[c].caption, {8, true}, Alignment::Center);
            continue;
        }
        box(title, QStringLiteral("ppShape%1").arg(50 + c), cell, kSilver);
        label(title, QStringLiteral("ppLabel%1").arg(50 + c),
              QRectF(cell.left() + 0.5, 2.3, cell.width() - 1, 4), columns[c].caption, {8, true},
              Alignment::Center);
    }

    Band& row = table->band(BandKind::Detail, 4.498);
    for (size_t c = 0; c < x.size(); ++c) {
        vrule(row, QStringLiteral("ppLine%1").arg(20 + c), x[c], 4.498);
    }
    auto cell = [&](size_t c) { return QRectF(x[c] + 0.6, 0.5, columns[c].width - 1.2, 3.6); };
    dbText(row, QStringLiteral("ppDBText32"), cell(0), &ppBDEPipeline4, QStringLiteral("CAMARA"));
    dbText(row, QStringLiteral("ppDBText2"), cell(1), &ppBDEPipeline4,
           QStringLiteral("classificacao_rastreabilidade"));
    auto* statusRegion = row.add<Region>(QStringLiteral("ppRegionResumoDadosConformePara"),
                                         QRectF(x[2], 0, columns[2].width, 4.498));
    auto* status = dbText(*statusRegion, QStringLiteral("ppDbmStatus"),
                          QRectF(0.6, 0.5, columns[2].width - 1.2, 3.6), &ppBDEPipeline4,
                          QStringLiteral("STATUS"));
    status->wrap = WrapMode::Anywhere;
    auto* anomalias = dbText(row, QStringLiteral("ppDbmAnomalias"), cell(3), &ppBDEPipeline4,
                             QStringLiteral("ANOMALIAS"));
    anomalias->wrap = WrapMode::Anywhere;
    dbText(row, QStringLiteral("ppDBText33"), cell(4), &ppBDEPipeline4,
           QStringLiteral("TOTAL_CAMARA"), {}, Alignment::Right);
    dbText(row, QStringLiteral("ppDBText34"), cell(5), &ppBDEPipeline4,
           QStringLiteral("DESCLASSIFICADOS"), {}, Alignment::Right);
    dbText(row, QStringLiteral("ppDBText35"), cell(6), &ppBDEPipeline4,
           QStringLiteral("CLASSIFICADOS"), {}, Alignment::Right);

    Band& end = table->band(BandKind::Summary, 68.527);
    end.beforePrint = [this] { ppSummaryBand5BeforePrint(); };
    const double totalHeight = 5.556;
    for (size_t c = 0; c < columns.size(); ++c) {
        const QRectF boxRect(x[c], 0, columns[c].width, totalHeight);
        if (c == 2) {
            auto* region =
                end.add<Region>(QStringLiteral("ppRegionResumoTotalConformePara"), boxRect);
            box(*region, QStringLiteral("ppShape72"), QRectF(0, 0, boxRect.width(), totalHeight));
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
        const size_t c = 4 + k;
        auto* sum = end.add<Calc>(QLatin1String(sums[k][0]),
                                  QRectF(x[c] + 0.6, 1, columns[c].width - 1.2, 3.6), CalcKind::Sum,
                                  &ppBDEPipeline4, QLatin1String(sums[k][1]));
        sum->font.setPointSizeF(8);
    }

    const QRectF legendRect(0, totalHeight + 3, 107.2, 6);
    auto* legendas = end.add<SubReport>(
        QStringLiteral("ppSubReport6"), legendRect,
        std::unique_ptr<Report>(buildLegend(QStringLiteral("Legenda Habilitações"), &ppBDEPipeline3,
                                            QStringLiteral("DESCRICAO"))));
    legendas->keepTogether = true;
    auto* conformePara = end.add<SubReport>(
        QStringLiteral("ppSubReport3"), legendRect.translated(0, 8),
        std::unique_ptr<Report>(buildLegend(QStringLiteral("Legenda Conforme Para"),
                                            &ppResumoConformePara, QStringLiteral("DESCRICAO"))));
    conformePara->keepTogether = true;
    conformePara->shiftBelow = legendas;
    auto* anomalias2 = end.add<SubReport>(
        QStringLiteral("ppSubReport2"), legendRect.translated(0, 16),
        std::unique_ptr<Report>(buildLegend(QStringLiteral("Legenda Anomalias"), &ppBDEPipeline6,
                                            QStringLiteral("DESCRICAO"))));
    anomalias2->keepTogether = true;
    anomalias2->shiftBelow = conformePara;

    auto* assinatura = end.add<Region>(QStringLiteral("ppRegionAssinatura"),
                                       QRectF(0, 68.527 - 22.49, 273.8, 22.49));
    assinatura->anchorBottom = true;
    const double rule = 81.8;
    const double y = 12;
    for (const auto& [x0, caption, name] :
         {std::tuple{10.0, QStringLiteral("Inspetor da Rastreabilidade"),
                     QStringLiteral("ppLabel80")},
          std::tuple{273.8 - 10.0 - rule, QStringLiteral("Supervisor da Rastreabilidade"),
                     QStringLiteral("ppLabel81")}}) {
        assinatura->add<reportengine::Line>(name + QStringLiteral("Linha"), QRectF(x0, y, rule, 0),
                                            Qt::Horizontal);
        label(*assinatura, name, QRectF(x0, y + 1, rule, 3.6), caption, {8, false},
              Alignment::Center);
    }

    auto* sub = summary.add<SubReport>(QStringLiteral("ppSubReport5"), QRectF(0, 0, kWidth, 11.377),
                                       std::move(table));
    sub->keepTogether = true;
}

Report* R08Report::buildLegend(const QString& caption, DataSource* source, const QString& field)
{
    auto* legend = new Report(caption);
    legend->page = ppRel.page;
    legend->data = source;
    const double width = 107.2;
    Band& title = legend->band(BandKind::Title, 5.5);
    box(title, caption + QStringLiteral(" box"), QRectF(0, 0, width, 5.5), kSilver);
    label(title, caption, QRectF(1, 0.8, width - 2, 4.2), caption, {9, true});
    Band& row = legend->band(BandKind::Detail, 4.2);
    vrule(row, caption + QStringLiteral(" left"), 0, 4.2);
    vrule(row, caption + QStringLiteral(" right"), width, 4.2);
    auto* text = dbText(row, caption + QStringLiteral(" DESCRICAO"), QRectF(1, 0.4, width - 2, 3.6),
                        source, field);
    text->wrap = WrapMode::Word;
    legend->band(BandKind::Summary, 0.5)
        .add<reportengine::Line>(caption + QStringLiteral(" end"), QRectF(0, 0, width, 0),
                                 Qt::Horizontal);
    return legend;
}

void R08Report::setConformeParaVisible(bool visible)
{
    conformePara_ = visible;
    for (const char* name :
         {"ppRegionConformePara", "ppRegionDadosConformePara", "ppRegionTotalPorLote",
          "ppRegionResumoConformePara", "ppRegionResumoDadosConformePara",
          "ppRegionResumoTotalConformePara", "ppSubReport3"}) {
        ppRel.find(QLatin1String(name))->visible = visible;
    }
}

void R08Report::setAssinaturaVisible(bool visible)
{
    ppRel.find(QStringLiteral("ppRegionAssinatura"))->visible = visible;
}

void R08Report::ppRelBeforePrint()
{
    rows_ = std::make_shared<R08Rows>(conformePara_);
    forms::loadLogoOnce(*ppRel.findAs<ImageElement>(QStringLiteral("ppImage2")), logo_);
    ppRel.findAs<Label>(QStringLiteral("pplblProcedencia"))->caption =
        state_.listaProcedenciaFiltro;
    ppRel.findAs<Label>(QStringLiteral("pplblLote"))->caption = state_.listaLoteFiltro;
}

void R08Report::ppHeaderBand2BeforePrint()
{
    ppRel.find(QStringLiteral("ppSystemVariable2"))->visible = state_.ImprimiDataEmissao;
    ppRel.find(QStringLiteral("ppLabel40"))->visible = state_.ImprimiDataEmissao;
}

void R08Report::ppGroupHeaderBand2BeforePrint()
{
    // The heading counts and lists every half and lot printed under it, over all the
    // chamber's lists (its lots may be of several dates).
    const R08Data::Camara camara = data_.openCamaraInteira(state_.filtros);
    totalCamara_.setRows({{camara.meiasCarcacas}});
    QVector<QVector<QVariant>> lotes;
    for (const QVariant& lote : camara.lotes) {
        lotes.push_back({lote});
    }
    lotesCamara_.setRows(std::move(lotes));
    loadedList_ = data_.listaKey(state_.filtros);
    printedLists_.clear();
}

void R08Report::ppDetailBand3BeforePrint()
{
    // Each distinct list of a chamber prints once, under the first main row that names it: a
    // chamber with two rows for the same list (two openings, lot times of one day) would
    // otherwise list the same halves twice. The key is what the list is opened with, and a
    // repeated row prints nothing at all, not even an empty band that could take a page.
    const QString key = data_.listaKey(state_.filtros);
    Band* detail = ppRel.bandIfAny(BandKind::Detail);
    detail->visible = !printedLists_.contains(key);
    if (!detail->visible) {
        return;
    }
    if (key != loadedList_) {
        data_.openClassificado(state_.filtros);
        loadedList_ = key;
    }
    printedLists_.insert(key);
    rows_->list(key, data_.cds_Relatorio, data_.cds_classificado);
}

void R08Report::ppDetailBand6BeforePrint()
{
    const bool graxaria = data_.cds_classificado.field(QStringLiteral("GRAXARIA")).toDouble() == 1;
    ppRel.findAs<Shape>(QStringLiteral("ppShape45"))->fill =
        graxaria ? QColor(255, 0, 0) : QColor(255, 255, 255);
    ppRel.findAs<DataText>(QStringLiteral("ppDBText4"))->color =
        graxaria ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

void R08Report::ppSummaryBand4BeforePrint()
{
    data_.openResumo(state_.filtros);
    rows_->resumo(data_.cds_Resumo);
}

void R08Report::ppSummaryBand5BeforePrint()
{
    data_.CarregaLegendas();
    data_.openLegendas();
}

} // namespace r08
