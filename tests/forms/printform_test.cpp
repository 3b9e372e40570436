// The print frame: buttons, access keys, and the guard around the report form's handlers,
// driven with real mouse and key events.
#include "forms/printform.h"
#include "session/error.h"
#include "support/messagerecorder.h"
#include "support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using forms::TCF_Print_Form7;
using testsupport::MessageRecorder;

namespace
{

// A report form whose handlers are whatever the test says; B_Imprime runs the preview
// handler, as the report forms bind it.
class ProbeForm : public TCF_Print_Form7
{
public:
    // The layout belongs to the frame's client area, so the edit ends up inside it although it is
    // created with the form as parent. The editingFinished connection plays the part of an exit
    // handler: label changes when the edit loses focus or Return is pressed, not on every
    // keystroke.
    ProbeForm()
    {
        auto* layout = new QVBoxLayout(clientArea());
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this] { label = edit->text(); });
    }
    // The run is counted and its sender stored before filters and handler are called, so a run
    // that ends in an exception still shows up in runs. Exceptions from handler are not caught
    // here; they travel on to the frame's guard.
    forms::PrintOutcome B_VisualizaClick(QObject* Sender) override
    {
        TCF_Print_Form7::B_VisualizaClick(Sender);
        ++runs;
        senders.append(Sender);
        // A false result means the filters were refused, and the handler must then not run. An
        // unset filters function skips the check altogether.
        if (filters && !filtersAccepted(filters)) {
            return forms::PrintOutcome::BadInput;
        }
        if (handler) {
            handler(Sender);
        }
        return forms::PrintOutcome::Printed;
    }
    // Forwards its own sender unchanged, so runs counts both buttons together and senders tells
    // which one started each run.
    forms::PrintOutcome B_ImprimeClick(QObject* Sender) override
    {
        return B_VisualizaClick(Sender);
    }

    QLineEdit* edit;
    QString label; // what the edit's exit handler last wrote
    // Called with the sender of the run. While unset, a run goes straight to Printed.
    std::function<void(QObject*)> handler;
    // Writes the report's filters from what was typed, before handler.
    std::function<void()> filters;
    // Already includes the current run when handler is entered, so the first run sees 1. Handlers
    // below compare against it to recognise a nested call.
    int runs = 0;
    QList<QObject*> senders;
};

class PrintFormTest : public ::testing::Test
{
protected:
    // Key events and focus changes depend on an active window. A fatal failure here makes gtest
    // skip the test body, so no test goes on with a window that never became active.
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before form, so it exists before the form is built and is destroyed after it.
    MessageRecorder messages;
    ProbeForm form;
};

// The frame asks for a title bar with the system menu and the close box only; a window
// manager that minimises it anyway (its own button, a key) gets the form back at once, still
// active.
TEST_F(PrintFormTest, NoMinimiseBoxAndAMinimisedFormComesBack)
{
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // Both hints are tested in one mask, so either of them being set fails the check.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The mask strips the hints and leaves the window type. Equality is needed because Qt::Dialog
    // shares a bit with Qt::Window, and a plain bit test would accept other window types too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    form.setWindowState(Qt::WindowMinimized);
    // The form must still be minimised at this point: the restore is expected later, from the
    // event loop, which is why the next check polls.
    ASSERT_TRUE(form.isMinimized());
    ASSERT_TRUE(eventually([&] { return !form.isMinimized(); }));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(eventually([&] { return form.isActiveWindow(); }));
}

