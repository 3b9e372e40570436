/*
 * Checks where a two-column frame places blocks, both when a column is filled before the next and
 * when rows are filled across. The table test plays the part of a caller: it asks whether a height
 * fits, moves to the next column if not, reads the position and then advances by the height. A
 * frame is restarted at an origin before it is used, and positions are measured from there. A
 * separate test covers the horizontal offsets and the bottom of a finished row.
 */
#include "reportengine/columnframe.h"

#include <gtest/gtest.h>

using namespace reportengine;

namespace
{

// Heights placed one after the other in a frame; a height that does not fit moves to the next
// column (or would need a page break, marked by -1 as the column).
struct FlowCase {
    const char* name;
    ColumnFlow flow;
    std::vector<double> heights;
    std::vector<std::pair<int, double>> expected; // column, top
};

class ColumnFrameTable : public ::testing::TestWithParam<FlowCase>
{
};

TEST_P(ColumnFrameTable, placesEachBlock)
{
    const FlowCase& c = GetParam();
    ColumnFrame f({{0, 50}, {50, 50}}, c.flow, 10);
    f.restart(10, 20);
    // With the top at 20 each column offers 30. Three blocks of 10 take tops 20, 30 and 40; the
    // fourth would end at 60 and goes to column 1 at top 20.
    const double bottom = 50;
    std::vector<std::pair<int, double>> got;
    for (double h : c.heights) {
        if (!f.fits(h, bottom)) {
            if (!f.hasNextColumn()) {
                // The frame isn't advanced for a block that needs a page, so its state stays as
                // the previous block left it.
                got.push_back({-1, 0});
                continue;
            }
            f.nextColumn();
        }
        got.push_back({f.column(), f.cursor().y()});
        f.advance(h);
    }
    EXPECT_EQ(got, c.expected);
}

// A block that ends exactly at the bottom still fits: 35 + 15 = 50. Going across, a new row starts
// below the tallest block of the last one, so heights 5 and 8 give 20 + 8 = 28. After 25 and 5 the
// row ends at 45, and 10 more needs a page although the second column has room below its block.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnFrameTable,
    ::testing::Values(
        FlowCase{"downFillsFirstColumn",
                 ColumnFlow::DownThenAcross,
                 {10, 10, 10},
                 {{0, 20}, {0, 30}, {0, 40}}},
        FlowCase{"downMovesToSecondColumn",
                 ColumnFlow::DownThenAcross,
                 {10, 10, 10, 10},
                 {{0, 20}, {0, 30}, {0, 40}, {1, 20}}},
        FlowCase{"downExactFitStays", ColumnFlow::DownThenAcross, {15, 15}, {{0, 20}, {0, 35}}},
        FlowCase{"downBothColumnsFullNeedsPage",
                 ColumnFlow::DownThenAcross,
                 {30, 30, 30},
                 {{0, 20}, {1, 20}, {-1, 0}}},
        FlowCase{
            "acrossFillsARow", ColumnFlow::AcrossThenDown, {5, 8, 5}, {{0, 20}, {1, 20}, {0, 28}}},
        FlowCase{"acrossRowTooLowNeedsPage",
                 ColumnFlow::AcrossThenDown,
                 {25, 5, 10},
                 {{0, 20}, {1, 20}, {-1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnFrame, columnsAreMeasuredFromTheOrigin)
{
    ColumnFrame f({{3.81, 5}, {8.842, 5}}, ColumnFlow::AcrossThenDown, 0);
    f.restart(100, 0);
    EXPECT_DOUBLE_EQ(f.cursor().x(), 103.81);
    f.advance(4);
    EXPECT_DOUBLE_EQ(f.cursor().x(), 108.842);
    // The cursor has moved sideways within the first row, but a block has been placed, so the
    // frame no longer counts as being at the top.
    EXPECT_FALSE(f.atContentTop());
    f.advance(4);
    // Both blocks of 4 share one row, so the bottom is 4 and not 8.
    EXPECT_DOUBLE_EQ(f.bottom(), 4);
}

} // namespace
