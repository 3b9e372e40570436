// The rows written for spreadsheets: the CSV's bytes as a pt_BR spreadsheet reads them, and the
// XLSX read back by openpyxl, a reader that is not ours.
#include "reportengine/datatable.h"
#include "support/qtprint.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using reportengine::DataTable;

// Text with the separator, a quote and a line break, a decimal, a whole number, a date, a date
// with a time and an empty cell.
QList<DataTable> sample()
{
    // Each cell's QVariant type matters as much as its value, since the writers pick the output
    // form from it. The first table covers both sides of several cases: qlonglong and int, a time
    // of day and midnight, an empty QVariant and a text beginning with "=".
    DataTable first;
    first.name = QStringLiteral("Medições");
    first.captions = {QStringLiteral("Câmara"), QStringLiteral("pH"),   QStringLiteral("Seq."),
                      QStringLiteral("Data"),   QStringLiteral("Hora"), QStringLiteral("Obs.")};
    first.rows = {{QStringLiteral("1 - Câmara; \"A\""), 5.75, qlonglong(12), QDate(2024, 5, 6),
                   QDateTime(QDate(2024, 5, 6), QTime(14, 30, 5)), QVariant()},
                  {QStringLiteral("linha\nquebrada"), -1234.5, 0, QDate(1999, 12, 31),
                   QDateTime(QDate(2024, 1, 2), QTime(0, 0)), QStringLiteral("=1+1")}};
    DataTable second;
    second.name = QStringLiteral("Totais");
    second.captions = {QStringLiteral("Total")};
    second.rows = {{qlonglong(2)}};
    return {first, second};
}

// The workbook as openpyxl reads it: per sheet, its name and rows of [type, value] cells.
QJsonArray readXlsx(const QString& path)
{
    // Dates go through isoformat() because JSON has no date type, and an empty cell becomes null
    // with the type name NoneType. json.dumps escapes everything beyond ASCII, so accented text
    // reaches the pipe intact whatever the locale.
    const char* const script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    rows = [[[type(c.value).__name__, c.value.isoformat() if hasattr(c.value, 'isoformat')
              else c.value] for c in row] for row in sheet.iter_rows()]
    out.append({'name': sheet.title, 'rows': rows})
print(json.dumps(out))
)";
    QProcess python;
    // Debian's interpreter, which python3-openpyxl is installed for (not whatever python3 is first
    // on PATH).
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // The wait must come before the output and the exit code are read. The check below is an
    // EXPECT because ASSERT macros need a function returning void. Output that is not JSON parses
    // to an empty array, which the callers' size checks then catch.
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).array();
}

TEST(DataTableCsv, IsWrittenForPtBrSpreadsheets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QString error;
    ASSERT_TRUE(reportengine::writeCsv(path, sample(), &error)) << error.toStdString();
    QFile file(path);
    // Opened without QIODevice::Text, which would turn each CRLF into a bare LF and hide the line
    // endings being compared.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The byte order mark comes first, rows end in CRLF, and the LF inside a quoted text stays as
    // it is. The empty last cell leaves only its semicolon, and midnight drops the time:
    // 2024-01-02 00:00 gives 02/01/2024, while 14:30:05 is kept. The first table begins straight
    // with its captions; the second follows a blank line and its own name.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Câmara;pH;Seq.;Data;Hora;Obs.\r\n"
        "\"1 - Câmara; \"\"A\"\"\";5,75;12;06/05/2024;06/05/2024 14:30:05;\r\n"
        "\"linha\nquebrada\";-1234,5;0;31/12/1999;02/01/2024;\"'=1+1\"\r\n"
        "\r\n"
        "Totais\r\n"
        "Total\r\n"
        "2\r\n";
    EXPECT_EQ(file.readAll(), expected);
}

