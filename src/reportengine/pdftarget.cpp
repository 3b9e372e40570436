/*
 * Writes a complete document by driving a PdfSink through begin, its pages in order and finish;
 * openSink hands the caller an equally configured sink on which begin has not been called.
 */
#include "reportengine/pdftarget.h"

#include "reportengine/document.h"
#include "reportengine/pdfsink.h"

namespace reportengine
{

bool PdfTarget::output(const Document& doc, QString* error)
{
    if (!doc.isComplete()) {
        if (error) {
            *error = QStringLiteral("O relatório ainda não está completo; nada foi gravado.");
        }
        return false;
    }
    PdfSink sink({path_, title_, pdfA_});
    if (!sink.begin(doc.pageSetup(), doc.documentName, error)) {
        return false;
    }
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (!sink.page(doc, i, error)) {
            return false;
        }
    }
    // Reached only when every page succeeded; an earlier failure returns and destroys the sink
    // without calling finish.
    return sink.finish(doc.pageCount(), error);
}

std::unique_ptr<PageSink> PdfTarget::openSink()
{
    return std::make_unique<PdfSink>(PdfOptions{path_, title_, pdfA_});
}

} // namespace reportengine
