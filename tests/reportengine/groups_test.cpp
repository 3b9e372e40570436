// Groups, records per page, summary, sums and counts, keep-together of a group.
#include "enginetestsupport.h"

#include "reportengine/calc.h"
#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/tabledatasource.h"

#include <gtest/gtest.h>

using namespace reportengine;
using namespace enginetest;

namespace
{

// Generates small grouped reports and compares the printed texts and positions with values worked
// out by hand. Each test builds a GroupedReport from chamber sizes, changes settings where it
// needs to, calls generate() and then looks elements up by page and name with texts() and rects().
// Settings have to be in place before generate(), as the tests only read the Document afterwards.
// Positions are in millimetres: the body starts below 6.35 of margin and 10 of page header, at
// 16.35.
constexpr double kBodyTop = 6.35 + 10;

// Chambers with their rows: (CAMARA, SEQ, PESO).
TableDataSource chambers(const std::vector<std::pair<int, int>>& sizes)
{
    TableDataSource t({QStringLiteral("CAMARA"), QStringLiteral("SEQ"), QStringLiteral("PESO")});
    // SEQ runs on across chambers and PESO is ten times SEQ, so every sum can be checked by hand:
    // {1, 2}, {2, 1} gives (1, 1, 10), (1, 2, 20), (2, 3, 30).
    int seq = 0;
    for (auto [camara, n] : sizes) {
        for (int i = 0; i < n; ++i) {
            ++seq;
            t.appendRow({camara, seq, seq * 10});
        }
    }
    return t;
}

// The report points at the data member, so the struct has to stay where it was built. Declaring
// data first also makes it outlive the report on destruction.
struct GroupedReport {
    TableDataSource data;
    Report report;
    Group* group;
    explicit GroupedReport(const std::vector<std::pair<int, int>>& sizes) : data(chambers(sizes))
    {
        report.data = &data;
        report.band(BandKind::PageHeader, 10);
        report.band(BandKind::PageFooter, 10);
        group = &report.addGroup(QStringLiteral("g"), &data, QStringLiteral("CAMARA"));
        group->header.height = 8;
        group->header.add<DataText>(QStringLiteral("gh"), QRectF(0, 0, 30, 5), &data,
                                    QStringLiteral("CAMARA"));
        group->footer.height = 8;
        group->footer.add<DataText>(QStringLiteral("gfSeq"), QRectF(0, 0, 30, 5), &data,
                                    QStringLiteral("SEQ"));
        auto* count = group->footer.add<Calc>(QStringLiteral("gfCount"), QRectF(40, 0, 20, 5),
                                              CalcKind::Count, &data, QStringLiteral("SEQ"));
        // Restarts the count with each chamber: sizes 3, 2 and 1 print 3, 2 and 1.
        count->resetGroup = group;
        auto* sum = group->footer.add<Calc>(QStringLiteral("gfSum"), QRectF(70, 0, 20, 5),
                                            CalcKind::Sum, &data, QStringLiteral("PESO"));
        sum->resetGroup = group;
        sum->displayFormat = QStringLiteral("#,0;-#,0");
        Band& detail = report.band(BandKind::Detail, 5);
        detail.add<DataText>(QStringLiteral("seq"), QRectF(0, 0, 30, 5), &data,
                             QStringLiteral("SEQ"));
        Band& summary = report.band(BandKind::Summary, 8);
        // Without a resetGroup this sum runs over the whole report.
        summary.add<Calc>(QStringLiteral("total"), QRectF(0, 0, 30, 5), CalcKind::Sum, &data,
                          QStringLiteral("PESO"));
    }
};

// gfSeq reads the current row, so 3, 5 and 6 appear only if the footer prints before the data
// moves into the next chamber. PESO gives 10+20+30 = 60, 40+50 = 90 and 60, together 210.
TEST(Groups, footerPrintsWhileTheGroupsLastRowIsCurrent)
{
    GroupedReport r({{1, 3}, {2, 2}, {3, 1}});
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("gh")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(texts(doc, 0, QStringLiteral("gfSeq")), (QStringList{"3", "5", "6"}));
    EXPECT_EQ(texts(doc, 0, QStringLiteral("gfCount")), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(texts(doc, 0, QStringLiteral("gfSum")), (QStringList{"60", "90", "60"}));
    EXPECT_EQ(texts(doc, 0, QStringLiteral("total")), QStringList{"210"});
    // Header, three rows, footer, next header ...
    const auto gh = rects(doc, 0, QStringLiteral("gh"));
    EXPECT_NEAR(gh[1].top(), kBodyTop + 8 + 15 + 8, 0.1);
}

TEST(Groups, sumUsesTheDisplayFormat)
{
    GroupedReport r({{1, 100}});
    r.report.groups[0]->newPage = false;
    // Rows that are not printed still count: 10 * (1 + ... + 100) = 50500. Hiding them also keeps
    // the group footer on the first page, where the text is looked up.
    r.report.band(BandKind::Detail).visible = false;
    const Document doc = generate(r.report);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("gfSum")), QStringList{"50.500"});
}

