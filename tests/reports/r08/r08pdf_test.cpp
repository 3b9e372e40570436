// R08 run as rastro-report runs it, checked on the PDF's text and pictures against the demo
// database.
#include "reportrun.h"

#include "demodb.h"
#include "erpdb/embeddeddb.h"
#include "erpfixture.h"
#include "r08expected.h"
#include "support/pdfread.h"
#include "support/plantdayrun.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Runs R08 in the test's own process with command-line arguments and reads the PDF back as text.
// render() comes first in each test: it fills pdf and pages, and chambers() and all() work on what
// the last run left there. The database is the shared plant day, so expected values are queried
// from it and not written into the tests.
class R08Pdf : public testsupport::PlantDayRun
{
protected:
    // Runs the report; the PDF's pages as text (layout kept) in pages.
    int render(const QStringList& extra, const QString& line = {})
    {
        // A new file name for each run, so a check that no file exists cannot be misled by the PDF
        // of an earlier run.
        pdf = dir->filePath(QStringLiteral("r08-%1.pdf").arg(++runs));
        QStringList args = {"--settings", testdemo::plantDaySettingsFile(),
                            "--report",   "R08",
                            "--line",     line.isEmpty() ? QString::number(demo.demoLineId) : line,
                            "--date",     demo.demoDate.toString("dd/MM/yyyy"),
                            "--pdf",      pdf};
        const int code = reportrun::run(args + extra);
        // Emptied before the exit code is looked at: after a failed run no text of the previous
        // report is left to match.
        pages.clear();
        if (code == reportrun::Written) {
            pages = testsupport::pdfPagesText(pdf);
        }
        return code;
    }

    // Halves listed per chamber heading ("1 - Câmara de Resfriamento 01" -> rows), the heading
    // totals and the per-lot totals, read from the pages.
    struct Chambers {
        // Three counts of the same halves taken from different places in the report, keyed by the
        // chamber's printed name. For a correct report the maps are equal.
        QMap<QString, int> listed, heading, lotTotals;
    };
    Chambers chambers() const
    {
        // The name ends at the first run of two or more blanks, the gap the layout leaves before
        // the next field. Single blanks inside the name do not end it.
        static const QRegularExpression heading("^\\s*Câmara: (\\d+ - .+?)\\s{2,}");
        static const QRegularExpression total("Total de Meias Carcaças na Câmara:\\s+(\\d+)");
        // A row is two numbers, the side (AB, A or B) and a destination in capitals. It may start
        // in mid-line, because the list has two columns and one text line can hold a row of each.
        static const QRegularExpression row("(?:^|\\s)\\d+\\s+\\d+\\s+(?:AB|A|B)\\s+[A-Z]{2,}\\s");
        static const QRegularExpression lot("TOTAL:\\s+(\\d+)");
        Chambers c;
        // Kept across lines and pages, so rows that run on to a page without a heading still count
        // for the chamber they belong to.
        QString current;
        for (const QString& page : pages) {
            for (const QString& line : page.split(u'\n')) {
                if (const auto m = heading.match(line); m.hasMatch()) {
                    current = m.captured(1);
                }
                if (const auto m = total.match(line); m.hasMatch()) {
                    // Assigned and not added: a chamber whose heading prints again must not have
                    // its total doubled. The lot totals below are parts of a sum and are added.
                    c.heading[current] = m.captured(1).toInt();
                }
                for (auto it = row.globalMatch(line); it.hasNext(); it.next()) {
                    ++c.listed[current];
                }
                for (auto it = lot.globalMatch(line); it.hasNext();) {
                    c.lotTotals[current] += it.next().captured(1).toInt();
                }
            }
        }
        return c;
    }

    QString all() const { return pages.join(u'\n'); }

    QString pdf;
    QStringList pages;
    int runs = 0;
};

