// The plain-table workload measured against peers: 8 columns of 7-point text in bordered
// cells, A4 landscape, 48 rows a page, "Página N de M" in the footer, rows already in memory,
// to a vector PDF with embedded fonts; once through the engine, once painted straight onto a
// QPdfWriter with no layout at all (the single-thread floor).
#pragma once

#include <QString>

namespace tablebench
{

// One run in this process: `engine` or `floor`, `rows` rows, to `pdf`. Prints one line of
// figures (wall ms, peak memory above the rows, pages) for compare() to read.
int runOne(const QString& kind, int rows, const QString& pdf);

// Runs this program (`self`) with --table for each row count, engine and floor alternately,
// and prints the medians side by side with their ratio.
void compare(const QString& self);

} // namespace tablebench
