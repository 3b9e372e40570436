// The printer target and the print dialog through which the forms choose a printer.
#include "forms/printertarget.h"

#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace reportengine;
using namespace enginetest;

namespace
{

// Checks that documents sent through a QPrinter come out as the expected pages, and that the print
// dialog offers and returns the right choice. Most tests generate a report of numbered rows, print
// it to a PDF in a temporary folder and read the words back with their page and position. The
// expected words come from the same document written directly by the PDF target. The dialog tests
// queue a zero-delay timer before calling the blocking choosePrinter(), so the handler runs inside
// the dialog's event loop. The tolerance below is in millimetres and applies to word positions.
constexpr double kTol = 0.3;

// A title, one numbered row a line and the page description: several pages.
struct NumberedRows {
    // The report is given the address of this member, so a NumberedRows must stay where it was
    // built: a copy's report would still point at the original's table.
    TableDataSource data{{QStringLiteral("SEQ")}};
    Report report;
    explicit NumberedRows(int rows)
    {
        for (int i = 1; i <= rows; ++i) {
            // Each row carries its own number, so the words of one page differ from those of
            // another and a wrongly chosen page shows up in the comparison.
            data.appendRow({i});
        }
        report.data = &data;
        report.documentName = QStringLiteral("Numbered rows");
        report.band(BandKind::PageHeader, 20)
            .add<Label>(QStringLiteral("title"), QRectF(150, 8, 100, 6),
                        QStringLiteral("Registro de pH"))
            ->alignment = Alignment::Right;
        report.band(BandKind::PageFooter, 10)
            .add<SystemVariable>(QStringLiteral("page"), QRectF(250, 3, 30, 4),
                                 SystemVariableType::PageDescription)
            ->alignment = Alignment::Center;
        report.band(BandKind::Detail, 8)
            .add<DataText>(QStringLiteral("seq"), QRectF(2, 1, 20, 4), &data,
                           QStringLiteral("SEQ"));
    }
};

// Prints doc through the printer target to a PDF file (pages from to to, or all when 0) and
// reads its words back.
QVector<PdfWord> printToPdf(const Document& doc, const QString& path, int from = 0, int to = 0)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // With from left at 0 the printer keeps its default range, which is all pages; setFromTo()
    // takes 1-based numbers, so 2, 2 means the second page alone.
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    QString error;
    // An ASSERT cannot be used in a function that returns a value, so after a failed print the
    // reading below still runs.
    EXPECT_TRUE(forms::PrinterTarget(printer).output(doc, &error)) << error.toStdString();
    // The printer object still exists here, so the read depends on output() having finished the
    // file before it returns.
    return pdfWords(path);
}

TEST(PrinterTarget, printsTheSamePagesAsThePdfTarget)
{
    NumberedRows r(40);
    const Document doc = generate(r.report);
    // With a single page the comparison of page numbers below would prove nothing.
    ASSERT_GT(doc.pageCount(), 1);
    QTemporaryDir dir;
    const auto printed = printToPdf(doc, dir.filePath(QStringLiteral("printed.pdf")));
    const auto written = pdfWords(writePdf(doc, dir.path(), QStringLiteral("written.pdf")));
    // This has to stop the test, because the loop uses one index for both lists.
    ASSERT_EQ(printed.size(), written.size());
    for (int i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].text, written[i].text);
        EXPECT_EQ(printed[i].page, written[i].page);
        EXPECT_NEAR(printed[i].rectMm.left(), written[i].rectMm.left(), kTol)
            << printed[i].text.toStdString();
        EXPECT_NEAR(printed[i].rectMm.top(), written[i].rectMm.top(), kTol)
            << printed[i].text.toStdString();
    }
}

TEST(PrinterTarget, printsOnlyThePageRangeAsked)
{
    NumberedRows r(60);
    const Document doc = generate(r.report);
    // Three pages or more put a page on either side of the second one, so a range that spills over
    // in either direction is noticed.
    ASSERT_GE(doc.pageCount(), 3);
    QTemporaryDir dir;
    QStringList printed;
    for (const PdfWord& w : printToPdf(doc, dir.filePath(QStringLiteral("range.pdf")), 2, 2)) {
        // PdfWord counts pages from 0 within the file read, so the document's page 2 is page 0 of
        // the printed file and page 1 of the full one below.
        EXPECT_EQ(w.page, 0) << "one page printed";
        printed << w.text;
    }
    QStringList second;
    for (const PdfWord& w : pdfWords(writePdf(doc, dir.path(), QStringLiteral("all.pdf")))) {
        if (w.page == 1) {
            second << w.text;
        }
    }
    // Two empty lists would compare equal, so the expected page must be shown to hold words first.
    EXPECT_FALSE(second.isEmpty());
    EXPECT_EQ(printed, second) << "the document's second page";
}

