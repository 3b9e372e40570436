/*
 * Decides where content goes by breaking columns and pages across a stack of nested frames, the
 * last being the one printed into. ensure() and breakPage() first ask checkOverflow() whether an
 * open block forbids the break, and only then let performBreak() print footers, move on and print
 * headers. A forbidden break throws before it has printed anything, and the block's owner undoes
 * its output with a snapshot taken earlier. startPage and finishPage must be set before the first
 * page break, and a frame pushed before ensure() is called.
 */
#include "reportengine/pagewriter.h"

#include <algorithm>

namespace reportengine
{

PageWriter::PageWriter(Document& doc) : doc_(doc) {}

void PageWriter::setBody(double top, double bottom)
{
    bodyTop_ = top;
    bodyBottom_ = bottom;
}

void PageWriter::pushFrame(ColumnFrame frame, double top)
{
    // A nested frame is placed relative to its parent's current column: a column at 110 and an
    // offset of 5 give 115.
    const double origin = frames_.empty() ? frame.offsetX() : columnX() + frame.offsetX();
    frame.restart(origin, top);
    frames_.push_back(std::move(frame));
}

bool PageWriter::atPageTop() const
{
    return std::all_of(frames_.begin(), frames_.end(),
                       [](const ColumnFrame& f) { return f.atContentTop(); });
}

void PageWriter::ensure(double height)
{
    for (int guard = 0; guard < 1000; ++guard) {
        if (frames_.back().fits(height, contentBottom()) || atPageTop()) {
            return;
        }
        int breakDepth = -1;
        // The innermost frame with a column left switches; if none has one, -1 asks for a new
        // page.
        for (int d = depth(); d >= 0; --d) {
            if (frames_[size_t(d)].hasNextColumn()) {
                breakDepth = d;
                break;
            }
        }
        checkOverflow(breakDepth);
        performBreak(breakDepth);
    }
}

void PageWriter::breakPage()
{
    if (atPageTop()) {
        return;
    }
    checkOverflow(-1);
    performBreak(-1);
}

double PageWriter::contentBottom() const
{
    double bottom = bodyBottom_;
    // Reserves add up over nested frames: a body bottom of 280 with 10 and 5 kept leaves 265, or
    // 270 while the inner frame prints its footer of 5.
    for (const ColumnFrame& f : frames_) {
        if (!f.inFooter) {
            bottom -= f.footerReserve;
        }
    }
    return bottom;
}

void PageWriter::performBreak(int breakDepth)
{
    // Columns that end get their footers, innermost first.
    for (int k = depth(); k >= std::max(breakDepth, 0); --k) {
        columnEnd(size_t(k));
    }
    if (breakDepth >= 0) {
        frames_[size_t(breakDepth)].nextColumn();
        // The header comes before the inner frames restart, because they start at this frame's
        // cursor.
        columnStart(size_t(breakDepth));
        restartFramesBelow(breakDepth);
        return;
    }
    finishPage();
    startPage(); // sets the body and prints the page header
    frames_.front().restart(frames_.front().offsetX(), bodyTop_);
    columnStart(0);
    restartFramesBelow(0);
}

void PageWriter::restartFramesBelow(int depth)
{
    for (size_t k = size_t(depth) + 1; k < frames_.size(); ++k) {
        const ColumnFrame& parent = frames_[k - 1];
        ColumnFrame& f = frames_[k];
        f.restart(parent.columnLeft() + f.offsetX(), parent.cursor().y());
        columnStart(k);
    }
}

template <class F> void PageWriter::withFrameInnermost(size_t k, F print)
{
    // The callback works on the last frame, so deeper ones are taken off and put back after it.
    // When it throws, they return only through rollback().
    auto inner = std::vector<ColumnFrame>(frames_.begin() + long(k) + 1, frames_.end());
    frames_.erase(frames_.begin() + long(k) + 1, frames_.end());
    print();
    frames_.insert(frames_.end(), inner.begin(), inner.end());
}

void PageWriter::columnStart(size_t k)
{
    // A header that is being printed when the break comes is placed by that print itself.
    if (frames_[k].onColumnStart && !frames_[k].inHeader) {
        withFrameInnermost(k, [&] {
            // Copied, as the callback may push frames and so move the vector that holds the
            // function being run; frames_[k] is looked up anew for the same reason.
            const auto print = frames_[k].onColumnStart;
            frames_[k].inHeader = true;
            print();
            frames_[k].inHeader = false;
        });
    }
    frames_[k].markContentTop();
}

void PageWriter::columnEnd(size_t k)
{
    if (frames_[k].onColumnEnd && !frames_[k].inFooter) {
        withFrameInnermost(k, [&] {
            const auto print = frames_[k].onColumnEnd;
            frames_[k].inFooter = true; // prints into the room kept for it
            print();
            frames_[k].inFooter = false;
        });
    }
}

void PageWriter::printColumnFooter()
{
    columnEnd(frames_.size() - 1);
}

void PageWriter::printColumnHeader()
{
    columnStart(frames_.size() - 1);
}

void PageWriter::checkOverflow(int breakDepth) const
{
    // With breakDepth 1, a block opened at depth 0 is passed over, while one at depth 2 must have
    // started at the top of frames 1 and 2. Blocks are checked in opening order, so the earliest
    // one that must move is reported.
    const int from = std::max(breakDepth, 0);
    for (const Block& b : blocks_) {
        if (b.depth < from) {
            continue;
        }
        bool atTop = !b.mustFit;
        for (int d = from; atTop && d <= b.depth; ++d) {
            atTop = atTop && b.atTop[size_t(d)];
        }
        if (!atTop) {
            throw BlockOverflow{b.id, breakDepth};
        }
    }
}

int PageWriter::openBlock(bool mustFit)
{
    Block b{nextBlockId_++, depth(), mustFit, {}};
    for (const ColumnFrame& f : frames_) {
        b.atTop.push_back(f.atBlockTop());
    }
    blocks_.push_back(b);
    return b.id;
}

bool PageWriter::blocksMayMove() const
{
    return std::any_of(blocks_.begin(), blocks_.end(), [](const Block& b) {
        return b.mustFit || std::find(b.atTop.begin(), b.atTop.end(), false) != b.atTop.end();
    });
}

bool PageWriter::blockWouldStay() const
{
    return std::all_of(frames_.begin(), frames_.end(),
                       [](const ColumnFrame& f) { return f.atBlockTop(); });
}

void PageWriter::closeBlock(int id)
{
    // Blocks opened later go too, as an exception may have skipped their closing: closing 3 with
    // 3, 4 and 5 open removes all three.
    while (!blocks_.empty()) {
        const int last = blocks_.back().id;
        blocks_.pop_back();
        if (last == id) {
            break;
        }
    }
}

PageWriter::Snapshot PageWriter::snapshot() const
{
    return {doc_.pageCount(),
            doc_.pageCount() > 0 ? doc_.page(doc_.pageCount() - 1).ops.size() : 0,
            doc_.outline().size(),
            frames_,
            bodyTop_,
            bodyBottom_};
}

void PageWriter::rollback(const Snapshot& s)
{
    doc_.truncatePages(s.pages);
    if (s.pages > 0) {
        auto& ops = doc_.page(s.pages - 1).ops;
        ops.erase(ops.begin() + long(s.ops), ops.end());
    }
    // The min() keeps the outline from growing, so the blank entry is not used. Open blocks are
    // left as they are; closeBlock() removes them.
    doc_.outline().resize(std::min(doc_.outline().size(), s.outline), OutlineEntry{});
    frames_ = s.frames;
    bodyTop_ = s.bodyTop;
    bodyBottom_ = s.bodyBottom;
}

} // namespace reportengine
