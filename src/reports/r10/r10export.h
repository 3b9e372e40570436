// R10's rows for a spreadsheet: the pH list of every chamber opening, its totals and the
// disqualification summary, as printed.
#pragma once

#include "reportengine/datatable.h"
#include "reports/r10/r10data.h"

namespace r10
{

// Three tables, in the report's order: the half carcasses of every opening printed, with the
// opening's heading ("Meias-carcaças"); each opening's halves per status ("Total de Meias
// Carcaças"); the halves per disqualification reason over the run ("Motivo
// Desclassificações"). filtros are those the report ran with, the situation included. Opens
// the main data set when it is closed, reopens the list, totals and summary as the band
// handlers do (the legend keys rebuilt first) and leaves the main data set on the row it was
// on; throws what the database raises.
QList<reportengine::DataTable> dataTables(R10Data& data, const R10Filtros& filtros);

} // namespace r10
