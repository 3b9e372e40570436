// Pages, page header and footer, handlers, errors and cancelling.
#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/generator.h"
#include "reportengine/label.h"
#include "reportengine/shape.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace reportengine;
using namespace enginetest;

namespace
{

// Has to equal the margin of PageSetup::a4Landscape(), since the expected positions are worked out
// from it.
constexpr double kMargin = 6.35;
constexpr double kHeader = 20;
constexpr double kFooter = 10;
constexpr double kBodyTop = kMargin + kHeader;          // 26.35
// 210 is the height of A4 landscape. The body is 193.65 - 26.35 = 167.3 mm high, which holds 16
// rows of 10 mm and leaves 7.3 mm unused.
constexpr double kBodyBottom = 210 - kMargin - kFooter; // 193.65

TableDataSource numbers(int n)
{
    TableDataSource t({QStringLiteral("N"), QStringLiteral("NAME")});
    // Numbering starts at 1, so N is one more than the row's index and the name carries the same
    // number.
    for (int i = 1; i <= n; ++i) {
        t.appendRow({i, QStringLiteral("row %1").arg(i)});
    }
    return t;
}

// Header with the current row's name, footer with the name and a page description, detail of
// 10 mm: 16 rows per page.
struct PagedReport {
    // The report and its elements point to this member. It is declared first so that it is built
    // before the report and destroyed after it; a copy of the struct would still point to the
    // original's data.
    TableDataSource data;
    Report report;
    explicit PagedReport(int rows) : data(numbers(rows))
    {
        report.page = PageSetup::a4Landscape();
        report.data = &data;
        Band& header = report.band(BandKind::PageHeader, kHeader);
        header.add<DataText>(QStringLiteral("headName"), QRectF(0, 0, 50, 5), &data,
                             QStringLiteral("NAME"));
        Band& footer = report.band(BandKind::PageFooter, kFooter);
        footer.add<DataText>(QStringLiteral("footName"), QRectF(0, 2, 50, 5), &data,
                             QStringLiteral("NAME"));
        footer.add<Label>(QStringLiteral("footHidden"), QRectF(60, 2, 30, 5),
                          QStringLiteral("Emissão:"));
        // Ends at 273.2 + 11.1 = 284.3 mm, which is the 297 mm page width less both margins, so
        // the right-aligned text ends at the right margin.
        auto* page =
            footer.add<SystemVariable>(QStringLiteral("pageDesc"), QRectF(273.2, 2, 11.1, 5),
                                       SystemVariableType::PageDescription);
        page->alignment = reportengine::Alignment::Right;
        Band& detail = report.band(BandKind::Detail, 10);
        detail.add<DataText>(QStringLiteral("n"), QRectF(5, 1, 20, 5), &data, QStringLiteral("N"));
    }
};

TEST(Pages, headerAndFooterOnEveryPageAroundTheBody)
{
    PagedReport r(40);
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 3); // 16 + 16 + 8
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(rects(doc, p, QStringLiteral("headName")).size(), 1);
        EXPECT_NEAR(rects(doc, p, QStringLiteral("headName"))[0].top(), kMargin, 0.1);
        // The footer keeps its place at the bottom even on the last page, where 8 rows leave half
        // the body empty.
        EXPECT_NEAR(rects(doc, p, QStringLiteral("footName"))[0].top(), kBodyBottom + 2, 0.1);
    }
    const auto rows = rects(doc, 0, QStringLiteral("n"));
    ASSERT_EQ(rows.size(), 16);
    EXPECT_NEAR(rows[0].top(), kBodyTop + 1, 0.1);
    // The sixteenth row starts 15 x 10 mm below the first, and its text 1 mm lower.
    EXPECT_NEAR(rows[15].top(), kBodyTop + 151, 0.1);
    EXPECT_NEAR(rows[0].left(), kMargin + 5, 0.1);
    EXPECT_EQ(texts(doc, 1, QStringLiteral("n")).first(), QStringLiteral("17"));
}

TEST(Pages, headerAndFooterShowTheRowBeingPrintedAndTheLastOneAfterTheEnd)
{
    PagedReport r(20);
    Band& summary = r.report.band(BandKind::Summary, 10);
    // Rows 17 to 20 leave plenty of room on the second page, so it is this flag that gives the
    // summary a third one.
    summary.newPage = true;
    summary.add<Label>(QStringLiteral("sum"), QRectF(0, 0, 20, 5), QStringLiteral("fim"));
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("headName")), QStringList{QStringLiteral("row 1")});
    EXPECT_EQ(texts(doc, 1, QStringLiteral("headName")), QStringList{QStringLiteral("row 17")});
    // The footer shows row 16, the last one printed on the page, and not row 17, which didn't fit
    // and caused the break.
    EXPECT_EQ(texts(doc, 0, QStringLiteral("footName")), QStringList{QStringLiteral("row 16")});
    // The summary page: the main set has ended, its last row shows.
    EXPECT_NEAR(rects(doc, 2, QStringLiteral("sum"))[0].top(), kBodyTop, 0.01);
    EXPECT_EQ(texts(doc, 2, QStringLiteral("headName")), QStringList{QStringLiteral("row 20")});
    EXPECT_EQ(texts(doc, 2, QStringLiteral("footName")), QStringList{QStringLiteral("row 20")});
}

