// The page-count texts of a PDF written page by page: they are painted last, once the count is
// known, on extra pages at the end of the same PDF (so that they use its fonts), and an
// incremental update then moves each extra page's content onto the page it belongs to and
// drops the extra pages. The pages written before stay as they are in the file; nothing is
// read back but the few small objects that change.
#pragma once

#include <QString>

#include <vector>

class QFileDevice;

namespace reportengine
{

// pdf: a complete PDF written by QPdfWriter, open for reading and writing, whose last
// targets.size() pages hold the page-count texts of the pages targets[k] (0-based, in
// increasing order). Appends the update; false with *error when the file is not as expected
// or cannot be written.
bool movePageCounts(QFileDevice& pdf, const std::vector<int>& targets, QString* error);

} // namespace reportengine
