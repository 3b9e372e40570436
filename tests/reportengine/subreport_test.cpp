// Sub-reports: columns down then across over pages, grids across then down, stacking, nesting,
// keep-together in a column, a new pass over the data at every host band.
#include "enginetestsupport.h"

#include "reportengine/calc.h"
#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/shape.h"
#include "reportengine/subreport.h"
#include "reportengine/tabledatasource.h"

#include <gtest/gtest.h>

using namespace reportengine;
using namespace enginetest;

namespace
{

constexpr double kLeft = 6.35;
constexpr double kBodyTop = 6.35 + 20;

TableDataSource sequence(int n, int perLot = 1000)
{
    TableDataSource t({QStringLiteral("SEQ"), QStringLiteral("LOTE")});
    for (int i = 1; i <= n; ++i) {
        t.appendRow({i, 1 + (i - 1) / perLot});
    }
    return t;
}

SubReport* addSubReport(Band& band, const QString& name, QRectF rect)
{
    return band.add<SubReport>(name, rect, std::make_unique<Report>(name));
}

// A main report of one row whose detail band holds a two-column list, as the half-carcass
// lists are built: columns at 0 and 142.748 mm, each 144.69 mm wide.
struct TwoColumnReport {
    TableDataSource main{{QStringLiteral("ID")}};
    TableDataSource items;
    Report report;
    SubReport* list;
    explicit TwoColumnReport(int rows, int perLot = 1000) : items(sequence(rows, perLot))
    {
        main.setRows({{1}});
        report.data = &main;
        report.band(BandKind::PageHeader, 20)
            .add<Label>(QStringLiteral("hdr"), QRectF(0, 0, 50, 5), QStringLiteral("Registro"));
        report.band(BandKind::PageFooter, 10);
        Band& detail = report.band(BandKind::Detail, 3.7);
        list = addSubReport(detail, QStringLiteral("list"), QRectF(0, 0, 284.3, 3.7));
        Report& c = list->report();
        c.data = &items;
        c.columns = {{0, 144.69}, {142.748, 144.69}};
        c.band(BandKind::ColumnHeader, 7.1)
            .add<Label>(QStringLiteral("colHdr"), QRectF(0, 3.7, 6.9, 3), QStringLiteral("Lote"));
        Band& d = c.band(BandKind::Detail, 3.7);
        d.add<DataText>(QStringLiteral("seq"), QRectF(0, 0, 6.9, 3.2), &items,
                        QStringLiteral("SEQ"));
    }
};

TEST(SubReport, twoColumnsDownThenAcrossThenANewPage)
{
    // Column: (193.65 - 26.35 - 7.1) / 3.7 = 43 rows; a page holds 86.
    TwoColumnReport r(120);
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 2);
    const auto seq0 = findAll(doc, QStringLiteral("seq"));
    ASSERT_EQ(seq0.size(), 120);
    EXPECT_NEAR(seq0[0].rect.left(), kLeft, 0.01);
    EXPECT_NEAR(seq0[0].rect.top(), kBodyTop + 7.1, 0.01);
    EXPECT_NEAR(seq0[42].rect.top(), kBodyTop + 7.1 + 42 * 3.7, 0.1);
    EXPECT_EQ(seq0[42].page, 0);
    EXPECT_NEAR(seq0[43].rect.left(), kLeft + 142.748, 0.01);
    EXPECT_NEAR(seq0[43].rect.top(), kBodyTop + 7.1, 0.01);
    EXPECT_EQ(seq0[86].page, 1);
    EXPECT_EQ(seq0[86].text, QStringLiteral("87"));
    EXPECT_NEAR(seq0[86].rect.left(), kLeft, 0.01);
    EXPECT_NEAR(seq0[86].rect.top(), kBodyTop + 7.1, 0.01);
    // A column header on top of every column, under a repeated page header.
    const auto headers0 = rects(doc, 0, QStringLiteral("colHdr"));
    ASSERT_EQ(headers0.size(), 2);
    EXPECT_NEAR(headers0[1].left(), kLeft + 142.748, 0.01);
    EXPECT_NEAR(headers0[1].top(), kBodyTop + 3.7, 0.01);
    EXPECT_EQ(rects(doc, 1, QStringLiteral("colHdr")).size(), 1);
    EXPECT_EQ(rects(doc, 1, QStringLiteral("hdr")).size(), 1);
}

