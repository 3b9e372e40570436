// Where kept-together blocks go: lots with a total line in two columns, and lists that follow
// their group header at the top of a page.
#include "enginetestsupport.h"

#include "reportengine/calc.h"
#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/subreport.h"
#include "reportengine/tabledatasource.h"

#include <gtest/gtest.h>

#include <map>

using namespace reportengine;
using namespace enginetest;

namespace
{

// What a page column shows from top to bottom: runs of rows ("4-9") and total lines ("T12",
// the count of the lot), blank-separated; "H" for a group header. Every column of every page is
// listed, so an empty column reads "".
std::vector<std::string> columnsOf(const Document& doc, int columnsPerPage, double columnWidth,
                                   double left)
{
    std::vector<std::string> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<std::multimap<double, QString>> items{size_t(columnsPerPage)};
        auto collect = [&](const char* name, auto label) {
            for (const DrawOp* op : doc.find(p, QLatin1String(name))) {
                const int c = std::min(columnsPerPage - 1, int((op->x - left) / columnWidth));
                items[size_t(c)].emplace(op->y, label(op->text));
            }
        };
        collect("seq", [](const QString& t) { return t; });
        collect("total", [](const QString& t) { return QStringLiteral("T") + t; });
        collect("header", [](const QString&) { return QStringLiteral("H"); });
        for (const auto& column : items) {
            QStringList words;
            int runStart = -1, runEnd = -1;
            auto closeRun = [&] {
                if (runStart >= 0) {
                    words << (runStart == runEnd
                                  ? QString::number(runStart)
                                  : QStringLiteral("%1-%2").arg(runStart).arg(runEnd));
                }
                runStart = runEnd = -1;
            };
            for (const auto& [y, word] : column) {
                bool number = false;
                const int n = word.toInt(&number);
                if (number && runStart >= 0 && n == runEnd + 1) {
                    runEnd = n;
                } else if (number) {
                    closeRun();
                    runStart = runEnd = n;
                } else {
                    closeRun();
                    words << word;
                }
            }
            closeRun();
            out.push_back(words.join(u' ').toStdString());
        }
    }
    return out;
}

// Lots of the given sizes, rows numbered on through all lots.
TableDataSource lots(const std::vector<int>& sizes)
{
    TableDataSource t({QStringLiteral("LOTE"), QStringLiteral("SEQ")});
    int seq = 0;
    for (size_t lot = 0; lot < sizes.size(); ++lot) {
        for (int i = 0; i < sizes[lot]; ++i) {
            t.appendRow({int(lot) + 1, ++seq});
        }
    }
    return t;
}

// Two columns of ten 5 mm slots: rows, and a 5 mm total line after each lot, the lot kept
// together.
struct LotColumns {
    TableDataSource data;
    Report report;
    explicit LotColumns(const std::vector<int>& sizes) : data(lots(sizes))
    {
        report.page.paper = QSizeF(210, 60);
        report.page.margins = QMarginsF(5, 5, 5, 5); // a body of 50 mm
        report.data = &data;
        report.columns = {{0, 100}, {100, 100}};
        report.band(BandKind::Detail, 5)
            .add<DataText>(QStringLiteral("seq"), QRectF(0, 0, 20, 5), &data,
                           QStringLiteral("SEQ"));
        Group& lot = report.addGroup(QStringLiteral("lot"), &data, QStringLiteral("LOTE"));
        lot.keepTogether = true;
        lot.footer.height = 5;
        lot.footer.add<Label>(QStringLiteral("caption"), QRectF(0, 0, 15, 5),
                              QStringLiteral("TOTAL:"));
        auto* count = lot.footer.add<Calc>(QStringLiteral("total"), QRectF(15, 0, 20, 5),
                                           CalcKind::Count, &data, QStringLiteral("SEQ"));
        count->resetGroup = &lot;
    }
};

struct LotCase {
    const char* name;
    std::vector<int> sizes;
    std::vector<std::string> columns; // page by page, left column first
};

