// The statements of report R10, in Oracle SQL.
#pragma once

#include "reports/kit/reportlists.h"

#include <QString>

namespace r10
{

// Production lines offered on the form, the current company's first.
extern const QString kSqlLinhaProducao;
// One row per chamber opening of the line and date with a half passing every filter.
extern const QString kSqlRelatorio;
// The half carcasses of one chamber opening.
extern const QString kSqlRelatorioItem;
// The lot numbers of one chamber opening.
extern const QString kSqlLotes;
// Half carcasses per status of one chamber opening, by their final destination.
extern const QString kSqlTotal;
// The destination and reason codes of every half of the run, for the legend keys.
extern const QString kSqlAnomalias;
// The accepted pH range of each destination met in one chamber opening.
extern const QString kSqlLegenda;
// Half carcasses per disqualification reason over the run.
extern const QString kSqlLegendaAnomalias;
// One row of the legend keys: a text and a quantity.
extern const QString kSqlInsereClausulaQuantidade;

// The selection lists' searches; the values already listed under their keys are left out. The
// lot and chamber searches bind CODIGO_EMPRESA and DATA_ABATE.
extern const QString kSqlPesquisaDestino;
extern const QString kSqlPesquisaLote;
extern const QString kSqlPesquisaCamara;

// The searches of the three selection lists.
extern const kit::ReportListSearches::Setup kPesquisas;

} // namespace r10
