// Elements inside one band: wrapping and growth, stretching, regions, bottom anchoring,
// sizing to the text, images, data texts of other sets, blanks.
#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/imageelement.h"
#include "reportengine/label.h"
#include "reportengine/line.h"
#include "reportengine/region.h"
#include "reportengine/shape.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"
#include "reportengine/textmeasurer.h"

#include <gtest/gtest.h>

using namespace reportengine;
using namespace enginetest;

namespace
{

// Lays out single bands and checks the size and place of each element against the design plus
// measured text heights. Most expectations come from TextMeasurer or from another element's
// printed rectangle, not from fixed numbers, so they hold for whatever metrics the font has.
// Several tests share RowReport, whose first row grows and whose second does not; the others build
// a report of their own. These reports have no page header, so the first band starts right at the
// margin, and design positions are offset by kLeft and kTop.
constexpr double kLeft = 6.35;
constexpr double kTop = 6.35;

// Long enough to wrap into more than two lines in the 30 mm status column, which the first test
// asserts before it relies on the growth.
const QString kLong = QStringLiteral(
    "Exportação União Europeia, Lista Geral, Hilton, China, Chile, Coreia do Sul, Japão, Rússia");

// One band with elements that react differently to a growing text: a fixed box, a box and a rule
// that stretch, and the text itself. Row 1 has the long status and a zero total, row 2 a short
// status and 5, so both outcomes show in one document. The elements point at data, so the struct
// has to stay in place.
struct RowReport {
    TableDataSource data{{QStringLiteral("STATUS"), QStringLiteral("TOTAL")}};
    Report report;
    Band* detail;
    DataText* status;
    RowReport()
    {
        data.setRows({{kLong, 0}, {QStringLiteral("Lista Geral"), 5}});
        report.data = &data;
        detail = &report.band(BandKind::Detail, 3.2);
        detail->add<Shape>(QStringLiteral("fixedBox"), QRectF(0, 0, 20, 3.2));
        auto* stretchy = detail->add<Shape>(QStringLiteral("stretchBox"), QRectF(20, 0, 30, 3.2));
        stretchy->stretchWithParent = true;
        auto* rule = detail->add<Line>(QStringLiteral("rule"), QRectF(50, 0, 0, 3.2), Qt::Vertical);
        rule->stretchWithParent = true;
        status = detail->add<DataText>(QStringLiteral("status"), QRectF(20, 0, 30, 3.2), &data,
                                       QStringLiteral("STATUS"));
        status->font.setPointSizeF(6);
        // With wrapping on, a status too long for 30 mm continues on further lines, and these make
        // the row grow.
        status->wrap = WrapMode::Word;
        auto* total = detail->add<DataText>(QStringLiteral("total"), QRectF(60, 0, 10, 3.2), &data,
                                            QStringLiteral("TOTAL"));
        total->blankWhenZero = true;
    }
};

TEST(Layout, wrappedTextGrowsItsRowAndTheStretchingBoxesOnly)
{
    RowReport r;
    const Document doc = generate(r.report);
    // Wraps with the same font, width and mode as the element, so the expected line breaks are
    // those the layout has to find.
    const QStringList lines = TextMeasurer::wrap(r.status->font, kLong, 30, WrapMode::Word);
    // With two lines or fewer the growth would be too small to tell a stretched box from a fixed
    // one with confidence.
    ASSERT_GT(lines.size(), 2);
    const double grown = lines.size() * TextMeasurer::lineHeight(r.status->font);
    const auto status = rects(doc, 0, QStringLiteral("status"));
    EXPECT_NEAR(status[0].height(), grown, 0.01);
    // The printed text carries its line breaks: the wrapped lines are joined by newlines in a
    // single string.
    EXPECT_EQ(texts(doc, 0, QStringLiteral("status"))[0], lines.join('\n'));
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("stretchBox"))[0].height(), grown, 0.1);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("rule"))[0].height(), grown, 0.1);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("fixedBox"))[0].height(), 3.2, 0.1);
    // The next row starts under the grown one and keeps the design height.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("fixedBox"))[1].top(), kTop + grown, 0.1);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("stretchBox"))[1].height(), 3.2, 0.1);
}

