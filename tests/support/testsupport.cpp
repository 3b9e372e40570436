/*
 * Gives tests paths into the source and build trees, reads files back and damages a SQLite table
 * on purpose. The path functions only join strings or look a program up. zeroTablePage asks SQLite
 * where a table starts, then writes to the file directly, while readXlsx hands the parsing to a
 * Python process and takes its JSON.
 */
#include "support/testsupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>

namespace testsupport
{

QString sourcePath(const QString& relative)
{
    // The macro must be a string literal, since it is joined to the "/" at compile time.
    return QStringLiteral(RASTRO_SOURCE_DIR "/") + relative;
}

QString buildPath(const QString& relative)
{
    return QStringLiteral(RASTRO_BUILD_DIR "/") + relative;
}

QString programPath(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name, {QStringLiteral(RASTRO_BUILD_DIR)});
    // When nothing executable is found, the caller still gets a path, without suffix, rather than
    // an empty string.
    return found.isEmpty() ? buildPath(name) : found;
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

void zeroTablePage(const QString& path, const QString& table)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so it is closed here too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    auto single = [&](const QByteArray& sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        // No row, or a statement that did not prepare, gives 0, which the check before the write
        // rejects.
        const qint64 value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        return value;
    };
    const qint64 pageSize = single("PRAGMA page_size");
    const qint64 root =
        single("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = '" +
               table.toUtf8() + "'");
    sqlite3_close(db);
    QFile f(path);
    // Pages count from 1, so root 3 with 4096-byte pages starts at byte 8192. Page 1 is refused
    // because it holds the database header and schema table; an unknown table gives root 0.
    if (root < 2 || pageSize <= 0 || !f.open(QIODevice::ReadWrite) ||
        !f.seek((root - 1) * pageSize) || f.write(QByteArray(pageSize, '\0')) != pageSize) {
        throw std::runtime_error("cannot damage " + table.toStdString());
    }
}

QJsonObject readXlsx(const QString& path)
{
    const char* const script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {}
for sheet in book.worksheets:
    out[sheet.title] = [[{'t': type(c.value).__name__,
                          'v': c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value}
                         for c in row] for row in sheet.iter_rows()]
print(json.dumps(out))
)";
    QProcess python;
    // Debian's interpreter, which python3-openpyxl is installed for.
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl cannot read " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    // Standard error is a separate channel, so Python warnings do not mix with the JSON.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace testsupport
