/*
 * Applies a run's state to elements that the report's builders created. The element pointers start
 * null and are dereferenced here, so the builders must set them before a handler runs.
 */
#include "reports/kit/reporttemplate.h"

#include "reportengine/datatext.h"
#include "reportengine/imageelement.h"
#include "reportengine/label.h"
#include "reportengine/shape.h"

namespace kit
{

ReportTemplate::ReportTemplate(session::DataSet& main, forms::LogoSource logo)
    : ppBDEPipeline1(main), logo_(std::move(logo))
{
}

void ReportTemplate::showRunFilters(const FormState& state)
{
    forms::loadLogoOnce(*logoImage_, logo_);
    procedenciaText_->caption = state.listaProcedenciaFiltro;
    loteText_->caption = state.listaLoteFiltro;
}

void ReportTemplate::showEmission(const FormState& state)
{
    // Caption and time switch together, so neither prints without the other.
    footer_.emissionCaption->visible = state.ImprimiDataEmissao;
    footer_.emission->visible = state.ImprimiDataEmissao;
}

void ReportTemplate::paintStatus(bool disqualified)
{
    paintDisqualified(*statusCell_, *statusText_, disqualified);
}

} // namespace kit
