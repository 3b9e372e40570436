// rastro-demo-db ended by a signal or by a full disk (a file size limit) leaves nothing behind:
// POSIX signals and limits, so these run on Linux only.
#include "support/testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace
{

// Killed while writing (Ctrl+C, a kill, the terminal closing), the tool removes its hidden
// staging folder and dies of the signal.
TEST(DemoGeneratorCommandLine, anInterruptRemovesTheStagingFolder)
{
    const QString tool = testsupport::buildPath("rastro-demo-db");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QTemporaryDir tmp;
        QProcess p;
        p.start(tool,
                {"--out", tmp.filePath("erp"), "--animals", "1000000", "--date", "2026-12-15"});
        ASSERT_TRUE(p.waitForStarted());
        // Wait until the staging folder holds a file, so that the signal finds work under way.
        bool writing = false;
        for (int i = 0; i < 600 && !writing && p.state() == QProcess::Running; ++i) {
            const QStringList staging =
                QDir(tmp.path()).entryList({".erp.tmp-*"}, QDir::Dirs | QDir::Hidden);
            writing = !staging.isEmpty() &&
                      !QDir(tmp.filePath(staging.first())).entryList(QDir::Files).isEmpty();
            if (!writing) {
                QThread::msleep(50);
            }
        }
        ASSERT_TRUE(writing) << "the tool never started writing";
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << signal;
        EXPECT_TRUE(QDir(tmp.path())
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty())
            << signal;
    }
}

TEST(DemoGeneratorCommandLine, aFailureWhileWritingRemovesTheTemporaryFolder)
{
    // The tool runs with a file size limit far below the database's size (and the signal that
    // limit raises ignored), so writing fails half way.
    const QString tool = testsupport::buildPath("rastro-demo-db");
    QTemporaryDir tmp;
    QProcess p;
    p.start("bash", {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", tool, "--out",
                     tmp.filePath("erp"), "--date", "2026-12-15"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().startsWith("rastro-demo-db: "));
    EXPECT_TRUE(QDir(tmp.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

} // namespace
