// The launcher's clock rule, modal and modeless showing, and shut-down closing windows.
#include "library/launcher.h"
#include "library/libraryapp.h"

#include "session/error.h"
#include "session/globallibrary.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

using rastrolib::Launcher;

namespace
{

// A report form stand-in that counts how often it was shown and how many are alive.
class TestForm : public QDialog
{
public:
    // Paired with the destructor, this keeps alive equal to the number of existing forms, which is
    // how the tests see whether a form was freed.
    TestForm() { ++alive; }
    ~TestForm() override { --alive; }
    static inline int alive = 0;
    static inline int shown = 0;
    // Static like the counters, so it can still be read after the form has been deleted.
    static inline bool lastShownModal = false;

protected:
    void showEvent(QShowEvent* e) override
    {
        ++shown;
        // Modality is noted while the form is being shown, because a modal form is already gone
        // when launch returns.
        lastShownModal = isModal();
        QDialog::showEvent(e);
    }
};

// A fixed local time makes the offset added to it the only difference between the two clocks.
const QDateTime kLocal(QDate(2024, 5, 6), QTime(12, 0, 0));

class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counters are static and would otherwise carry over from the previous test.
        TestForm::alive = TestForm::shown = 0;
        launcher.localClock = [] { return kLocal; };
        // serverOffset is read at each call, so a test can change it after SetUp. Counting the
        // calls shows whether the server was asked at all.
        launcher.serverClock = [this] {
            ++serverReads;
            return kLocal.addSecs(serverOffset);
        };
        launcher.warn = [this](const QString& text) { warnings << text; };
    }
    // Closes modeless windows a test left open, so they do not count in the next one.
    void TearDown() override { launcher.closeAll(); }

    // Launches a form modally; whatever modal window comes up is closed from the event loop.
    void launchModal(QWidget* form)
    {
        QObject context; // cancels the closer when no loop ran
        // Queued before launch, which blocks while the form is modal; the closer then runs inside
        // that modal loop.
        QTimer::singleShot(0, &context, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                // Kept only to show that a modal window came up. The widget may be freed by the
                // time launch returns, so the pointer must not be dereferenced.
                modalSeen = w;
                w->close();
            }
        });
        launcher.launch(form, true);
    }

    Launcher launcher;
    qint64 serverOffset = 0;
    int serverReads = 0;
    QStringList warnings;
    QWidget* modalSeen = nullptr;
};

TEST_F(LauncherTest, ClockRuleAtThreeHoursToTheSecond)
{
    // The limit itself still opens: 10800 seconds passes and 10801 is refused, in both directions,
    // so the rule works on the absolute difference.
    const struct {
        const char* name;
        qint64 offset;
        bool opens;
    } cases[] = {
        {"same time", 0, true},
        {"server exactly 3 h ahead", 3 * 3600, true},
        {"server exactly 3 h behind", -3 * 3600, true},
        {"server 3 h 1 s ahead", 3 * 3600 + 1, false},
        {"server 3 h 1 s behind", -3 * 3600 - 1, false},
        {"server 10 h ahead", 10 * 3600, false},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so everything the previous case recorded is cleared first.
        serverOffset = c.offset;
        warnings.clear();
        modalSeen = nullptr;
        TestForm::shown = 0;
        launchModal(new TestForm);
        EXPECT_EQ(TestForm::shown, c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(modalSeen != nullptr, c.opens) << c.name;
        EXPECT_EQ(warnings, c.opens ? QStringList() : QStringList{Launcher::kClockWarning})
            << c.name;
        EXPECT_EQ(TestForm::alive, 0) << c.name << ": the form is freed either way";
    }
    // The loop compares the warning with the constant itself, so the wording is pinned down
    // separately here.
    EXPECT_EQ(Launcher::kClockWarning,
              QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
}

TEST_F(LauncherTest, ModalShowsModallyAndReturnsWhenClosed)
{
    launchModal(new TestForm);
    EXPECT_TRUE(TestForm::lastShownModal);
    EXPECT_EQ(TestForm::alive, 0);
}

TEST_F(LauncherTest, ModalPlainWidgetRunsItsOwnLoop)
{
    // QPointer turns null when the widget is deleted, which stands in for the alive counter that a
    // plain QWidget lacks.
    QPointer<QWidget> form = new QWidget;
    launchModal(form);
    EXPECT_NE(modalSeen, nullptr);
    EXPECT_TRUE(form.isNull());
}

TEST_F(LauncherTest, ModelessIgnoresTheClocksButStillReadsTheServer)
{
    // An offset of 10 hours would stop a modal launch, as in the clock table above.
    serverOffset = 10 * 3600;
    launcher.launch(new TestForm, false);
    EXPECT_EQ(serverReads, 1);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(TestForm::shown, 1);
    EXPECT_FALSE(TestForm::lastShownModal);
    EXPECT_EQ(launcher.openWindowCount(), 1);
}

TEST_F(LauncherTest, ServerClockFailureFailsTheCallAndShowsNothing)
{
    launcher.serverClock = []() -> QDateTime {
        throw session::DatabaseError("ORA-03114: not connected to ORACLE");
    };
    for (bool modal : {true, false}) {
        // The launcher owns the form as soon as it is passed in, so the form has to be freed even
        // when launch leaves by an exception.
        EXPECT_THROW(launcher.launch(new TestForm, modal), session::DatabaseError);
        EXPECT_EQ(TestForm::shown, 0);
        EXPECT_EQ(TestForm::alive, 0);
    }
}

TEST_F(LauncherTest, ModelessWindowsAreIndependentAndClosedAtShutDown)
{
    launcher.launch(new TestForm, false);
    launcher.launch(new TestForm, false);
    EXPECT_EQ(TestForm::alive, 2);
    EXPECT_EQ(launcher.openWindowCount(), 2);
    launcher.closeAll();
    // Checked without running the event loop in between, so closeAll must have deleted the windows
    // by the time it returns.
    EXPECT_EQ(TestForm::alive, 0);
}

TEST_F(LauncherTest, ClosedModelessWindowFreesItself)
{
    launcher.launch(new TestForm, false);
    QWidget* w = nullptr;
    // The test keeps no pointer to the form it launched, so the form is looked up among the
    // application's top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (dynamic_cast<TestForm*>(top)) {
            w = top;
        }
    }
    ASSERT_NE(w, nullptr);
    w->close();
    // The closed window is deleted through a deferred delete event. No event loop is running here
    // to handle it, so it is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TestForm::alive, 0);
    EXPECT_EQ(launcher.openWindowCount(), 0);
}

