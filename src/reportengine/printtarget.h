// Where a complete document goes: a PDF file, a printer. The engine opens no dialog; the
// caller builds the target (after its own print dialog, if any).
#pragma once

#include <QString>

namespace reportengine
{

class Document;

class PrintTarget
{
public:
    virtual ~PrintTarget() = default;
    // Outputs every page of a complete document; false with *error set on failure. An
    // incomplete document is refused.
    virtual bool output(const Document& doc, QString* error) = 0;
};

} // namespace reportengine
