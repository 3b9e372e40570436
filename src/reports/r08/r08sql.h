// The statements of report R08, in Oracle SQL.
#pragma once

#include "reports/kit/reportlists.h"

#include <QString>

namespace r08
{

// Production lines offered on the form, the current company's first.
extern const QString kSqlLinhaProducao;
// One row per chamber (per opening closing time and lot date) of the line and date.
extern const QString kSqlRelatorio;
// The half carcasses of one chamber.
extern const QString kSqlClassificado;
// The lot numbers of one chamber.
extern const QString kSqlLotes;
// The summary over all chambers.
extern const QString kSqlResumo;
// The three legends, read from the legend keys of the key-list table.
extern const QString kSqlLegenda;
extern const QString kSqlLegendaAnomalias;
extern const QString kSqlConformePara;
// The selection lists' searches: column SEL, then the value to return; values already listed
// under the list's key are left out. The lot and chamber searches take the selected line's
// company (:CODIGO_EMPRESA) and the slaughter date (:DATA_ABATE).
extern const QString kSqlPesquisaDestino;
extern const QString kSqlPesquisaLote;
extern const QString kSqlPesquisaCamara;

// The searches of the three selection lists.
extern const kit::ReportListSearches::Setup kPesquisas;

} // namespace r08