TEST(PrinterTarget, incompleteDocumentIsNotPrinted)
{
    Document doc;
    QPrinter printer(QPrinter::HighResolution);
    QTemporaryDir dir;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
    forms::PrinterTarget target(printer);
    QString error;
    EXPECT_FALSE(target.output(doc, &error));
    EXPECT_FALSE(error.isEmpty());
    // Only the start of the message is fixed; whatever follows it may vary.
    EXPECT_TRUE(error.startsWith(QStringLiteral("O relatório ainda não está completo")))
        << error.toStdString();
}

// The dialog opens with the document's name and page range; a cancel gives no target.
TEST(ChoosePrinter, offersThePageRangeAndNamesTheDocument)
{
    for (const bool accept : {false, true}) {
        // The start values are ones the dialog should not report, so a handler that never reached
        // the dialog fails the checks below.
        int minPage = -1;
        int maxPage = -1;
        QString docName;
        // The timer must be queued before choosePrinter(), which does not return until the dialog
        // closes. Capturing by reference works because the locals outlive that call.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            minPage = dialog->minPage();
            maxPage = dialog->maxPage();
            docName = dialog->printer()->docName();
            accept ? dialog->accept() : dialog->reject();
        });
        const auto target = forms::choosePrinter(nullptr, QStringLiteral("Report"), 7);
        EXPECT_EQ(bool(target), accept);
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, 7);
        EXPECT_EQ(docName, QStringLiteral("Report"));
    }
}

// Printing to a file proposes the report's file name in the user's documents, not the folder
// the program happens to run in.
TEST(ChoosePrinter, printingToAFileStartsInTheDocumentsFolder)
{
    // The second, empty name covers the fallback, where the proposed file is built from the
    // document name: "Report" gives "Report.pdf".
    for (const QString& name : {QStringLiteral("R10 - Linha 2 - 17-12-2026.pdf"), QString()}) {
        QString proposed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            // "filename" is the object name of the file field in Qt's own widget dialog, so this
            // lookup relies on that dialog being the one shown.
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            dialog->reject();
        });
        forms::choosePrinter(nullptr, QStringLiteral("Report"), 7, 0, name);
        EXPECT_EQ(proposed, QDir(forms::documentsFolder())
                                .filePath(name.isEmpty() ? QStringLiteral("Report.pdf") : name));
    }
}

