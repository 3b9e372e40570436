// R08's rows for a spreadsheet: the half-carcass list and the summary table, as printed.
#pragma once

#include "reportengine/datatable.h"
#include "reports/r08/r08data.h"

namespace r08
{

// The half carcasses of every list the report prints, each list once, in the report's order,
// then the summary table; the "Conforme Para" columns only when the report shows them.
// Reopens the detail and summary data sets; throws what the database raises.
QList<reportengine::DataTable> dataTables(R08Data& data, const R08Filtros& filtros,
                                          bool conformePara);

} // namespace r08
