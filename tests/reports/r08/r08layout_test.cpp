// The half-carcass grid of R08 measured on the PDF that rastro-report writes: the column
// header and the rows at their design heights, full columns, and the lots' total lines.
#include "reportrun.h"

#include "demodata/demogenerator.h"
#include "demodb.h"
#include "enginetestsupport.h"
#include "erpfixture.h"
#include "smallplant.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{

using enginetest::PdfWord;

// The page's geometry in mm, as the layout is drawn.
constexpr double kMargin = 6.35;
constexpr double kBody = 210 - 2 * kMargin - 42.333 - 7.938; // between page header and footer
constexpr double kHeading = 17.463;                          // chamber heading
constexpr double kColumnHeader = 8.202;
constexpr double kRow = 2.910;
constexpr double kSecondColumn = kMargin + 145.325;
// Left and width of the "SISBOV" boxes in a column: their borders are the grid's rules.
constexpr double kSisbovLeft = 6.1 + 8.2 + 8.2 + 12.7;
constexpr double kSisbovWidth = 21.4;

bool isNumber(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

int columnOf(const PdfWord& w)
{
    return w.rectMm.left() < kSecondColumn - 0.5 ? 0 : 1;
}

// The "Seq." captions of the list's column headers and the rows under each: a row is a number
// under the caption, above the next caption of the same column.
struct ListColumn {
    int page;
    int column;
    PdfWord caption;
    QVector<PdfWord> rows;
    QVector<PdfWord> totals; // "TOTAL:" lines
};

QVector<ListColumn> listColumns(const QVector<PdfWord>& words)
{
    QVector<ListColumn> columns;
    for (const PdfWord& w : words) {
        if (w.text == QLatin1String("Seq.")) {
            columns.push_back({w.page, columnOf(w), w, {}, {}});
        }
    }
    std::sort(columns.begin(), columns.end(), [](const ListColumn& a, const ListColumn& b) {
        return std::tuple(a.page, a.column, a.caption.rectMm.top()) <
               std::tuple(b.page, b.column, b.caption.rectMm.top());
    });
    for (const PdfWord& w : words) {
        const bool total = w.text == QLatin1String("TOTAL:");
        if (!total && !isNumber(w.text)) {
            continue;
        }
        ListColumn* under = nullptr;
        for (ListColumn& c : columns) {
            if (c.page == w.page && c.column == columnOf(w) &&
                c.caption.rectMm.bottom() < w.rectMm.top() &&
                (!under || c.caption.rectMm.top() > under->caption.rectMm.top())) {
                under = &c;
            }
        }
        if (!under) {
            continue;
        }
        if (total) {
            under->totals.push_back(w);
        } else if (std::abs(w.rectMm.center().x() - under->caption.rectMm.center().x()) < 4) {
            under->rows.push_back(w);
        }
    }
    return columns;
}

// Writes R08 of a line and date to a PDF with rastro-report's own work.
QString render(const QString& folder, const QByteArray& settings, int line, const QDate& date,
               int* code)
{
    const QString settingsFile = folder + QStringLiteral("/settings.txt");
    QFile f(settingsFile);
    f.open(QIODevice::WriteOnly);
    f.write(settings);
    f.close();
    const QString pdf = folder + QStringLiteral("/r08-%1.pdf").arg(line);
    *code = reportrun::run({"--settings", settingsFile, "--report", "R08", "--line",
                            QString::number(line), "--date", date.toString("dd/MM/yyyy"), "--pdf",
                            pdf});
    return pdf;
}

// Chamber 10 of the small plant holds one lot of 145 halves: more than two pages of columns.
// Written once for the suite.
class R08Grid : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fixture = new testsupport::ErpFixture;
        dir = new QTemporaryDir;
        QStringList rows = testsupport::smallPlant();
        for (int k = 10; k < 80; ++k) {
            rows << QString("INSERT INTO VORLA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, "
                            "ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA_ABATE, "
                            "NUMERO_BRINCO, RESULTADO_CLASSIFICACAO, ID_TIPIFICACAO, "
                            "ID_TIPIFICACAO_B, ID_ENDERECO_ALMOXARIFADO) VALUES (%1, 1000, 1, "
                            "'2026-12-15 00:00:00', %1, 'B%1', 'EX', 1, 1, 11)")
                        .arg(k);
        }
        fixture->load(rows);
        const QByteArray settings = fixture->settings();
        pdf = render(dir->path(), settings, 10, QDate(2026, 12, 15), &code);
        words = enginetest::pdfWords(pdf);
        int chamberPage = -1; // where the heading of chamber 10 ("Câmara Dez") prints
        for (const PdfWord& w : words) {
            if (w.text == QLatin1String("Dez") && chamberPage < 0) {
                chamberPage = w.page;
            }
        }
        for (const ListColumn& c : listColumns(words)) {
            if (chamberPage >= 0 && c.page >= chamberPage) {
                chamber.push_back(c);
            }
        }
    }
    static void TearDownTestSuite()
    {
        delete dir;
        delete fixture;
    }
    void SetUp() override { ASSERT_EQ(code, reportrun::Written); }

    static inline testsupport::ErpFixture* fixture = nullptr;
    static inline QTemporaryDir* dir = nullptr;
    static inline int code = -1;
    static inline QString pdf;
    static inline QVector<PdfWord> words;
    static inline QVector<ListColumn> chamber; // the list's columns from chamber 10's heading on
};

