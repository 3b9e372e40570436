// rastro's library loaded the way a host does (dlopen, LoadLibrary): the exports, their
// errors, and repeated load, use and unload in one process.
#include "demodb.h"
#include "hostlibrary.h"
#include "sharedlibrary.h"

#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

std::string libraryPath()
{
    return testsupport::buildPath(QString::fromStdString(sharedlibrary::rastroFileName()))
        .toStdString();
}

// Settings for the demo database. The extra lines let a test supply a different value, such as a
// wrong password, while the rest stays valid.
std::string demoSettings(const QByteArray& extra = {})
{
    return testdemo::settings(testdemo::folder(), extra).toStdString();
}

TEST(LoadUnload, ExportsExactlyTheSixFunctions)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QString::fromStdString(libraryPath())});
    ASSERT_TRUE(nm.waitForFinished());
    QSet<QString> names;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n')) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        // A defined symbol is printed as address, type and name, so three fields mark a symbol
        // line and the blank last line is skipped.
        if (parts.size() == 3) {
            names.insert(parts[2]);
        }
    }
    // Comparing whole sets makes an accidentally exported symbol fail the test just as a missing
    // one does.
    EXPECT_EQ(names, (QSet<QString>{"DBSyncXE", "SetEmpresa", "LibExit",
                                    "Ex_F_RMapeamentoCamaraResfriamentoV6",
                                    "Ex_F_RMapaRegistroPHV6", "rastro_last_error"}));
}

// Repetition brings out state that survives an unload. Each round also puts a failed connect
// between two good ones, so an error must neither stick nor block the next connection.
TEST(LoadUnload, FiftyTimesConnectUseExitAndReallyUnload)
{
    const std::string settings = demoSettings();
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        HostLibrary lib;
        ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
        ASSERT_EQ(lib.dbSyncXE(settings), "");
        EXPECT_EQ(lib.setEmpresa(2), "");
        EXPECT_EQ(lib.report(false, false), "") << "R08 opens modelessly; LibExit closes it";
        EXPECT_EQ(lib.report(true, false), "") << "R10 opens modelessly; LibExit closes it";
        EXPECT_NE(lib.dbSyncXE(""), "") << "no settings";
        EXPECT_EQ(lib.dbSyncXE(settings), "") << "a failed call leaves the next one clean";
        EXPECT_EQ(lib.setEmpresa(1), "");
        EXPECT_EQ(lib.libExit(), "");
        // Checked before unloading, so it is LibExit that must have removed the connections, not
        // the unload.
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
        ASSERT_TRUE(lib.unload()) << lib.error();
        // A successful dlclose() does not prove that the library left memory, since another
        // reference can keep it mapped; hence the separate check.
        ASSERT_FALSE(HostLibrary::resident(libraryPath()));
    }
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// LibExit is left out on purpose: with a connection and a modeless report still open, unloading
// alone has to close the window, drop the connection and leave memory.
TEST(LoadUnload, UnloadWithoutLibExitFreesWhatTheLibraryMade)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        HostLibrary lib;
        ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
        ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");
        ASSERT_EQ(lib.report(false, false), "");
        ASSERT_TRUE(lib.unload()) << lib.error();
        EXPECT_FALSE(HostLibrary::resident(libraryPath()));
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
}

TEST(LoadUnload, AfterLibExitEveryCallButLibExitRefuses)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");
    EXPECT_EQ(lib.libExit(), "");
    // The calls run in the order written, and each error text is kept. Each must name LibExit, so
    // the host can tell why it was refused.
    const std::string refused[] = {lib.dbSyncXE(demoSettings()), lib.setEmpresa(1),
                                   lib.report(false, true), lib.report(true, false)};
    for (const std::string& error : refused) {
        EXPECT_NE(error.find("LibExit"), std::string::npos) << error;
    }
    EXPECT_EQ(lib.libExit(), "") << "a second LibExit does nothing";
    ASSERT_TRUE(lib.unload()) << lib.error();
}

