/*
 * Writes the PDF in two steps: the pages go to a temporary file, which is read back whole, stamped
 * in memory and written out under the target's path. A step that fails puts its message in the
 * caller's error and returns false before pages_ and sha256_ are touched, so both still describe
 * the last output that succeeded.
 */
#include "reportengine/stampedpdftarget.h"

#include "platform/interruptcleanup.h"
#include "reportengine/document.h"
#include "reportengine/outputfile.h"
#include "reportengine/pdftarget.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace reportengine
{

namespace
{

bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

} // namespace

bool StampedPdfTarget::output(const Document& doc, QString* error)
{
    // The pages go to a hidden folder beside the target first (the same disk), which an
    // interrupt removes with them.
    QTemporaryDir pagesFolder(QFileInfo(path_).absolutePath() + QStringLiteral("/.rastro-XXXXXX"));
    if (!pagesFolder.isValid()) {
        return fail(
            error,
            QStringLiteral("Não foi possível gravar %1: %2").arg(path_, pagesFolder.errorString()));
    }
    // Declared after pagesFolder and so destroyed before it: on return the registration goes
    // first, then the folder is deleted.
    const platform::RemovedOnInterrupt pagesOnInterrupt(pagesFolder.path(),
                                                        platform::RemovedOnInterrupt::Folder);
    const QString pagesFile = pagesFolder.filePath(QStringLiteral("pages.pdf"));
    PdfTarget pages(pagesFile);
    pages.setPdfA(conformance_ != PdfConformance::None);
    pages.setTitle(title_);
    if (!pages.output(doc, error)) {
        // The user knows the file by its own name, not by the one of its pages aside.
        if (error) {
            error->replace(pagesFile, path_);
        }
        return false;
    }
    QFile written(pagesFile);
    if (!written.open(QIODevice::ReadOnly)) {
        return fail(
            error,
            QStringLiteral("Não foi possível ler %1: %2").arg(pagesFile, written.errorString()));
    }
    const QByteArray unstamped = written.readAll();
    written.close();
    QByteArray stamped;
    QString reason;
    if (!stampPdf(unstamped, stamp_(), conformance_, &stamped, &reason)) {
        return fail(
            error,
            QStringLiteral("Não foi possível gravar os metadados em %1: %2").arg(path_, reason));
    }
    OutputFile file(path_);
    // The order matters: a write that takes fewer bytes than stamped holds ends the condition
    // before commit() is reached.
    if (!file.open() || file.write(stamped) != stamped.size() || !file.commit()) {
        return fail(
            error, QStringLiteral("Não foi possível gravar %1: %2").arg(path_, file.errorString()));
    }
    // Set only after the commit. The hash is taken over the bytes in memory that were handed to
    // the file, not over the file read again.
    pages_ = doc.pageCount();
    sha256_ = QCryptographicHash::hash(stamped, QCryptographicHash::Sha256).toHex();
    return true;
}

} // namespace reportengine