TEST(Pages, footerIsLaidOutAfterTheHeaderHandler)
{
    PagedReport r(40);
    Element* hidden = r.report.find(QStringLiteral("footHidden"));
    // Counts the header calls. The condition ++headers != 2 is true, false and true over the three
    // pages, so the handler also shows the label again. If the footer were laid out before the
    // header's handler ran, the change would reach the wrong page.
    int headers = 0;
    // Only the second page's header hides the footer label.
    r.report.band(BandKind::PageHeader).beforePrint = [&] { hidden->visible = ++headers != 2; };
    const Document doc = generate(r.report);
    EXPECT_EQ(rects(doc, 0, QStringLiteral("footHidden")).size(), 1);
    EXPECT_EQ(rects(doc, 1, QStringLiteral("footHidden")).size(), 0);
    EXPECT_EQ(rects(doc, 2, QStringLiteral("footHidden")).size(), 1);
}

TEST(Pages, pageDescriptionIsFilledInWhenPainted)
{
    PagedReport r(40);
    r.report.band(BandKind::PageFooter)
        .add<SystemVariable>(QStringLiteral("pageNo"), QRectF(250, 2, 10, 5),
                             SystemVariableType::PageNumber);
    const Document doc = generate(r.report);
    // The total isn't known while the second page is being made, so the operation keeps its
    // placeholders: %1 for the page and %2 for the number of pages.
    const DrawOp* op = doc.find(1, QStringLiteral("pageDesc")).front();
    EXPECT_EQ(op->kind, OpKind::PageText);
    EXPECT_EQ(op->text, QStringLiteral("Página %1 de %2"));
    EXPECT_EQ(doc.find(2, QStringLiteral("pageNo")).front()->text, QStringLiteral("%1"));
}

TEST(Handlers, mayWalkTheSetBeingPrinted)
{
    PagedReport r(5);
    Band& detail = r.report.band(BandKind::Detail);
    auto* total = detail.add<Label>(QStringLiteral("total"), QRectF(40, 1, 20, 5));
    detail.beforePrint = [&] {
        // Sums the whole set by moving its cursor; the engine keeps its own row.
        int sum = 0;
        for (int i = 0; i < r.data.rowCount(); ++i) {
            r.data.setCurrentRow(i);
            // The column was declared as N and is read as n, so this also relies on names being
            // found without regard to case.
            sum += r.data.value(QStringLiteral("n")).toInt();
        }
        // Leaves the cursor on the first row and not on the one being printed. If the engine
        // trusted the cursor afterwards, it would not print 1 to 5 in order.
        r.data.setCurrentRow(0);
        total->caption = QString::number(sum);
    };
    const Document doc = generate(r.report);
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces as separate macro arguments.
    EXPECT_EQ(texts(doc, 0, QStringLiteral("n")), (QStringList{"1", "2", "3", "4", "5"}));
    // Five copies of 15, one per row, as 1 + 2 + 3 + 4 + 5 = 15.
    EXPECT_EQ(texts(doc, 0, QStringLiteral("total")), QStringList(5, QStringLiteral("15")));
}

TEST(Handlers, whatTheySetIsCopiedPerRow)
{
    PagedReport r(3);
    Band& detail = r.report.band(BandKind::Detail);
    auto* box = detail.add<Shape>(QStringLiteral("box"), QRectF(30, 0, 20, 10));
    auto* text = r.report.findAs<DataText>(QStringLiteral("n"));
    // The same Shape and DataText objects serve all the rows, and the handler changes them before
    // each one. The style has to be stored with each drawing; were it looked up later, the three
    // boxes would share the colour set for row 3.
    detail.beforePrint = [&] {
        const bool odd = r.data.value(QStringLiteral("N")).toInt() % 2 == 1;
        box->fill = odd ? QColor(255, 0, 0) : QColor(255, 255, 255);
        text->color = odd ? Qt::white : Qt::black;
    };
    const Document doc = generate(r.report);
    const auto boxes = doc.find(0, QStringLiteral("box"));
    // Stops the test if a box is missing, since the checks below index the list.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(doc.shapeStyleAt(boxes[0]->style).fill, qRgb(255, 0, 0));
    EXPECT_EQ(doc.shapeStyleAt(boxes[1]->style).fill, qRgb(255, 255, 255));
    EXPECT_EQ(doc.shapeStyleAt(boxes[2]->style).fill, qRgb(255, 0, 0));
    const auto ns = doc.find(0, QStringLiteral("n"));
    EXPECT_EQ(doc.textStyleAt(ns[0]->style).color, qRgb(255, 255, 255));
    EXPECT_EQ(doc.textStyleAt(ns[1]->style).color, qRgb(0, 0, 0));
}

