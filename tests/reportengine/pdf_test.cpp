// Real PDFs: texts and their positions as pdftotext reads them, colours as pdftoppm draws
// them, fonts embedded, page descriptions on every page.
#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/line.h"
#include "reportengine/pdftarget.h"
#include "reportengine/shape.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"
#include "reportengine/textmeasurer.h"

#include "reportengine/pagepainter.h"
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace reportengine;
using namespace enginetest;

namespace
{

// The page margin in millimetres, a quarter of an inch. The tests add it to a box's place within
// its band to get the place on the page. For the title it is added to the vertical place too,
// because the page header starts at the top margin.
constexpr double kLeft = 6.35;
constexpr double kTol = 0.3;

// The report, the data texts and the beforePrint function hold pointers into this object, so it
// must not be copied or moved once built. data is declared before report and is therefore
// destroyed after the report that points to it.
struct PdfReport {
    TableDataSource data{
        {QStringLiteral("SEQ"), QStringLiteral("STATUS"), QStringLiteral("GRAXARIA")}};
    Report report;
    Label* title;
    SystemVariable* page;
    PdfReport(int rows)
    {
        for (int i = 1; i <= rows; ++i) {
            // Odd rows get GRAXARIA 1 and even rows 0, so of the first two rows one comes out red
            // and the other white.
            data.appendRow({i, QStringLiteral("Status%1").arg(i), i % 2});
        }
        report.data = &data;
        Band& header = report.band(BandKind::PageHeader, 20);
        title = header.add<Label>(QStringLiteral("title"), QRectF(186.3, 11.1, 97.4, 6),
                                  QStringLiteral("Registro de pH"));
        title->font.setPointSizeF(14);
        title->font.setBold(true);
        title->alignment = reportengine::Alignment::Right;
        auto* code = header.add<Shape>(QStringLiteral("codeBox"), QRectF(273.6, 13, 10.6, 6.3));
        code->fill = QColor(238, 238, 238);
        code->border = QColor();
        Band& footer = report.band(BandKind::PageFooter, 22.5);
        auto* rule =
            footer.add<Line>(QStringLiteral("rule"), QRectF(0, 19.05, 284.3, 0), Qt::Horizontal);
        rule->widthPt = 0.75;
        page = footer.add<SystemVariable>(QStringLiteral("page"), QRectF(268.6, 19.3, 11.1, 3),
                                          SystemVariableType::PageDescription);
        page->alignment = reportengine::Alignment::Right;
        Band& detail = report.band(BandKind::Detail, 8);
        detail.add<DataText>(QStringLiteral("seq"), QRectF(2, 1, 20, 4), &data,
                             QStringLiteral("SEQ"));
        auto* box = detail.add<Shape>(QStringLiteral("cell"), QRectF(66.4, 0, 55.8, 8));
        // The text is as wide as the cell box and lies over it from 1 to 5 mm below its top. The
        // lower 3 mm of the 8 mm cell stay clear of text, which is where coloursOfBoxesAndTexts
        // samples the fill.
        auto* status = detail.add<DataText>(QStringLiteral("status"), QRectF(66.4, 1, 55.8, 4),
                                            &data, QStringLiteral("STATUS"));
        status->alignment = reportengine::Alignment::Center;
        // Reads GRAXARIA from the data source's current row. The same two items serve row after
        // row, so both colours are set in either case: setting only the red ones would leave the
        // next even row red as well.
        detail.beforePrint = [this, box, status] {
            const bool red = data.value(QStringLiteral("GRAXARIA")).toInt() == 1;
            box->fill = red ? QColor(255, 0, 0) : QColor(255, 255, 255);
            status->color = red ? Qt::white : Qt::black;
        };
    }
};

// Gives the first word on the page (counted from 0) that equals text exactly, or null when there
// is none, so callers assert before using it. The pointer goes into the caller's list, which must
// therefore be a variable that outlives it, not a temporary.
const PdfWord* word(const QVector<PdfWord>& words, int page, const QString& text)
{
    for (const PdfWord& w : words) {
        if (w.page == page && w.text == text) {
            return &w;
        }
    }
    return nullptr;
}

TEST(Pdf, textsStandWhereTheDocumentPutsThem)
{
    PdfReport r(30); // 21 rows a page: 2 pages
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = writePdf(doc, dir.path(), QStringLiteral("r.pdf"));
    const auto words = pdfWords(pdf);

    // Right-aligned bold title: its right edge is the box's right edge; its top the box's top.
    const PdfWord* pH = word(words, 0, QStringLiteral("pH"));
    ASSERT_TRUE(pH);
    // 6.35 + 186.3 + 97.4 = 290.05 mm from the paper's left edge. The word looked up is the
    // caption's last, so its right edge is that of the whole text.
    EXPECT_NEAR(pH->rectMm.right(), kLeft + 186.3 + 97.4, kTol);
    EXPECT_NEAR(pH->rectMm.top(), kLeft + 11.1, kTol);
    const PdfWord* registro = word(words, 0, QStringLiteral("Registro"));
    ASSERT_TRUE(registro);
    const QRectF titleRect = rects(doc, 0, QStringLiteral("title"))[0];
    // Right-aligned text starts at the box's right edge less the width of the whole caption, so
    // this also checks that the measured width agrees with the bold 14 pt text the PDF draws.
    EXPECT_NEAR(registro->rectMm.left(),
                titleRect.right() - TextMeasurer::width(r.title->font, r.title->caption), kTol);

    // Row values: the document's rectangles are where the PDF has them, on every row.
    const auto seqs = findAll(doc, QStringLiteral("seq"));
    for (const Found& f : seqs) {
        // On the first page "1" and "2" are row numbers and also stand in the footer's "Página 1
        // de 2". word() takes the first match, so this relies on the rows' words coming before the
        // footer's in the list.
        const PdfWord* w = word(words, f.page, f.text);
        ASSERT_TRUE(w) << f.text.toStdString();
        EXPECT_NEAR(w->rectMm.left(), f.rect.left(), kTol) << f.text.toStdString();
        EXPECT_NEAR(w->rectMm.top(), f.rect.top(), kTol) << f.text.toStdString();
    }
}

TEST(Pdf, pageDescriptionOnEveryPageGrowsLeftwards)
{
    PdfReport r(50); // 3 pages
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 3);
    QTemporaryDir dir;
    const auto words = pdfWords(writePdf(doc, dir.path(), QStringLiteral("p.pdf")));
    for (int p = 0; p < 3; ++p) {
        const PdfWord* pagina = word(words, p, QStringLiteral("Página"));
        ASSERT_TRUE(pagina) << p;
        const PdfWord* total = nullptr;
        // Row 3 prints a "3" on the first page, so only one level with "Página" counts. There is
        // no break, so the last match wins: in the third page's "Página 3 de 3" that is the total,
        // not the page number before it.
        for (const PdfWord& w : words) {
            if (w.page == p && w.text == QStringLiteral("3") &&
                std::abs(w.rectMm.top() - pagina->rectMm.top()) < 0.5) {
                total = &w;
            }
        }
        ASSERT_TRUE(total) << p;
        // The right edge is 6.35 + 268.6 + 11.1 = 286.05 mm, where the right-aligned box ends
        // however long the description gets.
        EXPECT_NEAR(total->rectMm.right(), kLeft + 268.6 + 11.1, kTol);
        // Wider than its 11.1 mm box: not clipped, it starts left of the box.
        EXPECT_LT(pagina->rectMm.left(), kLeft + 268.6 - 2);
        const PdfWord* number = word(words, p, QString::number(p + 1));
        ASSERT_TRUE(number);
    }
}

