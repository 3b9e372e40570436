// Where a band goes when it shows nothing, where a kept-together sub-report lands when it
// moves to a new page, and what goes with a group footer that would open a page.
#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/shape.h"
#include "reportengine/subreport.h"
#include "reportengine/tabledatasource.h"

#include <gtest/gtest.h>

#include <functional>

using namespace reportengine;
using namespace enginetest;

namespace
{

constexpr double kTop = 6.35 + 20; // the body's top: margin and page header
constexpr double kBodyBottom = 210 - 6.35 - 10;
constexpr double kRow = 10;

// Rows that fill `fill` mm of the first page, then a summary of 13.2 mm holding a list at
// 3.7 mm from its top, as R10's disqualification summary.
struct SummaryReport {
    TableDataSource rows{{QStringLiteral("SEQ")}};
    TableDataSource reasons{{QStringLiteral("CODIGO")}};
    Report report;
    Band* summary;
    SubReport* list;

    SummaryReport(double fill, int reasonCount)
    {
        for (int i = 0; i < int(fill / kRow); ++i) {
            rows.appendRow({i + 1});
        }
        for (int i = 0; i < reasonCount; ++i) {
            reasons.appendRow({100 + i});
        }
        report.data = &rows;
        report.band(BandKind::PageHeader, 20)
            .add<Label>(QStringLiteral("title"), QRectF(0, 5, 80, 5), QStringLiteral("R"));
        report.band(BandKind::PageFooter, 10)
            .add<Label>(QStringLiteral("foot"), QRectF(0, 2, 80, 5), QStringLiteral("F"));
        report.band(BandKind::Detail, kRow)
            .add<DataText>(QStringLiteral("seq"), QRectF(0, 1, 20, 5), &rows,
                           QStringLiteral("SEQ"));
        summary = &report.band(BandKind::Summary, 13.2);
        auto child = std::make_unique<Report>();
        child->data = &reasons;
        child->band(BandKind::Title, 8)
            .add<Label>(QStringLiteral("reasonsTitle"), QRectF(0.5, 1.9, 80, 5),
                        QStringLiteral("Motivo Desclassificações"));
        child->band(BandKind::Detail, 4.8)
            .add<DataText>(QStringLiteral("codigo"), QRectF(1, 0.5, 20, 4), &reasons,
                           QStringLiteral("CODIGO"));
        list = summary->add<SubReport>(QStringLiteral("reasons"), QRectF(0, 3.7, 284.3, 9.5),
                                       std::move(child));
        list->keepTogether = true;
    }
};

struct Case {
    const char* name;
    double fill; // mm of rows on the first page
    int reasons; // rows of the summary's list
    std::function<void(SummaryReport&)> setUp;
    int pages;
};

TEST(BandRules, aBandThatShowsNothingTakesNoPage)
{
    const double full = kBodyBottom - kTop - 5; // 5 mm left under the rows
    const Case cases[] = {
        {"summary whose only list is hidden, no room left", full, 0,
         [](SummaryReport& r) { r.summary->beforePrint = [&r] { r.list->visible = false; }; }, 1},
        {"hidden summary on a new page", 50, 3,
         [](SummaryReport& r) {
             r.summary->visible = false;
             r.summary->newPage = true;
         },
         1},
        {"summary on a new page whose handler hides what it holds", 50, 0,
         [](SummaryReport& r) {
             r.summary->newPage = true;
             r.summary->beforePrint = [&r] { r.list->visible = false; };
         },
         1},
        {"summary with its list, no room left", full, 3, [](SummaryReport&) {}, 2},
        {"summary with its list on a new page", 50, 3,
         [](SummaryReport& r) { r.summary->newPage = true; }, 2},
    };
    for (const Case& c : cases) {
        SummaryReport r(c.fill, c.reasons);
        c.setUp(r);
        const Document doc = generate(r.report);
        EXPECT_EQ(doc.pageCount(), c.pages) << c.name;
        EXPECT_EQ(findAll(doc, QStringLiteral("foot")).size(), doc.pageCount()) << c.name;
    }
}

TEST(BandRules, aKeptListMovedToANewPageKeepsItsPlaceInItsBand)
{
    // Regression: the summary's list moved to the next page printed 3.7 mm higher than where
    // its band puts it.
    for (const double fill : {50.0, kBodyBottom - kTop - 12}) {
        SummaryReport r(fill, 4);
        const Document doc = generate(r.report);
        const auto titles = findAll(doc, QStringLiteral("reasonsTitle"));
        ASSERT_EQ(titles.size(), 1);
        const bool moved = titles[0].page == 1;
        EXPECT_EQ(moved, fill > 100) << fill;
        // On the page it started (right under the rows) or on the next (from the body's top),
        // the title is 3.7 + 1.9 mm below where the band begins.
        const double bandTop = moved ? kTop : kTop + int(fill / kRow) * kRow;
        EXPECT_NEAR(titles[0].rect.top(), bandTop + 3.7 + 1.9, 1e-4) << fill;
    }
}

// A chamber whose list is a sub-report of its detail band, and its totals in the group footer,
// as in R10: the totals are `footerRows` rows of 5 mm under a 10 mm title.
struct ListAndTotals {
    TableDataSource chambers{{QStringLiteral("CAMARA")}};
    TableDataSource items{{QStringLiteral("SEQ")}};
    TableDataSource totals{{QStringLiteral("STATUS")}};
    Report report;