TEST_F(R08Grid, FullColumnsHoldTheRowsTheirHeightGives)
{
    // Under the heading: (147.029 - 17.463 - 8.202) / 2.910 = 41.7 rows; on the pages that go
    // on: (147.029 - 8.202) / 2.910 = 47.7.
    const int first = int(std::floor((kBody - kHeading - kColumnHeader) / kRow));
    const int next = int(std::floor((kBody - kColumnHeader) / kRow));
    ASSERT_EQ(first, 41);
    ASSERT_EQ(next, 47);
    QVector<int> counts;
    for (const ListColumn& c : chamber) {
        counts << int(c.rows.size());
    }
    EXPECT_EQ(counts, (QVector<int>{first, first, next, 145 - 2 * first - next}));
    ASSERT_EQ(chamber.size(), 4);
    EXPECT_EQ(chamber[3].totals.size(), 1) << "one lot, one total line under its last row";
}

// Horizontal borders of the SISBOV boxes of the first column, top to bottom, as pixel rows
// of the page at 400 dpi: each rule's top and bottom in mm. Borders lie inside their boxes, so
// two boxes that touch make one rule around their common edge.
struct Rule {
    double top;
    double bottom;
    double middle() const { return (top + bottom) / 2; }
};

QVector<Rule> gridRules(const QImage& page)
{
    const double pxPerMm = page.width() / 297.0;
    const int x0 = int((kMargin + kSisbovLeft + 0.6) * pxPerMm);
    const int x1 = int((kMargin + kSisbovLeft + kSisbovWidth - 0.6) * pxPerMm);
    QVector<Rule> rules;
    int runStart = -1;
    for (int y = 0; y <= page.height(); ++y) {
        int dark = 0;
        for (int x = x0; y < page.height() && x < x1; ++x) {
            dark += qGray(page.pixel(x, y)) < 140 ? 1 : 0;
        }
        const bool rule = dark >= 0.9 * (x1 - x0);
        if (rule && runStart < 0) {
            runStart = y;
        } else if (!rule && runStart >= 0) {
            rules.push_back({runStart / pxPerMm, y / pxPerMm});
            runStart = -1;
        }
    }
    return rules;
}

TEST_F(R08Grid, HeaderAndRowsKeepTheirDesignHeightsWithoutAGap)
{
    ASSERT_GE(chamber.size(), 1);
    const ListColumn& column = chamber.front();
    const QImage page = enginetest::pdfPage(pdf, column.page, 400);
    ASSERT_FALSE(page.isNull());
    const QVector<Rule> rules = gridRules(page);
    // Above the captions, the header's top edge (on the heading's bottom); under them the
    // header's bottom edge, which is the first row's top when no white gap parts them, then
    // the edge under every row; the last row's bottom border ends at its edge.
    const double captionTop = column.caption.rectMm.top();
    int k = 0;
    while (k < rules.size() && rules[k].bottom < captionTop) {
        ++k;
    }
    ASSERT_GT(k, 0);
    const int n = int(column.rows.size());
    ASSERT_GT(n, 10) << "the chamber's first column holds rows";
    ASSERT_GE(rules.size(), k + n + 1) << "a rule under the header and under every row";
    auto edge = [&](int r) { return r == k + n ? rules[r].bottom : rules[r].middle(); };
    EXPECT_NEAR(edge(k) - edge(k - 1), kColumnHeader, 0.1) << "the column header";
    for (int r = 0; r < n; ++r) {
        EXPECT_NEAR(edge(k + r + 1) - edge(k + r), kRow, 0.1) << "row " << r + 1;
    }
    EXPECT_NEAR(edge(k + n) - edge(k), n * kRow, 0.1) << n << " rows";
}

