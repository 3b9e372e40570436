// The band handlers of report R10: what each band reads and shows as the report is generated.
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

R10Report::R10Report(R10Data& data, const R10FormState& state, forms::LogoSource logo)
    : ReportTemplate(data.cds_Relatorio, std::move(logo)),
      ppRelatorio(QStringLiteral("ppRelatorio")), data_(data), state_(state),
      ppBDEPipeline2(data.cds_RelatorioItem), ppBDEPipeline3(data.CDS_Total),
      ppBDEPipeline4(data.CDS_Legenda), ppBDEPipeline5(data.cds_lotes),
      ppBDEPipeline6(data.cdsLegendaAnomalias)
{
    build();
}

void R10Report::ppRelatorioBeforePrint()
{
    rows_ = std::make_shared<R10Rows>();
    showRunFilters(state_);
    ppLblCamara->caption = state_.listaCamaraFiltro;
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
    showEmission(state_);
}

// The lots are those of the opening on the current main row, so they are reopened for each group
// header.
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
    paintStatus(disqualified);
}

void R10Report::ppSummaryBand2BeforePrint()
{
    buildLegendKeys();
    data_.openLegenda();
}

} // namespace r10
