// What rastro writes into a finished PDF besides its pages: the report's parameters and its data
// digest in the XMP metadata (rastro's own namespace, kStampNamespace) and in the document
// information, and optionally the rows behind the pages as an attached CSV file. Works on the
// bytes of a PDF whichever way its pages were written, through qpdf.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace reportengine
{

// The XMP namespace of rastro's properties, prefix "rastro".
extern const QString kStampNamespace;

// The conformance a PDF declares.
enum class PdfConformance {
    None,
    A1b, // PDF/A-1b: the archive copy without attachments
    A3b  // PDF/A-3b: the archive copy with its rows attached (PDF/A-1 allows no attachments)
};

struct PdfStamp {
    // The properties in rastro's namespace, in order; names are XMP property names ("report",
    // "digest"), values plain text. Each also goes to the document information as
    // "Rastro" + the name with its first letter in upper case (/RastroDigest).
    QList<QPair<QString, QString>> properties;
    // The time of writing: the document's creation and modification date in both places.
    QDateTime written;
    // The attached file, when there is one: its name, MIME type, description and bytes.
    QString attachmentName;
    QString attachmentType = QStringLiteral("text/csv");
    QString attachmentDescription;
    QByteArray attachment;

    QString value(const QString& name) const;
};

// Why a stamp could not be read.
enum class StampReadError {
    Damaged,      // not a PDF, or one that is damaged (cut short, a broken object or stream)
    NoStamp,      // a PDF without rastro's metadata
    Inconsistent, // the metadata's two copies disagree, or the attached file is not as stamped
};

struct StampReading {
    std::optional<PdfStamp> stamp; // set when readable
    StampReadError error = StampReadError::Damaged;
    QString detail; // what qpdf found, for a damaged file
    int pages = 0;
};

// Rewrites pdf (the bytes of a complete PDF) with stamp: the XMP metadata made anew (title,
// producer and creator taken from the document information, the conformance, rastro's
// properties and the PDF/A extension schema that describes them), the document information
// updated, and the attachment (as an associated file, /AFRelationship /Data) if any. A3b also
// raises the PDF version to 1.7. False with the reason in error.
bool stampPdf(const QByteArray& pdf, const PdfStamp& stamp, PdfConformance conformance,
              QByteArray* out, QString* error);

// Reads the stamp back from the bytes of a PDF; every object and stream is read, so that a
// damaged file is found as such.
StampReading readPdfStamp(const QByteArray& pdf);

} // namespace reportengine