TEST_F(R08Pdf, EveryChamberListsItsHalvesOnceWithTheirTotals)
{
    ASSERT_EQ(render({}), reportrun::Written);
    const QMap<QString, int> expected = r08expected::halvesPerChamber();
    const Chambers c = chambers();
    // Without this an empty query and a report in which nothing was recognised would be equal, and
    // the test would pass on nothing.
    ASSERT_FALSE(expected.isEmpty());
    // The chamber opened twice on the day has two main rows and still lists each half once.
    EXPECT_EQ(c.listed, expected);
    EXPECT_EQ(c.heading, expected);
    EXPECT_EQ(c.lotTotals, expected) << "the lot totals add up to the chamber's halves";
}

TEST_F(R08Pdf, SummaryTotalsAndLegendsMatchTheirLines)
{
    ASSERT_EQ(render({}), reportrun::Written);
    // Captures the destination and the last three numbers of a summary line. A line ending in "UE
    // ... 10 4 6" gives UE, 10, 4 and 6. Chamber headings start with "Câmara:" and not with a
    // number, so they do not match.
    static const QRegularExpression row(
        "^\\s*\\d+ - Câmara.*?\\s([A-Z]{2,})\\s.*?(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*$");
    static const QRegularExpression totals("^\\s*Total\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*$");
    int sum[3] = {0, 0, 0};
    // Starts at -1, which no sum can equal, so a missing "Total" line fails the checks.
    int printed[3] = {-1, -1, -1};
    QSet<QString> destinations;
    for (const QString& line : all().split(u'\n')) {
        if (const auto m = row.match(line); m.hasMatch()) {
            destinations << m.captured(1);
            for (int k = 0; k < 3; ++k) {
                sum[k] += m.captured(2 + k).toInt();
            }
        } else if (const auto t = totals.match(line); t.hasMatch()) {
            for (int k = 0; k < 3; ++k) {
                printed[k] = t.captured(1 + k).toInt();
            }
        }
    }
    EXPECT_EQ(printed[0], sum[0]);
    EXPECT_EQ(printed[1], sum[1]);
    EXPECT_EQ(printed[2], sum[2]);
    int halves = 0;
    for (int n : chambers().listed) {
        halves += n;
    }
    // The first of the three figures is the number of halves, so it can be compared with the rows
    // counted in the lists.
    EXPECT_EQ(printed[0], halves) << "the summary counts every listed half";

    // The destination legend lists exactly the summary's destinations of type 'P'.
    const QString text = all();
    // Takes the text after the title of this legend and cuts it at the next "Legenda", so the
    // codes of the other legends are not picked up.
    const QString legend = text.section("Legenda Habilitações", 1).section("Legenda", 0, 0);
    QSet<QString> listed;
    static const QRegularExpression item("^\\s*([A-Z]{2,4}) - ",
                                         QRegularExpression::MultilineOption);
    for (auto it = item.globalMatch(legend); it.hasNext();) {
        listed << it.next().captured(1);
    }
    QSet<QString> typeP;
    for (const QString& code : r08expected::plantDayRows(
             "SELECT SIGLA FROM VORLA_PEC.DESTINO_ABATE WHERE TIPO_DESTINO = 'P'")) {
        // A type 'P' destination that no summary line uses must be missing from the legend, so the
        // query's codes are narrowed to those seen.
        if (destinations.contains(code)) {
            typeP << code;
        }
    }
    EXPECT_EQ(listed, typeP);
    EXPECT_TRUE(text.contains("Legenda Conforme Para"));
    EXPECT_TRUE(text.contains("Legenda Anomalias"));
}

