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
    // Writes the pages as they come; the file still appears only when it is complete.
    std::unique_ptr<PageSink> openSink() override;

    // PDF/A-1b for the archive: fonts embedded, an sRGB output intent and XMP metadata. The
    // title goes to the document information and the XMP dc:title; empty: the document's name.
    void setPdfA(bool on) { pdfA_ = on; }
    void setTitle(const QString& title) { title_ = title; }

private:
    QString path_;
    QString title_;
    bool pdfA_ = false;
};

} // namespace reportengine
