// The rows behind a report as a user reads them, written out for a spreadsheet.
#pragma once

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
};

// A date field's value as a cell: a date without a time reads as a date in a spreadsheet, one
// with a time as a date and time; null and other values stay as they are.
QVariant dateCell(const QVariant& value);

// Writes the tables to a CSV file for pt_BR spreadsheets: UTF-8 with a byte order mark,
// fields separated by semicolons, decimal commas, dates DD/MM/YYYY. Tables after the first
// follow an empty line and their name. False with the reason in error when the file cannot be
// written; the file appears only when complete.
bool writeCsv(const QString& path, const QList<DataTable>& tables, QString* error);

// Writes the tables to an XLSX workbook, one sheet per table, numbers as numbers and dates
// as dates. Same contract as writeCsv.
bool writeXlsx(const QString& path, const QList<DataTable>& tables, QString* error);

} // namespace reportengine
