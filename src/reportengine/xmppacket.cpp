/*
 * Builds the XMP metadata packet of a PDF as XML in memory, reads the stamp properties back out of
 * such a packet, and formats times for XMP and for the PDF's document information. xmpPacket fills
 * one rdf:Description: the general fields first, then for a PDF/A conformance the identification
 * and the extension schema, then the properties themselves. Schema and properties come from the
 * same list, so their names agree. xmpProperties finds the properties again by namespace, not by
 * prefix, and keeps their order.
 */
#include "reportengine/xmppacket_p.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace reportengine
{

// Written as xmlns:rastro and compared on reading: with another value here, xmpProperties would
// overlook the properties of packets written before the change.
const QString kStampNamespace = QStringLiteral("http://ns.rastro.local/relatorio/1.0/");

namespace
{

const QString kRdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");

// What each property holds, for the PDF/A extension schema that a validator reads to accept
// properties of a namespace it does not know.
struct Described {
    const char* name;
    const char* description;
};
// Names are compared exactly, capitals included. A property without a row here still gets its
// schema entry, described by its bare name.
const Described kDescriptions[] = {
    {"report", "Report: R08 or R10"},
    {"line", "Production line id"},
    {"date", "Slaughter date, YYYY-MM-DD"},
    {"destinos", "Destination codes the report was narrowed to, comma-separated"},
    {"lotes", "Lot numbers the report was narrowed to, comma-separated"},
    {"camaras", "Chamber codes the report was narrowed to, comma-separated"},
    {"situacao", "R10 situation: 0 Conforme, 1 Nao Conforme, 2 Todas"},
    {"conformePara", "R08: Conforme Para columns shown, on or off"},
    {"assinaturas", "R08: signature lines shown, on or off"},
    {"company", "Company code of the session"},
    {"database", "The database the rows were read from"},
    {"written", "Time of writing"},
    {"halves", "Half carcasses listed"},
    {"digest", "SHA-256 of the canonical text of the rows behind the pages"},
    {"digestForm", "Form of the canonical text the digest is taken over"},
    {"rows", "Name of the attached file holding the rows"},
};

QString describe(const QString& name)
{
    for (const Described& d : kDescriptions) {
        if (name == QLatin1String(d.name)) {
            return QString::fromLatin1(d.description);
        }
    }
    return name;
}

void textElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    xml.writeTextElement(name, text);
}

// Writes into the rdf:Description that xmpPacket has open and leaves it open, so starts and ends
// must balance here. The pdfa prefixes have to be declared on that element beforehand. For the
// properties halves and digest, the rdf:Seq gets two rdf:li entries.
void extensionSchema(QXmlStreamWriter& xml, const QList<QPair<QString, QString>>& properties)
{
    xml.writeStartElement(QStringLiteral("pdfaExtension:schemas"));
    xml.writeStartElement(QStringLiteral("rdf:Bag"));
    xml.writeStartElement(QStringLiteral("rdf:li"));
    xml.writeAttribute(QStringLiteral("rdf:parseType"), QStringLiteral("Resource"));
    textElement(xml, QStringLiteral("pdfaSchema:schema"),
                QStringLiteral("rastro report parameters and data digest"));
    textElement(xml, QStringLiteral("pdfaSchema:namespaceURI"), kStampNamespace);
    textElement(xml, QStringLiteral("pdfaSchema:prefix"), QStringLiteral("rastro"));
    xml.writeStartElement(QStringLiteral("pdfaSchema:property"));
    xml.writeStartElement(QStringLiteral("rdf:Seq"));
    // Only the names are used; xmpPacket writes the values later as rastro elements.
    for (const auto& [name, value] : properties) {
        xml.writeStartElement(QStringLiteral("rdf:li"));
        xml.writeAttribute(QStringLiteral("rdf:parseType"), QStringLiteral("Resource"));
        textElement(xml, QStringLiteral("pdfaProperty:name"), name);
        textElement(xml, QStringLiteral("pdfaProperty:valueType"), QStringLiteral("Text"));
        textElement(xml, QStringLiteral("pdfaProperty:category"), QStringLiteral("external"));
        textElement(xml, QStringLiteral("pdfaProperty:description"), describe(name));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // rdf:Seq
    xml.writeEndElement(); // pdfaSchema:property
    xml.writeEndElement(); // rdf:li
    xml.writeEndElement(); // rdf:Bag
    xml.writeEndElement(); // pdfaExtension:schemas
}

} // namespace

QString xmpDate(const QDateTime& t)
{
    // Qt's ISO format leaves the offset out of a local time, so the time is first given its own
    // offset explicitly. The instant and the clock reading stay the same.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

QString pdfDate(const QDateTime& t)
{
    const int offset = t.offsetFromUtc();
    // The sign is dropped before dividing so that hours and minutes both come out positive: an
    // offset of -12600 seconds gives 210 minutes, written -03'30'.
    const int minutes = std::abs(offset) / 60;
    return t.toString(QStringLiteral("'D:'yyyyMMddHHmmss")) +
           (offset == 0 ? QStringLiteral("Z")
                        : QStringLiteral("%1%2'%3'")
                              .arg(offset < 0 ? u'-' : u'+')
                              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                              .arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

QByteArray xmpPacket(const XmpFields& f)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    // No XML declaration is written, since the packet begins with this instruction. The byte order
    // mark in begin lets an XMP reader recognise the encoding.
    xml.writeProcessingInstruction(
        QStringLiteral("xpacket"),
        QStringLiteral("begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    // Names are passed with their prefixes already in them and the writer declares no namespace
    // for those, so each prefix needs its xmlns attribute written by hand on this or an inner
    // element. An undeclared prefix would make xmpProperties fail on the packet.
    xml.writeStartElement(QStringLiteral("x:xmpmeta"));
    xml.writeAttribute(QStringLiteral("xmlns:x"), QStringLiteral("adobe:ns:meta/"));
    xml.writeStartElement(QStringLiteral("rdf:RDF"));
    xml.writeAttribute(QStringLiteral("xmlns:rdf"), kRdf);
    xml.writeStartElement(QStringLiteral("rdf:Description"));
    xml.writeAttribute(QStringLiteral("rdf:about"), QString());
    xml.writeAttribute(QStringLiteral("xmlns:dc"),
                       QStringLiteral("http://purl.org/dc/elements/1.1/"));
    xml.writeAttribute(QStringLiteral("xmlns:pdf"), QStringLiteral("http://ns.adobe.com/pdf/1.3/"));
    xml.writeAttribute(QStringLiteral("xmlns:xmp"), QStringLiteral("http://ns.adobe.com/xap/1.0/"));
    // Attributes can only be added while the start tag is open, so the PDF/A namespaces are
    // declared here, well ahead of the elements that use them.
    if (f.conformance != PdfConformance::None) {
        xml.writeAttribute(QStringLiteral("xmlns:pdfaid"),
                           QStringLiteral("http://www.aiim.org/pdfa/ns/id/"));
        xml.writeAttribute(QStringLiteral("xmlns:pdfaExtension"),
                           QStringLiteral("http://www.aiim.org/pdfa/ns/extension/"));
        xml.writeAttribute(QStringLiteral("xmlns:pdfaSchema"),
                           QStringLiteral("http://www.aiim.org/pdfa/ns/schema#"));
        xml.writeAttribute(QStringLiteral("xmlns:pdfaProperty"),
                           QStringLiteral("http://www.aiim.org/pdfa/ns/property#"));
    }
    xml.writeAttribute(QStringLiteral("xmlns:rastro"), kStampNamespace);
    // XMP holds a title as a list of language alternatives, so even a single title needs the
    // rdf:Alt and an x-default entry. Empty texts are left out altogether.
    if (!f.title.isEmpty()) {
        xml.writeStartElement(QStringLiteral("dc:title"));
        xml.writeStartElement(QStringLiteral("rdf:Alt"));
        xml.writeStartElement(QStringLiteral("rdf:li"));
        xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
        xml.writeCharacters(f.title);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    if (!f.producer.isEmpty()) {
        textElement(xml, QStringLiteral("pdf:Producer"), f.producer);
    }
    if (!f.creatorTool.isEmpty()) {
        textElement(xml, QStringLiteral("xmp:CreatorTool"), f.creatorTool);
    }
    textElement(xml, QStringLiteral("xmp:CreateDate"), xmpDate(f.created));
    textElement(xml, QStringLiteral("xmp:ModifyDate"), xmpDate(f.modified));
    textElement(xml, QStringLiteral("xmp:MetadataDate"), xmpDate(f.modified));
    if (f.conformance != PdfConformance::None) {
        // A3b gives part 3; the other conformance that gets here gives part 1. Both are level B.
        textElement(xml, QStringLiteral("pdfaid:part"),
                    f.conformance == PdfConformance::A3b ? QStringLiteral("3")
                                                         : QStringLiteral("1"));
        textElement(xml, QStringLiteral("pdfaid:conformance"), QStringLiteral("B"));
        extensionSchema(xml, f.properties);
    }
    // The name becomes part of an element name, so it must be valid in XML; the value is escaped
    // by the writer and may hold markup characters.
    for (const auto& [name, value] : f.properties) {
        textElement(xml, QStringLiteral("rastro:") + name, value);
    }
    xml.writeEndElement(); // rdf:Description
    xml.writeEndElement(); // rdf:RDF
    xml.writeEndElement(); // x:xmpmeta
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    return out;
}

std::optional<QList<QPair<QString, QString>>> xmpProperties(const QByteArray& packet)
{
    QXmlStreamReader xml(packet);
    QList<QPair<QString, QString>> out;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // The names listed in the extension schema are text inside pdfaProperty elements, so they
        // are not mistaken for properties here.
        if (xml.namespaceUri() == kStampNamespace) {
            // The name is copied first because reading the text moves the reader on to the end
            // tag.
            const QString name = xml.name().toString();
            out.append({name, xml.readElementText(QXmlStreamReader::SkipChildElements)});
        } else if (xml.namespaceUri() == kRdf && xml.name() == QLatin1String("Description")) {
            // RDF also allows simple properties as attributes of the description, a form that
            // xmpPacket does not write but that is accepted here.
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.namespaceUri() == kStampNamespace) {
                    out.append({a.name().toString(), a.value().toString()});
                }
            }
        }
    }
    // Pairs gathered before the error are dropped, so a damaged packet gives nothing rather than
    // part of a stamp.
    if (xml.hasError()) {
        return std::nullopt;
    }
    return out;
}

} // namespace reportengine
