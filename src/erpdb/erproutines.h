// The ERP's stored routines that the reports call, implemented over the embedded tables.
//
// Choices where the ERP leaves a result open:
// - CONCATENA_* join codes with "," (no blank), ordered by the destination's priority (NULL
//   last) then code, or by the order the anomalies were recorded; NULL when there is none.
// - Side labels are 'A', 'B' or 'AB' (the whole carcass), matched exactly against the label
//   recorded with the row.
// - CONCATENA_DESTINO takes one or two arguments: with a side label it lists that half's
//   destinations; without, those for which the whole carcass conforms (recorded as 'AB', or
//   recorded for both sides 'A' and 'B').
// - CONCATENA_ANOMALIAS_PONTO_CTRL(id, point, unique, unused, side) lists the reason codes
//   recorded at the control point; unique = 1 lists each code once.
//   CONCAT_ANOMALIAS_MAIOR_Q_PONTO(id, point, unique, inclusive, side) lists those recorded at
//   control points of greater order than point (inclusive = 1: that point too).
// - DIFERENCA_DATA_HORA(from, to) is to - from in days; HORAS(days) writes it as a number
//   hh.mm (2 h 30 min -> 2.3, read as "02:30"); both NULL when a date is NULL.
// - TOTAL_ABATIDO_RASTREADO(line, date) counts the line's animals of that slaughter date that
//   carry an identification document (DIA).
#pragma once

#include "sessionstate_p.h"

#include <QStringList>

struct sqlite3;

namespace erpdb
{

// Dotted names (upper case) of the routines, as the translator must know them.
const QStringList& erpRoutineNames();

void registerErpRoutines(sqlite3* db, SessionState* state);

// Finalizes the statements the routines keep; the connection cannot close while they live.
void finalizeRoutineStatements(SessionState* state);

} // namespace erpdb