// Where a "TOTAL:" line stands without a row of its lot above it in its column, or a column
// shows its header and nothing under it: "page 3, column 2" for each.
QStringList lonelyLines(const QVector<PdfWord>& words)
{
    QStringList found;
    for (const ListColumn& c : listColumns(words)) {
        const QString where =
            QStringLiteral("page %1, column %2").arg(c.page + 1).arg(c.column + 1);
        if (c.rows.isEmpty()) {
            found << where + (c.totals.isEmpty() ? QStringLiteral(": empty")
                                                 : QStringLiteral(": a total line alone"));
            continue;
        }
        double firstRow = c.rows.front().rectMm.top();
        for (const PdfWord& r : c.rows) {
            firstRow = std::min(firstRow, r.rectMm.top());
        }
        for (const PdfWord& t : c.totals) {
            if (t.rectMm.top() < firstRow) {
                found << where + QStringLiteral(": a total line alone");
            }
        }
    }
    return found;
}

// Where a column keeps room for more rows above a lot that moved to the next column and does
// not end there either: "page 3, column 1" for each. Moving such a lot only leaves the room
// empty.
QStringList wastedColumns(const QVector<PdfWord>& words)
{
    constexpr double bodyBottom = 210 - kMargin - 7.938;
    QSet<int> headingPages; // pages where a chamber heading starts a list
    for (const PdfWord& w : words) {
        if (w.text == QLatin1String("Fechamento:")) {
            headingPages << w.page;
        }
    }
    const QVector<ListColumn> columns = listColumns(words);
    QStringList found;
    for (int i = 0; i + 1 < columns.size(); ++i) {
        const ListColumn& a = columns[i];
        const ListColumn& b = columns[i + 1];
        const bool goesOn = (b.page == a.page && a.column == 0 && b.column == 1) ||
                            (b.page == a.page + 1 && a.column == 1 && b.column == 0 &&
                             !headingPages.contains(b.page));
        if (!goesOn || a.rows.isEmpty()) {
            continue;
        }
        double end = 0;
        for (const auto* list : {&a.rows, &a.totals}) {
            for (const PdfWord& w : *list) {
                end = std::max(end, w.rectMm.bottom());
            }
        }
        if (bodyBottom - end > 2 * kRow + 1 && b.totals.isEmpty()) {
            found << QStringLiteral("page %1, column %2").arg(a.page + 1).arg(a.column + 1);
        }
    }
    return found;
}

// Days of 3,000 animals, every slaughter line the demo user may see. On line 1 of seed 13 a
// lot's rows end at the foot of a column, so its total line would start the next one.
TEST(R08FullDay, NoTotalLineStartsAColumnAndNoLotMovesInVain)
{
    for (std::uint64_t seed : {1, 2, 13}) {
        QTemporaryDir dir;
        demodata::DemoOptions options;
        options.seed = seed;
        options.date = QDate(2026, 12, 15);
        options.animals = 3000;
        options.rolePassword = QString::fromLatin1(testdemo::kRolePassword);
        const QString folder = dir.filePath(QStringLiteral("erp"));
        demodata::generateDemoDatabase(folder, options);
        int lines = 0;
        for (int line = 1; line <= 7; ++line) {
            int code = -1;
            const QString pdf =
                render(dir.path(), testdemo::settings(folder), line, options.date, &code);
            if (code != reportrun::Written) {
                // A line that is no slaughter line, inactive, or of a company the user may not
                // see, is refused before the report runs.
                EXPECT_TRUE(code == reportrun::BadInput || code == reportrun::NoData) << code;
                continue;
            }
            ++lines;
            const QVector<PdfWord> words = enginetest::pdfWords(pdf);
            EXPECT_EQ(lonelyLines(words).join(QStringLiteral("; ")).toStdString(), "")
                << "seed " << seed << ", line " << line;
            EXPECT_EQ(wastedColumns(words).join(QStringLiteral("; ")).toStdString(), "")
                << "seed " << seed << ", line " << line;
            int totals = 0;
            for (const ListColumn& c : listColumns(words)) {
                totals += int(c.totals.size());
            }
            EXPECT_GT(totals, 5) << "seed " << seed << ", line " << line;
        }
        EXPECT_GE(lines, 4) << "seed " << seed;
    }
}

} // namespace