// A 7-point text in a row of 2.910 mm; its box, 0.2 mm from the row's top, is given in
// font lines (below 1: tighter than the font's line height).
struct WrapGrowthCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The design height as a multiple of the line height; 0.94 is a box slightly lower than one
    // line.
    double boxInLines;
    int lines;
    double grownLines; // the text's height in font lines once laid out
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of the
// struct's bytes.
void PrintTo(const WrapGrowthCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrapGrowth : public ::testing::TestWithParam<WrapGrowthCase>
{
};

// The rule under test is that a first line keeps to a tight box and only added lines count in
// full. Two lines in a box of 0.94 lines give 0.94 + 1 = 1.94, not 2, while a tall box grows only
// once its lines exceed it: three lines in a box of 2 give 3.
TEST_P(WrapGrowth, aTextGrowsOnlyByTheLinesWrappingAdds)
{
    const WrapGrowthCase& c = GetParam();
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7);
    const double line = TextMeasurer::lineHeight(font);
    const double box = c.boxInLines * line;
    // The row is 2.910 mm unless the box with its 0.2 mm offset needs more, so the box always fits
    // the row at design.
    const double row = std::max(2.910, 0.2 + box);
    // Words of one line each, in a box as wide as the widest.
    const QString word = QStringLiteral("Exportação");
    TableDataSource data({QStringLiteral("S")});
    // Joins as many copies of the word as lines are wanted. The box is only 0.5 mm wider than the
    // word, so two never share a line and the word count is the line count.
    data.setRows({{QStringList(c.lines, word).join(u' ')}});
    Report report;
    report.data = &data;
    Band& detail = report.band(BandKind::Detail, row);
    auto* text = detail.add<DataText>(QStringLiteral("text"),
                                      QRectF(0, 0.2, TextMeasurer::width(font, word) + 0.5, box),
                                      &data, QStringLiteral("S"));
    text->font = font;
    text->wrap = WrapMode::Word;
    // A marker at the top of every row; the second one shows where the first row ended.
    detail.add<Label>(QStringLiteral("next"), QRectF(0, 0, 5, 2), QStringLiteral("x"));
    // The second row is there for its marker alone, and its empty text cannot add any height.
    data.appendRow({QString()});
    const Document doc = generate(report);
    // Stops here if the text wrapped otherwise than planned, as the heights below would then mean
    // nothing.
    ASSERT_EQ(texts(doc, 0, QStringLiteral("text"))[0].count(u'\n'), c.lines - 1);
    const double height = c.grownLines * line;
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("text"))[0].height(), height, 0.01);
    // The row ends at its design height or at the text's bottom, whichever is lower on the page.
    // One line in a tight box leaves the row as it was; three lines push the next row down to 0.2
    // mm plus 2.94 lines.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("next"))[1].top(), kTop + std::max(row, 0.2 + height),
                0.01);
}

// The first three cases use a box below one line, where the shortfall of 0.06 lines is kept. The
// last three use roomy boxes, which stay as designed until the third line outgrows a box of two.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapGrowth,
    ::testing::Values(WrapGrowthCase{"oneLineInATightBoxKeepsTheRow", 0.94, 1, 0.94},
                      WrapGrowthCase{"twoLinesInATightBoxAddOneLine", 0.94, 2, 1.94},
                      WrapGrowthCase{"threeLinesInATightBoxAddTwoLines", 0.94, 3, 2.94},
                      WrapGrowthCase{"oneLineInATallBox", 1.5, 1, 1.5},
                      WrapGrowthCase{"twoLinesFitATallBox", 2.0, 2, 2.0},
                      WrapGrowthCase{"threeLinesOutgrowATallBox", 2.0, 3, 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The zero prints as an empty text, but its element stays in the document: the list has two
// entries, not one.
TEST(Layout, blankWhenZero)
{
    RowReport r;
    const Document doc = generate(r.report);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("total")), (QStringList{"", "5"}));
}