TEST_F(PrintFormTest, ButtonsCaptionsHintsAndOrder)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.B_Visualiza->text(), QStringLiteral("&Visualiza"));
    EXPECT_EQ(form.B_Imprime->text(), QStringLiteral("&Imprime"));
    EXPECT_EQ(form.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(form.B_Visualiza->toolTip(), QStringLiteral("Exibir o relatório em vídeo"));
    EXPECT_EQ(form.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    EXPECT_EQ(form.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    for (QToolButton* b : {form.B_Visualiza, form.B_Imprime, form.B_Sair}) {
        EXPECT_EQ(b->size(), QSize(65, 26));
        EXPECT_TRUE(b->font().bold());
    }
    // x() is relative to the parent widget, so these comparisons describe one row read from left
    // to right: Visualiza, Imprime, separator, Sair.
    EXPECT_LT(form.B_Visualiza->x(), form.B_Imprime->x());
    EXPECT_LT(form.B_Imprime->x(), form.Template_Separator2->x());
    EXPECT_LT(form.Template_Separator2->x(), form.B_Sair->x());
    EXPECT_EQ(form.Template_Separator2->width(), 8);
    EXPECT_EQ(form.ToolBar1->height(), 30);
}

TEST_F(PrintFormTest, EachButtonRunsTheHandlerOnceWithItselfAsSender)
{
    click(form.B_Visualiza);
    click(form.B_Imprime);
    // Fatal, because the two senders are read by index right after it.
    ASSERT_EQ(form.runs, 2);
    EXPECT_EQ(form.senders[0], form.B_Visualiza);
    EXPECT_EQ(form.senders[1], form.B_Imprime);
    EXPECT_FALSE(form.botaoClicado());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(PrintFormTest, AClickWhileTheHandlerRunsIsDropped)
{
    bool flagInside = false;
    // The first click enters with runs at 1 and tries to start further runs from inside. If one
    // got through, it would enter with runs at 2 and return at once, so a broken guard shows as a
    // wrong count and not as endless recursion.
    form.handler = [&](QObject*) {
        if (form.runs > 1) {
            return;
        }
        flagInside = form.botaoClicado();
        // The report is being generated and pumps events: the user clicks again.
        click(form.B_Visualiza);
        click(form.B_Imprime);
        form.Visualiza1->trigger();
        // Delivers whatever the nested clicks may have queued, so a run that was merely postponed
        // would also be counted.
        QApplication::processEvents();
    };
    click(form.B_Visualiza);
    EXPECT_TRUE(flagInside);
    EXPECT_EQ(form.runs, 1);
    EXPECT_FALSE(form.botaoClicado());
    // This run enters with runs at 2, so the handler returns before it clicks anything and the
    // count stops at exactly 2.
    click(form.B_Visualiza);
    EXPECT_EQ(form.runs, 2) << "the guard is released when the handler returns";
}

TEST_F(PrintFormTest, AFailedHandlerShowsItsErrorAfterTheGuardIsReleased)
{
    // Starts as true so that the test also fails if the message callback is never called.
    bool flagWhileShown = true;
    // Samples the guard at the moment the message is recorded; looking after the click could not
    // tell whether the release came before or after the message.
    messages.onShow = [&](const MessageRecorder::Message&) {
        flagWhileShown = form.botaoClicado();
    };
    form.handler = [](QObject*) { throw session::Error(QStringLiteral("ORA-00942: tabela")); };
    click(form.B_Visualiza);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].kind, MessageRecorder::Kind::Error);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("ORA-00942: tabela"));
    EXPECT_FALSE(flagWhileShown);

    // Assigning nullptr empties the function, so the next run takes the plain Printed path.
    form.handler = nullptr;
    click(form.B_Visualiza);
    EXPECT_EQ(form.runs, 2) << "after a failure the next click runs normally";
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(PrintFormTest, TheGuardKeepsTheActionsOutcomeAndTheFailuresKind)
{
    // An empty optional separates "no action so far" from an action with any outcome.
    EXPECT_FALSE(form.lastAction().has_value()) << "nothing ran yet";
    click(form.B_Imprime);
    ASSERT_TRUE(form.lastAction().has_value());
    EXPECT_EQ(form.lastAction()->outcome, forms::PrintOutcome::Printed);
    EXPECT_FALSE(form.lastAction()->failure);

    form.handler = [](QObject*) {
        throw session::DatabaseError(QStringLiteral("ORA-03113: end-of-file on channel"));
    };
    click(form.B_Imprime);
    ASSERT_TRUE(form.lastAction().has_value());
    ASSERT_TRUE(form.lastAction()->failure);
    // Rethrowing checks the type of the stored exception: it has to arrive as a DatabaseError, not
    // reduced to its text or to a base class.
    EXPECT_THROW(std::rethrow_exception(form.lastAction()->failure), session::DatabaseError);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("ORA-03113: end-of-file on channel"));

    form.handler = [](QObject*) { throw session::SilentAbort(); };
    click(form.B_Imprime);
    ASSERT_TRUE(form.lastAction().has_value());
    // The abort counts as a cancelled action, and the failure kept from the previous click must be
    // gone, otherwise the old database error would be taken for this one.
    EXPECT_EQ(form.lastAction()->outcome, forms::PrintOutcome::Cancelled);
    EXPECT_FALSE(form.lastAction()->failure);
}

