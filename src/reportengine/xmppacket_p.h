// The XMP packet of a stamped PDF: made anew from the document information, the conformance and
// rastro's properties, and read back.
#pragma once

#include "reportengine/pdfstamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace reportengine
{

struct XmpFields {
    QString title, producer, creatorTool;
    QDateTime created, modified;
    PdfConformance conformance = PdfConformance::None;
    QList<QPair<QString, QString>> properties; // rastro's
};

QByteArray xmpPacket(const XmpFields& fields);

// Rastro's properties of a packet (those of its namespace, as elements or as attributes of a
// description); nothing when the packet is no XML, empty when it has none of them.
std::optional<QList<QPair<QString, QString>>> xmpProperties(const QByteArray& packet);

// A date in the XMP form (2026-12-15T10:30:05-03:00) and the document information's
// (D:20261215103005-03'00').
QString xmpDate(const QDateTime& t);
QString pdfDate(const QDateTime& t);

} // namespace reportengine