TEST_F(R08Pdf, HeaderShowsTheChosenLists)
{
    ASSERT_EQ(render({}), reportrun::Written);
    EXPECT_TRUE(pages.front().contains(QRegularExpression("Habilitação: <Todas>")));
    EXPECT_TRUE(pages.front().contains(QRegularExpression("Lote: <Todas>")));
    EXPECT_TRUE(pages.front().contains(QRegularExpression("Câmara: <Todas>")));

    // Picks a chamber that was opened on the demo day, so that the filter can find halves and the
    // run does not end as NoData.
    const QString chamber =
        r08expected::plantDayRows(
            "SELECT MIN(C.CODIGO_CAMARA) FROM VORLA_MAT.CAMARA C "
            "JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H ON H.ID_CAMARA = C.ID_CAMARA "
            "WHERE C.TIPO_CAMARA = 'C' AND C.ATIVO = 1 AND H.DATA_ABATE = :DATA")
            .value(0);
    // The lists go in without blanks and come out on the page as "CH, UE" and "1, 2".
    ASSERT_EQ(render({"--destinos", "CH,UE", "--lotes", "1,2", "--camaras", chamber}),
              reportrun::Written);
    EXPECT_TRUE(pages.front().contains("Habilitação: CH, UE"));
    EXPECT_TRUE(pages.front().contains("Lote: 1, 2"));
    EXPECT_TRUE(pages.front().contains("Câmara: " + chamber));
    // Matches a list row whose destination starts with neither CH nor UE; an HL row, for example,
    // would be found and fail the test.
    static const QRegularExpression otherDestination(
        "(?:^|\\s)\\d+\\s+\\d+\\s+(?:AB|A|B)\\s+(?!CH|UE)[A-Z]{2,}\\s");
    EXPECT_FALSE(all().contains(otherDestination)) << "only the chosen destinations are listed";
}

TEST_F(R08Pdf, ConformeParaOffHidesItsColumnTotalsAndLegend)
{
    ASSERT_EQ(render({"--conforme-para", "off"}), reportrun::Written);
    const QString text = all();
    // The match is case-sensitive, so the chamber heading's "Total de Meias Carcaças" does not
    // count as a lot total.
    EXPECT_FALSE(text.contains("TOTAL:"));
    EXPECT_FALSE(text.contains("Legenda Conforme Para"));
    EXPECT_FALSE(text.contains("UE,HL")) << "status texts are blank";
    EXPECT_TRUE(pages.front().contains("Conforme Para")) << "the list's caption still prints";
    EXPECT_TRUE(text.contains("Legenda Habilitações"));
}

TEST_F(R08Pdf, EmissionDateFollowsTheLinesCompany)
{
    ASSERT_EQ(render({}), reportrun::Written);
    // The setting belongs to the company of the line, so it is looked up through the line. The
    // assertion below it keeps the first half of the test from running with the setting off.
    const bool setting =
        r08expected::plantDayRows(
            "SELECT P.DATA_EMISSAO_RELATORIO FROM VORLA_PEC.PARAMETROS P "
            "JOIN VORLA_PCP.LINHA_PRODUCAO L ON L.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
            "WHERE L.ID_LINHA_PRODUCAO = :LINHA")
            .value(0) == "1";
    ASSERT_TRUE(setting) << "the demo line's company prints the emission date";
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("Emissão:"));
        EXPECT_TRUE(page.contains("Usuário:"));
    }
    // A line of a company without the setting.
    const QString other = r08expected::plantDayRows(
                              "SELECT MIN(L.ID_LINHA_PRODUCAO) FROM VORLA_PCP.LINHA_PRODUCAO L "
                              "JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = L.CODIGO_EMPRESA "
                              "WHERE L.ATIVA = 1 AND L.TIPO_PROCESSO = 'M' "
                              "AND NVL(P.DATA_EMISSAO_RELATORIO, 0) <> 1")
                              .value(0);
    // MIN over no rows gives null, which arrives as an empty text; an empty line number would make
    // render() fall back to the demo line.
    ASSERT_FALSE(other.isEmpty());
    // The line has a report on the demo day: the check must run on its pages, not pass on none.
    ASSERT_EQ(render({}, other), reportrun::Written);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        EXPECT_FALSE(page.contains("Emissão:"));
        EXPECT_TRUE(page.contains("Usuário:"));
    }
}

