#include "reportengine/pdftarget.h"

#include "reportengine/document.h"
#include "reportengine/outputfile.h"
#include "reportengine/pagelayout.h"
#include "reportengine/pagepainter.h"
#include "reportengine/visibletext.h"

#include <QPainter>
#include <QPdfWriter>

namespace reportengine
{

bool PdfTarget::output(const Document& doc, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    if (!doc.isComplete()) {
        return fail(QStringLiteral("O relatório ainda não está completo; nada foi gravado."));
    }
    OutputFile file(path_);
    if (!file.open()) {
        return fail(QStringLiteral("Não foi possível gravar %1: %2").arg(path_, file.errorString()));
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        // The title comes from the data (the line's name): shown, never obeyed, in the document
        // information and the XMP metadata alike.
        writer.setTitle(visibleText(title_.isEmpty() ? doc.documentName : title_));
        if (pdfA_) {
            writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        }
        writer.setCreator(QStringLiteral("rastro"));
        writer.setPageLayout(pageLayoutFor(doc.pageSetup()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancel();
            return fail(QStringLiteral("Não foi possível começar o PDF %1").arg(path_));
        }
        PagePainter pages(doc);
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0) {
                writer.newPage();
            }
            pages.paintPage(i, painter);
        }
        painter.end();
    }
    if (!file.commit()) {
        return fail(QStringLiteral("Não foi possível gravar %1: %2").arg(path_, file.errorString()));
    }
    return true;
}

} // namespace reportengine