TEST(Groups, newPagePerGroupAndAHiddenFooter)
{
    GroupedReport r({{1, 3}, {2, 2}, {3, 1}});
    r.group->newPage = true;
    r.group->footer.visible = false;
    const Document doc = generate(r.report);
    // Three groups give three pages, so the first group's newPage leaves no blank page in front.
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(rects(doc, p, QStringLiteral("gh"))[0].top(), kBodyTop, 0.1);
        EXPECT_TRUE(rects(doc, p, QStringLiteral("gfSeq")).isEmpty());
    }
    EXPECT_EQ(texts(doc, 2, QStringLiteral("seq")), QStringList{"6"});
}

TEST(Groups, atMostNRecordsPerPage)
{
    GroupedReport r({{1, 7}});
    // The seven rows would fit one page by height; the limit alone splits them 3, 3 and 1.
    r.report.maxRecordsPerPage = 3;
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("seq")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(texts(doc, 1, QStringLiteral("seq")), (QStringList{"4", "5", "6"}));
    // The row stands right at the body's top, so the group header is not repeated when a group
    // runs on; otherwise it would start 8 mm lower.
    EXPECT_NEAR(rects(doc, 1, QStringLiteral("seq"))[0].top(), kBodyTop, 0.1);
    EXPECT_EQ(texts(doc, 2, QStringLiteral("seq")), QStringList{"7"});
}

TEST(Groups, summaryOnANewPage)
{
    GroupedReport r({{1, 2}});
    r.report.band(BandKind::Summary).newPage = true;
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NEAR(rects(doc, 1, QStringLiteral("total"))[0].top(), kBodyTop, 0.1);
    EXPECT_TRUE(rects(doc, 0, QStringLiteral("total")).isEmpty());
}

TEST(Groups, keptTogetherGroupMovesToTheNextPageWithItsSums)
{
    // Body: 210 - 2*6.35 - 20 = 177.3 mm. Group 1 takes 8 + 20*5 + 8 = 116 mm; group 2 needs
    // 8 + 15*5 + 8 = 91 mm and does not fit under it.
    GroupedReport r({{1, 20}, {2, 15}});
    r.group->keepTogether = true;
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("gh")), QStringList{"1"});
    EXPECT_EQ(texts(doc, 1, QStringLiteral("gh")), QStringList{"2"});
    EXPECT_NEAR(rects(doc, 1, QStringLiteral("gh"))[0].top(), kBodyTop, 0.1);
    // The rolled back rows were not counted twice.
    EXPECT_EQ(texts(doc, 1, QStringLiteral("gfCount")), QStringList{"15"});
    // The report's total must come through the rollback as well: rows 1 to 35 add up to 630, times
    // 10 is 6300.
    EXPECT_EQ(texts(doc, 1, QStringLiteral("total")),
              QStringList{QString::number(35 * 36 / 2 * 10)});
}

TEST(Groups, keptTogetherGroupTallerThanAPageIsSplitWhereItStands)
{
    GroupedReport r({{1, 2}, {2, 50}});
    r.group->keepTogether = true;
    const Document doc = generate(r.report);
    // 8 + 250 + 8 mm: no page holds it, so it starts under group 1 (26 mm) instead of leaving
    // the rest of the page empty: 28 rows there, 22 and the footer on the next page.
    EXPECT_EQ(texts(doc, 0, QStringLiteral("gh")), (QStringList{"1", "2"}));
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("gh"))[1].top(), kBodyTop + 26, 0.1);
    ASSERT_EQ(doc.pageCount(), 2);
    // Below group 1 and the second header 177.3 - 26 - 8 = 143.3 mm are left: 28 rows take 140, a
    // 29th would need 145.
    EXPECT_EQ(texts(doc, 0, QStringLiteral("seq")).size(), 2 + 28);
    EXPECT_EQ(texts(doc, 1, QStringLiteral("seq")).size(), 22);
    // The count covers the rows on both pages, not just the 22 above this footer.
    EXPECT_EQ(texts(doc, 1, QStringLiteral("gfCount")), QStringList{"50"});
}

} // namespace
