// A PDF that carries rastro's stamp: the pages written by PdfTarget, then the stamp put into the
// finished file. The file appears only when it is complete and stamped.
#pragma once

#include "reportengine/pdfstamp.h"
#include "reportengine/printtarget.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace reportengine
{

class StampedPdfTarget : public PrintTarget
{
public:
    // stamp is asked once the document is complete: the rows behind it are known by then.
    StampedPdfTarget(QString path, PdfConformance conformance, std::function<PdfStamp()> stamp)
        : path_(std::move(path)), conformance_(conformance), stamp_(std::move(stamp))
    {
    }
    void setTitle(const QString& title) { title_ = title; }
    bool output(const Document& doc, QString* error) override;

    // Of the file last written: its pages and the SHA-256 of its bytes (hexadecimal).
    int pages() const { return pages_; }
    QByteArray sha256() const { return sha256_; }

private:
    QString path_;
    PdfConformance conformance_;
    std::function<PdfStamp()> stamp_;
    QString title_;
    int pages_ = 0;
    QByteArray sha256_;
};

} // namespace reportengine
