#include "reportengine/pdfsink.h"

#include "reportengine/outputfile.h"
#include "reportengine/pagelayout.h"
#include "reportengine/pagepainter.h"
#include "reportengine/pdfpagecounts.h"
#include "reportengine/visibletext.h"

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <algorithm>

namespace reportengine
{

namespace
{

// Every PDF of ours, the pages' and the page counts' alike: the same resolution, page layout
// and conformance, so that a text painted in either lands on the same spot.
void setUp(QPdfWriter& writer, const PageSetup& setup, const QString& title, bool pdfA)
{
    writer.setResolution(1200);
    // The title comes from the data (the line's name): shown, never obeyed, in the document
    // information and the XMP metadata alike.
    writer.setTitle(visibleText(title));
    if (pdfA) {
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    }
    writer.setCreator(QStringLiteral("rastro"));
    writer.setPageLayout(pageLayoutFor(setup));
}

bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

bool copyInto(QFileDevice& from, QIODevice& to)
{
    if (!from.seek(0)) {
        return false;
    }
    QByteArray chunk;
    while (!(chunk = from.read(1 << 20)).isEmpty()) {
        if (to.write(chunk) != chunk.size()) {
            return false;
        }
    }
    return from.error() == QFileDevice::NoError;
}

} // namespace

PdfSink::PdfSink(PdfOptions options) : options_(std::move(options)) {}

PdfSink::~PdfSink()
{
    abandon();
}

bool PdfSink::begin(const PageSetup& setup, const QString& documentName, QString* error)
{
    setup_ = setup;
    documentName_ = documentName;
    pageTexts_.clear(setup);
    // The pages are written aside; the target's name gets them only when they are complete.
    pagesFile_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath("rastro-XXXXXX.pdf"));
    if (!pagesFile_->open()) {
        return fail(error, QStringLiteral("Não foi possível criar um arquivo temporário: %1")
                               .arg(pagesFile_->errorString()));
    }
    pagesOnInterrupt_ =
        platform::RemovedOnInterrupt(pagesFile_->fileName(), platform::RemovedOnInterrupt::File);
    writer_ = std::make_unique<QPdfWriter>(pagesFile_.get());
    setUp(*writer_, setup, options_.title.isEmpty() ? documentName : options_.title, options_.pdfA);
    if (!painter_.begin(writer_.get())) {
        return fail(error, QStringLiteral("Não foi possível iniciar o PDF %1").arg(options_.path));
    }
    return true;
}

bool PdfSink::page(const Document& pages, int index, QString* error)
{
    if (painted_ > 0) {
        writer_->newPage();
    }
    ++painted_;
    // A complete document knows its page count: its pages are painted whole.
    if (pages.isComplete()) {
        PagePainter(pages).paintPage(index, painter_);
    } else {
        PagePainter(pages).paintPage(index, painter_, PageTexts::Skip);
        keepPageTexts(pages, index);
    }
    if (pagesFile_->error() != QFileDevice::NoError) {
        return fail(error, QStringLiteral("Não foi possível gravar %1: %2")
                               .arg(options_.path, pagesFile_->errorString()));
    }
    return true;
}

void PdfSink::keepPageTexts(const Document& pages, int index)
{
    Page texts;
    for (const DrawOp& op : pages.page(index).ops) {
        if (op.kind == OpKind::PageText) {
            texts.ops.push_back(op);
        }
    }
    if (texts.ops.empty()) {
        return;
    }
    withPageText_.push_back(index);
    std::vector<TextStyle> styles;
    for (int i = pageTexts_.textStyleCount(); i < pages.textStyleCount(); ++i) {
        styles.push_back(pages.textStyleAt(i));
    }
    pageTexts_.appendStyles(std::move(styles), {}, {});
    pageTexts_.putPage(index, std::move(texts));
}

bool PdfSink::finish(int pageCount, QString* error)
{
    if (!painter_.isActive()) {
        return fail(error, QStringLiteral("O PDF %1 não foi iniciado").arg(options_.path));
    }
    paintPageTexts(pageCount);
    painter_.end();
    writer_.reset();
    QString why;
    if (!pagesFile_->flush() || pagesFile_->error() != QFileDevice::NoError) {
        why = pagesFile_->errorString();
    } else if (!withPageText_.empty() && !movePageCounts(*pagesFile_, withPageText_, &why)) {
        why = QStringLiteral("as contagens de páginas não puderam ser escritas (%1)").arg(why);
    }
    if (!why.isEmpty()) {
        return fail(error,
                    QStringLiteral("Não foi possível gravar %1: %2").arg(options_.path, why));
    }
    const bool ok = writeTarget(error);
    pagesFile_.reset();
    pagesOnInterrupt_.reset();
    return ok;
}

// The page-count texts, now that the count is known: one extra page for each page that has
// them, in the same PDF, so that they are drawn with its fonts.
void PdfSink::paintPageTexts(int pageCount)
{
    if (withPageText_.empty()) {
        return;
    }
    if (pageTexts_.pageCount() < pageCount) {
        pageTexts_.putPage(pageCount - 1, Page()); // the count the texts show
    }
    pageTexts_.setState(Document::State::Complete);
    const PagePainter texts(pageTexts_);
    for (int page : withPageText_) {
        writer_->newPage();
        texts.paintPage(page, painter_, PageTexts::Only);
    }
}

bool PdfSink::writeTarget(QString* error)
{
    OutputFile target(options_.path);
    if (!target.open() || !copyInto(*pagesFile_, target)) {
        target.cancel();
        return fail(error, QStringLiteral("Não foi possível gravar %1: %2")
                               .arg(options_.path, target.errorString()));
    }
    if (!target.commit()) {
        return fail(error, QStringLiteral("Não foi possível gravar %1: %2")
                               .arg(options_.path, target.errorString()));
    }
    return true;
}

void PdfSink::abandon()
{
    if (painter_.isActive()) {
        painter_.end();
    }
    writer_.reset();
    pagesFile_.reset(); // removes the pages written so far
    pagesOnInterrupt_.reset();
}

} // namespace reportengine