TEST(Pdf, coloursOfBoxesAndTexts)
{
    PdfReport r(2);
    const Document doc = generate(r.report);
    QTemporaryDir dir;
    const QString pdf = writePdf(doc, dir.path(), QStringLiteral("c.pdf"));
    const int dpi = 300;
    const QImage img = pdfPage(pdf, 0, dpi);
    ASSERT_FALSE(img.isNull());
    // Turns millimetres on the page into a pixel: 25.4 mm are 300 pixels, so 100 mm gives pixel
    // 1181, the fraction being cut off.
    auto at = [&](double xMm, double yMm) {
        return img.pixelColor(int(xMm / 25.4 * dpi), int(yMm / 25.4 * dpi));
    };
    const QRectF red = rects(doc, 0, QStringLiteral("cell"))[0];   // row 1: GRAXARIA 1
    const QRectF white = rects(doc, 0, QStringLiteral("cell"))[1]; // row 2
    EXPECT_EQ(at(red.left() + 2, red.bottom() - 1), QColor(255, 0, 0));
    EXPECT_EQ(at(white.left() + 2, white.bottom() - 1), QColor(255, 255, 255));
    const QRectF code = rects(doc, 0, QStringLiteral("codeBox"))[0];
    EXPECT_EQ(at(code.center().x(), code.center().y()), QColor(238, 238, 238));
    // White text on red, black text on white: the text's pixels are light on the first row
    // (no dark ones) and dark on the second.
    auto count = [&](const QRectF& box, auto pred) {
        // Counts the sampled points that satisfy pred. A step of 0.1 mm is about 1.2 pixels at 300
        // dpi, so neighbouring samples fall on different pixels and none is counted twice.
        int n = 0;
        for (double x = box.left() + 1; x < box.right() - 1; x += 0.1) { // off the borders
            for (double y = box.top(); y < box.top() + 3; y += 0.1) {
                n += pred(at(x, y));
            }
        }
        return n;
    };
    const auto texts = rects(doc, 0, QStringLiteral("status"));
    // Green has to be high as well as red, since the red fill (255, 0, 0) would pass a test of red
    // alone. On the first row only the white letters can then count as light.
    auto light = [](const QColor& c) { return c.green() > 200 && c.red() > 200; };
    // The red fill has a lightness of about 127, well above 60, so it does not count as dark; a
    // dark pixel on the first row could only come from text drawn in the wrong colour.
    auto dark = [](const QColor& c) { return c.lightness() < 60; };
    EXPECT_GT(count(texts[0], light), 20);
    EXPECT_EQ(count(texts[0], dark), 0);
    EXPECT_GT(count(texts[1], dark), 20);
    // The 0.75 pt rule is black and thin.
    const QRectF rule = rects(doc, 0, QStringLiteral("rule"))[0];
    // 0.75 pt is about 3 pixels at 300 dpi, enough for a single sample to hit the rule; x = 100 mm
    // lies well inside its 284.3 mm length.
    EXPECT_LT(at(100, rule.top()).lightness(), 100);
}

