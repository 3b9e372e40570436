// What changed between the rows a report was written with and the rows it reads now, half
// carcass by half carcass: the first table lists the halves, each named by its lot, sequence
// and side ("3-17-A").
#pragma once

#include "reportengine/csvreader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reportrun
{

struct RowChanges {
    // One line per half added, removed or with other values, in the order the halves print:
    // "3-17-A: pH 5,8 -> 6,1", "3-18-B: removida (...)", "4-2-A: acrescentada (...)".
    QStringList halves;
    // The names of the other tables whose rows differ (totals, summaries).
    QStringList otherTables;
    bool empty() const { return halves.isEmpty() && otherTables.isEmpty(); }
};

RowChanges rowChanges(const QList<reportengine::CsvTable>& before,
                      const QList<reportengine::CsvTable>& after);

} // namespace reportrun