class LibraryAppTest : public ::testing::Test
{
protected:
    void SetUp() override { TestForm::alive = TestForm::shown = 0; }
};

// Qt's own buttons and dialogs speak Portuguese while the library is up, whatever the
// workstation's locale (the library's own captions are Portuguese), and Qt's English again
// after it shut down; a host's own translator is left alone.
TEST_F(LibraryAppTest, QtsOwnDialogsSpeakPortugueseUntilShutDown)
{
    // Builds a new box for each call, so the caption is looked up with the translators installed
    // at that moment.
    auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    // Makes sure the starting point is English; otherwise the return to "Cancel" after shut-down
    // would prove nothing.
    ASSERT_EQ(cancelText(), QStringLiteral("Cancel"));
    const QLocale tests = QLocale();
    for (const QLocale& workstation : {QLocale(QLocale::Portuguese, QLocale::Brazil),
                                       QLocale(QLocale::English, QLocale::UnitedStates),
                                       QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(workstation.name().toStdString());
        QLocale::setDefault(workstation);
        {
            // The inner block limits the life of app; its destructor is the shut-down that the
            // check after the block relies on.
            rastrolib::LibraryApp app;
            EXPECT_EQ(cancelText(), QStringLiteral("Cancelar"));
            QFileDialog files;
            // A native dialog takes its captions from the desktop; Qt's own dialog is needed to
            // see the translator at work.
            files.setOption(QFileDialog::DontUseNativeDialog);
            EXPECT_EQ(files.labelText(QFileDialog::Reject), QStringLiteral("Cancelar"));
        }
        EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    }
    QLocale::setDefault(tests);

    // The host installed one of its own: the library adds none and removes nothing.
    QTranslator host;
    ASSERT_TRUE(host.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    ASSERT_TRUE(QCoreApplication::installTranslator(&host));
    {
        rastrolib::LibraryApp app;
        EXPECT_EQ(cancelText(), QStringLiteral("Cancelar"));
    }
    // Still Portuguese with the library gone, which shows that the host's translator stayed
    // installed.
    EXPECT_EQ(cancelText(), QStringLiteral("Cancelar"));
    QCoreApplication::removeTranslator(&host);
}

TEST_F(LibraryAppTest, BothReportsAreRegistered)
{
    rastrolib::LibraryApp app;
    EXPECT_TRUE(app.reports().contains(rastrolib::Report::R08));
    EXPECT_TRUE(app.reports().contains(rastrolib::Report::R10));
}

TEST_F(LibraryAppTest, ReportsWithoutAFormAreNotAvailable)
{
    rastrolib::LibraryApp app;
    // The global pointer leads to this app's session while the app exists; the shut-down test
    // checks that it is null afterwards.
    EXPECT_EQ(session::Global_Library, &app.session());
    app.reports() = rastrolib::ReportRegistry(); // a registry without R10
    try {
        app.openReport(rastrolib::Report::R10, true);
        // Reached only if openReport returns without throwing.
        ADD_FAILURE() << "opened a report that has no form";
    } catch (const session::Error& e) {
        EXPECT_STREQ(e.what(), "relatório não disponível");
    }
    // The failed opening must not leave a form recorded for the report.
    EXPECT_EQ(app.reportForm(rastrolib::Report::R10), nullptr);
}

TEST_F(LibraryAppTest, ShutDownClosesOpenReportWindowsAndFreesTheSession)
{
    {
        rastrolib::LibraryApp app;
        // A modeless launch reads the server clock too, so a local substitute lets the test run
        // without a database connection.
        app.launcher().serverClock = [] { return QDateTime::currentDateTime(); };
        app.reports().add(rastrolib::Report::R10,
                          [](session::DbConnection&) { return new TestForm; });
        app.openReport(rastrolib::Report::R10, false);
        QWidget* first = app.reportForm(rastrolib::Report::R10);
        // Opening the same report again creates a second window and does not bring back the first,
        // hence two forms alive.
        app.openReport(rastrolib::Report::R10, false);
        EXPECT_EQ(TestForm::alive, 2);
        EXPECT_NE(app.reportForm(rastrolib::Report::R10), first); // the newer one
        EXPECT_EQ(app.reportForm(rastrolib::Report::R08), nullptr);
    }
    EXPECT_EQ(TestForm::alive, 0);
    EXPECT_EQ(session::Global_Library, nullptr);
    // Qt keeps its connection names in a list for the whole process, so a name left behind there
    // would outlive the app.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST_F(LibraryAppTest, NullSettingsIsAnError)
{
    rastrolib::LibraryApp app;
    EXPECT_THROW(app.connect(nullptr), session::Error);
}

} // namespace
