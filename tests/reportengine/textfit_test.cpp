// Texts in boxes of fixed width: as they are where they fit, smaller down to 5 pt, then cut
// with "…"; and on a real PDF no word crosses its box.
#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/shape.h"
#include "reportengine/tabledatasource.h"
#include "reportengine/textfit.h"
#include "reportengine/textmeasurer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reportengine;
using namespace enginetest;

namespace
{

// Runs fitText on one text per outcome and measures the result again with TextMeasurer, so the fit
// is checked against real font widths. The 15 digits come to about 20.6 mm at 7 pt, which is over
// 19.8 mm, so they must shrink to roughly 6.7 pt.
TEST(TextFit, aTextStaysInsideItsBox)
{
    // A text may get smaller or lose characters, but it may lose them only once it is down at
    // kSmallestTextPt.
    enum class Expect { AsItIs, Smaller, Cut };
    struct Case {
        const char* name;
        double pt;
        QString text;
        double boxMm;
        Expect expect;
    };
    const Case cases[] = {
        {"a lot number that fits", 7, QStringLiteral("55"), 6.9, Expect::AsItIs},
        {"a 15-digit SISBOV, 7 pt in 19.8 mm", 7, QStringLiteral("105500326643345"), 19.8,
         Expect::Smaller},
        {"a 3-digit lot in R10's 3.2 mm lot box", 7, QStringLiteral("165"), 3.2, Expect::Smaller},
        // Even at 5 pt four digits are 3.9 mm wide: the box's edge cuts them.
        {"a 4-digit lot in R10's 3.2 mm lot box", 7, QStringLiteral("1655"), 3.2, Expect::Cut},
        {"a totals status of 40 characters in 36.5 mm", 7,
         QStringLiteral("Exportação União Europeia, Lista Geral"), 36.5, Expect::Smaller},
        {"a 40-character reason list, 6 pt in 19.6 mm", 6,
         QStringLiteral("2, 16, 55, 1099, 12, 15, 3, 4, 8, 9, 10, 11"), 19.6, Expect::Cut},
        {"an empty text", 7, QString(), 5, Expect::AsItIs},
    };
    for (const Case& c : cases) {
        const FittedText f = fitText(arial(c.pt), c.text, c.boxMm);
        // Measured at the size fitText chose, not at the size asked for; the width limit then
        // holds for the three outcomes alike.
        const double width = TextMeasurer::width(arial(f.pointSize), f.text);
        EXPECT_LE(width, c.boxMm) << c.name;
        switch (c.expect) {
        case Expect::AsItIs:
            EXPECT_EQ(f.text, c.text) << c.name;
            EXPECT_EQ(f.pointSize, c.pt) << c.name;
            break;
        case Expect::Smaller:
            EXPECT_EQ(f.text, c.text) << c.name << ": every character kept";
            EXPECT_LT(f.pointSize, c.pt) << c.name;
            EXPECT_GE(f.pointSize, kSmallestTextPt) << c.name;
            // The lower bound catches a fit that shrinks too far: a 5 pt result would pass the
            // checks above even where 6.7 pt fits.
            EXPECT_GT(width, 0.98 * c.boxMm) << c.name << ": as large as the box allows";
            break;
        case Expect::Cut: {
            EXPECT_EQ(f.pointSize, kSmallestTextPt) << c.name;
            // Fatal, because the lines below take the last character for the mark and the rest for
            // the kept text.
            ASSERT_TRUE(f.text.endsWith(QStringLiteral("…"))) << c.name;
            const QString kept = f.text.chopped(1);
            EXPECT_TRUE(c.text.startsWith(kept)) << c.name;
            // One character more would not have fitted.
            const QString more = c.text.left(kept.size() + 1) + QStringLiteral("…");
            // The one percent leaves room for rounding, so a text one character longer that just
            // about fills the box does not fail the test.
            EXPECT_GT(TextMeasurer::width(arial(kSmallestTextPt), more), 0.99 * c.boxMm) << c.name;
            break;
        }
        }
    }
}

// Takes the same kinds of text through layout and PDF output. The second row holds short texts and
// an empty one, which go through the same three boxes.
TEST(TextFit, noWordCrossesItsBoxInThePdf)
{
    TableDataSource rows(
        {QStringLiteral("SISBOV"), QStringLiteral("STATUS"), QStringLiteral("ANOMALIAS")});
    rows.appendRow({QStringLiteral("105500326643345"),
                    QStringLiteral("Exportação União Europeia, Lista Geral, Hilton"),
                    QStringLiteral("2, 16, 55, 1099, 12, 15, 3, 4, 8, 9, 10, 11")});
    rows.appendRow({QStringLiteral("1055"), QStringLiteral("Lista Geral"), QString()});
    Report report;
    report.data = &rows;
    Band& detail = report.band(BandKind::Detail, 5);
    const struct {
        const char* field;
        double left, width, pt;
        Alignment align;
    } cells[] = {{"SISBOV", 38.6, 19.8, 7, Alignment::Center},
                 {"STATUS", 100, 36.5, 7, Alignment::Left},
                 {"ANOMALIAS", 122.0 + 40, 19.6, 6, Alignment::Center}};
    QStringList names;
    for (const auto& c : cells) {
        const QString field = QString::fromLatin1(c.field);
        // The frame has the left edge and width of the text over it, and its name is the field's
        // name with "box" in front.
        detail.add<Shape>("box" + field, QRectF(c.left, 0, c.width, 4));
        auto* t = detail.add<DataText>(field, QRectF(c.left, 0.3, c.width, 3), &rows, field);
        t->font.setPointSizeF(c.pt);
        t->alignment = c.align;
        names << field;
    }
    const Document doc = generate(report);
    QTemporaryDir dir;
    const QString pdf = writePdf(doc, dir.path(), QStringLiteral("fit.pdf"));
    EXPECT_EQ(wordsOutsideTheirBoxes(doc, pdf, names), QStringList());
    // Every digit of the identifier is still there.
    bool sisbov = false;
    // The whole word is compared, so an identifier that was cut or split in two would not be
    // found.
    for (const PdfWord& w : pdfWords(pdf)) {
        sisbov = sisbov || w.text == QStringLiteral("105500326643345");
    }
    EXPECT_TRUE(sisbov);
}

} // namespace
