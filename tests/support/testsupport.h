// Small helpers shared by the test suites.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

namespace testsupport
{

// Folder of the source tree and of the build tree, for fixtures and built tools.
QString sourcePath(const QString& relative);
QString buildPath(const QString& relative);
// A program built into the build tree, with the system's suffix for programs (.exe).
QString programPath(const QString& name);

// Reads a whole file as UTF-8; empty when it cannot be read.
QString readText(const QString& path);

// Overwrites with zeros the root page of table in the SQLite file path (a page of the table's
// own b-tree, not of an index): a small, certain fault for the read-error tests. Throws
// std::runtime_error when it cannot.
void zeroTablePage(const QString& path, const QString& table);

// A workbook as openpyxl (a reader that is not ours) reads it: sheet name -> rows of cells,
// each {"t": Python type name, "v": value, dates in ISO form}. A failure to read is a test
// failure and gives an empty object.
QJsonObject readXlsx(const QString& path);

} // namespace testsupport