void PrintTo(const LotCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeptLots : public ::testing::TestWithParam<LotCase>
{
};

TEST_P(KeptLots, neitherAnEmptyColumnNorATotalLineAlone)
{
    LotColumns r(GetParam().sizes);
    const Document doc = generate(r.report);
    EXPECT_EQ(columnsOf(doc, 2, 100, 5), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptLots,
    ::testing::Values(
        LotCase{"lotsFitOneUnderTheOther", {3, 4}, {"1-3 T3 4-7 T4", ""}},
        // The second lot needs 6 slots, 3 are left: an empty column holds it.
        LotCase{"lotMovesToTheNextColumnWhereItFits", {6, 5}, {"1-6 T6", "7-11 T5"}},
        LotCase{"lotAsTallAsAColumnMoves", {4, 9}, {"1-4 T4", "5-13 T9"}},
        // 13 slots: no column holds it, so moving it would only leave 6 slots empty.
        LotCase{"lotTallerThanAColumnStartsWhereItIs", {3, 12}, {"1-3 T3 4-9", "10-15 T12"}},
        // Rows 1-10 fill the column; the total line takes row 10 along.
        LotCase{"totalLineTakesTheLastRowToTheNextColumn", {10, 2}, {"1-9", "10 T10 11-12 T2"}},
        LotCase{"totalLineTakesTheLastRowToTheNextPage",
                {2, 17},
                {"1-2 T2 3-9", "10-18", "19 T17", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// A group header at the top of each page with a list kept together under it (one row per list
// in the main data): a list too tall for the room under its header starts there all the same.
struct HeadedLists {
    TableDataSource main{
        {QStringLiteral("GRUPO"), QStringLiteral("PRIMEIRA"), QStringLiteral("LINHAS")}};
    TableDataSource items{{QStringLiteral("SEQ")}};
    Report report;
    explicit HeadedLists(const std::vector<std::pair<int, int>>& lists) // group, rows
    {
        int first = 1;
        for (auto [group, rows] : lists) {
            main.appendRow({group, first, rows});
            first += rows;
        }
        report.page.paper = QSizeF(210, 110);
        report.page.margins = QMarginsF(5, 5, 5, 5); // a body of 100 mm
        report.data = &main;
        Group& g = report.addGroup(QStringLiteral("g"), &main, QStringLiteral("GRUPO"));
        g.newPage = true;
        g.header.height = 20;
        g.header.add<Label>(QStringLiteral("header"), QRectF(0, 0, 50, 5), QStringLiteral("H"));
        Band& detail = report.band(BandKind::Detail, 5);
        detail.beforePrint = [this] {
            // Reopens the list of the current main row, numbered on from the previous list.
            const int first = main.value(QStringLiteral("PRIMEIRA")).toInt();
            QVector<QVector<QVariant>> seq;
            for (int i = 0; i < main.value(QStringLiteral("LINHAS")).toInt(); ++i) {
                seq.push_back({first + i});
            }
            items.setRows(seq);
        };
        auto* list = detail.add<SubReport>(QStringLiteral("list"), QRectF(0, 0, 200, 5),
                                           std::make_unique<Report>(QStringLiteral("list")));
        list->keepTogether = true;
        list->report().data = &items;
        list->report()
            .band(BandKind::Detail, 5)
            .add<DataText>(QStringLiteral("seq"), QRectF(0, 0, 20, 5), &items,
                           QStringLiteral("SEQ"));
    }
};

struct HeadedCase {
    const char* name;
    std::vector<std::pair<int, int>> lists;
    std::vector<std::string> pages;
};

void PrintTo(const HeadedCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeadedList : public ::testing::TestWithParam<HeadedCase>
{
};

TEST_P(HeadedList, neverLeavesAHeaderAloneOnAPage)
{
    HeadedLists r(GetParam().lists);
    const Document doc = generate(r.report);
    EXPECT_EQ(columnsOf(doc, 1, 200, 5), GetParam().pages);
}

// Under the header 80 mm are left: 16 rows; an empty page holds 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadedList,
    ::testing::Values(
        HeadedCase{"listFitsUnderItsHeader", {{1, 10}}, {"H 1-10"}},
        HeadedCase{"listThatFitsAPageStillStartsUnderItsHeader", {{1, 18}}, {"H 1-16", "17-18"}},
        HeadedCase{"listTallerThanAPageStartsUnderItsHeader", {{1, 25}}, {"H 1-16", "17-25"}},
        // The second list does not follow the header: it moves whole.
        HeadedCase{"laterListOfTheGroupMovesWhole", {{1, 10}, {1, 7}}, {"H 1-10", "11-17"}},
        HeadedCase{"eachGroupOnItsPage", {{1, 3}, {2, 18}}, {"H 1-3", "H 4-19", "20-21"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