TEST(Layout, hiddenRegionHidesAllItHolds)
{
    RowReport r;
    auto* region = r.detail->add<Region>(QStringLiteral("region"), QRectF(100, 0, 50, 3.2));
    region->add<Shape>(QStringLiteral("inBox"), QRectF(0, 0, 50, 3.2));
    region->add<Label>(QStringLiteral("inText"), QRectF(1, 0, 40, 3.2), QStringLiteral("x"));
    // Runs before each row and shows the region on one of the two rows only, so a single box and a
    // single text must remain. The lambda refers to locals, which have to live until generate()
    // returns.
    r.detail->beforePrint = [&] { region->visible = r.data.currentRow() == 1; };
    const Document doc = generate(r.report);
    const auto boxes = findAll(doc, QStringLiteral("inBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(findAll(doc, QStringLiteral("inText")).size(), 1);
    // Inside the region, positions are relative to it.
    EXPECT_NEAR(boxes[0].rect.left(), kLeft + 100, 0.1);
}

// Growth passes through the nesting: the text makes the region taller, and the region takes its
// stretching cell along. The box beside the region belongs to the band and has no stretch flag, so
// it keeps 3.2 mm.
TEST(Layout, regionStretchesWithItsTextAndCarriesStretchingBoxes)
{
    TableDataSource data({QStringLiteral("S")});
    data.setRows({{kLong}});
    Report report;
    report.data = &data;
    Band& detail = report.band(BandKind::Detail, 3.2);
    auto* region = detail.add<Region>(QStringLiteral("region"), QRectF(66.4, 0, 55.8, 3.2));
    auto* cell = region->add<Shape>(QStringLiteral("cell"), QRectF(0, 0, 55.8, 3.2));
    cell->stretchWithParent = true;
    auto* text = region->add<DataText>(QStringLiteral("text"), QRectF(0, 0, 20, 3.2), &data,
                                       QStringLiteral("S"));
    text->wrap = WrapMode::Word;
    detail.add<Shape>(QStringLiteral("other"), QRectF(0, 0, 66.4, 3.2));
    const Document doc = generate(report);
    const double textHeight = rects(doc, 0, QStringLiteral("text"))[0].height();
    // Makes sure the text really outgrew the design height; otherwise the equal heights below
    // would prove nothing.
    ASSERT_GT(textHeight, 3.2);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("region"))[0].height(), textHeight, 0.1);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("cell"))[0].height(), textHeight, 0.1);
    // The cell is at 0 inside the region, so its page position is the margin plus the region's own
    // 66.4 mm.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("cell"))[0].left(), kLeft + 66.4, 0.1);
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("other"))[0].height(), 3.2, 0.1);
}

TEST(Layout, elementAnchoredToTheBottomFollowsTheGrownBand)
{
    RowReport r;
    auto* sign =
        r.detail->add<Label>(QStringLiteral("sign"), QRectF(80, 1.2, 20, 2), QStringLiteral("ass"));
    sign->anchorBottom = true;
    const Document doc = generate(r.report);
    const double grown = rects(doc, 0, QStringLiteral("status"))[0].height();
    // 2 mm from the bottom at design (3.2 - 1.2), and so after growing.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("sign"))[0].top(), kTop + grown - 2, 0.1);
    // The second row starts at kTop + grown and does not grow itself, so the label stays at its
    // design offset of 1.2 mm.
    EXPECT_NEAR(rects(doc, 0, QStringLiteral("sign"))[1].top(), kTop + grown + 1.2, 0.1);
}

// Both boxes are too narrow for their captions. Alignment decides which edge holds still: the
// right-aligned label keeps its right edge at 200 + 10 = 210 mm, the other keeps its left edge at
// 28.
TEST(Layout, textSizedToItsContent)
{
    Report report;
    Band& title = report.band(BandKind::Title, 10);
    auto* right = title.add<Label>(QStringLiteral("right"), QRectF(200, 0, 10, 4),
                                   QStringLiteral("Inspeção Federal SIF 1234"));
    right->alignment = reportengine::Alignment::Right;
    right->autoSize = true;
    auto* left = title.add<Label>(QStringLiteral("left"), QRectF(28, 5, 5, 4),
                                  QStringLiteral("<Todas>, 12, 13"));
    left->autoSize = true;
    const Document doc = generate(report);
    const double w = TextMeasurer::width(right->font, right->caption);
    const QRectF r = rects(doc, 0, QStringLiteral("right"))[0];
    EXPECT_NEAR(r.right(), kLeft + 210, 0.01); // grows leftwards
    EXPECT_NEAR(r.width(), w, 0.01);
    const QRectF l = rects(doc, 0, QStringLiteral("left"))[0];
    EXPECT_NEAR(l.left(), kLeft + 28, 0.01); // grows to the right
    EXPECT_NEAR(l.width(), TextMeasurer::width(left->font, left->caption), 0.01);
}

