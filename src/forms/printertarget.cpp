/*
 * Sends a complete report document to a printer, and lets the user pick that printer in the print
 * dialog. choosePrinter returns a target that owns the printer the dialog configured. When
 * output() is later called on it, a PrinterTarget reads the page choice back from that same
 * printer, turns it into a list of page numbers and paints them in order. Refusals are settled
 * before painting starts, and each comes back as false with a text for the user.
 */
#include "forms/printertarget.h"

#include "reportengine/document.h"
#include "reportengine/pagelayout.h"
#include "reportengine/pagepainter.h"
#include "session/runningcode.h"

#include <QDir>
#include <QLineEdit>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <vector>

namespace forms
{
namespace
{

// The printer chosen in the dialog, kept for as long as the target lives.
class ChosenPrinter : public reportengine::PrintTarget
{
public:
    explicit ChosenPrinter(int currentPage)
        : printer_(QPrinter::HighResolution), currentPage_(currentPage)
    {
    }
    QPrinter& printer() { return printer_; }
    bool output(const reportengine::Document& doc, QString* error) override
    {
        // The temporary PrinterTarget only borrows printer_, so the dialog's settings stay with
        // this object and reach the print run unchanged.
        return PrinterTarget(printer_, currentPage_).output(doc, error);
    }

private:
    QPrinter printer_;
    int currentPage_;
};

} // namespace

bool PrinterTarget::output(const reportengine::Document& doc, QString* error)
{
    // error may be null; the caller then learns of the failure from the false result alone.
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    if (!doc.isComplete()) {
        return fail(QStringLiteral("O relatório ainda não está completo; nada foi impresso."));
    }
    printer_.setFullPage(true);
    printer_.setPageLayout(reportengine::pageLayoutFor(doc.pageSetup()));
    printer_.setDocName(doc.documentName);
    // The pages to print, 1-based.
    std::vector<int> pages;
    const int count = doc.pageCount();
    if (printer_.printRange() == QPrinter::CurrentPage) {
        // A page outside the report, or 0 for no page in view, leaves the list empty and ends in
        // the refusal below.
        if (currentPage_ >= 1 && currentPage_ <= count) {
            pages.push_back(currentPage_);
        }
    } else if (printer_.printRange() == QPrinter::PageRange && !printer_.pageRanges().isEmpty()) {
        const QPageRanges ranges = printer_.pageRanges();
        // Walking the report's own pages clips the range: with 5 pages, a request for 4-9 prints 4
        // and 5.
        for (int i = 1; i <= count; ++i) {
            if (ranges.contains(i)) {
                pages.push_back(i);
            }
        }
    } else {
        // A page range choice without any ranges also lands here and prints the whole report.
        for (int i = 1; i <= count; ++i) {
            pages.push_back(i);
        }
    }
    // Checked before the printer starts: a started printer always gives out a page.
    if (pages.empty()) {
        return fail(
            QStringLiteral("As páginas escolhidas não estão no relatório; nada foi impresso."));
    }
    QPainter painter;
    if (!painter.begin(&printer_)) {
        return fail(QStringLiteral("Não foi possível iniciar a impressão."));
    }
    reportengine::PagePainter pagePainter(doc);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Beginning the painter already opened the first sheet, so a new one is needed only
        // between pages; otherwise a blank sheet would come first.
        if (i > 0) {
            printer_.newPage();
        }
        // The list is 1-based, paintPage counts from 0.
        pagePainter.paintPage(pages[i] - 1, painter);
    }
    painter.end();
    return true;
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty check comes first because QDir takes an empty path as the current folder, which
    // would pass the exists() test.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

std::unique_ptr<reportengine::PrintTarget> choosePrinter(QWidget* parent,
                                                         const QString& documentName, int pageCount,
                                                         int currentPage, const QString& fileName)
{
    auto chosen = std::make_unique<ChosenPrinter>(currentPage);
    chosen->printer().setDocName(documentName);
    // The dialog writes its choices straight into the target's printer, so page range and current
    // page are still there when output() reads them.
    QPrintDialog dialog(&chosen->printer(), parent);
    // The dialog would propose the current folder; the file the printer writes when the user
    // picks printing to a file is only read back when the dialog is accepted.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        file->setText(
            QDir(documentsFolder())
                .filePath(fileName.isEmpty() ? documentName + QStringLiteral(".pdf") : fileName));
    }
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // With currentPage 0 there is no page in view, and the dialog does not offer that choice.
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, currentPage > 0);
    if (pageCount > 0) {
        dialog.setMinMax(1, pageCount);
    }
    const session::RunningCode running;
    if (dialog.exec() != QDialog::Accepted) {
        // Cancelling also destroys the printer, which belongs to the target being dropped.
        return nullptr;
    }
    return chosen;
}

} // namespace forms