TEST(Handlers, reportHandlerRunsOnceBeforeEveryGeneration)
{
    PagedReport r(2);
    int runs = 0;
    r.report.beforePrint = [&] { ++runs; };
    // The helper makes a new Generator and Document each time, so the two runs share nothing but
    // the report, which has to be usable again.
    generate(r.report);
    generate(r.report);
    EXPECT_EQ(runs, 2);
}

TEST(Generation, aHandlerErrorStopsItWithTheErrorTextAndLeavesNoPages)
{
    PagedReport r(40);
    r.report.band(BandKind::Detail).beforePrint = [&] {
        // Row 20 is the fourth on the second page, so the error comes when page 1 is final and
        // page 2 is still being filled.
        if (r.data.value(QStringLiteral("N")).toInt() == 20) {
            throw std::runtime_error("ORA-00942: table or view does not exist");
        }
    };
    Document doc;
    Generator g;
    int lastReady = 0;
    // Connected without a receiver object, so the lambda runs directly inside generate and
    // lastReady is set by the time it returns.
    QObject::connect(&g, &Generator::pagesReady, [&](int n) { lastReady = n; });
    EXPECT_EQ(g.generate(r.report, doc), Document::State::Failed);
    EXPECT_EQ(lastReady, 1); // the first page had been shown while generating
    EXPECT_EQ(doc.errorText(), QStringLiteral("ORA-00942: table or view does not exist"));
    // Even the page already reported as ready is dropped, so whoever showed it can't go on reading
    // it from the document.
    EXPECT_EQ(doc.pageCount(), 0);
    EXPECT_FALSE(doc.isComplete());
}

// A custom kind the engine knows nothing of: the caller must get this very exception back.
struct HandlerFault : std::runtime_error {
    using std::runtime_error::runtime_error;
    // An extra field that is lost if the exception is copied as a plain runtime_error, so checking
    // it proves that the whole object came back.
    int code = 7;
};

TEST(Generation, theFailureKeepsTheHandlersExceptionWithItsKind)
{
    PagedReport r(40);
    r.report.band(BandKind::Detail).beforePrint = [&] {
        if (r.data.value(QStringLiteral("N")).toInt() == 20) {
            throw HandlerFault("no printer paper");
        }
    };
    Document doc;
    Generator g;
    ASSERT_EQ(g.generate(r.report, doc), Document::State::Failed);
    // Has to stop the test when empty, because rethrowing a null exception_ptr is undefined.
    ASSERT_TRUE(g.failure());
    // The specific type is caught first; anything else, a bare runtime_error included, ends in the
    // catch-all and fails the test.
    try {
        std::rethrow_exception(g.failure());
    } catch (const HandlerFault& e) {
        EXPECT_STREQ(e.what(), "no printer paper");
        EXPECT_EQ(e.code, 7);
    } catch (...) {
        ADD_FAILURE() << "the handler's exception lost its kind";
    }
    // Without the handler the same report, document and generator run again, so a failed run must
    // leave all three usable.
    r.report.band(BandKind::Detail).beforePrint = nullptr;
    EXPECT_EQ(g.generate(r.report, doc), Document::State::Complete);
    EXPECT_FALSE(g.failure()) << "a later run that completes clears it";
}

TEST(Generation, cancelStopsAtAPageBoundary)
{
    // 100 rows would fill 7 pages, so cancelling at the second leaves plenty of work undone.
    PagedReport r(100);
    Document doc;
    Generator g;
    QObject::connect(&g, &Generator::pagesReady, [&](int n) {
        // The document must already count the page as final when the signal arrives, because a
        // viewer may read it from inside this call.
        EXPECT_EQ(doc.finalPages(), n);
        if (n == 2) {
            g.cancel();
        }
    });
    EXPECT_EQ(g.generate(r.report, doc), Document::State::Cancelled);
    // A cancelled run ends like a failed one, with no pages, although two had been reported.
    EXPECT_EQ(doc.pageCount(), 0);
}

TEST(Generation, pagesAreReportedAsTheyBecomeFinal)
{
    PagedReport r(40);
    Document doc;
    Generator g;
    std::vector<int> ready;
    QObject::connect(&g, &Generator::pagesReady, [&](int n) { ready.push_back(n); });
    g.generate(r.report, doc);
    // One signal per page, in order. The last page is reported too, although its 8 rows don't fill
    // it and no page break follows.
    EXPECT_EQ(ready, (std::vector<int>{1, 2, 3}));
}

} // namespace
