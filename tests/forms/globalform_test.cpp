// The base form's Enter key under real key events, and the provider-flag services.
#include "forms/globalform.h"
#include "forms/providerfields.h"
#include "session/error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using forms::ProviderFields;
using forms::ProviderFlag;
using forms::ProviderFlags;
using forms::TCF_Global_Form7;

namespace
{

// A form with, in tab order: an edit, a memo, a label (no tab stop), a disabled edit, a grid
// and a default push button, and a last edit.
class EnterKeyTest : public ::testing::Test
{
protected:
    // Qt's default tab order follows the order in which the widgets are created, so the sequence
    // of the constructor calls below is what the Enter tests measure against. Moving one of them
    // changes the expected next control.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(form.clientArea());
        first = new QLineEdit(&form);
        memo = new QPlainTextEdit(&form);
        auto* label = new QLabel(QStringLiteral("rótulo"), &form);
        disabled = new QLineEdit(&form);
        disabled->setEnabled(false);
        grid = new QTableView(&form);
        // Three rows leave one above and one below row 1, where the grid test puts its current
        // cell, so a move to another row would show.
        model = new QStandardItemModel(3, 5, &form);
        grid->setModel(model);
        button = new QPushButton(QStringLiteral("OK"), &form);
        // A default button is normally clicked by Enter from elsewhere in a dialog. Making it
        // default lets the tests prove that the form takes the key first.
        button->setDefault(true);
        last = new QLineEdit(&form);
        // The casts give all the list's elements one type, without which the loop's initializer
        // list cannot be deduced.
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(label), static_cast<QWidget*>(disabled),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(last)}) {
            layout->addWidget(w);
        }
        form.show();
        form.activateWindow();
        // Focus and key events depend on an active window, so a test is not run at all if
        // activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The ASSERT leaves only this helper, not the calling test. A failed focus is reported, but
    // the test's remaining lines still run.
    void focus(QWidget* w)
    {
        w->setFocus();
        ASSERT_TRUE(w->hasFocus());
    }

    // The widgets below are raw pointers without ownership: their Qt parents delete them when the
    // form goes, at the end of each test.
    TCF_Global_Form7 form;
    QLineEdit* first;
    QPlainTextEdit* memo;
    QLineEdit* disabled;
    QTableView* grid;
    QStandardItemModel* model;
    QPushButton* button;
    QLineEdit* last;
};

