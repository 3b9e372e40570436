/*
 * Writes a set of named properties, and optionally an attached file, into a PDF held in memory,
 * and reads them back with checks. stampPdf stores each property twice, in the document
 * information and in the XMP metadata. readPdfStamp takes them from the XMP, compares them with
 * the document information and then checks the attachment against its stored checksum. Both sides
 * depend on infoKey giving the same key for a name. Exceptions, qpdf's among them, end in both
 * functions as a failed result with a message.
 */
#include "reportengine/pdfstamp.h"

#include "reportengine/xmppacket_p.h"

#include <QCryptographicHash>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <string>

namespace reportengine
{

// The first match wins. An unknown name gives a null string, which isEmpty() does not tell from an
// empty value.
QString PdfStamp::value(const QString& name) const
{
    for (const auto& [key, v] : properties) {
        if (key == name) {
            return v;
        }
    }
    return QString();
}

namespace
{

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The document information key that mirrors property name: /RastroDigest for "digest".
std::string infoKey(const QString& name)
{
    // Only the first letter changes case, so "digest" and "Digest" would share one key.
    return "/Rastro" + utf8(name.left(1).toUpper() + name.mid(1));
}

// A missing key, or a value that is not a string, reads as empty, so in readPdfStamp it differs
// from any property that has text.
QString infoText(QPDFObjectHandle info, const std::string& key)
{
    if (!info.isDictionary()) {
        return QString();
    }
    QPDFObjectHandle value = info.getKey(key);
    return value.isString() ? fromUtf8(value.getUTF8Value()) : QString();
}

// The stream's data with general filters such as Flate undone, copied so that it outlives qpdf's
// buffer. Data that cannot be decoded makes qpdf throw.
QByteArray streamBytes(QPDFObjectHandle stream)
{
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
}

void processBytes(QPDF& pdf, const QByteArray& bytes)
{
    // This only keeps qpdf from printing warnings; they are still collected, and readPdfStamp asks
    // for them.
    pdf.setSuppressWarnings(true);
    // qpdf reads from this memory without copying it, so bytes must stay alive and unchanged as
    // long as pdf is in use.
    pdf.processMemoryFile("PDF", bytes.constData(), size_t(bytes.size()));
}

void attach(QPDF& pdf, const PdfStamp& stamp)
{
    const std::string date = utf8(pdfDate(stamp.written));
    // qpdf also records the size and MD5 checksum of the data here; readPdfStamp compares that
    // checksum later.
    QPDFEFStreamObjectHelper file = QPDFEFStreamObjectHelper::createEFStream(
        pdf, std::string(stamp.attachment.constData(), size_t(stamp.attachment.size())));
    file.setSubtype(utf8(stamp.attachmentType)).setCreationDate(date).setModDate(date);
    QPDFFileSpecObjectHelper entry =
        QPDFFileSpecObjectHelper::createFileSpec(pdf, utf8(stamp.attachmentName), file);
    if (!stamp.attachmentDescription.isEmpty()) {
        entry.setDescription(utf8(stamp.attachmentDescription));
    }
    QPDFObjectHandle entryObject = entry.getObjectHandle();
    // The embedded file list and /AF both have to refer to this one object, which takes an
    // indirect object.
    if (!entryObject.isIndirect()) {
        entryObject = pdf.makeIndirectObject(entryObject);
    }
    // The rows the pages were made from: PDF/A-3's associated file of the whole document.
    entryObject.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Data"));
    // An embedded file already under this name is replaced, not doubled. readPdfStamp looks it up
    // by the "rows" property, so that property must hold the same name.
    QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(utf8(stamp.attachmentName),
                                                            QPDFFileSpecObjectHelper(entryObject));
    // A new array takes the place of any /AF the document had.
    QPDFObjectHandle af = QPDFObjectHandle::newArray();
    af.appendItem(entryObject);
    pdf.getRoot().replaceKey("/AF", af);
}

// The document information, made if the file has none.
QPDFObjectHandle infoDictionary(QPDF& pdf)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        // The new dictionary is hooked into the trailer, so what the caller sets in it is written
        // with the file.
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    return info;
}

} // namespace

