/*
 * Turns tables into one line-based text and hashes it, so equal text gives an equal digest. Each
 * value becomes a single field, fields are joined by tabs and each line ends with a line feed.
 * Table, row and column order all count, as do table names and captions. Any change to the text
 * produced here changes the digests, so the form number in its first line has to change with it.
 */
#include "reportengine/datadigest.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace reportengine
{

namespace
{

// Keeps a text from breaking the line and tab structure. The backslash is escaped too, so a real
// tab gives \t while a typed backslash and t give \\t.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// QString::number and QDate::toString with a format are the C locale's whatever the default
// locale is; the date-time is the reading as stored, never converted to another zone.
QString canonicalValue(const QVariant& v)
{
    if (v.isNull()) {
        // Cannot be confused with a text: one reading \N comes out of escaped() as \\N.
        return QStringLiteral("\\N");
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Milliseconds appear only when nonzero: 10:00:00 stays as it is, and 50 ms later is
        // written 10:00:00.050.
        return dt.toString(dt.time().msec() != 0 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                                 : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    default:
        return escaped(v.toString());
    }
}

// Joins without escaping, so callers pass fields that are already escaped; a raw tab would read as
// one more field.
QString canonicalLine(const char* head, const QStringList& fields)
{
    return QLatin1String(head) + u' ' + fields.join(u'\t') + u'\n';
}

} // namespace

QByteArray canonicalRows(const QList<DataTable>& tables)
{
    QString text = QStringLiteral("rastro-rows %1\n").arg(kDigestForm);
    for (const DataTable& table : tables) {
        text += QStringLiteral("table ") + escaped(table.name) + u'\n';
        QStringList captions;
        for (const QString& c : table.captions) {
            captions << escaped(c);
        }
        text += canonicalLine("captions", captions);
        for (const QVector<QVariant>& row : table.rows) {
            QStringList values;
            values.reserve(row.size());
            for (const QVariant& v : row) {
                values << canonicalValue(v);
            }
            text += canonicalLine("row", values);
        }
    }
    return text.toUtf8();
}

QByteArray dataDigest(const QList<DataTable>& tables)
{
    return QCryptographicHash::hash(canonicalRows(tables), QCryptographicHash::Sha256).toHex();
}

} // namespace reportengine
