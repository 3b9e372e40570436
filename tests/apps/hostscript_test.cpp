// rastro-host --script in its own process: a host without a QApplication and without a
// display drives the real librastro.so against the demo database.
#include "demodb.h"

#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// One run of the host: its exit code and its output, with standard output and standard error
// merged into one text.
struct HostRun {
    int exitCode = -1;
    QString output;
};

class HostScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write("good.txt", testdemo::settings(testdemo::folder()));
        write("bad.txt", testdemo::settings(testdemo::folder(), "PASSWORD=Segredo#Errado9\r\n"));
    }

    // Returns the full path. The file is flushed and closed when f goes out of scope, so the host
    // finds the whole text.
    QString write(const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }

    HostRun run(const QByteArray& script, const QStringList& environment = {})
    {
        const QString path = write(QStringLiteral("steps.txt"), script);
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display and no platform given: the library must choose offscreen itself. Windows
        // always has a desktop (the tests' Wine has a headless one): the platform stays the
        // one the test run chose.
#ifndef Q_OS_WIN
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
#endif
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const QString& variable : environment) {
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        }
        host.setProcessEnvironment(env);
        host.setWorkingDirectory(dir.path());
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(testsupport::buildPath(QStringLiteral("rastro-host")),
                   {QStringLiteral("--script"), path});
        EXPECT_TRUE(host.waitForFinished(120000));
        HostRun r;
        r.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
        // A Windows console's text mode ends lines with CR LF.
        r.output =
            QString::fromUtf8(host.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return r;
    }

    QTemporaryDir dir;
};

// After the first LibExit, SetEmpresa has to fail and a second LibExit has to succeed. The second
// round from load to unload shows that one process can load the library again.
TEST_F(HostScriptTest, DrivesTheWholeProtocolTwice)
{
    const HostRun r = run("# connect, change company, leave, twice\n"
                          "load\n"
                          "DBSyncXE good.txt\n"
                          "SetEmpresa 2\n"
                          "answer cancel 100\n"
                          "R10 modal\n"
                          "R10 modeless\n"
                          "R08 modeless\n"
                          "LibExit\n"
                          "!SetEmpresa 1\n"
                          "LibExit\n"
                          "unload\n"
                          "\n"
                          "load\n"
                          "DBSyncXE good.txt\n"
                          "LibExit\n"
                          "unload\n");
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    // The script has fifteen steps over both rounds, and fourteen lines are to end in ok; a step
    // added or dropped changes this count.
    EXPECT_EQ(r.output.count(QStringLiteral(": ok")), 14) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral(
        "  cancelled \"R10 - Registro de pH em Meias Carcaças\"\nline 6: R10 modal: ok")))
        << r.output.toStdString();
}

TEST_F(HostScriptTest, WrongPasswordPrintsTheOracleErrorAndNoPassword)
{
    const HostRun expected = run("load\n!DBSyncXE bad.txt\nLibExit\nunload\n");
    EXPECT_EQ(expected.exitCode, 0) << expected.output.toStdString();
    EXPECT_TRUE(expected.output.contains(QStringLiteral("ORA-01017")));

    const HostRun failed = run("load\nDBSyncXE bad.txt\nLibExit\nunload\n");
    EXPECT_EQ(failed.exitCode, 1) << failed.output.toStdString();
    EXPECT_TRUE(failed.output.contains(QStringLiteral("line 2: DBSyncXE bad.txt: FAILED: "
                                                      "ORA-01017")))
        << failed.output.toStdString();
    EXPECT_FALSE(failed.output.contains(QStringLiteral("LibExit"))) << "stops at the failure";
    for (const HostRun& r : {expected, failed}) {
        EXPECT_FALSE(r.output.contains(QStringLiteral("Segredo"))) << r.output.toStdString();
    }
}

// What reaches the host's terminal: no escape sequence of a server name, no password guessed
// from stars, no company code beyond 64 bits.
TEST_F(HostScriptTest, OddSettingsReachTheTerminalEscapedAndWhole)
{
    // A terminal would obey these sequences by clearing the screen and changing its title. The
    // output has to show ESC as "\e" and BEL as "\x07" instead.
    write("escape.txt",
          testdemo::settings(QStringLiteral("/nao/existe\x1b[2J\x1b]0;x\x07"),
                             "SERVER NAME=sqlite:/nao/existe\x1b[2J\x1b]0;x\x07\r\n"));
    write("short.txt", testdemo::settings(testdemo::folder(), "PASSWORD=e\r\n"));
    // 1e19 is above the signed 64-bit maximum of about 9.2e18, and -1e300 is far below the
    // minimum. Both steps stand without "!", so they have to succeed for the exit code to be 0.
    const HostRun r = run("load\n"
                          "!DBSyncXE escape.txt\n"
                          "!DBSyncXE short.txt\n"
                          "DBSyncXE good.txt\n"
                          "SetEmpresa 1e19\n"
                          "SetEmpresa -1e300\n"
                          "LibExit\n"
                          "unload\n");
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(QChar(0x1b))) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(QChar(0x07))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("/nao/existe\\e[2J\\e]0;x\\x07")))
        << r.output.toStdString();
    // The password of short.txt is the single letter "e". Masking each "e" of the message would
    // spoil "username" and "denied" and give the letter away, so the text has to arrive whole.
    EXPECT_TRUE(
        r.output.contains(QStringLiteral("ORA-01017: invalid username/password; logon denied")))
        << r.output.toStdString();
}