    ListAndTotals(int listRows, int footerRows, int columns = 1)
    {
        chambers.appendRow({1});
        for (int i = 1; i <= listRows; ++i) {
            items.appendRow({i});
        }
        for (int i = 0; i < footerRows; ++i) {
            totals.appendRow({QStringLiteral("S%1").arg(i)});
        }
        report.data = &chambers;
        report.band(BandKind::PageHeader, 20)
            .add<Label>(QStringLiteral("title"), QRectF(0, 5, 80, 5), QStringLiteral("R"));
        report.band(BandKind::PageFooter, 10);
        Group& g = report.addGroup(QStringLiteral("camara"), &chambers, QStringLiteral("CAMARA"));
        g.header.height = 10;
        g.header.add<Label>(QStringLiteral("chamber"), QRectF(0, 1, 80, 5),
                            QStringLiteral("Câmara"));
        Band& detail = report.band(BandKind::Detail, 5);
        auto list = std::make_unique<Report>();
        list->data = &items;
        if (columns == 2) {
            list->columns = {{0, 140}, {142, 140}};
        }
        list->band(BandKind::Detail, kRow)
            .add<DataText>(QStringLiteral("seq"), QRectF(0, 1, 20, 5), &items,
                           QStringLiteral("SEQ"));
        detail.add<SubReport>(QStringLiteral("list"), QRectF(0, 0, 284.3, 5), std::move(list))
            ->keepTogether = true;
        auto sums = std::make_unique<Report>();
        sums->data = &totals;
        sums->band(BandKind::Title, 10)
            .add<Label>(QStringLiteral("totalsTitle"), QRectF(0, 2, 80, 5),
                        QStringLiteral("Total"));
        sums->band(BandKind::Detail, 5)
            .add<DataText>(QStringLiteral("status"), QRectF(0, 0, 40, 4), &totals,
                           QStringLiteral("STATUS"));
        g.footer.height = 4;
        g.footer.add<SubReport>(QStringLiteral("totals"), QRectF(0, 0, 100, 4), std::move(sums))
            ->keepTogether = true;
    }
};

TEST(BandRules, aGroupFooterNeverOpensAPageAloneAcrossTheListOfItsLastRow)
{
    // A page holds 167.3 mm of body: the header's 10 mm and 15 rows of 10 mm leave 7.3 mm.
    const struct {
        const char* name;
        int listRows;
        int footerRows;
        int pages;
        int rowsWithTheFooter; // list rows on the page where the totals begin
        int columns = 1;
    } cases[] = {
        {"the totals fit under the list", 10, 3, 1, 10},
        {"no room under a full page: the last row goes with them", 15, 3, 2, 1},
        {"a list of two pages, ending full", 31, 3, 3, 1},
        {"totals taller than the room a page leaves: they follow the last row and split", 15, 31, 3,
         1},
        // The last row does not fit the first column: in the second, the totals have no room
        // under the list either, so row and totals go on to the next page, though that leaves
        // the second column empty.
        {"two columns, the last row past the first", 16, 3, 2, 1, 2},
    };
    for (const auto& c : cases) {
        ListAndTotals r(c.listRows, c.footerRows, c.columns);
        const Document doc = generate(r.report);
        EXPECT_EQ(doc.pageCount(), c.pages) << c.name;
        const auto titles = findAll(doc, QStringLiteral("totalsTitle"));
        ASSERT_EQ(titles.size(), 1) << c.name;
        int rowsThere = 0;
        double lowestRow = 0;
        for (const Found& f : findAll(doc, QStringLiteral("seq"))) {
            if (f.page == titles[0].page) {
                ++rowsThere;
                lowestRow = std::max(lowestRow, f.rect.top());
            }
        }
        EXPECT_EQ(rowsThere, c.rowsWithTheFooter) << c.name;
        EXPECT_LT(lowestRow, titles[0].rect.top()) << c.name << ": the rows stand above";
        EXPECT_EQ(findAll(doc, QStringLiteral("seq")).size(), c.listRows) << c.name;
        EXPECT_EQ(findAll(doc, QStringLiteral("status")).size(), c.footerRows) << c.name;
    }
}

} // namespace
