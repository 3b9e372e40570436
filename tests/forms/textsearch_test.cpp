// Finding a text in a document: where each occurrence is drawn and how the current hit steps.
#include "forms/textsearch.h"

#include "reportengine/document.h"
#include "reportengine/textmeasurer.h"

#include <gtest/gtest.h>

using forms::TextSearch;
using namespace reportengine;

namespace
{

// Used both for drawing the texts and for measuring the expected boxes, so the expectations follow
// whatever font the machine really supplies.
QFont font()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    return f;
}

// One page per text, each drawn in a box 100 mm wide at x 10, y 20.
Document pages(const std::vector<std::pair<QString, Alignment>>& texts)
{
    Document doc;
    doc.clear(PageSetup());
    const quint16 style = doc.textStyle(font(), Qt::black);
    for (const auto& [text, align] : texts) {
        DrawOp op{OpKind::Text};
        op.align = align;
        op.style = style;
        // With x 10 and width 100 the box ends at 110, the edge from which the right aligned case
        // below is measured.
        op.x = 10;
        op.y = 20;
        op.w = 100;
        op.h = 4;
        op.text = text;
        // Each text gets a page of its own, so a hit's page number is the index of its text in the
        // list.
        doc.addPage().ops.push_back(op);
    }
    doc.setState(Document::State::Complete);
    return doc;
}

double width(const QString& text)
{
    return TextMeasurer::width(font(), text);
}

// The box of each hit covers the characters found, on their line, in the text's alignment.
TEST(TextSearch, hitsCoverTheWordsWhereTheyAreDrawn)
{
    const QString sisbov = QStringLiteral("105350012345678");
    const double line = TextMeasurer::lineHeight(font());
    struct Case {
        const char* name;
        QString text;
        Alignment align;
        QString find;
        std::vector<QRectF> hits;
    };
    // Left aligned, a hit starts at 10 plus the width of the text before it: "12345" follows
    // "1053500". Right aligned, "678" ends the text and so starts at 110 minus its own width.
    // Centred, the whole text starts at 10 plus half of what it leaves free of the 100. On a
    // second line the prefix is counted from that line's start, and the top moves from 20 down by
    // one line height.
    const Case cases[] = {
        {"left, at the start",
         sisbov,
         Alignment::Left,
         "10535",
         {QRectF(10, 20, width("10535"), line)}},
        {"left, inside",
         sisbov,
         Alignment::Left,
         "12345",
         {QRectF(10 + width("1053500"), 20, width("12345"), line)}},
        {"right aligned",
         sisbov,
         Alignment::Right,
         "678",
         {QRectF(110 - width("678"), 20, width("678"), line)}},
        {"centred",
         sisbov,
         Alignment::Center,
         "1053",
         {QRectF(10 + (100 - width(sisbov)) / 2, 20, width("1053"), line)}},
        {"every occurrence, any case",
         "Lote 12 - lote 7",
         Alignment::Left,
         "LOTE",
         {QRectF(10, 20, width("Lote"), line),
          QRectF(10 + width("Lote 12 - "), 20, width("lote"), line)}},
        {"second line of a wrapped text",
         "Câmara 3\nLote 12",
         Alignment::Left,
         "12",
         {QRectF(10 + width("Lote "), 20 + line, width("12"), line)}},
        {"not there", sisbov, Alignment::Left, "999", {}},
        {"empty text finds nothing", sisbov, Alignment::Left, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = pages({{c.text, c.align}});
        TextSearch search;
        search.search(doc, c.find);
        // Fatal, because a differing count would let the loop below index past the expected boxes.
        ASSERT_EQ(search.count(), int(c.hits.size()));
        for (int i = 0; i < search.count(); ++i) {
            EXPECT_EQ(search.hit(i).page, 0);
            const QRectF got = search.hit(i).rect;
            // The positions are sums of measured widths, so they are compared with a small
            // tolerance and not for equality.
            EXPECT_NEAR(got.left(), c.hits[i].left(), 1e-6) << i;
            EXPECT_NEAR(got.top(), c.hits[i].top(), 1e-6) << i;
            EXPECT_NEAR(got.width(), c.hits[i].width(), 1e-6) << i;
            EXPECT_NEAR(got.height(), c.hits[i].height(), 1e-6) << i;
        }
    }
}

// Next and previous go through the hits in page order and round at either end, saying so.
TEST(TextSearch, stepsAcrossPagesAndWrapsAtEitherEnd)
{
    // The middle page has no match, so hits 0, 1 and 2 lie on pages 0, 2 and 2, and stepping from
    // the first to the second has to skip a page.
    const Document doc = pages({{"lote 1", Alignment::Left},
                                {"sem nada", Alignment::Left},
                                {"lote 2 lote 3", Alignment::Left}});
    TextSearch search;
    search.search(doc, QStringLiteral("lote"));
    ASSERT_EQ(search.count(), 3);
    // A new search selects nothing; the first step picks a hit.
    EXPECT_EQ(search.current(), -1);
    using Step = TextSearch::Step;
    struct Move {
        bool forwards;
        Step step;
        int current;
        int page;
    };
    // Three steps forwards reach hit 2, and the fourth wraps to 0. Stepping back from 0 wraps to
    // 2, then 1 and 0 follow without wrapping.
    const Move moves[] = {
        {true, Step::Found, 0, 0},   {true, Step::Found, 1, 2},    {true, Step::Found, 2, 2},
        {true, Step::Wrapped, 0, 0}, {false, Step::Wrapped, 2, 2}, {false, Step::Found, 1, 2},
        {false, Step::Found, 0, 0},
    };
    int n = 0;
    for (const Move& m : moves) {
        SCOPED_TRACE(++n);
        EXPECT_EQ(m.forwards ? search.next() : search.previous(), m.step);
        EXPECT_EQ(search.current(), m.current);
        EXPECT_EQ(search.hit(search.current()).page, m.page);
    }
    // Backwards first: the last hit, without wrapping.
    search.search(doc, QStringLiteral("lote"));
    // The moves above ended on hit 0, from where a step back would wrap. Getting Found shows that
    // searching again has reset the position to none.
    EXPECT_EQ(search.previous(), Step::Found);
    EXPECT_EQ(search.current(), 2);
    search.search(doc, QStringLiteral("boi"));
    // Without hits neither direction may report Wrapped, since there is nothing to come round to.
    EXPECT_EQ(search.next(), Step::NotFound);
    EXPECT_EQ(search.previous(), Step::NotFound);
}

} // namespace
