/*
 * Pins what TGlobal_Library::SaveLog writes, to which file, and how it fails. The fixture points
 * the module at a temporary host folder and gives it a fixed clock, so that file names and time
 * stamps are known in advance. The logs are then read back from the LogPDV folder as raw bytes.
 */
#include "session/error.h"
#include "session/globallibrary.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using session::TGlobal_Library;

namespace
{

// Opened without text mode, so the CR LF pairs can be compared as written. A file that cannot be
// opened reads as empty.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SaveLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        module.setHostFolder(dir.path());
        setClock(QDateTime(QDate(2024, 5, 4), QTime(15, 4, 5)));
    }
    void setClock(const QDateTime& t)
    {
        // The lambda holds its own copy of t, because the module calls it long after the argument
        // is gone.
        module.setClock([t] { return t; });
    }
    QString logFile(const QString& name) const { return dir.path() + "/LogPDV/" + name; }

    QTemporaryDir dir;
    TGlobal_Library module;
};

struct LineCase {
    const char* name;
    QString msg;
    QByteArray written;
};

TEST_F(SaveLogTest, ChoosesTheLineByCaseSensitiveMarkers)
{
    const LineCase cases[] = {
        {"plain message gets a time stamp", "abriu", "04/05/2024 15:04:05 - abriu\r\n"},
        {"INICIO alone", "INICIO do dia", "INICIO do dia\r\n"},
        {"FIM adds an empty line", "FIM do dia", "FIM do dia\r\n\r\n"},
        {"INICIO and FIM: message alone, no empty line", "INICIO e FIM", "INICIO e FIM\r\n"},
        {"lower-case markers are plain", "inicio e fim", "04/05/2024 15:04:05 - inicio e fim\r\n"},
        {"FIM inside a longer word still counts", "FIMBRIA", "FIMBRIA\r\n\r\n"},
    };
    for (const LineCase& c : cases) {
        const QString name = QStringLiteral("case");
        // SaveLog appends, so without this each case would also find the lines of the cases before
        // it.
        QFile::remove(logFile("case240504.txt"));
        module.SaveLog(c.msg, name);
        EXPECT_EQ(readBytes(logFile("case240504.txt")), c.written) << c.name;
    }
}

TEST_F(SaveLogTest, FileNameFromNameAndDate)
{
    // An empty name falls back to Notificacoes_ with its underscore; a given name is followed
    // directly by year, month and day in two digits each.
    module.SaveLog(QStringLiteral("a"), QString());
    module.SaveLog(QStringLiteral("b"), QStringLiteral("Caixa"));
    EXPECT_TRUE(QFile::exists(logFile("Notificacoes_240504.txt")));
    EXPECT_TRUE(QFile::exists(logFile("Caixa240504.txt")));
}

TEST_F(SaveLogTest, AppendsAndUsesTwentyFourHours)
{
    // One second past midnight must read 00 and eleven at night 23; a twelve-hour clock would
    // write 12 and 11.
    setClock(QDateTime(QDate(2024, 12, 31), QTime(0, 0, 1)));
    module.SaveLog(QStringLiteral("um"), QString());
    setClock(QDateTime(QDate(2024, 12, 31), QTime(23, 0, 0)));
    module.SaveLog(QStringLiteral("dois"), QString());
    EXPECT_EQ(readBytes(logFile("Notificacoes_241231.txt")),
              QByteArray("31/12/2024 00:00:01 - um\r\n31/12/2024 23:00:00 - dois\r\n"));
}

TEST_F(SaveLogTest, EachDayStartsANewFile)
{
    setClock(QDateTime(QDate(2024, 5, 4), QTime(23, 59, 59)));
    module.SaveLog(QStringLiteral("antes"), QString());
    setClock(QDateTime(QDate(2024, 5, 5), QTime(0, 0, 0)));
    module.SaveLog(QStringLiteral("depois"), QString());
    EXPECT_EQ(readBytes(logFile("Notificacoes_240504.txt")),
              QByteArray("04/05/2024 23:59:59 - antes\r\n"));
    EXPECT_EQ(readBytes(logFile("Notificacoes_240505.txt")),
              QByteArray("05/05/2024 00:00:00 - depois\r\n"));
}

TEST_F(SaveLogTest, WritesEightBitText)
{
    // The INICIO marker keeps the time stamp out, leaving just the text and its line end to
    // compare.
    module.SaveLog(QStringLiteral("INICIO ação"), QString());
    EXPECT_EQ(readBytes(logFile("Notificacoes_240504.txt")),
              QStringLiteral("INICIO ação\r\n").toLocal8Bit());
}

TEST_F(SaveLogTest, FolderThatCannotBeCreatedIsSkippedSilently)
{
    // The host folder is a plain file, so LogPDV cannot be made under it.
    const QString file = dir.path() + "/not-a-folder";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    module.setHostFolder(file);
    EXPECT_NO_THROW(module.SaveLog(QStringLiteral("x"), QString()));
    EXPECT_FALSE(QFileInfo::exists(file + "/LogPDV"));
}

TEST_F(SaveLogTest, FileThatCannotBeWrittenIsAnError)
{
    // mkpath also creates LogPDV, so the folder step succeeds and only opening the file fails.
    // That failure throws, unlike the missing folder in the test above.
    ASSERT_TRUE(QDir().mkpath(logFile("Notificacoes_240504.txt"))); // a folder in its place
    EXPECT_THROW(module.SaveLog(QStringLiteral("x"), QString()), session::Error);
}

} // namespace
