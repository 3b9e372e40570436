// The printer target and the print dialog through which the forms choose a printer.
#include "forms/printertarget.h"

#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace reportengine;
using namespace enginetest;

namespace
{

constexpr double kTol = 0.3;

// A title, one numbered row a line and the page description: several pages.
struct NumberedRows {
    TableDataSource data{{QStringLiteral("SEQ")}};
    Report report;
    explicit NumberedRows(int rows)
    {
        for (int i = 1; i <= rows; ++i) {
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
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    QString error;
    EXPECT_TRUE(forms::PrinterTarget(printer).output(doc, &error)) << error.toStdString();
    return pdfWords(path);
}

TEST(PrinterTarget, printsTheSamePagesAsThePdfTarget)
{
    NumberedRows r(40);
    const Document doc = generate(r.report);
    ASSERT_GT(doc.pageCount(), 1);
    QTemporaryDir dir;
    const auto printed = printToPdf(doc, dir.filePath(QStringLiteral("printed.pdf")));
    const auto written = pdfWords(writePdf(doc, dir.path(), QStringLiteral("written.pdf")));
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
    ASSERT_GE(doc.pageCount(), 3);
    QTemporaryDir dir;
    QStringList printed;
    for (const PdfWord& w : printToPdf(doc, dir.filePath(QStringLiteral("range.pdf")), 2, 2)) {
        EXPECT_EQ(w.page, 0) << "one page printed";
        printed << w.text;
    }
    QStringList second;
    for (const PdfWord& w : pdfWords(writePdf(doc, dir.path(), QStringLiteral("all.pdf")))) {
        if (w.page == 1) {
            second << w.text;
        }
    }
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
}

// The dialog opens with the document's name and page range; a cancel gives no target.
TEST(ChoosePrinter, offersThePageRangeAndNamesTheDocument)
{
    for (const bool accept : {false, true}) {
        int minPage = -1;
        int maxPage = -1;
        QString docName;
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

} // namespace
