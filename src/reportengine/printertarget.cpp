/*
 * Prints a complete document, or the page range chosen on the printer, through PagePainter. The
 * layout and document name are set before the painter begins, since that starts the print job.
 * Printer pages count from 1, document pages from 0.
 */
#include "reportengine/printertarget.h"

#include "reportengine/document.h"
#include "reportengine/pagepainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace reportengine
{

bool PrinterTarget::output(const Document& doc, QString* error)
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
    const QSizeF paper = doc.pageSetup().paper;
    const bool landscape = paper.width() > paper.height();
    // Puts the origin at the corner of the paper instead of the printable area, as document
    // positions include the margins.
    printer_.setFullPage(true);
    printer_.setPageLayout(QPageLayout(
        QPageSize(landscape ? paper.transposed() : paper, QPageSize::Millimeter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer_.setDocName(doc.documentName);
    int first = 1;
    int last = doc.pageCount();
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
        first = qMax(1, printer_.fromPage());
        // An end page of 0 means up to the last page. A range of 3 to 9 in a 5-page document
        // prints 3 to 5.
        last = qMin(last, printer_.toPage() > 0 ? printer_.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer_)) {
        return fail(QStringLiteral("The printer could not be started."));
    }
    PagePainter pages(doc);
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            printer_.newPage();
        }
        pages.paintPage(i - 1, painter);
    }
    painter.end();
    return true;
}

} // namespace reportengine
