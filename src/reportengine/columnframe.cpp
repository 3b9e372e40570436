/*
 * Tracks where the next block goes on a page and how far down the page has been used. Filling down
 * then across moves y_ and leaves the change of column to the caller, through hasNextColumn() and
 * nextColumn(); filling across then down takes one cell per advance() and wraps to a new row by
 * itself. restart() resets the positions, which setColumns() leaves alone.
 */
#include "reportengine/columnframe.h"

#include <algorithm>

namespace reportengine
{

namespace
{
constexpr double kEpsilon = 1e-6;
}

ColumnFrame::ColumnFrame(std::vector<ColumnSpec> columns, ColumnFlow flow, double offsetX)
    : columns_(std::move(columns)), flow_(flow), offsetX_(offsetX)
{
}

void ColumnFrame::setColumns(std::vector<ColumnSpec> columns, ColumnFlow flow)
{
    columns_ = std::move(columns);
    flow_ = flow;
}

void ColumnFrame::restart(double originX, double top)
{
    originX_ = originX;
    top_ = top;
    contentTop_ = top;
    leadEnd_ = -1;
    column_ = 0;
    y_ = top;
    rowTop_ = top;
    rowBottom_ = top;
    bottom_ = top;
}

bool ColumnFrame::fits(double height, double bottom) const
{
    return cursorY() + height <= bottom + kEpsilon;
}

QPointF ColumnFrame::cursor() const
{
    return QPointF(columnLeft(), cursorY());
}

void ColumnFrame::advance(double height)
{
    if (flow_ == ColumnFlow::DownThenAcross) {
        y_ += height;
        bottom_ = std::max(bottom_, y_);
        return;
    }
    rowBottom_ = std::max(rowBottom_, rowTop_ + height);
    bottom_ = std::max(bottom_, rowBottom_);
    if (++column_ >= int(columns_.size())) {
        column_ = 0;
        // The new row starts under the tallest cell: heights 5, 8 and 6 in a row at 20 put it at
        // 28.
        rowTop_ = rowBottom_;
        y_ = rowTop_;
    }
}

void ColumnFrame::setY(double y)
{
    if (flow_ == ColumnFlow::AcrossThenDown) {
        column_ = 0;
        rowTop_ = rowBottom_ = y;
    }
    y_ = y;
    bottom_ = std::max(bottom_, y);
}

bool ColumnFrame::hasNextColumn() const
{
    return flow_ == ColumnFlow::DownThenAcross && column_ + 1 < int(columns_.size());
}

void ColumnFrame::nextColumn()
{
    ++column_;
    y_ = top_;
    contentTop_ = top_;
    leadEnd_ = -1;
}

bool ColumnFrame::atContentTop() const
{
    return cursorY() <= contentTop_ + kEpsilon &&
           (flow_ == ColumnFlow::DownThenAcross || column_ == 0);
}

bool ColumnFrame::atBlockTop() const
{
    // leadEnd_ is -1 without a group header, so the first comparison rules it out for a content
    // top of 0 or more.
    return atContentTop() || (leadEnd_ >= contentTop_ && cursorY() <= leadEnd_ + kEpsilon);
}

double ColumnFrame::bottom() const
{
    return bottom_;
}

} // namespace reportengine
