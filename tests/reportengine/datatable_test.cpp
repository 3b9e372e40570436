// The rows written for spreadsheets: the CSV's bytes as a pt_BR spreadsheet reads them, and the
// XLSX read back by openpyxl, a reader that is not ours.
#include "reportengine/datatable.h"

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
    DataTable first;
    first.name = QStringLiteral("Medições");
    first.captions = {QStringLiteral("Câmara"), QStringLiteral("pH"),   QStringLiteral("Seq."),
                      QStringLiteral("Data"),   QStringLiteral("Hora"), QStringLiteral("Obs.")};
    // Whole numbers come both as qlonglong and as int, and the invalid QVariant stands for the
    // empty cell. The second row has a time of midnight, which the CSV must write as a date alone.
    first.rows = {{QStringLiteral("1 - Câmara; \"A\""), 5.75, qlonglong(12), QDate(2024, 5, 6),
                   QDateTime(QDate(2024, 5, 6), QTime(14, 30, 5)), QVariant()},
                  {QStringLiteral("linha\nquebrada"), -1234.5, 0, QDate(1999, 12, 31),
                   QDateTime(QDate(2024, 1, 2), QTime(0, 0)), QStringLiteral("=1+1")}};
    // A second table shows how tables are kept apart: a blank line and the name in the CSV, a
    // sheet of its own in the workbook.
    DataTable second;
    second.name = QStringLiteral("Totais");
    second.captions = {QStringLiteral("Total")};
    second.rows = {{qlonglong(2)}};
    return {first, second};
}

// The workbook as openpyxl reads it: per sheet, its name and rows of [type, value] cells.
QJsonArray readXlsx(const QString& path)
{
    // Dates go through isoformat because json can't encode a datetime. The Python type name
    // travels with each value, so a number stored as text can be told from a real number.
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
    // Waits up to a minute. When the script fails, its output is no JSON and the result is an
    // empty array, so callers check the number of sheets before they index into it.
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
    // Opened without the Text flag, so the line ends are compared as the bytes that were written.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, and rows end in CR LF while a break inside a
    // cell stays a bare LF. Cells holding a semicolon, a quote or a line break are quoted, with
    // inner quotes doubled. Decimals take a comma and no thousands point: -1234.5 becomes -1234,5.
    // The first table starts with its captions and its name doesn't appear; the second has its
    // name above them.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Câmara;pH;Seq.;Data;Hora;Obs.\r\n"
        "\"1 - Câmara; \"\"A\"\"\";5,75;12;06/05/2024;06/05/2024 14:30:05;\r\n"
        "\"linha\nquebrada\";-1234,5;0;31/12/1999;02/01/2024;=1+1\r\n"
        "\r\n"
        "Totais\r\n"
        "Total\r\n"
        "2\r\n";
    EXPECT_EQ(file.readAll(), expected);
}

TEST(DataTableXlsx, NumbersAndDatesAreNumbersAndDatesForAnotherReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    QString error;
    ASSERT_TRUE(reportengine::writeXlsx(path, sample(), &error)) << error.toStdString();
    const QJsonArray sheets = readXlsx(path);
    // An assertion that stops the test, since the lines below index both sheets.
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0][QStringLiteral("name")].toString(), QStringLiteral("Medições"));
    EXPECT_EQ(sheets[1][QStringLiteral("name")].toString(), QStringLiteral("Totais"));
    const QJsonArray rows = sheets[0][QStringLiteral("rows")].toArray();
    // One caption row and two data rows, so data starts at row 1 in the cases below.
    ASSERT_EQ(rows.size(), 3);
    // Joins type and value into one text, such as float|5.75, so one comparison checks both. A
    // missing value adds nothing after the bar.
    const auto cell = [&](int r, int c) {
        const QJsonArray v = rows[r].toArray()[c].toArray();
        return v[0].toString() + u'|' + v[1].toVariant().toString();
    };
    struct Case {
        int row, column;
        const char* expected; // openpyxl's type and value
    };
    // A plain date comes back as a datetime at midnight, which is why 6 May 2024 is expected with
    // T00:00:00.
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

TEST(DataTableFiles, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/rows"));
    // Both writers have the same signature, so one loop over their addresses covers them.
    for (const auto& write : {&reportengine::writeCsv, &reportengine::writeXlsx}) {
        QString error;
        EXPECT_FALSE(write(missing, sample(), &error));
        // The message has to contain the full path, so that the user can tell which file failed.
        EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    }
    // Hidden entries are listed too, so a temporary file with a leading dot would also count as
    // left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST(DataTableFiles, BothFilesGetTheUsersUsualPermissions)
{
    QTemporaryDir dir;
    // The umask belongs to the whole process, so the old one is kept and put back at the end. With
    // 022 a normally created file gets 0666 less 022, that is 0644; one that kept the 0600 typical
    // of temporary files would fail.
    const mode_t old = ::umask(022);
    for (const auto& write : {&reportengine::writeCsv, &reportengine::writeXlsx}) {
        const QString path =
            dir.filePath(write == &reportengine::writeCsv ? "rows.csv" : "rows.xlsx");
        // Null is passed for the error text, so both writers have to accept a caller that doesn't
        // want it.
        ASSERT_TRUE(write(path, sample(), nullptr)) << path.toStdString();
        struct stat st {
        };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << path.toStdString();
    }
    ::umask(old);
}

} // namespace