TEST_F(R08Pdf, RenderingHalfPrintsWhiteOnRed)
{
    ASSERT_EQ(render({}), reportrun::Written);
    // Page indexes, -1 while not found: the first page with a GRAX row, and the first with a
    // chamber heading but no such row.
    int grax = -1, plain = -1;
    static const QRegularExpression graxRow("\\s(?:AB|A|B)\\s+[A-Z]{2,}\\s.*\\sGRAX\\s");
    for (int p = 0; p < pages.size(); ++p) {
        const bool has = pages[p].contains(graxRow);
        if (has && grax < 0) {
            grax = p;
        }
        if (!has && plain < 0 && pages[p].contains("Total de Meias")) {
            plain = p;
        }
    }
    ASSERT_GE(grax, 0) << "the demo day has a half sent to rendering";
    auto redAndWhiteOnRed = [&](int page) {
        // pdftoppm counts pages from 1 and the index starts at 0, hence page + 1. With -singlefile
        // it adds ".png" to the name but no page number.
        const QString png = dir->filePath(QStringLiteral("page-%1").arg(page));
        QProcess::execute("pdftoppm",
                          {"-png", "-r", "200", "-singlefile", "-f", QString::number(page + 1),
                           "-l", QString::number(page + 1), pdf, png});
        // If no picture was written the image is null with height 0, both counts stay 0, and the
        // check for red on the GRAX page fails.
        const QImage image(png + ".png");
        // Red fill, and white (text) pixels between red ones on the same pixel row.
        int red = 0, whiteInRed = 0;
        auto isRed = [](QRgb c) { return qRed(c) > 240 && qGreen(c) < 20 && qBlue(c) < 20; };
        for (int y = 0; y < image.height(); ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < image.width(); ++x) {
                if (isRed(image.pixel(x, y))) {
                    ++red;
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            // Looks between the first and last red pixel of the row. A row without red has first =
            // -1, and the loop does not start.
            for (int x = first + 1; first >= 0 && x < last; ++x) {
                const QRgb c = image.pixel(x, y);
                // The limits for green and blue are lower than for red so that the softened edges
                // of white letters on red count too; the fill itself, with both below 20, does
                // not.
                if (qRed(c) > 230 && qGreen(c) > 180 && qBlue(c) > 180) {
                    ++whiteInRed;
                }
            }
        }
        return std::pair{red, whiteInRed};
    };
    const auto [red, white] = redAndWhiteOnRed(grax);
    EXPECT_GT(red, 200);
    EXPECT_GT(white, 5);
    // A page without a GRAX row is not certain to exist, so this half of the check runs only when
    // one was found.
    if (plain >= 0) {
        EXPECT_EQ(redAndWhiteOnRed(plain).first, 0) << "ordinary rows stay black on white";
    }
}

TEST_F(R08Pdf, BadInputAndNoDataExitCodes)
{
    EXPECT_EQ(render({"--lotes", "1,x"}), reportrun::BadInput);
    EXPECT_EQ(render({"--lotes", "1 "}), reportrun::BadInput) << "a trailing blank is no number";
    EXPECT_EQ(render({"--camaras", "1a"}), reportrun::BadInput);
    EXPECT_EQ(render({"--bogus", "1"}), reportrun::BadInput);
    // A line number that is not accepted is bad input, not an empty report. The file check after
    // it looks at the path of this last run.
    EXPECT_EQ(render({}, "999"), reportrun::BadInput);
    EXPECT_FALSE(QFile::exists(pdf)) << "no report is written after bad input";
    // The code is well-formed but matches no half, so the run gets as far as the data and ends
    // with the other exit code, again without a file.
    EXPECT_EQ(render({"--destinos", "XX"}), reportrun::NoData);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
