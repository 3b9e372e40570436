// Where a band goes when it shows nothing, and where a kept-together sub-report lands when it
// moves to a new page.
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

} // namespace
