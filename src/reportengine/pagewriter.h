// The flow of bands into pages: a stack of column frames (the main report's and those of the
// sub-reports printing inside it), page and column breaks, and keep-together blocks, which
// are transactions: a block that would be broken although it did not start at the top of its
// column is rolled back by its owner and printed again after the break. A block opened to
// fit whole is rolled back by any break, wherever it started.
#pragma once

#include "reportengine/columnframe.h"
#include "reportengine/document.h"

#include <functional>
#include <vector>

namespace reportengine
{

// Thrown by a break inside a keep-together block that must move; caught by the block's owner.
struct BlockOverflow {
    int blockId;
    int breakDepth; // frame that switches column, or -1 for a page break
};

class PageWriter
{
public:
    explicit PageWriter(Document& doc);

    std::function<void()> startPage;  // adds a page and prints its header
    std::function<void()> finishPage; // prints the page's footer

    Document& document() { return doc_; }
    int pageIndex() const { return doc_.pageCount() - 1; }
    Page& page() { return doc_.page(pageIndex()); }
    void setBody(double top, double bottom);
    double bodyTop() const { return bodyTop_; }
    double bodyBottom() const { return bodyBottom_; }

    ColumnFrame& frame() { return frames_.back(); }
    int depth() const { return int(frames_.size()) - 1; }
    void pushFrame(ColumnFrame frame, double top);
    void popFrame() { frames_.pop_back(); }
    // Absolute x of the current column of the innermost frame.
    double columnX() const { return frames_.back().columnLeft(); }

    // Makes room for `height` in the innermost frame, breaking columns or pages as needed.
    // A block taller than a fresh column is placed anyway (and split by its owner's rows).
    void ensure(double height);
    // Ends the page now (a group or summary on a new page); nothing happens at the top of a
    // page.
    void breakPage();
    bool atPageTop() const;
    void performBreak(int breakDepth);
    // Prints the innermost frame's column header (if any) and marks where its content starts.
    void printColumnHeader();
    // Prints the innermost frame's column footer (if any) in the room kept for it.
    void printColumnFooter();
    // Lowest position content may reach: the body's bottom less the column footers' room.
    double contentBottom() const;

    // mustFit: the block overflows at any break that would split it, even from the top of a
    // column (a trial whether it fits there).
    int openBlock(bool mustFit = false);
    void closeBlock(int id);
    int openBlocks() const { return int(blocks_.size()); }
    // Whether an open block could still be undone and moved by a break: one opened to fit
    // whole, or one that did not start at the top of every frame. Pages are final only while
    // none could.
    bool blocksMayMove() const;
    // Whether a block opened here (not to fit whole) could never be moved.
    bool blockWouldStay() const;

    // What a keep-together block needs to undo.
    struct Snapshot {
        int pages;
        size_t ops;
        size_t outline;
        std::vector<ColumnFrame> frames;
        double bodyTop;
        double bodyBottom;
    };
    Snapshot snapshot() const;
    void rollback(const Snapshot& s);

private:
    struct Block {
        int id;
        int depth;
        bool mustFit;
        std::vector<bool> atTop; // frames 0..depth at a block's top when opened
    };
    void checkOverflow(int breakDepth) const;
    void restartFramesBelow(int depth);
    void columnStart(size_t k);
    void columnEnd(size_t k);
    // Runs `print` with frame k innermost, the frames inside it set aside meanwhile.
    template <class F> void withFrameInnermost(size_t k, F print);

    Document& doc_;
    std::vector<ColumnFrame> frames_;
    std::vector<Block> blocks_;
    int nextBlockId_ = 1;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
};

} // namespace reportengine
