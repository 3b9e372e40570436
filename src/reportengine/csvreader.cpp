/*
 * Parses semicolon-separated text back into tables in two passes. The first splits the decoded
 * text into records character by character, resolving quotes, and turns an empty line into a
 * record with no fields. The second walks those records with two flags that tell a table name, a
 * caption line and a data row apart. A failure in either pass rejects the whole input. Cells keep
 * a leading apostrophe until csvCellText is applied to them.
 */
#include "reportengine/csvreader.h"

namespace reportengine
{

namespace
{

// The records of the text, each a list of fields; an empty line is an empty record. Nothing
// when a quoted field is not closed.
std::optional<QList<QStringList>> records(const QString& text)
{
    QList<QStringList> out;
    QStringList record;
    QString field;
    bool quoted = false;
    bool any = false; // the record has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            // Set even if nothing follows, so a line holding just "" is a record with one empty
            // field and not an empty line.
            any = true;
        } else if (c == u';') {
            record << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            if (any || !field.isEmpty()) {
                record << field;
            }
            out << record;
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    // Flushes a last line that has no line end; after a final line end nothing is pending, so no
    // extra record appears.
    if (any || !field.isEmpty()) {
        record << field;
        out << record;
    }
    return out;
}

} // namespace

std::optional<QList<CsvTable>> readCsvTables(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    const std::optional<QList<QStringList>> lines = records(text);
    if (!lines) {
        return std::nullopt;
    }
    QList<CsvTable> tables;
    bool needHeading = false; // after an empty line: the next table's name
    bool needCaptions = true;
    for (const QStringList& line : *lines) {
        if (line.isEmpty()) {
            if (needCaptions) {
                return std::nullopt; // a table without captions
            }
            needHeading = true;
            continue;
        }
        if (needHeading) {
            tables << CsvTable{line.constFirst(), {}, {}};
            needHeading = false;
            needCaptions = true;
        } else if (needCaptions) {
            if (tables.isEmpty()) {
                tables << CsvTable{};
            }
            tables.last().captions = line;
            needCaptions = false;
        } else {
            tables.last().rows << line;
        }
    }
    // The input ended right after an empty line or a table name. Empty input passes, giving an
    // empty list.
    if (needHeading || (needCaptions && !tables.isEmpty())) {
        return std::nullopt;
    }
    return tables;
}

QString csvCellText(const QString& cell)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // '=1 becomes =1, while 'abc keeps its apostrophe because no formula character follows it.
    if (cell.size() > 1 && cell.front() == u'\'' && formulaStarts.contains(cell.at(1))) {
        return cell.mid(1);
    }
    return cell;
}

} // namespace reportengine
