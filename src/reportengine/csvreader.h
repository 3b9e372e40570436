// Reads back the CSV files rastro writes (see writeCsv): the rows attached to a PDF, the
// archive's manifest. Cells come back as the texts the file holds.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace reportengine
{

struct CsvTable {
    QString name; // empty for the first table, which has no heading line
    QStringList captions;
    QList<QStringList> rows;
};

// The tables of text in writeCsv's form: UTF-8 (a byte order mark is skipped), semicolons,
// fields quoted with doubled quotes inside, CR LF or LF line ends, each table after the first
// after an empty line and its name. Nothing when the text is not of that form (a quote left
// open, a table without captions).
std::optional<QList<CsvTable>> readCsvTables(const QByteArray& bytes);

// A cell's text as a reader sees it: without the apostrophe that keeps a spreadsheet from
// taking a text for a formula.
QString csvCellText(const QString& cell);

} // namespace reportengine