// Only a typed line that is no number is the user's bad input; any other error of the filters
// stays the failure it is.
TEST_F(PrintFormTest, ATypedLineThatIsNoNumberIsBadInputAndOtherFilterErrorsStayFailures)
{
    // Set only by the handler, so it shows whether a run got past its filters.
    bool reported = false;
    form.handler = [&](QObject*) { reported = true; };
    form.filters = [] { throw session::ConversionError("'7a' is not a valid integer value"); };
    click(form.B_Visualiza);
    ASSERT_TRUE(form.lastAction().has_value());
    EXPECT_EQ(form.lastAction()->outcome, forms::PrintOutcome::BadInput);
    EXPECT_FALSE(form.lastAction()->failure) << "told once, as bad input";
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].kind, MessageRecorder::Kind::Error);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("'7a' is not a valid integer value"));
    EXPECT_FALSE(reported);
    EXPECT_FALSE(form.botaoClicado());

    // Emptied so that the count of one below refers to the second error alone.
    messages.messages.clear();
    form.filters = [] { throw session::DatabaseError("ORA-01031: insufficient privileges"); };
    // The print button reaches the same filters because B_ImprimeClick forwards to the preview
    // handler.
    click(form.B_Imprime);
    ASSERT_TRUE(form.lastAction().has_value());
    ASSERT_TRUE(form.lastAction()->failure);
    EXPECT_THROW(std::rethrow_exception(form.lastAction()->failure), session::DatabaseError);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("ORA-01031: insufficient privileges"));
    EXPECT_FALSE(reported);

    // An empty lambda is still a set function, so this run goes through filtersAccepted and covers
    // its accepting path, unlike a form with no filters at all.
    form.filters = [] {};
    click(form.B_Visualiza);
    EXPECT_EQ(form.lastAction()->outcome, forms::PrintOutcome::Printed);
    EXPECT_TRUE(reported);
}

TEST_F(PrintFormTest, ASilentAbortShowsNothing)
{
    form.handler = [](QObject*) { throw session::SilentAbort(); };
    click(form.B_Visualiza);
    EXPECT_TRUE(messages.messages.isEmpty());
    // No message appears, yet the guard has to be released just as after an error that is shown.
    EXPECT_FALSE(form.botaoClicado());
}

TEST_F(PrintFormTest, TheFocusedControlIsLeftBeforeTheHandlerRuns)
{
    QString seenText;
    QString seenLabel;
    // Copies both values while the handler runs. Reading label after the click would not prove
    // that it was written before the handler started.
    form.handler = [&](QObject*) {
        seenText = form.edit->text();
        seenLabel = form.label;
    };
    // By Qt's default a mouse click does not move focus to a tool button, so the edit finishes its
    // input only if focus is taken off it before the handler is called.
    form.edit->setFocus();
    QTest::keyClicks(form.edit, QStringLiteral("101"));
    click(form.B_Visualiza);
    EXPECT_EQ(seenText, QStringLiteral("101"));
    EXPECT_EQ(seenLabel, QStringLiteral("101")) << "the exit handler ran first";
    EXPECT_FALSE(form.edit->hasFocus());
}

TEST_F(PrintFormTest, AccessKeysGoThroughTheGuard)
{
    form.edit->setFocus();
    QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
    // The click of an access key arrives with a delay, so the count is polled. Waiting here also
    // keeps the second key from being sent while the first run is still due.
    ASSERT_TRUE(eventuallyEquals([&] { return form.runs; }, 1));
    QTest::keyClick(&form, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(eventuallyEquals([&] { return form.runs; }, 2));
    EXPECT_EQ(form.senders[0], form.B_Visualiza);
    EXPECT_EQ(form.senders[1], form.B_Imprime);

    bool reentered = false;
    form.handler = [&](QObject*) {
        // Two runs are already behind, so the run started below enters with 3; a value above 3 can
        // only come from a further run that got past the guard.
        if (form.runs > 3) {
            reentered = true;
            return;
        }
        QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
        QTest::qWait(300); // long enough for the access key's delayed click
    };
    QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(eventuallyEquals([&] { return form.runs; }, 3));
    // A second wait, now with the guard released, catches a click that was held back during the
    // handler and delivered afterwards.
    QTest::qWait(300);
    EXPECT_FALSE(reentered);
    EXPECT_EQ(form.runs, 3);
}

TEST_F(PrintFormTest, TheUnattachedMenuNeverOpensAndItsShortcutsDoNothing)
{
    form.edit->setFocus();
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_I, Qt::CTRL | Qt::Key_P}) {
        QTest::keyClick(form.edit, key.key(), key.keyboardModifiers());
    }
    QTest::keyClick(&form, Qt::Key_F4, Qt::ControlModifier);
    // Leaves time for a delayed click, so a count of zero means that no run was started and not
    // that one is still on its way.
    QTest::qWait(200);
    EXPECT_EQ(form.runs, 0);
    EXPECT_TRUE(form.isVisible());

    QTest::mouseClick(form.clientArea(), Qt::RightButton);
    // A simulated right click need not bring a context menu event with it, so one is sent
    // explicitly, with the same point in local and global coordinates.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                form.clientArea()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.clientArea(), &menuEvent);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(form.Print_PopupMenu->isVisible());
}