// A connect string as the server name, in every form Oracle takes: what reaches the host
// (rastro_last_error) names the user and the service but never the password, or part of it.
TEST_F(HostScriptTest, ConnectStringPasswordsNeverReachTheHost)
{
    const QByteArray names[] = {"QUALIDADE/\"s3 cr3t\"@ORCL", "QUALIDADE/s3cr3t",
                                "QUALIDADE/\"p@ss word\"@ORCL"};
    QByteArray script = "load\n";
    for (int i = 0; i < 3; ++i) {
        write(QStringLiteral("oracle%1.txt").arg(i),
              testdemo::settings(QString(), "SERVER NAME=" + names[i] + "\r\n"));
        script += "!DBSyncXE oracle" + QByteArray::number(i) + ".txt\n";
    }
    const HostRun r = run(script + "LibExit\nunload\n");
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(r.output.count(QStringLiteral("QUALIDADE/***")), 3) << r.output.toStdString();
    for (const char* secret : {"s3", "cr3t", "p@ss", "ss word"}) {
        EXPECT_FALSE(r.output.contains(QString::fromLatin1(secret))) << r.output.toStdString();
    }
}

// Exit code 1 means that a step was understood but ended other than the script expects; 2 means
// that the step could not be read, be it an unknown verb or "um" in place of a number.
TEST_F(HostScriptTest, OutcomeOtherThanExpectedFails)
{
    EXPECT_EQ(run("load\n!LibExit\n").exitCode, 1) << "a success where failure was expected";
    EXPECT_EQ(run("SetEmpresa 1\n").exitCode, 1) << "a call before load";
    EXPECT_EQ(run("load\nFrobnicate\n").exitCode, 2) << "a step that is not understood";
    EXPECT_EQ(run("load\nSetEmpresa um\n").exitCode, 2);
}

// Relies on no display server answering at :97. run() sets this variable after removing the
// inherited ones, so the host meets a display it cannot open, and its four steps still have to
// report ok.
TEST_F(HostScriptTest, UnreachableDisplayFallsBackToOffscreen)
{
    const HostRun r = run("load\nDBSyncXE good.txt\nLibExit\nunload\n", {"DISPLAY=:97"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(r.output.count(QStringLiteral(": ok")), 4) << r.output.toStdString();
}

// The scripts leave the session connected, some with a modeless form still open, and end or unload
// at that point. A crash while the library is torn down would show as -1.
TEST_F(HostScriptTest, EndingOrUnloadingWithoutLibExitExitsCleanly)
{
    const QByteArray scripts[] = {
        "load\nDBSyncXE good.txt\n",
        "load\nDBSyncXE good.txt\nR08 modeless\n",
        "load\nDBSyncXE good.txt\nunload\n",
        "load\nDBSyncXE good.txt\nR08 modeless\nunload\n",
        // Loaded again after an unload without LibExit: a fresh library.
        "load\nDBSyncXE good.txt\nunload\nload\nDBSyncXE good.txt\nLibExit\nunload\n",
    };
    for (const QByteArray& script : scripts) {
        const HostRun r = run(script);
        EXPECT_EQ(r.exitCode, 0) << script.constData() << r.output.toStdString();
    }
}

TEST_F(HostScriptTest, AnswersTheDialogsOfAReportStep)
{
    const HostRun form = run("load\nDBSyncXE good.txt\nanswer cancel 100\nR08 modal\n"
                             "LibExit\nunload\n");
    EXPECT_EQ(form.exitCode, 0) << form.output.toStdString();
    EXPECT_TRUE(form.output.contains(
        QStringLiteral("cancelled \"R08 - Mapeamento de Câmaras de Resfriamento\"")))
        << form.output.toStdString();

    // The server clock four hours ahead: the warning, accepted, ends the step.
    const HostRun warning = run("load\nDBSyncXE good.txt\nanswer accept\nR08 modal\n"
                                "LibExit\nunload\n",
                                {"RASTRO_SERVER_CLOCK_OFFSET=14400"});
    EXPECT_EQ(warning.exitCode, 0) << warning.output.toStdString();
    EXPECT_TRUE(warning.output.contains(QStringLiteral("accepted")))
        << warning.output.toStdString();
    EXPECT_TRUE(warning.output.contains(QStringLiteral("line 4: R08 modal: ok")));
}

// No answer is scripted, so nothing closes the form and the one-second limit has to end the step,
// naming the dialog that was open. A limit or an answer that cannot be read is exit code 2, as for
// other unreadable steps.
TEST_F(HostScriptTest, DialogLeftOpenFailsTheStepAtTheTimeout)
{
    const HostRun r = run("load\nDBSyncXE good.txt\ntimeout 1\nR08 modal\nLibExit\n");
    EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral(
        "line 4: R08 modal: FAILED: timed out after 1 s with the dialog \"R08 - Mapeamento")))
        << r.output.toStdString();
    EXPECT_EQ(run("load\ntimeout soon\n").exitCode, 2);
    EXPECT_EQ(run("load\nanswer maybe\n").exitCode, 2);
}