// Shutting down must also work when nothing was connected or opened before.
TEST(LoadUnload, LibExitWithoutAnyOtherCall)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
}

TEST(LoadUnload, ConnectionErrorsReachTheHostWithoutSecrets)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();

    // The database's error code must get through to the host, while the password that was sent
    // must not appear in the text.
    const std::string wrong = lib.dbSyncXE(demoSettings("PASSWORD=Segredo#Errado9\n"));
    EXPECT_NE(wrong.find("ORA-01017"), std::string::npos) << wrong;
    EXPECT_EQ(wrong.find("Segredo#Errado9"), std::string::npos) << wrong;
    // The call needs an open connection, so its error shows that a rejected login left none
    // behind.
    EXPECT_NE(lib.setEmpresa(1), "") << "the failed connection stays closed";

    const std::string role = lib.dbSyncXE(demoSettings("ROLE PASSWORD=OUTRA123\n"));
    EXPECT_NE(role.find("ORA-01979"), std::string::npos) << role;
    EXPECT_EQ(role.find("OUTRA123"), std::string::npos) << role;

    // The same loaded library must still connect with good settings after two failures.
    EXPECT_EQ(lib.dbSyncXE(demoSettings()), "");
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
}

TEST(LoadUnload, NullSettingsPointerIsAnError)
{
    std::string error;
    void* h = sharedlibrary::open(libraryPath(), error);
    ASSERT_NE(h, nullptr) << error;
    auto dbSyncXE = reinterpret_cast<rastro_DBSyncXE_fn>(sharedlibrary::symbol(h, "DBSyncXE"));
    auto lastError =
        reinterpret_cast<rastro_last_error_fn>(sharedlibrary::symbol(h, "rastro_last_error"));
    auto libExit = reinterpret_cast<rastro_LibExit_fn>(sharedlibrary::symbol(h, "LibExit"));
    dbSyncXE(0, 0, nullptr);
    EXPECT_NE(std::string(lastError()).find("falta o texto de configuração"), std::string::npos)
        << lastError();
    libExit();
    EXPECT_STREQ(lastError(), "");
    EXPECT_TRUE(sharedlibrary::close(h, error)) << error;
    EXPECT_FALSE(HostLibrary::resident(libraryPath()));
}

} // namespace

namespace
{

// Runs script on the modal window the next export call opens.
void whenModal(std::function<void(QWidget*)> script)
{
    // The script is queued before the export call blocks and fires about 200 ms later inside the
    // modal window's loop. Scripts capture the test's locals by reference, which works because
    // that call is still on the stack at that point.
    QTimer::singleShot(200, [script] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // Without this failure a report that never opened would leave the script unrun with
            // nothing to explain it.
            ADD_FAILURE() << "no modal window was opened";
            return;
        }
        script(modal);
    });
}

const QString kR08Title = QStringLiteral("R08 - Mapeamento de Câmaras de Resfriamento");
const QString kR10Title = QStringLiteral("R10 - Registro de pH em Meias Carcaças");

} // namespace

TEST(LoadUnload, R08AndR10OpenModallyAndModelesslyThroughTheExport)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");

    for (const bool r10 : {false, true}) {
        const QString title = r10 ? kR10Title : kR08Title;
        SCOPED_TRACE(title.toStdString());
        QString modalTitle;
        whenModal([&](QWidget* modal) {
            modalTitle = modal->windowTitle();
            // Closing the form ends its event loop, and only then does the report call below
            // return.
            modal->close();
        });
        EXPECT_EQ(lib.report(r10, true), "") << "returns once the form is closed";
        EXPECT_EQ(modalTitle, title);

        EXPECT_EQ(lib.report(r10, false), "");
        EXPECT_EQ(lib.report(r10, false), "");
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The condition adds 0 or 1. Hidden windows are left out, so the modal form that was
            // just closed cannot be counted.
            open += w->isVisible() && w->windowTitle() == title;
        }
        EXPECT_EQ(open, 2) << "two modeless calls give two windows";
    }
    // Four modeless windows are open by now, two for each report, and this one call has to close
    // them all.
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "LibExit closed them";
}

