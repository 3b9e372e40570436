#pragma once

#include "reportengine/printtarget.h"

namespace reportengine
{

// Writes a PDF with embedded fonts and vector text. The file appears only when it is
// complete: it is written aside and renamed at the end.
class PdfTarget : public PrintTarget
{
public:
    explicit PdfTarget(QString path) : path_(std::move(path)) {}
    bool output(const Document& doc, QString* error) override;

private:
    QString path_;
};

} // namespace reportengine
