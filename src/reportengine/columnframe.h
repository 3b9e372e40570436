// Where the bands of one report go on the current page: its columns, filled down then across
// or across then down, and the free height of each. Widget-free, so the breaking rules can be
// tested with plain tables of heights.
#pragma once

#include "reportengine/report.h"

#include <QPointF>

#include <functional>
#include <vector>

namespace reportengine
{

class ColumnFrame
{
public:
    ColumnFrame(std::vector<ColumnSpec> columns, ColumnFlow flow, double offsetX);

    // Starts the columns at `top` (mm) with `originX` the absolute x of the frame's origin.
    void restart(double originX, double top);
    // Marks the present position as the column's content top (after a column header).
    void markContentTop() { contentTop_ = cursorY(); }
    double contentTop() const { return contentTop_; }
    void setContentTop(double y) { contentTop_ = y; }

    // Whether a block of `height` fits in the current slot above `bottom`.
    bool fits(double height, double bottom) const;
    // Absolute top left of the current slot.
    QPointF cursor() const;
    double columnWidth() const { return columns_[size_t(column_)].width; }
    double columnLeft() const { return originX_ + columns_[size_t(column_)].left; }
    // Takes `height` from the current slot (across: fills one cell and moves to the next).
    void advance(double height);
    // Down-then-across only: the column's next free position is set to y.
    void setY(double y);
    bool hasNextColumn() const;
    void nextColumn();
    bool atContentTop() const;
    // Marks the present position as the end of a group header that began at the content top.
    void markLeadIn() { leadEnd_ = cursorY(); }
    // Whether a block kept together starting here starts at the top of the column: at the
    // content top, or right under a group header that stands there (moving the block would
    // leave the header alone).
    bool atBlockTop() const;
    // Lowest position used on this page by any column.
    double bottom() const;

    double offsetX() const { return offsetX_; }
    double originX() const { return originX_; }
    double top() const { return top_; }
    int column() const { return column_; }
    ColumnFlow flow() const { return flow_; }
    void setColumns(std::vector<ColumnSpec> columns, ColumnFlow flow);

    std::function<void()> onColumnStart; // prints the column header
    std::function<void()> onColumnEnd;   // prints the column footer
    double footerReserve = 0;            // mm kept free for the column footer
    bool inHeader = false;
    bool inFooter = false;

private:
    double cursorY() const { return flow_ == ColumnFlow::AcrossThenDown ? rowTop_ : y_; }

    std::vector<ColumnSpec> columns_;
    ColumnFlow flow_;
    double offsetX_;
    double originX_ = 0;
    double top_ = 0;
    double contentTop_ = 0;
    double leadEnd_ = -1; // none while above the content top
    int column_ = 0;
    double y_ = 0;
    double rowTop_ = 0;
    double rowBottom_ = 0;
    double bottom_ = 0;
};

} // namespace reportengine