TEST(Pdf, fontsAreEmbeddedAndTextStaysText)
{
    PdfReport r(2);
    const Document doc = generate(r.report);
    QTemporaryDir dir;
    const QString pdf = writePdf(doc, dir.path(), QStringLiteral("f.pdf"));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    // Also false when the tool cannot be started, so a machine without pdffonts fails here and not
    // with a puzzling empty listing below.
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString out = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("LiberationSans"))) << out.toStdString();
    // The listing starts with two header lines, which mid(2) skips. Its final line break leaves an
    // empty last piece, which the trimmed() check passes over.
    for (const QString& line : out.split('\n').mid(2)) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();
        }
    }
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    EXPECT_EQ(
        QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(), 2)
        << "only the listing's two header lines: no rasterized page";
}

TEST(Pdf, whileGeneratingThePageCountShowsThePagesSoFar)
{
    PdfReport r(50);
    Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 3);
    // The document holds three pages, but in this state the total printed has to be the 2 set as
    // final pages, not pageCount(); the two numbers differ so that the test can tell them apart.
    doc.setState(Document::State::Generating);
    doc.setFinalPages(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("partial.pdf"));
    {
        QPdfWriter writer(path);
        // With zero margins the painter's origin is the corner of the sheet; a margin here would
        // come on top of the one already in the document's positions.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        // The block ends before the file is read: the painter is destroyed first, then the writer,
        // and only then is the PDF complete on disk.
        PagePainter(doc).paintPage(0, painter);
    }
    QStringList footer;
    for (const PdfWord& w : pdfWords(path)) {
        // The sheet is 210 mm high, so words starting below 190 mm are the footer's; the rows'
        // numbers and states stay out of the joined text.
        if (w.rectMm.top() > 190) {
            footer << w.text;
        }
    }
    EXPECT_EQ(footer.join(' '), QStringLiteral("Página 1 de 2"));
}

TEST(Pdf, theCheckerSeesAHalfMillimetreShift)
{
    // The position checks above would catch a text drawn 0.5 mm away from its place.
    PdfReport r(2);
    Document doc = generate(r.report);
    // Changes the finished document, not the report. With two rows and a single page, only the
    // number of the second row has the text "2".
    for (DrawOp& op : doc.page(0).ops) {
        if (op.text == QStringLiteral("2")) {
            op.x += 0.5f;
        }
    }
    QTemporaryDir dir;
    const auto words = pdfWords(writePdf(doc, dir.path(), QStringLiteral("shift.pdf")));
    // findAll runs after the shift and so returns the moved rectangle; the place before it is this
    // left edge less 0.5 mm.
    const Found two = findAll(doc, QStringLiteral("seq"))[1];
    const PdfWord* w = word(words, 0, QStringLiteral("2"));
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->rectMm.left(), two.rect.left(), kTol);                  // the moved place
    // A text still at its old place would give a distance near 0 and fail; one that moved gives
    // about 0.5, above the tolerance of 0.3.
    EXPECT_GT(std::abs(w->rectMm.left() - (two.rect.left() - 0.5)), kTol); // not the old one
}