// Opens a modeless R10 on the demo's day and clicks "&Visualiza": the click returns once the
// preview has closed, so the steps after it run from the preview's loop.
const QByteArray kPreviewOfAModelessR10 = "load\n"
                                          "DBSyncXE good.txt\n"
                                          "R10 modeless\n"
                                          "type @cxDateEditDataAbate 06/05/2024\n"
                                          "click &Visualiza\n";

// A form driven from outside: a date typed into a named field, "&Visualiza" clicked, the
// preview closed by its close box a while later, from the preview's own loop.
TEST_F(HostScriptTest, TypesClicksAndClosesAtTheirTimes)
{
    const HostRun r = run(kPreviewOfAModelessR10 + "after 1500 close\n"
                                                   "after 300 close\n"
                                                   "LibExit\n"
                                                   "unload\n");
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("  closed \"Visualização\"\n"
                                                 "line 6: after 1500 close: ok\n"
                                                 "line 5: click &Visualiza: ok\n")))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(
        QStringLiteral("  closed \"R10 - Registro de pH em Meias Carcaças\"\nline 7:")))
        << r.output.toStdString();
    // What the steps cannot do fails the step, and a step that is not one is refused before
    // any step runs.
    const HostRun missing = run("load\nDBSyncXE good.txt\nR08 modeless\n!click Nada\n"
                                "!type @semCampo 1\nLibExit\nunload\n");
    EXPECT_EQ(missing.exitCode, 0) << missing.output.toStdString();
    EXPECT_EQ(run("load\nafter soon LibExit\n").exitCode, 2);
    const HostRun refused = run("load\nclick\n");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_FALSE(refused.output.contains(QStringLiteral("line 1: load: ok")))
        << refused.output.toStdString();
}

// The user closes a modeless report's preview and the host's timer calls LibExit in the same
// pass of the event loop, before the preview's loop has returned into the form's code: LibExit
// frees nothing (freeing the form there crashed the host when control returned into it); once
// the click has returned, the next LibExit does.
TEST_F(HostScriptTest, LibExitRightAfterThePreviewClosesFreesNothing)
{
    const HostRun r = run(kPreviewOfAModelessR10 + "after 1500 close\n"
                                                   "!LibExit\n"
                                                   "after 300 LibExit\n"
                                                   "unload\n");
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("  closed \"Visualização\"\n"
                                                 "line 6: after 1500 close: ok\n"
                                                 "line 7: LibExit: failed as expected: LibExit "
                                                 "foi chamada enquanto uma janela do rastro")))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("line 8: after 300 LibExit: ok")))
        << r.output.toStdString();
}

// A reconnect while a report's preview is open, or from a timer served by a modal report, is
// refused and changes nothing; once the report's windows have closed it is accepted.
TEST_F(HostScriptTest, DBSyncXEWhileAReportRunsIsRefused)
{
    const HostRun r = run(kPreviewOfAModelessR10 + "!after 1500 DBSyncXE good.txt\n"
                                                   "close\n"
                                                   "after 300 DBSyncXE good.txt\n"
                                                   "answer cancel 1000\n"
                                                   "R08 modal\n"
                                                   "!after 300 DBSyncXE good.txt\n"
                                                   "after 1500 SetEmpresa 1\n"
                                                   "LibExit\n"
                                                   "unload\n");
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("line 6: after 1500 DBSyncXE good.txt: failed "
                                                 "as expected: DBSyncXE foi chamada enquanto um "
                                                 "relatório do rastro estava em andamento")))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("line 8: after 300 DBSyncXE good.txt: ok")))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("line 11: after 300 DBSyncXE good.txt: failed "
                                                 "as expected")))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("line 12: after 1500 SetEmpresa 1: ok")))
        << "the session still works: " << r.output.toStdString();
}

} // namespace
