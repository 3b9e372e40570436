// A data set's cursor put back where it was after work that walks the rows.
#pragma once

#include "session/dataset.h"

namespace kit
{

// Puts a data set's cursor back on the row it was on when the guard was made (past the end when
// it was past the end), also when an error ends the work that moved it: band handlers read the
// current row after that work. A data set closed meanwhile has no cursor to put back.
class CursorGuard
{
public:
    explicit CursorGuard(session::DataSet& set) : set_(set), row_(set.currentRow()) {}
    ~CursorGuard()
    {
        if (set_.isOpen()) {
            set_.setCurrentRow(row_ < 0 ? set_.rowCount() : row_);
        }
    }
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

private:
    session::DataSet& set_;
    int row_;
};

} // namespace kit