// Texts from the data are shown, never obeyed: a right-to-left override before a SISBOV would
// print it reversed, an escape sequence would lose its escape and show as "[31m", a NUL would
// end the text. Each such character prints as its code, and the rest in the order stored.
TEST(Pdf, controlCharactersInTheDataShowAndActOnNothing)
{
    const struct {
        const char* name;
        QString stored;
        QString printed;
    } cases[] = {
        {"a right-to-left override", QStringLiteral("\u202E105518203180120"),
         QStringLiteral("<U+202E>105518203180120")},
        {"an isolate", QStringLiteral("\u2067105518\u2069203180120"),
         QStringLiteral("<U+2067>105518<U+2069>203180120")},
        {"an escape sequence", QStringLiteral("\x1b[31mVERMELHO"),
         QStringLiteral("<U+001B>[31mVERMELHO")},
        {"a NUL", QStringLiteral("ANTES") + QChar(0) + QStringLiteral("DEPOIS"),
         QStringLiteral("ANTES<U+0000>DEPOIS")},
        {"a line break", QStringLiteral("UM\nDOIS"), QStringLiteral("UM<U+000A>DOIS")},
        {"plain text", QStringLiteral("Câmara 1"), QStringLiteral("Câmara 1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableDataSource data{{QStringLiteral("SISBOV")}};
        data.appendRow({c.stored});
        Report report;
        report.data = &data;
        report.band(BandKind::Detail, 8)
            .add<DataText>(QStringLiteral("sisbov"), QRectF(2, 1, 200, 4), &data,
                           QStringLiteral("SISBOV"));
        const Document doc = generate(report);
        // The codes must already be in the generated document, so whatever draws it gets the
        // replaced text; the PDF is then checked separately below.
        EXPECT_EQ(texts(doc, 0, QStringLiteral("sisbov")), QStringList{c.printed});
        QTemporaryDir dir;
        QStringList words;
        for (const PdfWord& w : pdfWords(writePdf(doc, dir.path(), QStringLiteral("t.pdf")))) {
            // The words are joined by single spaces, so "Câmara 1", which is read as two words,
            // compares equal to the text printed.
            words << w.text;
        }
        EXPECT_EQ(words.join(u' '), QString(c.printed).replace(u'\n', u' '));
    }
}

// The archive copy's title comes from the data (the line's name): control characters show as
// their codes and markup is escaped, so the XMP metadata stays valid XML and the copy PDF/A.
TEST(Pdf, aTitleWithControlCharactersAndMarkupKeepsTheMetadataValid)
{
    PdfReport r(2);
    const Document doc = generate(r.report);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    PdfTarget target(path);
    target.setPdfA(true);
    // Mixes what XML can escape (<, > and &) with an escape and a bell character, which XML 1.0
    // does not allow even when escaped; those can only appear as codes.
    target.setTitle(QStringLiteral("R08 - Linha <1> & \"A\"\x1b[2J\x07\u202E - 06/05/2024"));
    QString error;
    ASSERT_TRUE(target.output(doc, &error)) << error.toStdString();
    QProcess meta;
    meta.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    ASSERT_TRUE(meta.waitForFinished(60000));
    const QByteArray xmp = meta.readAllStandardOutput();
    QXmlStreamReader xml(xmp);
    QString title;
    bool inTitle = false;
    // atEnd() is also true once the reader meets an error, so malformed metadata ends the loop and
    // is reported by the hasError() check after it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == QLatin1String("dc:title")) {
            inTitle = true;
        } else if (inTitle && xml.isCharacters() && !xml.isWhitespace()) {
            // The title's text sits in elements nested inside dc:title, so characters are gathered
            // at any depth until dc:title closes. They are appended because the reader may deliver
            // one text in several pieces; whitespace-only indentation is skipped.
            title += xml.text();
        } else if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("dc:title")) {
            inTitle = false;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << xmp.toStdString();
    // The reader has already undone the XML escaping, so the markup is compared as it was typed,
    // while the control characters stay as their codes.
    EXPECT_EQ(title, QStringLiteral("R08 - Linha <1> & \"A\"<U+001B>[2J<U+0007><U+202E> - "
                                    "06/05/2024"));
}

TEST(Pdf, incompleteDocumentIsNotWritten)
{
    // A default-built document, never generated. The target must refuse it with a message and must
    // not leave an empty or partial file under the requested name.
    Document doc;
    QTemporaryDir dir;
    PdfTarget target(dir.filePath(QStringLiteral("x.pdf")));
    QString error;
    EXPECT_FALSE(target.output(doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

} // namespace
