// Writes a PDF page by page as the pages come (PdfTarget's sink). While the report runs, the
// page count is not known: page-count texts are left out of the pages and kept aside; at the
// end they are painted and moved onto their pages (pdfpagecounts.h). A document that is
// complete already gets them on its pages at once.
#pragma once

#include "platform/interruptcleanup.h"
#include "reportengine/document.h"
#include "reportengine/pagesink.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;
class QTemporaryFile;

namespace reportengine
{

struct PdfOptions {
    QString path;
    QString title; // empty: the document's name
    bool pdfA = false;
};

class PdfSink : public PageSink
{
public:
    explicit PdfSink(PdfOptions options);
    ~PdfSink() override;

    bool begin(const PageSetup& setup, const QString& documentName, QString* error) override;
    bool page(const Document& pages, int index, QString* error) override;
    bool finish(int pageCount, QString* error) override;
    void abandon() override;

private:
    void keepPageTexts(const Document& pages, int index);
    void paintPageTexts(int pageCount);
    bool writeTarget(QString* error);

    PdfOptions options_;
    PageSetup setup_;
    QString documentName_;
    std::unique_ptr<QTemporaryFile> pagesFile_;
    platform::RemovedOnInterrupt pagesOnInterrupt_; // the pages written aside, if interrupted
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int painted_ = 0;
    Document pageTexts_;            // page-count texts per page, painted once the count is known
    std::vector<int> withPageText_; // pages that have page-count texts, in order
};

} // namespace reportengine
