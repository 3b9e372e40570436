// A report parameter form shown on the demo day's database, inside a session scope (with the
// shared search dialogs) and with a message recorder, for tests driven with real events.
#pragma once

#include "demodb.h"

#include "lookup/sharedsearchdialogs.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "session/sqlstatement.h"
#include "support/messagerecorder.h"

#include <QApplication>
#include <QMap>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

template <class Form> class ReportFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Connect(
            session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
        form = std::make_unique<Form>(scope.connection());
        showForm();
        form->cxDateEditDataAbate->setDate(QDate(2026, 12, 15));
    }
    void TearDown() override { form.reset(); }
    void showForm()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The values of a key, CARACTER or else NUMERO, in the order written.
    QStringList key(int chave)
    {
        session::SqlStatement q(*library.DBXConnection(),
                                "SELECT NVL(CARACTER, TO_CHAR(NUMERO)) FROM VORLA.CLAUSULA_IN "
                                "WHERE CHAVE = :CHAVE");
        q.bind("CHAVE", chave);
        q.exec();
        QStringList values;
        while (q.query().next()) {
            values << q.query().value(0).toString();
        }
        return values;
    }
    // Tabs once round the form from order's first control, typing typed[control] into a
    // control before leaving it, then Shift+Tabs back: each key must reach the next control of
    // order, and what was typed must stay as typed (a memo must not take the Tab).
    static void tabRound(const QList<QWidget*>& order, const QMap<QWidget*, QString>& typed)
    {
        order.front()->setFocus();
        for (int i = 1; i <= order.size(); ++i) {
            QWidget* from = order[i - 1];
            if (typed.contains(from)) {
                QTest::keyClicks(from, typed[from]);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "Tab from " << i - 1;
        }
        for (int i = order.size(); i > 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), order[i - 1]) << "Shift+Tab to " << i - 1;
        }
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            EXPECT_EQ(static_cast<QPlainTextEdit*>(it.key())->toPlainText(), it.value());
        }
    }

    // Runs script on the modal window that the next action opens.
    static void whenModal(std::function<void(QWidget*)> script)
    {
        QTimer::singleShot(0, [script] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "no modal window was opened";
                return;
            }
            script(modal);
        });
    }

    session::SessionScope scope{lookup::sharedSearchDialogs()};
    session::TGlobal_Library& library = scope.module();
    std::unique_ptr<Form> form;
    testsupport::MessageRecorder messages;
};