TEST(Layout, imageStretchedOrKeepingItsAspectRatio)
{
    QImage logo(200, 100, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    logo.fill(Qt::blue);
    Report report;
    Band& title = report.band(BandKind::Title, 20);
    auto* stretched =
        title.add<ImageElement>(QStringLiteral("stretched"), QRectF(0, 1.1, 40.7, 15.3));
    stretched->image = logo;
    auto* kept = title.add<ImageElement>(QStringLiteral("kept"), QRectF(50, 1.1, 45, 16.4));
    kept->image = logo;
    kept->keepAspectRatio = true;
    const Document doc = generate(report);
    const QRectF s = rects(doc, 0, QStringLiteral("stretched"))[0];
    EXPECT_NEAR(s.left(), kLeft, 0.01);
    EXPECT_NEAR(s.top(), kTop + 1.1, 0.01);
    EXPECT_NEAR(s.width(), 40.7, 0.01);
    EXPECT_NEAR(s.height(), 15.3, 0.01);
    const QRectF k = rects(doc, 0, QStringLiteral("kept"))[0];
    // A height of 16.4 allows a width of 32.8, while the full 45 mm would need a height of 22.5.
    EXPECT_NEAR(k.width(), 32.8, 0.01); // 2:1 in a 45 x 16.4 box: limited by the height
    EXPECT_NEAR(k.height(), 16.4, 0.01);
    // The 12.2 mm left over are shared by both sides, so the centre stays that of the 45 mm box.
    EXPECT_NEAR(k.center().x(), kLeft + 50 + 22.5, 0.01); // centred
    // Equal styles show that drawing the same image in two sizes does not store it twice.
    EXPECT_EQ(doc.find(0, QStringLiteral("kept"))[0]->style,
              doc.find(0, QStringLiteral("stretched"))[0]->style)
        << "one shared image";
}

// The band steps through main only. The other set stays on its row, so 42 prints on both rows, and
// a set without rows gives empty texts rather than an error or a missing element.
TEST(Layout, dataTextOfAnotherSetAndOfAnEmptySet)
{
    TableDataSource main({QStringLiteral("A")});
    main.setRows({{1}, {2}});
    TableDataSource other({QStringLiteral("TOTAL_CAMARA")});
    other.setRows({{42}});
    TableDataSource empty({QStringLiteral("X")});
    Report report;
    report.data = &main;
    Band& detail = report.band(BandKind::Detail, 5);
    detail.add<DataText>(QStringLiteral("other"), QRectF(0, 0, 20, 4), &other,
                         QStringLiteral("TOTAL_CAMARA"));
    detail.add<DataText>(QStringLiteral("empty"), QRectF(30, 0, 20, 4), &empty,
                         QStringLiteral("X"));
    const Document doc = generate(report);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("other")), (QStringList{"42", "42"}));
    EXPECT_EQ(texts(doc, 0, QStringLiteral("empty")), (QStringList{"", ""}));
}

// The expected texts are constants, so generate() has to supply a fixed print time instead of the
// clock.
TEST(Layout, printDateAndDateTime)
{
    Report report;
    Band& title = report.band(BandKind::Title, 10);
    title.add<SystemVariable>(QStringLiteral("date"), QRectF(0, 0, 20, 4),
                              SystemVariableType::PrintDate);
    title.add<SystemVariable>(QStringLiteral("dateTime"), QRectF(30, 0, 30, 4),
                              SystemVariableType::PrintDateTime);
    auto* custom = title.add<SystemVariable>(QStringLiteral("custom"), QRectF(70, 0, 30, 4),
                                             SystemVariableType::PrintDateTime);
    // In this format mm is the month and nn the minutes; leaving out the seconds shortens the
    // default text.
    custom->displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    const Document doc = generate(report);
    EXPECT_EQ(texts(doc, 0, QStringLiteral("date")), QStringList{"09/03/2026"});
    EXPECT_EQ(texts(doc, 0, QStringLiteral("dateTime")), QStringList{"09/03/2026 14:05:07"});
    EXPECT_EQ(texts(doc, 0, QStringLiteral("custom")), QStringList{"09/03/2026 14:05"});
}

} // namespace