// Enter must be consumed, not just followed by a focus change: the edit sends no returnPressed and
// the default button gets no click.
TEST_F(EnterKeyTest, EnterInAnEditMovesOnAndTheEditGetsNoEnter)
{
    focus(first);
    QSignalSpy returnPressed(first, &QLineEdit::returnPressed);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(returnPressed.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
}

// The keypad key has its own key code, Key_Enter, and carries a modifier, so a check for a plain
// Key_Return would miss it.
TEST_F(EnterKeyTest, KeypadEnterMovesOnToo)
{
    focus(first);
    QTest::keyClick(first, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(memo->hasFocus());
}

// From the memo, the next stop is the grid, two widgets further on. The text must stay "12", with
// no line break added before the focus leaves.
TEST_F(EnterKeyTest, EnterInAMemoMovesOnWithoutANewLine)
{
    focus(memo);
    QTest::keyClicks(memo, QStringLiteral("12"));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("12"));
    EXPECT_TRUE(grid->hasFocus()) << "the label and the disabled edit are no tab stops";
}

// Both Enter keys are tried with Ctrl. The keypad one arrives with two modifiers, so Ctrl has to
// be recognised beside KeypadModifier.
TEST_F(EnterKeyTest, OnlyCtrlEnterStartsANewLineInAMemo)
{
    focus(memo);
    QTest::keyClicks(memo, QStringLiteral("12"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("34"));
    QTest::keyClick(memo, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClicks(memo, QStringLiteral("56"));
    EXPECT_TRUE(memo->hasFocus());
    // Two line breaks give three parts. A doubled break would show up as an empty part in the
    // list.
    EXPECT_EQ(memo->toPlainText().split(u'\n'),
              QStringList({QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56")}));
}

// Shift+Enter types the same carriage return as Enter, so it moves on too.
TEST_F(EnterKeyTest, ShiftEnterInAMemoMovesOnWithoutANewLine)
{
    focus(memo);
    QTest::keyClicks(memo, QStringLiteral("12"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("12"));
    EXPECT_TRUE(grid->hasFocus());
    // The second half repeats the check in a single-line edit with the keypad key, and then
    // confirms that the memo receiving the focus got no character.
    focus(first);
    QTest::keyClick(first, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("12"));
}

// The form must respect the read-only state when it handles Ctrl+Enter, because inserting through
// the text cursor would bypass it.
TEST_F(EnterKeyTest, CtrlEnterInAReadOnlyMemoAddsNothing)
{
    memo->setPlainText(QStringLiteral("7"));
    memo->setReadOnly(true);
    focus(memo);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("7"));
}

TEST_F(EnterKeyTest, EnterOnTheLastControlWrapsToTheFirst)
{
    focus(last);
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_TRUE(first->hasFocus());
}

// The button has the focus and is the default, so two usual ways for Enter to click it are both in
// play. Neither may win over moving on.
TEST_F(EnterKeyTest, EnterOnAFocusedDefaultButtonMovesOnWithoutClicking)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    focus(button);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_EQ(clicked.count(), 0);
}

// In a grid, Enter goes to the next column of the same row and wraps after the last one: with five
// columns, 3 gives 4 and 4 gives 0. With one column, the next is again 0. The focus never moves on
// to the button.
TEST_F(EnterKeyTest, EnterInAGridStepsItsColumnAndKeepsTheFocus)
{
    struct Case {
        const char* name;
        int columns;
        int from;
        int expected;
    };
    const Case cases[] = {
        {"five columns, column 3 goes to 4", 5, 3, 4},
        {"five columns, column 4 wraps to 0", 5, 4, 0},
        {"one column stays on 0", 1, 0, 0},
    };
    // One spy covers all the cases, so its count is checked once after the loop.
    QSignalSpy clicked(button, &QPushButton::clicked);
    for (const Case& c : cases) {
        // The model is shared by the cases, so its column count is set before the starting cell is
        // chosen; an index outside the model would be invalid.
        model->setColumnCount(c.columns);
        focus(grid);
        grid->setCurrentIndex(model->index(1, c.from));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().column(), c.expected) << c.name;
        EXPECT_EQ(grid->currentIndex().row(), 1) << c.name;
        EXPECT_TRUE(grid->hasFocus()) << c.name;
    }
    EXPECT_EQ(clicked.count(), 0) << "Enter never reaches the default push button";
}

// Ordinary characters and Tab keep their normal effect. Alt+Enter is not treated as Enter, so the
// focus stays in the memo.
TEST_F(EnterKeyTest, OtherKeysAreNotTouched)
{
    focus(first);
    QTest::keyClicks(first, QStringLiteral("ab"));
    EXPECT_EQ(first->text(), QStringLiteral("ab"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(memo->hasFocus());
}

// The size asked for covers the whole form, tool bar strip included: of the 200 pixels of height
// the strip takes the first 37, and the client area begins at 37.
TEST(GlobalFormWindow, FixedCentredWindowWithAWhiteToolBarStrip)
{
    TCF_Global_Form7 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form.font().pointSize(), 8);
    form.setClientSize(300, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(300, 200));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 300, 37));
    EXPECT_EQ(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.Panel_TopToolBar->height(), 5);
    EXPECT_EQ(form.ToolBar1->height(), 30);
    EXPECT_EQ(form.clientArea()->geometry().top(), 37);
}

// The flags a field ends with once it is named as a key, starting from the defaults.
ProviderFlags all()
{
    return ProviderFlags(ProviderFlag::pfInUpdate) | ProviderFlag::pfInWhere |
           ProviderFlag::pfInKey;
}

// Named fields end with all three flags, while the others lose pfInWhere and nothing else: VALOR,
// which had only that flag, ends empty, and NOME keeps the pfInKey it had before the call.
TEST(ProviderFlagsTest, SetFlagKeyMakesExactlyTheNamedFieldsKeysInAnyOrder)
{
    // Both orders of the names must give the same result. Handling one key must not undo what was
    // set for the other. The fields are built anew for each order.
    for (const QStringList& keys : {QStringList{"ID", "EMPRESA"}, QStringList{"EMPRESA", "ID"}}) {
        ProviderFields fields({"ID", "NOME", "EMPRESA", "VALOR"});
        fields.fieldByName("VALOR").flags = ProviderFlag::pfInWhere;
        fields.fieldByName("NOME").flags = ProviderFlag::pfInKey;
        TCF_Global_Form7::SetFlagKey(fields, keys);
        EXPECT_EQ(fields.fieldByName("ID").flags, all());
        EXPECT_EQ(fields.fieldByName("EMPRESA").flags, all());
        EXPECT_EQ(fields.fieldByName("NOME").flags, ProviderFlags(ProviderFlag::pfInKey));
        EXPECT_EQ(fields.fieldByName("VALOR").flags, ProviderFlags());
    }
}

// "id" does not match ID, and no error is raised. The field is treated as not named, so of its
// default flags it loses pfInWhere and keeps pfInUpdate.
TEST(ProviderFlagsTest, SetFlagKeyComparesNamesCaseSensitively)
{
    ProviderFields fields({"ID", "NOME"});
    TCF_Global_Form7::SetFlagKey(fields, {"id"});
    EXPECT_EQ(fields.fieldByName("ID").flags, ProviderFlags(ProviderFlag::pfInUpdate));
}

// Unlike SetFlagKey, this call replaces the flags outright, finds NOME under "nome", and leaves
// fields that are not named as they were, required mark included.
TEST(ProviderFlagsTest, SetFlagFieldSetsExactFlagsAndClearsRequired)
{
    ProviderFields fields({"ID", "NOME", "VALOR"});
    for (auto& f : fields.fields()) {
        f.required = true;
    }
    TCF_Global_Form7::SetFlagField(fields, {"nome", "VALOR"}, ProviderFlag::pfInKey);
    EXPECT_EQ(fields.fieldByName("NOME").flags, ProviderFlags(ProviderFlag::pfInKey));
    EXPECT_FALSE(fields.fieldByName("NOME").required);
    EXPECT_EQ(fields.fieldByName("VALOR").flags, ProviderFlags(ProviderFlag::pfInKey));
    EXPECT_TRUE(fields.fieldByName("ID").required);
    EXPECT_EQ(fields.fieldByName("ID").flags,
              ProviderFlags(ProviderFlag::pfInUpdate) | ProviderFlag::pfInWhere);
}

// An empty list is valid input and must not be read as meaning every field.
TEST(ProviderFlagsTest, SetFlagFieldWithNoNamesChangesNothing)
{
    ProviderFields fields({"ID"});
    fields.fieldByName("ID").required = true;
    TCF_Global_Form7::SetFlagField(fields, {}, ProviderFlags());
    EXPECT_TRUE(fields.fieldByName("ID").required);
    EXPECT_EQ(fields.fieldByName("ID").flags,
              ProviderFlags(ProviderFlag::pfInUpdate) | ProviderFlag::pfInWhere);
}

// The names are handled in order without a rollback. ID is already changed when FALTA raises, and
// NOME, which comes after it, still has its defaults. A caller that catches the error is left with
// a half-changed set.
TEST(ProviderFlagsTest, SetFlagFieldStopsAtAMissingNameKeepingTheEarlierOnes)
{
    ProviderFields fields({"ID", "NOME"});
    try {
        TCF_Global_Form7::SetFlagField(fields, {"ID", "FALTA", "NOME"}, ProviderFlag::pfInKey);
        FAIL() << "a missing field must raise";
    } catch (const session::Error& e) {
        EXPECT_STREQ(e.what(), "Field 'FALTA' not found");
    }
    EXPECT_EQ(fields.fieldByName("ID").flags, ProviderFlags(ProviderFlag::pfInKey));
    EXPECT_EQ(fields.fieldByName("NOME").flags,
              ProviderFlags(ProviderFlag::pfInUpdate) | ProviderFlag::pfInWhere);
}

} // namespace
