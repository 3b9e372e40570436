// Where a complete document goes: a PDF file, a printer. The engine opens no dialog; the
// caller builds the target (after its own print dialog, if any).
#pragma once

#include "reportengine/pagesink.h"

#include <QString>

#include <memory>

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
    // A sink that takes the pages as they become final, for a target that can write them so;
    // null (the default): the target gets the complete document through output().
    virtual std::unique_ptr<PageSink> openSink() { return nullptr; }
};

} // namespace reportengine
