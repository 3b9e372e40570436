/*
 * Opens a session on the demo database for the lookup tests and drives their dialogs. A script
 * queued with whenShown runs inside the event loop of the blocking open call that follows it, and
 * typeText feeds synthetic key events to a widget.
 */
#include "lookupdemo.h"

#include "demodb.h"
#include "session/settingstext.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace lookuptest
{

const QString& demoFolder()
{
    return testdemo::folder();
}

DemoSession::DemoSession()
{
    scope_.connect(session::SettingsText::parse(testdemo::settings(demoFolder())));
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        const auto key = Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

void whenShown(QWidget* dialog, std::function<void()> script, bool* leftOpen)
{
    // The timer fires only once an event loop runs, so whenShown must come before the call that
    // opens the dialog.
    QTimer::singleShot(0, dialog, [dialog, script, leftOpen] {
        if (!dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was not shown";
            return;
        }
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        script();
        const bool open = dialog->isVisible();
        if (leftOpen) {
            *leftOpen = open;
        }
        // Without this reject, a dialog left open would keep its modal loop, and the test,
        // waiting.
        if (open) {
            static_cast<QDialog*>(dialog)->reject();
        }
    });
}

} // namespace lookuptest