// *out is assigned only after the whole file has been written, so a failure leaves it as it was.
// Whether a file is attached depends on attachmentName alone, not on conformance.
bool stampPdf(const QByteArray& bytes, const PdfStamp& stamp, PdfConformance conformance,
              QByteArray* out, QString* error)
{
    try {
        QPDF pdf;
        processBytes(pdf, bytes);
        QPDFObjectHandle info = infoDictionary(pdf);
        // One time serves for the document information and the XMP dates, so that the two agree.
        // It replaces the creation date the file came with.
        const std::string date = utf8(pdfDate(stamp.written));
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(date));
        info.replaceKey("/ModDate", QPDFObjectHandle::newString(date));
        for (const auto& [name, value] : stamp.properties) {
            // newUnicodeString takes UTF-8 and picks a PDF text encoding; getUTF8Value in infoText
            // reverses it, so accented values compare equal when read back.
            info.replaceKey(infoKey(name), QPDFObjectHandle::newUnicodeString(utf8(value)));
        }
        XmpFields xmp;
        // Title, producer and creator are copied from the document information, so both places say
        // the same.
        xmp.title = infoText(info, "/Title");
        xmp.producer = infoText(info, "/Producer");
        xmp.creatorTool = infoText(info, "/Creator");
        xmp.created = stamp.written;
        xmp.modified = stamp.written;
        xmp.conformance = conformance;
        xmp.properties = stamp.properties;
        const QByteArray packet = xmpPacket(xmp);
        QPDFObjectHandle metadata =
            pdf.newStream(std::string(packet.constData(), size_t(packet.size())));
        metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        // The former metadata stream, if any, is no longer referenced, and QPDFWriter leaves out
        // objects that nothing refers to.
        pdf.getRoot().replaceKey("/Metadata", metadata);
        if (!stamp.attachmentName.isEmpty()) {
            attach(pdf, stamp);
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // PDF/A-1 forbids object and cross-reference streams; the metadata stays unfiltered.
        writer.setObjectStreamMode(qpdf_o_disable);
        // The pages' streams go through as they are: decoding and compressing them again would
        // cost as much as writing them did.
        writer.setDecodeLevel(qpdf_dl_none);
        if (conformance == PdfConformance::A3b) {
            // This raises the version when it is lower and leaves a higher one alone.
            writer.setMinimumPDFVersion("1.7");
        }
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        *out = QByteArray(reinterpret_cast<const char*>(written->getBuffer()),
                          qsizetype(written->getSize()));
        return true;
    } catch (const std::exception& e) {
        if (error) {
            *error = QString::fromLocal8Bit(e.what());
        }
        return false;
    }
}

// The checks run from the file as a whole to the details, and the first failure returns.
// reading.stamp is set only after the last one, while reading.pages is already filled when a later
// check fails.
StampReading readPdfStamp(const QByteArray& bytes)
{
    StampReading reading;
    try {
        QPDF pdf;
        processBytes(pdf, bytes);
        // Every object and stream read once: a cut or broken file shows here, not later.
        {
            // Declared before the writer so that it outlives it. The output is thrown away; what
            // matters is that writing makes qpdf fetch and decode the objects.
            Pl_Discard discard;
            QPDFWriter check(pdf);
            check.setOutputPipeline(&discard);
            check.setDecodeLevel(qpdf_dl_generalized);
            check.write();
        }
        // Asked after the trial write, since many problems only turn up while objects are read.
        // Even damage that qpdf could repair ends the reading.
        if (pdf.anyWarnings()) {
            reading.detail = fromUtf8(pdf.getWarnings().front().what());
            return reading;
        }
        reading.pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
        QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
        std::optional<QList<QPair<QString, QString>>> properties;
        if (metadata.isStream()) {
            properties = xmpProperties(streamBytes(metadata));
        }
        // Metadata that is missing, has no readable properties or has an empty list all count as
        // no stamp.
        if (!properties || properties->isEmpty()) {
            reading.error = StampReadError::NoStamp;
            return reading;
        }
        PdfStamp stamp;
        stamp.properties = *properties;
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        for (const auto& [name, value] : stamp.properties) {
            // The XMP value of "digest" must equal /RastroDigest, so a change made in only one of
            // the two places shows. The detail names the property that differs.
            if (infoText(info, infoKey(name)) != value) {
                reading.error = StampReadError::Inconsistent;
                reading.detail = name;
                return reading;
            }
        }
        // The "rows" property holds the attachment's name; without it no attachment is looked for.
        const QString attached = stamp.value(QStringLiteral("rows"));
        if (!attached.isEmpty()) {
            auto entry = QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFile(utf8(attached));
            if (!entry) {
                reading.error = StampReadError::Inconsistent;
                reading.detail = attached;
                return reading;
            }
            QPDFEFStreamObjectHelper file(entry->getEmbeddedFileStream());
            stamp.attachmentName = attached;
            stamp.attachmentType = fromUtf8(file.getSubtype());
            stamp.attachment = streamBytes(file.getObjectHandle());
            const QByteArray md5 =
                QCryptographicHash::hash(stamp.attachment, QCryptographicHash::Md5);
            // Both sides are the 16 raw bytes of the digest, not hexadecimal text. A file without
            // a stored checksum gives an empty string and so counts as inconsistent.
            if (QByteArray::fromStdString(file.getChecksum()) != md5) {
                reading.error = StampReadError::Inconsistent;
                reading.detail = attached;
                return reading;
            }
        }
        reading.stamp = stamp;
        return reading;
    } catch (const std::exception& e) {
        reading.error = StampReadError::Damaged;
        reading.detail = QString::fromLocal8Bit(e.what());
        return reading;
    }
}

} // namespace reportengine