TEST(LoadUnload, ServerClockFourHoursOffWarnsAndShowsNoReport)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");
    // The offset is in seconds: 4 * 3600 = 14400, beyond the 10800 the launcher accepts. It is set
    // after connecting, so the server's time must be read again when the report opens.
    qputenv("RASTRO_SERVER_CLOCK_OFFSET", QByteArray::number(4 * 3600));
    QString warning, title;
    whenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        // If the report form opened instead of a message box, the cast gives null, the warning
        // stays empty and the comparison below fails.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
        }
        modal->close();
    });
    // A refusal because of the clocks is told to the user in a message box; for the host the call
    // still counts as a success.
    EXPECT_EQ(lib.report(false, true), "");
    // The environment belongs to the whole process, so a value left behind would make later modal
    // reports fail the clock rule.
    qunsetenv("RASTRO_SERVER_CLOCK_OFFSET");
    EXPECT_EQ(warning, "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_EQ(title, QApplication::applicationDisplayName()) << "one title for every message";
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
}

// LibExit from a host timer (an automatic log-off) while a window of the library waits in its
// own event loop: the call fails with a clear text and closes the window, the report returns,
// and the next LibExit frees everything.
namespace
{

// Runs step from the event loop that is running ms from now.
void later(int ms, std::function<void()> step)
{
    QTimer::singleShot(ms, step);
}

// Gives the first visible top-level window with exactly this title, or null. With several matches
// the choice is arbitrary, so callers should have one such window open.
QWidget* visibleWindow(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title) {
            return w;
        }
    }
    return nullptr;
}

const char kRefused[] = "chame LibExit de novo";

// A test triggers libExitNow from a timer while a window waits, then calls
// expectCleanExitAfterwards once the blocked call has returned. The refusal text and the titles
// still on screen pass between the two through the members.
class LibExitDuringADialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
        ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");
    }

    // After the refused LibExit: the next one succeeds and nothing of the library is left.
    void expectCleanExitAfterwards()
    {
        EXPECT_NE(refused.find(kRefused), std::string::npos) << refused;
        EXPECT_TRUE(stillOpen.isEmpty()) << stillOpen.join(u',').toStdString();
        // This must come after the interrupted call has returned: only then is no window's loop on
        // the stack, and the library can be freed.
        EXPECT_EQ(lib.libExit(), "");
        ASSERT_TRUE(lib.unload()) << lib.error();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }

    // The host's timer: LibExit, then which windows of the library are still on screen.
    void libExitNow()
    {
        // The titles are collected in the same timer callback, before the waiting loops can
        // return, so they show what LibExit itself closed.
        refused = lib.libExit();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                stillOpen << w->windowTitle();
            }
        }
    }

    HostLibrary lib;
    std::string refused;
    QStringList stillOpen;
};

TEST_F(LibExitDuringADialog, MessageBoxOfAModalReport)
{
    const QString hostName = QApplication::applicationDisplayName();
    // A name unlike the test program's own proves that the title is taken from the host when the
    // message is shown.
    QApplication::setApplicationDisplayName(QStringLiteral("ERP Teste"));
    QString text, title;
    whenModal([&](QWidget* form) {
        // Queued before the click, because the click does not return while the message box is
        // open; this step then runs in the box's loop.
        later(300, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                title = box->windowTitle();
            }
            libExitNow();
        });
        // The form opens on today, a day without slaughter in the demo: a message box.
        form->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    });
    EXPECT_EQ(lib.report(false, true), "") << "the report ends with its own outcome";
    QApplication::setApplicationDisplayName(hostName);
    EXPECT_EQ(text, "Nenhum Mapeamento Encontrado Nesta Data! ");
    EXPECT_EQ(title, "ERP Teste") << "messages carry the host's application name";
    expectCleanExitAfterwards();
}

