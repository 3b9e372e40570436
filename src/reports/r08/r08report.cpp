// The band handlers of report R08: what each band reads and shows as the report is generated.
#include "reports/r08/r08report.h"

#include "reports/kit/templateparts.h"

#include "forms/reportlogo.h"

#include "reportengine/band.h"
#include "reportengine/datatext.h"
#include "reportengine/imageelement.h"
#include "reportengine/label.h"
#include "reportengine/region.h"
#include "reportengine/shape.h"
#include "reportengine/systemvariable.h"

namespace r08
{

using namespace reportengine;

R08Report::R08Report(R08Data& data, const R08FormState& state,
                     std::function<std::optional<QImage>()> logo)
    : ReportTemplate(data.cds_Relatorio, std::move(logo)), ppRel(QStringLiteral("ppRel")),
      data_(data), state_(state), ppBDEPipeline2(data.cds_classificado),
      ppBDEPipeline3(data.cds_Legenda), ppBDEPipeline4(data.cds_Resumo),
      ppBDEPipeline6(data.cds_LegendaAnomalias), ppResumoConformePara(data.cds_ConformePara)
{
    build();
}

void R08Report::setConformeParaVisible(bool visible)
{
    conformePara_ = visible;
    for (Element* part : conformeParaParts_) {
        part->visible = visible;
    }
}

void R08Report::setAssinaturaVisible(bool visible)
{
    ppRegionAssinatura->visible = visible;
}

void R08Report::ppRelBeforePrint()
{
    rows_ = std::make_shared<R08Rows>(conformePara_);
    showRunFilters(state_);
}

void R08Report::ppHeaderBand2BeforePrint()
{
    showEmission(state_);
}

void R08Report::ppGroupHeaderBand2BeforePrint()
{
    // The heading counts and lists every half and lot printed under it, over all the
    // chamber's lists (its lots may be of several dates).
    const R08Data::Camara camara = data_.openCamaraInteira(state_.filtros);
    // A single row with a single cell, the count that ppDBText17 prints.
    totalCamara_.setRows({{camara.meiasCarcacas}});
    QVector<QVector<QVariant>> lotes;
    for (const QVariant& lote : camara.lotes) {
        lotes.push_back({lote});
    }
    lotesCamara_.setRows(std::move(lotes));
    // Records which list is open now, so that ppDetailBand3BeforePrint does not open it a second
    // time.
    loadedList_ = data_.listaKey(state_.filtros);
    // Without this, a second run of the report would still find the keys of the first one and
    // leave out its lists.
    printedLists_.clear();
}

void R08Report::ppDetailBand3BeforePrint()
{
    // Each distinct list of a chamber prints once, under the first main row that names it: a
    // chamber with two rows for the same list (two openings, lot times of one day) would
    // otherwise list the same halves twice. The key is what the list is opened with, and a
    // repeated row prints nothing at all, not even an empty band that could take a page.
    const QString key = data_.listaKey(state_.filtros);
    ppDetailBand3->visible = !printedLists_.contains(key);
    if (!ppDetailBand3->visible) {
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
    paintStatus(graxaria);
}

void R08Report::ppSummaryBand4BeforePrint()
{
    data_.openResumo(state_.filtros);
    rows_->resumo(data_.cds_Resumo);
}

void R08Report::ppSummaryBand5BeforePrint()
{
    // The keys have to be written before the legends are opened, since the legend queries pick
    // their rows by them; the other way round they would show what an earlier run had stored.
    data_.CarregaLegendas();
    data_.openLegendas();
}

} // namespace r08