// A text a spreadsheet would run as a formula (or a DDE command) is written so that it reads as
// text, and identifiers stay text however much they look like numbers; numbers stay numbers.
TEST(DataTableCsv, TextsThatWouldStartAFormulaAndIdentifiersAreWrittenAsText)
{
    struct Case {
        const char* name;
        QVariant value;
        bool identifier;
        const char* expected; // the field as written
    };
    // A text beginning with =, +, -, @, a tab or a carriage return gets an apostrophe in front and
    // is quoted, with inner quotes doubled. "A=B" stays bare because the sign is not first, and
    // -2.5 because it is a number, not a text. Identifiers are quoted even when empty: unquoted,
    // the list 9,16 could be read as the decimal 9.16 in a pt_BR spreadsheet.
    const Case cases[] = {
        {"a hyperlink formula", QStringLiteral("=HYPERLINK(\"http://x\";\"y\")"), false,
         "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
        {"a DDE command", QStringLiteral("+cmd|' /C calc'!A0"), false, "\"'+cmd|' /C calc'!A0\""},
        {"a sum that looks negative", QStringLiteral("-2+3"), false, "\"'-2+3\""},
        {"an at-sign function", QStringLiteral("@SUM(A1:A9)"), false, "\"'@SUM(A1:A9)\""},
        {"a leading tab", QStringLiteral("\t=1"), false, "\"'\t=1\""},
        {"a leading carriage return", QStringLiteral("\r=1"), false, "\"'\r=1\""},
        {"a plain text", QStringLiteral("UE"), false, "UE"},
        {"a formula sign inside", QStringLiteral("A=B"), false, "A=B"},
        {"a negative number", -2.5, false, "-2,5"},
        {"a negative whole number", qlonglong(-7), false, "-7"},
        {"a SISBOV held as text", QStringLiteral("105518203180120"), true, "\"105518203180120\""},
        {"a SISBOV held as a number", qlonglong(105518203180120), true, "\"105518203180120\""},
        {"a reason list", QStringLiteral("9,16"), true, "\"9,16\""},
        {"an identifier that starts a formula", QStringLiteral("=1"), true, "\"'=1\""},
        {"an empty identifier", QVariant(), true, "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataTable table;
        table.name = QStringLiteral("T");
        // The second column marks where the tested field ends, so an empty identifier shows up as
        // "" before ";fim".
        table.captions = {QStringLiteral("A"), QStringLiteral("B")};
        table.rows = {{c.value, QStringLiteral("fim")}};
        // identifiers holds column indexes counted from 0, so this marks column A and leaves B an
        // ordinary text.
        if (c.identifier) {
            table.identifiers = {0};
        }
        // A new directory for each case keeps one case from reading the file another wrote.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.csv"));
        ASSERT_TRUE(reportengine::writeCsv(path, {table}, nullptr));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The literal is split after \xBF because a hex escape takes in every hex digit that
        // follows it, and the captions begin with A and B.
        EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                             "A;B\r\n") +
                                      c.expected + ";fim\r\n");
    }
}

TEST(DataTableXlsx, NumbersAndDatesAreNumbersAndDatesForAnotherReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    QString error;
    // ASSERT stops the test here, so a workbook that was not written is never handed to the Python
    // reader.
    ASSERT_TRUE(reportengine::writeXlsx(path, sample(), &error)) << error.toStdString();
    const QJsonArray sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0][QStringLiteral("name")].toString(), QStringLiteral("Medições"));
    EXPECT_EQ(sheets[1][QStringLiteral("name")].toString(), QStringLiteral("Totais"));
    const QJsonArray rows = sheets[0][QStringLiteral("rows")].toArray();
    // The caption row plus the two data rows, so index 0 below is the captions and index 1 the
    // first data row.
    ASSERT_EQ(rows.size(), 3);
    // Joins type and value into one string, so that a number stored as text fails even when its
    // digits are right: "str|12" is not "int|12". A JSON null turns into an empty string, hence
    // "NoneType|" for the empty cell.
    const auto cell = [&](int r, int c) {
        const QJsonArray v = rows[r].toArray()[c].toArray();
        return v[0].toString() + u'|' + v[1].toVariant().toString();
    };
    struct Case {
        int row, column;
        const char* expected; // openpyxl's type and value
    };
    // A QDate comes back as a datetime at midnight, so 2024-05-06 is expected with T00:00:00.
    const Case cases[] = {{0, 0, "str|Câmara"},
                          {0, 3, "str|Data"},
                          {1, 0, "str|1 - Câmara; \"A\""},
                          {1, 1, "float|5.75"},
                          {1, 2, "int|12"},
                          {1, 3, "datetime|2024-05-06T00:00:00"},
                          {1, 4, "datetime|2024-05-06T14:30:05"},
                          {1, 5, "NoneType|"},
                          {2, 0, "str|linha\nquebrada"},
                          {2, 1, "float|-1234.5"},
                          {2, 2, "int|0"},
                          {2, 3, "datetime|1999-12-31T00:00:00"},
                          {2, 5, "str|=1+1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(cell(c.row, c.column), QString::fromUtf8(c.expected))
            << "row " << c.row << ", column " << c.column;
    }
    const QJsonArray totals = sheets[1][QStringLiteral("rows")].toArray();
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[1].toArray()[0].toArray()[0].toString(), QStringLiteral("int"));
}

// The workbook took a number of a type its own test had left out (long) for text, while the
// page showed it as a number.
TEST(DataTableXlsx, EveryNumberTypeOfThePageIsANumberCell)
{
    // QVariant::fromValue keeps the exact C++ type. Passed straight to the constructor, a short
    // would be promoted to int and its own case would test nothing new, and a long would be
    // ambiguous between the integer overloads. 1 << 40 is 1099511627776, beyond 32 bits, so a
    // writer narrowing to int would be caught.
    const struct {
        const char* name;
        QVariant value;
        const char* expected; // openpyxl's type and value
    } cases[] = {
        {"int", int(-7), "int|-7"},
        {"unsigned", 7u, "int|7"},
        {"long", QVariant::fromValue(long(-70000)), "int|-70000"},
        {"unsigned long", QVariant::fromValue(static_cast<unsigned long>(70000)), "int|70000"},
        {"long long", qlonglong(1) << 40, "int|1099511627776"},
        {"short", QVariant::fromValue(short(-3)), "int|-3"},
        {"float", QVariant::fromValue(2.5f), "float|2.5"},
    };
    DataTable table;
    table.name = QStringLiteral("Números");
    // One column per case. Captions and values are filled by two loops in the same order, so
    // column i of the sheet belongs to cases[i] in the check below.
    for (const auto& c : cases) {
        table.captions << QString::fromUtf8(c.name);
    }
    QVector<QVariant> row;
    for (const auto& c : cases) {
        row << c.value;
    }
    table.rows = {row};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.xlsx"));
    QString error;
    ASSERT_TRUE(reportengine::writeXlsx(path, {table}, &error)) << error.toStdString();
    const QJsonArray rows = readXlsx(path)[0][QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 2);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QJsonArray v = rows[1].toArray()[i].toArray();
        EXPECT_EQ(v[0].toString() + u'|' + v[1].toVariant().toString(),
                  QString::fromUtf8(cases[i].expected))
            << cases[i].name;
    }
}