TEST_F(LibExitDuringADialog, PreviewOfAModelessReportWhileItGenerates)
{
    ASSERT_EQ(lib.report(false, false), "");
    QWidget* form = visibleWindow(kR08Title);
    ASSERT_NE(form, nullptr);
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        // The date fields are recognised by the slash in their text, so the test does not depend
        // on their names.
        if (edit->text().contains(u'/')) {
            edit->setText(QStringLiteral("06/05/2024")); // the demo's day
        }
    }
    // The host's timer fires between two pages of the preview's generation.
    QString status;
    QTimer poll;
    // With interval 0 the timer fires whenever events are processed, which catches the short time
    // in which the preview is still generating.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* preview = visibleWindow(QStringLiteral("Visualização"));
        for (QLabel* label : preview ? preview->findChildren<QLabel*>() : QList<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("Gerando"))) {
                // Stopped before LibExit runs, so that events processed during that call cannot
                // start this handler a second time.
                poll.stop();
                status = label->text();
                libExitNow();
                // LibExit may have closed the preview that owns these labels, so the loop must not
                // touch the list again.
                return;
            }
        }
    });
    poll.start();
    form->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    // Needed when no generating text was ever seen; otherwise the poll would go on into the checks
    // below.
    poll.stop();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Gerando"))) << status.toStdString();
    // The modeless form itself waits in no loop: it stays until LibExit frees it.
    EXPECT_EQ(stillOpen, QStringList{kR08Title});
    // The shared check expects no window to be left open, so the form already accounted for is
    // taken out first.
    stillOpen.clear();
    expectCleanExitAfterwards();
}

// The status line of the preview on screen ("Gerando página 2...", "Página 1 de 7"), empty
// when there is none.
QString previewStatus()
{
    QWidget* preview = visibleWindow(QStringLiteral("Visualização"));
    for (QLabel* label : preview ? preview->findChildren<QLabel*>() : QList<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Gerando")) ||
            label->text().startsWith(QStringLiteral("Página "))) {
            return label->text();
        }
    }
    return {};
}

// Opens a modeless R10 for the demo's day and lots, clicks "&Visualiza" and, while its preview
// runs, hands each status the preview shows to step, from the loop the preview runs; returns
// once the preview has closed and the click has returned.
void previewModelessR10(HostLibrary& lib, const std::function<void(const QString&)>& step)
{
    ASSERT_EQ(lib.report(true, false), "");
    QWidget* form = visibleWindow(kR10Title);
    ASSERT_NE(form, nullptr);
    auto* date = form->findChild<QLineEdit*>(QStringLiteral("cxDateEditDataAbate"));
    auto* lots = form->findChild<QPlainTextEdit*>(QStringLiteral("edtLote"));
    ASSERT_TRUE(date && lots);
    date->setText(QStringLiteral("06/05/2024")); // the demo's day
    QStringList every;
    for (int lot = 1; lot <= 60; ++lot) {
        every << QString::number(lot);
    }
    // A filter through the key-list table, which a reconnect would empty under the report.
    lots->setPlainText(every.join(u'\n'));
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QString status = previewStatus();
        if (!status.isEmpty()) {
            step(status);
        }
    });
    poll.start();
    form->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    poll.stop();
}