TEST(SubReport, columnFooterUnderTheLastRowOfEveryColumn)
{
    // 4 mm kept for the footer: (193.65 - 26.35 - 7.1 - 4) / 3.7 = 42 rows a column.
    TwoColumnReport r(120);
    r.list->report()
        .band(BandKind::ColumnFooter, 4)
        .add<Label>(QStringLiteral("cf"), QRectF(0, 0, 20, 4), QStringLiteral("fim"));
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 2);
    const double rowsTop = kBodyTop + 7.1;
    const auto footers0 = rects(doc, 0, QStringLiteral("cf"));
    ASSERT_EQ(footers0.size(), 2);
    EXPECT_NEAR(footers0[0].top(), rowsTop + 42 * 3.7, 0.01);
    EXPECT_NEAR(footers0[0].left(), kLeft, 0.01);
    EXPECT_NEAR(footers0[1].top(), rowsTop + 42 * 3.7, 0.01);
    EXPECT_NEAR(footers0[1].left(), kLeft + 142.748, 0.01);
    const auto footers1 = rects(doc, 1, QStringLiteral("cf"));
    ASSERT_EQ(footers1.size(), 1);
    EXPECT_NEAR(footers1[0].top(), rowsTop + 36 * 3.7, 0.01);
    EXPECT_EQ(findAll(doc, QStringLiteral("seq"))[84].page, 1);
}

TEST(SubReport, iteratesFromItsFirstRowEachTimeTheHostPrints)
{
    TwoColumnReport r(3);
    r.main.setRows({{1}, {2}});
    r.report.band(BandKind::Detail).beforePrint = [&] {
        // Reopen the list for the host's row: 3 rows, then 2.
        const int id = r.main.value(QStringLiteral("ID")).toInt();
        r.items = sequence(id == 1 ? 3 : 2);
        r.items.setCurrentRow(1); // a reopened set need not stand on its first row
    };
    const Document doc = generate(r.report);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("seq")), (QStringList{"1", "2", "3", "1", "2"}));
    const auto seq = rects(doc, 0, QStringLiteral("seq"));
    // The second list starts under the first, with its own column header.
    EXPECT_NEAR(seq[3].top(), kBodyTop + 7.1 + 3 * 3.7 + 7.1, 0.01);
}

TEST(SubReport, emptySetPrintsNothing)
{
    TwoColumnReport r(0);
    const Document doc = generate(r.report);
    EXPECT_TRUE(rects(doc, 0, QStringLiteral("colHdr")).isEmpty());
}

TEST(SubReport, keepTogetherWithinTheRemainingHeightOfOneColumn)
{
    // Lots of 30 rows: the second lot does not fit under the first in column 1 (43 rows).
    TwoColumnReport r(60, 30);
    Report& c = r.list->report();
    Group& lot = c.addGroup(QStringLiteral("lot"), &r.items, QStringLiteral("LOTE"));
    lot.keepTogether = true;
    lot.footer.height = 3.2;
    auto* count = lot.footer.add<Calc>(QStringLiteral("count"), QRectF(0, 0, 20, 3),
                                       CalcKind::Count, &r.items, QStringLiteral("SEQ"));
    count->resetGroup = &lot;
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 1);
    const auto seq = findAll(doc, QStringLiteral("seq"));
    ASSERT_EQ(seq.size(), 60);
    EXPECT_NEAR(seq[30].rect.left(), kLeft + 142.748, 0.01);
    EXPECT_NEAR(seq[30].rect.top(), kBodyTop + 7.1, 0.01);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("count")), (QStringList{"30", "30"}));
    EXPECT_EQ(rects(doc, 0, QStringLiteral("colHdr")).size(), 2);
}

