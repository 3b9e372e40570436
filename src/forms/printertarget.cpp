#include "forms/printertarget.h"

#include "reportengine/document.h"
#include "reportengine/pagelayout.h"
#include "reportengine/pagepainter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace forms
{
namespace
{

// The printer chosen in the dialog, kept for as long as the target lives.
class ChosenPrinter : public reportengine::PrintTarget
{
public:
    ChosenPrinter() : printer_(QPrinter::HighResolution) {}
    QPrinter& printer() { return printer_; }
    bool output(const reportengine::Document& doc, QString* error) override
    {
        return PrinterTarget(printer_).output(doc, error);
    }

private:
    QPrinter printer_;
};

} // namespace

bool PrinterTarget::output(const reportengine::Document& doc, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    if (!doc.isComplete()) {
        return fail(QStringLiteral("The report is not complete; nothing was printed."));
    }
    printer_.setFullPage(true);
    printer_.setPageLayout(reportengine::pageLayoutFor(doc.pageSetup()));
    printer_.setDocName(doc.documentName);
    int first = 1;
    int last = doc.pageCount();
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
        first = qMax(1, printer_.fromPage());
        last = qMin(last, printer_.toPage() > 0 ? printer_.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer_)) {
        return fail(QStringLiteral("The printer could not be started."));
    }
    reportengine::PagePainter pages(doc);
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            printer_.newPage();
        }
        pages.paintPage(i - 1, painter);
    }
    painter.end();
    return true;
}

std::unique_ptr<reportengine::PrintTarget> choosePrinter(QWidget* parent,
                                                         const QString& documentName, int pageCount)
{
    auto chosen = std::make_unique<ChosenPrinter>();
    chosen->printer().setDocName(documentName);
    QPrintDialog dialog(&chosen->printer(), parent);
    if (pageCount > 0) {
        dialog.setMinMax(1, pageCount);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    return chosen;
}

} // namespace forms