// The user closes a modeless report's preview and, in the same pass of the event loop, before
// the preview's loop has returned into the form's handler, the host's timer calls LibExit. The
// window is hidden, but the form's code is still on the stack: LibExit frees nothing (freeing
// the form there crashed the host), and the next LibExit, once the click has returned, does.
TEST_F(LibExitDuringADialog, RightAfterTheUserClosesAModelessReportsPreview)
{
    bool closed = false;
    previewModelessR10(lib, [&](const QString& status) {
        if (closed || !status.startsWith(QStringLiteral("Página "))) {
            return;
        }
        QWidget* preview = visibleWindow(QStringLiteral("Visualização"));
        preview->close(); // the close box
        closed = !preview->isVisible();
        libExitNow(); // the host's timer, in the same pass
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(stillOpen, QStringList{kR10Title}) << "the idle form stays until LibExit frees it";
    stillOpen.clear();
    expectCleanExitAfterwards();
}

TEST_F(LibExitDuringADialog, SearchDialogOfAModalReport)
{
    QString searchTitle;
    whenModal([&](QWidget* form) {
        later(300, [&] {
            QWidget* search = QApplication::activeModalWidget();
            // If F3 opened nothing, the active modal window is the report form itself; the title
            // then stays empty and the test fails.
            searchTitle = search && search != form ? search->windowTitle() : QString();
            libExitNow();
        });
        // F3 in the destinations' memo opens the report search dialog.
        QTest::keyClick(form->findChildren<QPlainTextEdit*>().value(0), Qt::Key_F3);
    });
    EXPECT_EQ(lib.report(false, true), "");
    EXPECT_FALSE(searchTitle.isEmpty()) << "the search dialog was open";
    expectCleanExitAfterwards();
}

// DBSyncXE from a host timer while a report generates, or while its preview is open: refused
// with a text that says why, and the session left as it was, so that the rest of the report is
// as it would have been (a reconnect recreated the key-list table under it and left it short).
// Once the preview has closed, the idle form does not stand in the way of a reconnect.
TEST(LoadUnload, DBSyncXEWhileAReportRunsIsRefusedAndTheReportComesOutWhole)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    const std::string settings = demoSettings();
    ASSERT_EQ(lib.dbSyncXE(settings), "");
    const auto closePreview = [] { visibleWindow(QStringLiteral("Visualização"))->close(); };

    QString whole;
    previewModelessR10(lib, [&](const QString& status) {
        if (status.startsWith(QStringLiteral("Página "))) {
            whole = status;
            closePreview();
        }
    });
    ASSERT_TRUE(whole.startsWith(QStringLiteral("Página 1 de "))) << whole.toStdString();
    ASSERT_GT(whole.section(u' ', -1).toInt(), 2) << "pages enough to reconnect between two";

    std::string whileGenerating = "not called", whileOpen = "not called";
    QString after;
    previewModelessR10(lib, [&](const QString& status) {
        if (status == QStringLiteral("Gerando página 2...") && whileGenerating == "not called") {
            whileGenerating = lib.dbSyncXE(settings);
        } else if (status.startsWith(QStringLiteral("Página "))) {
            after = status;
            whileOpen = lib.dbSyncXE(settings);
            closePreview();
        }
    });
    EXPECT_NE(whileGenerating.find("DBSyncXE foi chamada enquanto um relatório"), std::string::npos)
        << whileGenerating;
    EXPECT_NE(whileOpen.find("A sessão ficou como estava"), std::string::npos) << whileOpen;
    EXPECT_EQ(after, whole) << "the report came out as it does undisturbed";
    EXPECT_EQ(lib.dbSyncXE(settings), "") << "the preview has closed; the form waits in no loop";
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
}

TEST(LoadUnload, NestedCallLeavesTheOuterCallsOutcomeAlone)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");
    std::string error;
    void* h = sharedlibrary::open(libraryPath(), error); // a second reference, as a menu has
    ASSERT_NE(h, nullptr) << error;
    auto dbSyncXE = reinterpret_cast<rastro_DBSyncXE_fn>(sharedlibrary::symbol(h, "DBSyncXE"));
    auto lastError =
        reinterpret_cast<rastro_last_error_fn>(sharedlibrary::symbol(h, "rastro_last_error"));
    std::string nested;
    whenModal([&](QWidget* form) {
        dbSyncXE(0, 0, nullptr); // from the host's menu, live under the modal report
        nested = lastError();
        form->close();
    });
    EXPECT_EQ(lib.report(false, true), "") << "the report itself succeeded";
    EXPECT_NE(nested.find("falta o texto de configuração"), std::string::npos) << nested;
    sharedlibrary::close(h, error);
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
}

} // namespace
