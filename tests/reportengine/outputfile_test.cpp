// The finished files (PDF, CSV, workbook) on a disk that fills up part-way, over existing files
// and links, and when a signal interrupts the program writing them.
#include "enginetestsupport.h"

#include "platform/interruptcleanup.h"
#include "reportengine/datatable.h"
#include "reportengine/datatext.h"
#include "reportengine/pdftarget.h"
#include "reportengine/tabledatasource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace reportengine;

namespace
{

// Many rows: each writer's file is well over the small disk's room below.
QList<DataTable> bigTables(int rows)
{
    DataTable t;
    t.name = QStringLiteral("Meias-carcaças");
    t.captions = {QStringLiteral("Câmara"), QStringLiteral("Seq."), QStringLiteral("pH"),
                  QStringLiteral("Data"), QStringLiteral("SISBOV")};
    for (int i = 0; i < rows; ++i) {
        t.rows.append(
            {QStringLiteral("Câmara de Resfriamento %1").arg(i % 17), i, 5.5 + (i % 9) / 10.0,
             QDate(2024, 5, 6).addDays(i % 30),
             QStringLiteral("1055%1").arg(i * 7919LL % 100000000000LL, 11, 10, QChar(u'0'))});
    }
    t.identifiers = {4};
    return {t};
}

// A document of some pages of text.
struct PagesReport {
    TableDataSource data{{QStringLiteral("TEXTO")}};
    Report report;
    PagesReport()
    {
        for (int i = 0; i < 400; ++i) {
            data.appendRow(
                {QStringLiteral("Linha %1 do relatório, com texto bastante para ocupar").arg(i)});
        }
        report.data = &data;
        report.band(BandKind::Detail, 5)
            .add<DataText>(QStringLiteral("texto"), QRectF(0, 0, 200, 4), &data,
                           QStringLiteral("TEXTO"));
    }
};

using Writer = std::function<bool(const QString& path, QString* error)>;

struct Output {
    const char* name;
    const char* file;
    Writer write;
};

QList<Output> outputs(const Document& doc)
{
    return {{"csv", "rows.csv",
             [](const QString& path, QString* error) {
                 return writeCsv(path, bigTables(3000), error);
             }},
            {"xlsx", "rows.xlsx",
             [](const QString& path, QString* error) {
                 return writeXlsx(path, bigTables(3000), error);
             }},
            {"pdf", "report.pdf", [&doc](const QString& path, QString* error) {
                 return PdfTarget(path).output(doc, error);
             }}};
}

// Runs work in a child process whose files cannot grow beyond limit bytes (the signal that
// limit raises ignored): every write past it fails, a write across it lands only in part, as on
// a disk that fills up. The child's exit code: 0 when work reported success, 1 when it did not.
int withRoomFor(rlim_t limit, const std::function<bool()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit room = {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &room);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                  QDir::System);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A full disk: the write fails, says so, and leaves no file; an earlier file of that name is
// left as it was.
TEST(OutputFiles, AWriteCutShortByAFullDiskFailsAndLeavesNoFile)
{
    PagesReport pages;
    const Document doc = enginetest::generate(pages.report);
    for (const Output& out : outputs(doc)) {
        for (const bool existed : {false, true}) {
            SCOPED_TRACE(std::string(out.name) + (existed ? ", over an earlier file" : ""));
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(out.file));
            if (existed) {
                ASSERT_TRUE(writeFile(path, "the earlier file"));
            }
            const int outcome = withRoomFor(16 * 1024, [&] {
                QString error;
                return out.write(path, &error) || error.isEmpty();
            });
            EXPECT_EQ(outcome, 1) << "reported as written";
            EXPECT_EQ(entries(dir.path()),
                      existed ? QStringList{QFileInfo(path).fileName()} : QStringList());
            if (existed) {
                EXPECT_EQ(contents(path), "the earlier file");
            }
        }
    }
}

// Written again over an earlier file, each keeps that file's permissions; written through a link,
// each replaces the file the link names and leaves the link.
TEST(OutputFiles, OverwritingKeepsPermissionsAndFollowsALink)
{
    PagesReport pages;
    const Document doc = enginetest::generate(pages.report);
    for (const Output& out : outputs(doc)) {
        SCOPED_TRACE(out.name);
        QTemporaryDir dir;
        const QString name = QString::fromLatin1(out.file);
        const QString real = dir.filePath(QStringLiteral("real-") + name);
        const QString link = dir.filePath(name);
        ASSERT_TRUE(writeFile(real, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        ASSERT_TRUE(QFile::link(real, link));
        QString error;
        ASSERT_TRUE(out.write(link, &error)) << error.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is left as it is";
        EXPECT_NE(contents(real), "old") << "the file it names is written";
        struct stat st {
        };
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_EQ(entries(dir.path()).size(), 2) << entries(dir.path()).join(u' ').toStdString();
    }
}

// SIGINT, SIGTERM or SIGHUP while a workbook is being written: the program dies of the signal
// and leaves neither the workbook nor its hidden temporary file.
TEST(OutputFiles, AnInterruptingSignalRemovesTheTemporaryFile)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const pid_t pid = ::fork();
        if (pid == 0) {
            platform::InterruptCleanup cleanup;
            // The signal comes once the temporary file exists, while the rows are being written.
            std::thread interrupter([folder, signal] {
                while (entries(folder).isEmpty()) {
                    QThread::usleep(200);
                }
                ::kill(::getpid(), signal);
            });
            interrupter.detach();
            writeXlsx(QDir(folder).filePath(QStringLiteral("rows.xlsx")), bigTables(400000),
                      nullptr);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(entries(folder), QStringList());
    }
}

} // namespace
