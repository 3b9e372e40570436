#pragma once

#include "reportengine/printtarget.h"

class QPrinter;

namespace reportengine
{

// Prints on a printer the caller has set up (usually through QPrintDialog). The page layout
// is set to the report's paper with zero margins; the printer's page range is honoured.
class PrinterTarget : public PrintTarget
{
public:
    explicit PrinterTarget(QPrinter& printer) : printer_(printer) {}
    bool output(const Document& doc, QString* error) override;

private:
    QPrinter& printer_;
};

} // namespace reportengine
