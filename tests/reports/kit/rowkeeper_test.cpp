// The readings a run keeps for its data files: one per key, in first-printed order, the last
// reading of a key being the one its page shows.
#include "reports/kit/rowkeeper.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Readings = std::vector<std::pair<int, std::string>>; // key and what was read

struct Case {
    const char* name;
    Readings printed;              // in the order the band handlers read them
    std::vector<std::string> kept; // in the order the data files list them
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class RowKeeperCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(RowKeeperCases, KeepsEachKeyOnceAtItsFirstPrintingWithItsLastReading)
{
    kit::RowKeeper<int, std::string> keeper;
    for (const auto& [key, reading] : GetParam().printed) {
        keeper.keep(key, reading);
    }
    EXPECT_EQ(keeper.readings(), GetParam().kept);
}

const Case kCases[] = {
    {"nothing_printed", {}, {}},
    {"each_key_once", {{3, "a"}, {1, "b"}, {2, "c"}}, {"a", "b", "c"}},
    // A part moved to the next page is read again there: that reading is what the page shows.
    {"moved_to_the_next_page", {{1, "a"}, {2, "b"}, {2, "b again"}}, {"a", "b again"}},
    // A key read again after others keeps its first place (not the last, not the key's order).
    {"read_again_after_others",
     {{5, "a"}, {1, "b"}, {5, "a again"}, {0, "c"}},
     {"a again", "b", "c"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RowKeeperCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
