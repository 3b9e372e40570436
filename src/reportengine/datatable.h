// The rows behind a report as a user reads them, written out for a spreadsheet.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace reportengine
{

// One table: the report's column captions and its rows. A cell keeps its value's type: a
// number stays a number and a date a date (QDate, or QDateTime for a date with a time).
struct DataTable {
    QString name; // a sheet's name; a heading line between tables in a CSV file
    QStringList captions;
    QVector<QVector<QVariant>> rows;
    // The columns that hold identifiers (a SISBOV, a list of reason codes such as "9,16"):
    // written as text whatever they look like, so that a spreadsheet never makes them numbers.
    QList<int> identifiers;
};

// A date field's value as a cell: a date without a time reads as a date in a spreadsheet, one
// with a time as a date and time; null and other values stay as they are.
QVariant dateCell(const QVariant& value);

// Writes the tables to a CSV file for pt_BR spreadsheets: UTF-8 with a byte order mark,
// fields separated by semicolons, decimal commas, dates DD/MM/YYYY. Tables after the first
// follow an empty line and their name. A spreadsheet reads every text as text: one that would
// start a formula (=, +, -, @, a tab or a carriage return first) gets a leading apostrophe,
// and identifiers are quoted. False with the reason in error when the file cannot be written
// whole; the file appears only when complete (see OutputFile).
bool writeCsv(const QString& path, const QList<DataTable>& tables, QString* error);
// What writeCsv writes, as bytes (the rows a PDF carries attached).
QByteArray csvBytes(const QList<DataTable>& tables);

// Writes the tables to an XLSX workbook, one sheet per table, numbers as numbers and dates
// as dates (those a spreadsheet cannot hold, before 1900 or after 9999, as text). A text longer
// than a cell holds (32,767 characters) is cut with a visible mark; a NUL in a text shows as
// kNulMark. Same contract as writeCsv: a cell the library refuses fails the whole workbook.
bool writeXlsx(const QString& path, const QList<DataTable>& tables, QString* error);

// What ends a text cut at a workbook cell's limit, and what stands for a NUL character.
extern const QString kCutMark;
extern const QString kNulMark;

} // namespace reportengine