TEST_F(PrintFormTest, MenuItemsClickTheirButtons)
{
    // The recorded senders are the buttons and not the actions, which shows that a menu item works
    // by clicking its button and so passes the same guard.
    form.Visualiza1->trigger();
    form.Imprime1->trigger();
    ASSERT_EQ(form.runs, 2);
    EXPECT_EQ(form.senders[0], form.B_Visualiza);
    EXPECT_EQ(form.senders[1], form.B_Imprime);
    form.Sair1->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintFormModal, SairEndsTheModalRun)
{
    ProbeForm form;
    bool clickedSair = false;
    // exec() blocks, so the click has to be queued beforehand; the zero timer fires once the modal
    // loop is running.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(form.B_Sair, Qt::LeftButton);
        clickedSair = true;
    });
    // The result -1 differs from Rejected, so a form that fails to close makes the test fail and
    // not hang. With the form as context, the timer is dropped when the form is destroyed and
    // cannot fire during a later test.
    QTimer::singleShot(5000, &form, [&] { form.done(-1); }); // a safety net, never expected
    const int result = form.exec();
    EXPECT_TRUE(clickedSair);
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(PrintFormModal, AltSClosesTheForm)
{
    ProbeForm form;
    QTimer::singleShot(0, [&] {
        form.activateWindow();
        // If the window never becomes active no key is sent, and the safety net ends the run with
        // -1.
        if (QTest::qWaitForWindowActive(&form)) {
            QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
        }
    });
    QTimer::singleShot(5000, &form, [&] { form.done(-1); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

// Esc in an edit, in a memo or on the form itself leaves the modal form open with what was
// typed; only "&Sair" ends the run.
TEST(PrintFormModal, EscDoesNotCloseTheForm)
{
    ProbeForm form;
    auto* memo = new QPlainTextEdit(&form);
    form.clientArea()->layout()->addWidget(memo);
    bool openAfterEsc = false;
    QTimer::singleShot(0, [&] {
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form)) {
            // Leaves openAfterEsc false, so giving up early counts as a failure.
            return;
        }
        form.edit->setFocus();
        QTest::keyClicks(form.edit, QStringLiteral("7"));
        QTest::keyClick(form.edit, Qt::Key_Escape);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("15"));
        QTest::keyClick(memo, Qt::Key_Escape);
        QTest::keyClick(&form, Qt::Key_Escape);
        QApplication::processEvents();
        // Taken before the click on B_Sair, because that click hides the form. Both texts are
        // compared so that an Esc which clears or restores a field is noticed as well.
        openAfterEsc = form.isVisible() && form.edit->text() == QStringLiteral("7") &&
                       memo->toPlainText() == QStringLiteral("15");
        QTest::mouseClick(form.B_Sair, Qt::LeftButton);
    });
    QTimer::singleShot(5000, &form, [&] { form.done(-1); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_TRUE(openAfterEsc);
}

TEST(PrintFormModal, TheCloseBoxEndsTheModalRun)
{
    ProbeForm form;
    QTimer::singleShot(0, [&] { form.close(); });
    QTimer::singleShot(5000, &form, [&] { form.done(-1); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

TEST(PrintFormInstances, TwoFormsDoNotBlockEachOther)
{
    ProbeForm a;
    ProbeForm b;
    a.show();
    b.show();
    // The second form is clicked while the first one's handler is still running. A guard shared
    // between forms would drop that click and leave b.runs at 0.
    a.handler = [&](QObject*) { QTest::mouseClick(b.B_Visualiza, Qt::LeftButton); };
    QTest::mouseClick(a.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 1);
}

} // namespace