// Group header with a frame and the lots of a chamber in a grid of 7 cells per row.
TEST(SubReport, gridAcrossThenDownGrowsItsHostBand)
{
    TableDataSource main({QStringLiteral("ID")});
    main.setRows({{1}});
    TableDataSource lots({QStringLiteral("LOTE")});
    for (int i = 1; i <= 10; ++i) {
        lots.appendRow({100 + i});
    }
    Report report;
    report.data = &main;
    Group& g = report.addGroup(QStringLiteral("chamber"), &main, QStringLiteral("ID"));
    g.header.height = 21.7;
    auto* frame = g.header.add<Shape>(QStringLiteral("frame"), QRectF(0, 0, 284.3, 21.7));
    frame->stretchWithParent = true;
    SubReport* block =
        addSubReport(g.header, QStringLiteral("lots"), QRectF(231.5, 16.4, 47.9, 4.0));
    Report& c = block->report();
    c.data = &lots;
    c.columnFlow = ColumnFlow::AcrossThenDown;
    for (int k = 0; k < 7; ++k) {
        c.columns.push_back({3.81 + k * 5.588, 5.588});
    }
    auto* lote = c.band(BandKind::Detail, 4.8)
                     .add<DataText>(QStringLiteral("lote"), QRectF(0.8, 0, 3.2, 4.8), &lots,
                                    QStringLiteral("LOTE"));
    lote->alignment = reportengine::Alignment::Right;
    report.band(BandKind::Detail, 5)
        .add<Label>(QStringLiteral("after"), QRectF(0, 0, 10, 4), QStringLiteral("x"));
    const Document doc = generate(report);
    const auto cells = rects(doc, 0, QStringLiteral("lote"));
    ASSERT_EQ(cells.size(), 10);
    const double top = 6.35;
    EXPECT_NEAR(cells[0].left(), kLeft + 231.5 + 3.81 + 0.8, 0.01);
    EXPECT_NEAR(cells[6].left(), kLeft + 231.5 + 37.338 + 0.8, 0.01);
    EXPECT_NEAR(cells[6].top(), top + 16.4, 0.01);
    EXPECT_NEAR(cells[7].left(), kLeft + 231.5 + 3.81 + 0.8, 0.01);
    EXPECT_NEAR(cells[7].top(), top + 16.4 + 4.8, 0.01);
    // Two rows of cells: the band ends at 16.4 + 9.6 = 26.0 and its frame follows.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("frame"))[0].height(), 26.0, 0.01);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("after"))[0].top(), top + 26.0, 0.01);
}

// Three legends stacked in a summary band, each under the previous whatever its height.
struct StackedReport {
    TableDataSource a{{QStringLiteral("D")}}, b{{QStringLiteral("D")}}, c{{QStringLiteral("D")}};
    Report report;
    SubReport *subA, *subB, *subC;
    Label* signature;
    StackedReport()
    {
        for (int i = 0; i < 3; ++i) {
            a.appendRow({QStringLiteral("a%1").arg(i)});
            b.appendRow({QStringLiteral("b%1").arg(i)});
            c.appendRow({QStringLiteral("c%1").arg(i)});
        }
        Band& summary = report.band(BandKind::Summary, 60);
        subA = legend(summary, QStringLiteral("A"), 10, &a, nullptr);
        subB = legend(summary, QStringLiteral("B"), 20, &b, subA);
        subC = legend(summary, QStringLiteral("C"), 30, &c, subB);
        signature = summary.add<Label>(QStringLiteral("signature"), QRectF(0, 50, 80, 4),
                                       QStringLiteral("Inspetor"));
        signature->anchorBottom = true;
    }
    static SubReport* legend(Band& band, const QString& name, double top, TableDataSource* data,
                             SubReport* below)
    {
        SubReport* s = addSubReport(band, name, QRectF(0, top, 107.2, 5));
        s->shiftBelow = below;
        s->keepTogether = true;
        Report& r = s->report();
        r.data = data;
        r.band(BandKind::Title, 6)
            .add<Label>(name + QStringLiteral("title"), QRectF(0, 0, 107.2, 5), name);
        r.band(BandKind::Detail, 4)
            .add<DataText>(name + QStringLiteral("row"), QRectF(1, 0, 80, 4), data,
                           QStringLiteral("D"));
        return s;
    }
};

TEST(SubReport, stackedEachUnderThePreviousWhateverItsHeight)
{
    StackedReport r;
    const Document doc = generate(r.report);
    const double top = 6.35;
    // A: 10 .. 28 (title 6 + 3 rows of 4); B 5 mm under it (the design gap); C likewise.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("Atitle"))[0].top(), top + 10, 0.01);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("Btitle"))[0].top(), top + 33, 0.01);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("Ctitle"))[0].top(), top + 56, 0.01);
    // The band grew past its 60 mm: the anchored signature stays under the legends.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("signature"))[0].top(), top + 74, 0.01);
}

TEST(SubReport, aHiddenStackedSubReportGivesUpItsSpace)
{
    StackedReport r;
    r.subB->visible = false;
    const Document doc = generate(r.report);
    const double top = 6.35;
    EXPECT_TRUE(rects(doc, 0, QStringLiteral("Btitle")).isEmpty());
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("Ctitle"))[0].top(), top + 33, 0.01);
    // 33 + 18 = 51 plus the signature's 10 mm to the band's bottom: 61 > 60.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("signature"))[0].top(), top + 51, 0.01);
}