// What a workbook cell cannot hold is written visibly instead of dropped: a text beyond the
// format's 32,767 characters is cut with a mark, a NUL shows, dates a spreadsheet cannot count
// (before 1900) are text; an identifier is text even when it is a number.
TEST(DataTableXlsx, WhatACellCannotHoldIsWrittenVisibly)
{
    const QString long40k = QString(40000, u'x');
    // The mark counts towards the limit: the kept characters plus the mark come to exactly 32767.
    const QString cut =
        QString(32767 - reportengine::kCutMark.size(), u'x') + reportengine::kCutMark;
    struct Case {
        const char* name;
        QVariant value;
        bool identifier;
        QString expected; // openpyxl's type and value
    };
    // 1899-12-31 and 1900-01-01 sit on either side of the boundary: the first comes back as text,
    // the second as a datetime. Dates written as text use dd/mm/yyyy with the year padded to four
    // digits, and a time adds hours, minutes and seconds.
    const Case cases[] = {
        {"a 40,000-character text", long40k, false, QStringLiteral("str|") + cut},
        {"a text with a NUL", QStringLiteral("antes") + QChar(0) + QStringLiteral("depois"), false,
         QStringLiteral("str|antes<U+0000>depois")},
        {"a date of the year 1", QDate(1, 1, 1), false, QStringLiteral("str|01/01/0001")},
        {"the day before 1900", QDate(1899, 12, 31), false, QStringLiteral("str|31/12/1899")},
        {"a time before 1900", QDateTime(QDate(1899, 12, 31), QTime(23, 59), Qt::UTC), false,
         QStringLiteral("str|31/12/1899 23:59:00")},
        {"the first day of 1900", QDate(1900, 1, 1), false,
         QStringLiteral("datetime|1900-01-01T00:00:00")},
        {"a SISBOV held as a number", qlonglong(105518203180120), true,
         QStringLiteral("str|105518203180120")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataTable table;
        table.name = QStringLiteral("T");
        table.captions = {QStringLiteral("A")};
        table.rows = {{c.value}};
        if (c.identifier) {
            table.identifiers = {0};
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
        QString error;
        ASSERT_TRUE(reportengine::writeXlsx(path, {table}, &error)) << error.toStdString();
        const QJsonArray rows = readXlsx(path)[0][QStringLiteral("rows")].toArray();
        // Without a data row v is empty, and reading past its end gives undefined values, so the
        // comparison sees "|" and fails with the message below instead of stopping the loop.
        const QJsonArray v = rows.size() == 2 ? rows[1].toArray()[0].toArray() : QJsonArray();
        EXPECT_EQ(v[0].toString() + u'|' + v[1].toVariant().toString(), c.expected)
            << "(no row at all: the cell was dropped)";
    }
}

// The target's parent folder does not exist, so neither writer can create its file. Both share one
// signature, which lets the loop call them through function pointers.
TEST(DataTableFiles, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/rows"));
    for (const auto& write : {&reportengine::writeCsv, &reportengine::writeXlsx}) {
        QString error;
        EXPECT_FALSE(write(missing, sample(), &error));
        // The message has to carry the full path, so the user can tell which file failed.
        EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    }
    // QDir::Hidden makes dot files count too, so a leftover temporary file under a hidden name
    // would also fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

// A file created privately with mode 0600 and then renamed into place would keep that mode and
// fail here.
TEST(DataTableFiles, BothFilesGetTheUsersUsualPermissions)
{
    QTemporaryDir dir;
    // The mask belongs to the whole process, so the old value is kept to be put back after the
    // loop. With 022, a file created with the usual 0666 ends up as 0644: 0666 & ~022.
    const mode_t old = ::umask(022);
    for (const auto& write : {&reportengine::writeCsv, &reportengine::writeXlsx}) {
        const QString path =
            dir.filePath(write == &reportengine::writeCsv ? "rows.csv" : "rows.xlsx");
        ASSERT_TRUE(write(path, sample(), nullptr)) << path.toStdString();
        struct stat st {
        };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // st_mode also holds the file type bits; 0777 leaves just the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0644u) << path.toStdString();
    }
    ::umask(old);
}

} // namespace
