/*
 * Checks that a workbook file, a zip archive, is whole. The file is read into memory, the end
 * record leads to the central directory, and each entry there leads to its part, which is unpacked
 * and compared with the size and CRC the directory gives; XML parts must also be closed. The first
 * mismatch ends the check with a reason in error.
 */
#include "reportengine/workbookcheck.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

#include <zlib.h>

namespace reportengine
{

namespace
{

// Reads a little-endian number from its highest byte down: 50 4B 01 02 gives 0x02014b50. It does
// not compare the offset with the size, so callers must do that first.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | quint8(b.at(at + i));
    }
    return v;
}

bool fail(QString* error, const QString& reason)
{
    if (error) {
        *error = reason;
    }
    return false;
}

// Raw deflate data inflated; empty and false when it does not inflate to exactly size bytes.
bool inflated(const char* data, qsizetype length, quint32 size, QByteArray* out)
{
    out->resize(size);
    z_stream z = {};
    // Negative window bits select raw deflate, the form zip entries hold, with no zlib header or
    // checksum.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(length);
    z.next_out = reinterpret_cast<Bytef*>(out->data());
    z.avail_out = uInt(size);
    // The output buffer already has its full size, so one call must reach the stream's end; cut
    // data or data longer than size gives another result.
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    return whole;
}

// An XML part ends with the end tag of the element it opens with (after its declaration).
bool xmlClosed(const QByteArray& xml)
{
    // A letter or underscore must follow "<", which passes over the "<?xml" declaration.
    static const QRegularExpression root(QStringLiteral("<([A-Za-z_][\\w:.-]*)"));
    const QRegularExpressionMatch m = root.match(QString::fromUtf8(xml.left(4096)));
    return m.hasMatch() &&
           xml.trimmed().endsWith(QStringLiteral("</%1>").arg(m.captured(1)).toUtf8());
}

} // namespace

bool workbookComplete(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(error, file.errorString());
    }
    const QByteArray zip = file.readAll();
    // The end of the central directory: its signature within the last 64 KiB (a comment's room).
    const qsizetype end = zip.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    // 22 bytes is the fixed part of the end record, so the reads at +10 and +16 stay inside the
    // file.
    if (end < 0 || end + 22 > zip.size()) {
        return fail(error,
                    QStringLiteral("a pasta de trabalho está cortada (sem o diretório zip)"));
    }
    const quint32 entries = le(zip, end + 10, 2);
    qsizetype at = le(zip, end + 16, 4);
    for (quint32 i = 0; i < entries; ++i) {
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) {
            return fail(error,
                        QStringLiteral("o diretório zip da pasta de trabalho está danificado"));
        }
        const quint32 method = le(zip, at + 10, 2), crc = le(zip, at + 16, 4);
        const quint32 packed = le(zip, at + 20, 4), size = le(zip, at + 24, 4);
        const quint32 nameLength = le(zip, at + 28, 2);
        const qsizetype local = le(zip, at + 42, 4);
        const QByteArray name = zip.mid(at + 46, nameLength);
        // The right side still reads from the old offset. An entry with a 19-byte name and no
        // extra field or comment moves it by 65.
        at += 46 + nameLength + le(zip, at + 30, 2) + le(zip, at + 32, 2);
        if (local + 30 > zip.size() || le(zip, local, 4) != 0x04034b50) {
            return fail(error, QStringLiteral("falta a parte %1 da pasta de trabalho")
                                   .arg(QString::fromUtf8(name)));
        }
        // The local header's own lengths are used, as its extra field can differ from the
        // directory's.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        QByteArray part;
        const bool read = data + packed <= zip.size() &&
                          (method == 0   ? (part = zip.mid(data, packed), packed == size)
                           : method == 8 ? inflated(zip.constData() + data, packed, size, &part)
                                         : false);
        // Testing read first keeps crc32 from running over a part shorter than size.
        if (!read ||
            crc32(0, reinterpret_cast<const Bytef*>(part.constData()), uInt(size)) != crc ||
            ((name.endsWith(".xml") || name.endsWith(".rels")) && !xmlClosed(part))) {
            return fail(error, QStringLiteral("a parte %1 da pasta de trabalho está cortada (sem "
                                              "espaço para os arquivos temporários?)")
                                   .arg(QString::fromUtf8(name)));
        }
    }
    return true;
}

} // namespace reportengine