// The dialog offers all pages, a range and the page in view; what the user picks there, with
// the mouse, is what comes out (here on the dialog's PDF printer).
TEST(ChoosePrinter, printsWhatWasChosenInTheDialog)
{
    NumberedRows r(100);
    const Document doc = generate(r.report);
    // The cases below name pages up to 5, so the count must be exact.
    ASSERT_EQ(doc.pageCount(), 5);
    QTemporaryDir dir;
    QVector<QStringList> pageTexts(doc.pageCount());
    for (const PdfWord& w : pdfWords(writePdf(doc, dir.path(), QStringLiteral("all.pdf")))) {
        pageTexts[w.page] << w.text;
    }
    struct Case {
        QString radio;   // the dialog's choice
        QString pages;   // "from-to" for the range boxes
        QList<int> want; // the document's pages that come out, 1-based
    };
    const Case cases[] = {
        {QStringLiteral("printAll"), {}, {1, 2, 3, 4, 5}},
        {QStringLiteral("printCurrentPage"), {}, {3}},
        {QStringLiteral("printRange"), QStringLiteral("2-4"), {2, 3, 4}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets its own file, chosen1.pdf to chosen3.pdf, so that no case can read pages
        // left by the one before.
        const QString path = dir.filePath(QStringLiteral("chosen%1.pdf").arg(++n));
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            auto* current = dialog->findChild<QRadioButton*>(QStringLiteral("printCurrentPage"));
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            // isHidden() is true only for a widget hidden explicitly. isVisible() would not do
            // here, since it is also false for a button on a tab not yet shown.
            offered = current && range && current->isEnabled() && range->isEnabled() &&
                      !current->isHidden();
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
            auto* radio = dialog->findChild<QRadioButton*>(c.radio);
            if (!radio) {
                ADD_FAILURE() << "no choice " << c.radio.toStdString();
                // Without this the modal dialog would stay open and choosePrinter() would never
                // return.
                dialog->reject();
                return;
            }
            // The options sit on a tab that is not shown yet.
            radio->window()->show();
            // click() has no effect on a disabled button, so the choice is made only if the dialog
            // really allows it.
            radio->click();
            if (c.radio == QStringLiteral("printRange")) {
                // For "2-4" this gives "2" and "4"; the upper box is set to 4 first, so 2 is not
                // above it when the lower box is filled.
                const QStringList fromTo = c.pages.split(QLatin1Char('-'));
                dialog->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(fromTo[1].toInt());
                dialog->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(fromTo[0].toInt());
            }
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // The last argument is the page in view, which is why the printCurrentPage case expects
        // page 3.
        const auto target = forms::choosePrinter(nullptr, QStringLiteral("Report"), 5, 3);
        ASSERT_TRUE(target) << c.radio.toStdString();
        EXPECT_TRUE(offered);
        QString error;
        ASSERT_TRUE(target->output(doc, &error)) << error.toStdString();
        QVector<QStringList> printed;
        for (const PdfWord& w : pdfWords(path)) {
            // The list grows to the highest page that holds words, so its size is the number of
            // pages printed: words on pages 0 to 2 give 3.
            printed.resize(qMax(printed.size(), w.page + 1));
            printed[w.page] << w.text;
        }
        ASSERT_EQ(printed.size(), c.want.size()) << c.radio.toStdString();
        for (int i = 0; i < c.want.size(); ++i) {
            // The wanted pages count from 1 and the lists from 0: for "2-4", printed page 0 is
            // compared with pageTexts[1].
            EXPECT_EQ(printed[i], pageTexts[c.want[i] - 1]) << c.radio.toStdString() << " " << i;
        }
    }
}

// A page list with gaps (as print servers' dialogs offer it) prints just those pages.
TEST(PrinterTarget, printsTheListedPagesOnly)
{
    NumberedRows r(100);
    const Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 5);
    QTemporaryDir dir;
    QVector<QStringList> pageTexts(doc.pageCount());
    for (const PdfWord& w : pdfWords(writePdf(doc, dir.path(), QStringLiteral("all.pdf")))) {
        pageTexts[w.page] << w.text;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    QPageRanges ranges;
    // Pages 1, 4 and 5 are asked for, leaving out 2 and 3, so treating the list as one span from
    // first to last would print five pages.
    ranges.addPage(1);
    ranges.addRange(4, 5);
    printer.setPageRanges(ranges);
    QString error;
    ASSERT_TRUE(forms::PrinterTarget(printer).output(doc, &error)) << error.toStdString();
    QVector<QStringList> printed(3);
    for (const PdfWord& w : pdfWords(dir.filePath(QStringLiteral("list.pdf")))) {
        // Stops before a fourth page could index past the three lists made above.
        ASSERT_LT(w.page, 3);
        printed[w.page] << w.text;
    }
    // The chosen pages must follow one another without blanks and in document order: file pages 0,
    // 1 and 2 hold document pages 1, 4 and 5.
    EXPECT_EQ(printed, (QVector<QStringList>{pageTexts[0], pageTexts[3], pageTexts[4]}));
}

// A choice that holds no page of the report prints nothing rather than a blank sheet.
TEST(PrinterTarget, noPageOfTheReportInTheChoicePrintsNothing)
{
    NumberedRows r(60);
    const Document doc = generate(r.report);
    // Taken from the document so that the cases stay just beyond its end: with 3 pages, the range
    // would be 4 to 6 and the current page 4.
    const int count = doc.pageCount();
    QTemporaryDir dir;
    struct Case {
        QPrinter::PrintRange range;
        int from, to, current;
    };
    // The cases are a range wholly past the end, a current page of 0, which is below the first
    // page, and a current page one past the last.
    const Case cases[] = {
        {QPrinter::PageRange, count + 1, count + 3, 0},
        {QPrinter::CurrentPage, 0, 0, 0},
        {QPrinter::CurrentPage, 0, 0, count + 1},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("none.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPrintRange(c.range);
        if (c.from > 0) {
            printer.setFromTo(c.from, c.to);
        }
        QString error;
        EXPECT_FALSE(forms::PrinterTarget(printer, c.current).output(doc, &error)) << c.from;
        EXPECT_EQ(error, QStringLiteral(
                             "As páginas escolhidas não estão no relatório; nada foi impresso."));
        // The refusal has to come before painting starts, since that would create the file. The
        // cases share one path, so a file left by one would also fail those after it.
        EXPECT_FALSE(QFile::exists(path)) << c.from;
    }
}

} // namespace
