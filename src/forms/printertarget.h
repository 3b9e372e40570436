// Printing a report on a printer, and the print dialog through which the user picks one.
#pragma once

#include "reportengine/printtarget.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace forms
{

// Prints on a printer the caller has set up (usually through choosePrinter). The page layout
// is the report's paper with zero margins; the printer's choice of pages (all, a range, or
// `currentPage`, 1-based, the page in view) is honoured.
class PrinterTarget : public reportengine::PrintTarget
{
public:
    explicit PrinterTarget(QPrinter& printer, int currentPage = 0)
        : printer_(printer), currentPage_(currentPage)
    {
    }
    bool output(const reportengine::Document& doc, QString* error) override;

private:
    QPrinter& printer_;
    int currentPage_;
};

// Opens the print dialog for a document of pageCount pages (0 while the pages are not made
// yet: any range may be asked for) and returns the printer the user chose as a target that
// owns it; null when the user cancels. With a currentPage (1-based) the dialog offers to
// print only that page as well as a page range. Printing to a file proposes fileName (the
// document's name when empty) in the user's documents folder.
std::unique_ptr<reportengine::PrintTarget> choosePrinter(QWidget* parent,
                                                         const QString& documentName, int pageCount,
                                                         int currentPage = 0,
                                                         const QString& fileName = {});

// The user's documents folder, or the home folder when there is none: where saving, exporting
// and printing to a file start.
QString documentsFolder();

} // namespace forms
