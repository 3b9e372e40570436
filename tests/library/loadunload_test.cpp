// librastro.so loaded with dlopen() the way a host does: the exports, their errors, and
// repeated load, use and unload in one process.
#include "demodb.h"
#include "hostlibrary.h"

#include "support/testsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QWidget>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{

std::string libraryPath()
{
    return testsupport::buildPath(QStringLiteral("librastro.so")).toStdString();
}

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
        if (parts.size() == 3) {
            names.insert(parts[2]);
        }
    }
    EXPECT_EQ(names, (QSet<QString>{"DBSyncXE", "SetEmpresa", "LibExit",
                                    "Ex_F_RMapeamentoCamaraResfriamentoV6",
                                    "Ex_F_RMapaRegistroPHV6", "rastro_last_error"}));
}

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
        EXPECT_EQ(lib.report(true, false), "report not available");
        EXPECT_EQ(lib.setEmpresa(1), "") << "a failed call leaves the next one clean";
        EXPECT_EQ(lib.libExit(), "");
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
        ASSERT_TRUE(lib.unload()) << lib.error();
        ASSERT_FALSE(HostLibrary::resident(libraryPath()));
    }
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(LoadUnload, AfterLibExitEveryCallButLibExitRefuses)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");
    EXPECT_EQ(lib.libExit(), "");
    const std::string refused[] = {lib.dbSyncXE(demoSettings()), lib.setEmpresa(1),
                                   lib.report(false, true), lib.report(true, false)};
    for (const std::string& error : refused) {
        EXPECT_NE(error.find("LibExit"), std::string::npos) << error;
    }
    EXPECT_EQ(lib.libExit(), "") << "a second LibExit does nothing";
    ASSERT_TRUE(lib.unload()) << lib.error();
}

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

    const std::string wrong = lib.dbSyncXE(demoSettings("PASSWORD=Segredo#Errado9\n"));
    EXPECT_NE(wrong.find("ORA-01017"), std::string::npos) << wrong;
    EXPECT_EQ(wrong.find("Segredo#Errado9"), std::string::npos) << wrong;
    EXPECT_NE(lib.setEmpresa(1), "") << "the failed connection stays closed";

    const std::string role = lib.dbSyncXE(demoSettings("ROLE PASSWORD=OUTRA123\n"));
    EXPECT_NE(role.find("ORA-01979"), std::string::npos) << role;
    EXPECT_EQ(role.find("OUTRA123"), std::string::npos) << role;

    EXPECT_EQ(lib.dbSyncXE(demoSettings()), "");
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
}

TEST(LoadUnload, NullSettingsPointerIsAnError)
{
    void* h = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    auto dbSyncXE = reinterpret_cast<rastro_DBSyncXE_fn>(dlsym(h, "DBSyncXE"));
    auto lastError = reinterpret_cast<rastro_last_error_fn>(dlsym(h, "rastro_last_error"));
    auto libExit = reinterpret_cast<rastro_LibExit_fn>(dlsym(h, "LibExit"));
    dbSyncXE(0, 0, nullptr);
    EXPECT_NE(std::string(lastError()).find("settings text is missing"), std::string::npos)
        << lastError();
    libExit();
    EXPECT_STREQ(lastError(), "");
    EXPECT_EQ(dlclose(h), 0);
    EXPECT_FALSE(HostLibrary::resident(libraryPath()));
}

} // namespace

namespace {

// Runs script on the modal window the next export call opens.
void whenModal(std::function<void(QWidget*)> script)
{
    QTimer::singleShot(200, [script] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            ADD_FAILURE() << "no modal window was opened";
            return;
        }
        script(modal);
    });
}

const QString kR08Title = QStringLiteral("R08 - Mapeamento de Câmaras de Resfriamento");

} // namespace

TEST(LoadUnload, R08OpensModallyAndModelesslyThroughTheExport)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");

    QString modalTitle;
    whenModal([&](QWidget* modal) {
        modalTitle = modal->windowTitle();
        modal->close();
    });
    EXPECT_EQ(lib.report(false, true), "") << "returns once the form is closed";
    EXPECT_EQ(modalTitle, kR08Title);

    EXPECT_EQ(lib.report(false, false), "");
    EXPECT_EQ(lib.report(false, false), "");
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        open += w->isVisible() && w->windowTitle() == kR08Title;
    }
    EXPECT_EQ(open, 2) << "two modeless calls give two windows";
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "LibExit closed them";
}

TEST(LoadUnload, ServerClockFourHoursOffWarnsAndShowsNoReport)
{
    HostLibrary lib;
    ASSERT_TRUE(lib.load(libraryPath())) << lib.error();
    ASSERT_EQ(lib.dbSyncXE(demoSettings()), "");
    qputenv("RASTRO_SERVER_CLOCK_OFFSET", QByteArray::number(4 * 3600));
    QString warning, title;
    whenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
        }
        modal->close();
    });
    EXPECT_EQ(lib.report(false, true), "");
    qunsetenv("RASTRO_SERVER_CLOCK_OFFSET");
    EXPECT_EQ(warning, "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_NE(title, kR08Title);
    EXPECT_EQ(lib.libExit(), "");
    ASSERT_TRUE(lib.unload()) << lib.error();
}