TEST(SubReport, keptTogetherLegendMovesToTheNextPage)
{
    StackedReport r;
    r.report.band(BandKind::Title, 160); // leaves 197.3 - 160 = 37.3 mm for the summary
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(rects(doc, 0, QStringLiteral("Atitle")).size(), 1);
    // B would start at 160 + 33: not enough room for its 18 mm, so it moves.
    EXPECT_TRUE(rects(doc, 0, QStringLiteral("Brow")).isEmpty());
    EXPECT_NEAR(rects(doc, 1, QStringLiteral("Btitle"))[0].top(), 6.35, 0.01);
    EXPECT_NEAR(rects(doc, 1, QStringLiteral("Ctitle"))[0].top(), 6.35 + 18 + 5, 0.01);
}

TEST(SubReport, nestedSubReportWiderThanItsParent)
{
    TableDataSource totals({QStringLiteral("Q")});
    totals.setRows({{3}, {4}});
    TableDataSource legend({QStringLiteral("PH")});
    legend.setRows({{QStringLiteral("5,4 - 5,9")}});
    Report report;
    Band& title = report.band(BandKind::Title, 4);
    SubReport* outer = addSubReport(title, QStringLiteral("totals"), QRectF(10, 0, 188.1, 4));
    Report& t = outer->report();
    t.data = &totals;
    t.band(BandKind::Detail, 3.4)
        .add<DataText>(QStringLiteral("q"), QRectF(46.3, 0.3, 12.2, 3), &totals,
                       QStringLiteral("Q"));
    Band& sum = t.band(BandKind::Summary, 18);
    sum.add<Calc>(QStringLiteral("sum"), QRectF(46.3, 0.5, 12.2, 3), CalcKind::Sum, &totals,
                  QStringLiteral("Q"));
    SubReport* inner = addSubReport(sum, QStringLiteral("legend"), QRectF(0, 9.3, 284.3, 4));
    inner->report().data = &legend;
    inner->report()
        .band(BandKind::Detail, 3.7)
        .add<DataText>(QStringLiteral("ph"), QRectF(250, 0.3, 27.5, 3), &legend,
                       QStringLiteral("PH"));
    const Document doc = generate(report);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("sum")), QStringList{"7"});
    const double summaryTop = 6.35 + 2 * 3.4;
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("sum"))[0].top(), summaryTop + 0.5, 0.01);
    const QRectF ph = rects(doc, 0, QStringLiteral("ph"))[0];
    EXPECT_NEAR(ph.left(), kLeft + 10 + 250, 0.01); // beyond the 188.1 mm of its parent
    EXPECT_NEAR(ph.top(), summaryTop + 9.3 + 0.3, 0.01);
}

} // namespace

namespace
{

// Regression: the summary band of a sub-report restarted its frame as if a page began there,
// so a legend kept together in it was split where the page ended instead of moving whole.
TEST(SubReport, legendKeptTogetherInASubReportsSummaryMovesWhole)
{
    TableDataSource main({QStringLiteral("ID")});
    main.setRows({{1}});
    TableDataSource rows = sequence(40);
    TableDataSource legendRows({QStringLiteral("D")});
    for (int i = 1; i <= 10; ++i) {
        legendRows.appendRow({QStringLiteral("item %1").arg(i)});
    }
    Report report;
    report.data = &main;
    Band& summary = report.band(BandKind::Summary, 5);
    SubReport* table = addSubReport(summary, QStringLiteral("table"), QRectF(0, 0, 200, 5));
    Report& t = table->report();
    t.data = &rows;
    t.band(BandKind::Detail, 4)
        .add<DataText>(QStringLiteral("seq"), QRectF(0, 0, 20, 4), &rows, QStringLiteral("SEQ"));
    Band& tableSummary = t.band(BandKind::Summary, 10);
    SubReport* legend = addSubReport(tableSummary, QStringLiteral("legend"), QRectF(0, 2, 100, 5));
    legend->keepTogether = true;
    Report& l = legend->report();
    l.data = &legendRows;
    l.band(BandKind::Title, 6)
        .add<Label>(QStringLiteral("legendTitle"), QRectF(0, 0, 100, 5), QStringLiteral("Legenda"));
    l.band(BandKind::Detail, 4)
        .add<DataText>(QStringLiteral("legendRow"), QRectF(0, 0, 80, 4), &legendRows,
                       QStringLiteral("D"));

    // 40 rows take 160 mm of the 197.3 mm body; the legend needs 2 + 6 + 40 = 48 mm.
    const Document doc = generate(report);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(rects(doc, 0, QStringLiteral("legendRow")).isEmpty());
    EXPECT_TRUE(rects(doc, 0, QStringLiteral("legendTitle")).isEmpty());
    EXPECT_EQ(rects(doc, 1, QStringLiteral("legendTitle")).size(), 1);
    EXPECT_EQ(rects(doc, 1, QStringLiteral("legendRow")).size(), 10);
}

} // namespace
