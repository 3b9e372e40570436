/*
 * Drives the numeric edit box with simulated keys, clicks and focus changes, and checks its text,
 * caret, selection and beeps. The editing tests set a text and a caret position with putCaret,
 * then send keys with type; a refused key shows as one more beep in the recorder. The later tests
 * move the focus to a second edit, because the separators, the range check and the exited signal
 * depend on the box losing it. That needs an active window, which SetUp waits for.
 */
#include "forms/numedit.h"

#include "support/messagerecorder.h"
#include "support/waitfor.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using forms::TNumEdit;

namespace
{

// A window with the numeric edit and a second edit to move the focus to. The tests run under
// pt_BR: decimal comma, thousands point.
class NumEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Qt gives keyboard focus only within the active window. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so no test runs without the focus it relies on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }
    // Closing the window takes the focus from the box, which may check its range once more:
    // a handler must not outlive the test's locals it captured.
    void TearDown() override { edit->onOutOfRange = nullptr; }
    void type(const QString& keys) { QTest::keyClicks(edit, keys); }
    // Leaves a bare caret with pos characters before it; with a selection the next key would
    // replace text instead of inserting.
    void putCaret(const QString& text, int pos)
    {
        edit->setText(text);
        edit->deselect();
        edit->setCursorPosition(pos);
    }

    // Declared before the window and so destroyed after it: a beep raised while the window goes
    // down still finds the recorder.
    testsupport::MessageRecorder messages;
    QWidget window;
    // Both edits are children of the window, which deletes them; they are set in SetUp and must
    // not be deleted here.
    TNumEdit* edit;
    QLineEdit* other;
};

TEST_F(NumEditTest, noDecimalsRefusesTheSeparatorTypedAsPointOrComma)
{
    edit->setDecimals(0);
    putCaret(QStringLiteral("12"), 2);
    type(QStringLiteral(".,"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(messages.beeps, 2);
}

// At the end of "12,34" a 5 is refused with a beep. Between the 3 and the 4 a 9 is taken: "12,394"
// is cut to "12,39", the caret moves on from 4 to 5 and the beep count stays at 1.
TEST_F(NumEditTest, thirdDecimalAtTheEndIsRefusedBetweenTheDecimalsItPushesTheLastOut)
{
    edit->setDecimals(2);
    putCaret(QStringLiteral("12,34"), 5);
    type(QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));
    EXPECT_EQ(messages.beeps, 1);
    putCaret(QStringLiteral("12,34"), 4);
    type(QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("12,39"));
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_EQ(messages.beeps, 1);
}

TEST_F(NumEditTest, pointTypesTheDecimalSeparatorAndASecondOneMovesTheCaret)
{
    edit->setDecimals(2);
    putCaret(QStringLiteral("12"), 2);
    type(QStringLiteral("."));
    EXPECT_EQ(edit->text(), QStringLiteral("12,"));
    // The caret jumps from 1 to 3, just behind the comma already there, and the text stays as it
    // was.
    putCaret(QStringLiteral("12,50"), 1);
    type(QStringLiteral(","));
    EXPECT_EQ(edit->text(), QStringLiteral("12,50"));
    EXPECT_EQ(edit->cursorPosition(), 3);
    // Separator typed with more decimals behind the caret than allowed: the rest is cut.
    putCaret(QStringLiteral("12345"), 1);
    type(QStringLiteral(","));
    EXPECT_EQ(edit->text(), QStringLiteral("1,23"));
}

TEST_F(NumEditTest, separatorTypedOverASelectionCutsTheDecimalsBehindIt)
{
    // The separator replaces the selection, then the decimals are cut to the number allowed. In
    // "12345" the selected 2 gives "1,345" and so "1,34"; start 3 with length -1 selects the 3 and
    // gives "12,45", which needs no cut. No zero is put before a leading comma.
    const struct {
        const char* text;
        int decimals;
        int start, length; // the selection; a negative length selects backwards
        const char* keys;
        const char* expected;
    } cases[] = {
        {"12345", 2, 1, 1, ",", "1,34"},   {"0000", 2, 0, 1, ".", ",00"},
        {"12345", 2, 3, -1, ",", "12,45"}, {"9876", 1, 1, 2, ",", "9,6"},
        {"123", 2, 0, 1, ",", ",23"}, // nothing to cut
    };
    for (const auto& c : cases) {
        edit->setDecimals(c.decimals);
        putCaret(QString::fromLatin1(c.text), 0);
        edit->setSelection(c.start, c.length);
        type(QString::fromLatin1(c.keys));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.expected)) << c.text << " + " << c.keys;
    }
}

// The caret stays beside the same digit: adding the sign moves it from 1 to 2, removing it brings
// it back to 1.
TEST_F(NumEditTest, minusTogglesTheSignKeepingTheCaretAndDoesNothingOnZero)
{
    edit->setDecimals(0);
    putCaret(QStringLiteral("12"), 1);
    type(QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-12"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    type(QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(edit->cursorPosition(), 1);
    // A lone zero gets no sign, and the key is swallowed without a beep.
    putCaret(QStringLiteral("0"), 1);
    type(QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    edit->setText(QStringLiteral("12"));
    // With everything selected the minus replaces the text instead of toggling its sign, so a new
    // negative number can be typed.
    edit->selectAll();
    type(QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
    EXPECT_EQ(messages.beeps, 0);
}

// A digit before the sign would make "5-12", so the key is refused with a beep.
TEST_F(NumEditTest, nothingButTheMinusBeforeANegativeNumber)
{
    edit->setDecimals(0);
    putCaret(QStringLiteral("-12"), 0);
    type(QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("-12"));
    EXPECT_EQ(messages.beeps, 1);
}

TEST_F(NumEditTest, nothingBeforeTheMinusWhileTheNumberBehindItIsZero)
{
    const struct {
        const char* text;
        int decimals;
        const char* keys;
    } cases[] = {
        {"-", 2, "5"},     // the minus typed over a selection, no digit yet
        {"-0", 0, "0"},    // a zero typed after it
        {"-0,00", 2, "7"}, // a negative zero with decimals
        {"-", 2, ","},     // the separator typed as a comma
        {"-0", 2, "."},    // or as a point
    };
    for (const auto& c : cases) {
        edit->setDecimals(c.decimals);
        putCaret(QString::fromLatin1(c.text), 0);
        // The recorder counts on through the loop, so each case compares with the count at its own
        // start.
        const int beeps = messages.beeps;
        type(QString::fromLatin1(c.keys));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text)) << c.text << " + " << c.keys;
        EXPECT_EQ(messages.beeps, beeps + 1) << c.text << " + " << c.keys;
    }
}

TEST_F(NumEditTest, lettersAreRefusedButCaretKeysWork)
{
    edit->setDecimals(0);
    putCaret(QStringLiteral("123"), 3);
    // Two keys, the letter and the space, each refused with its own beep. The caret keys and
    // Backspace below leave the count at 2.
    type(QStringLiteral("a "));
    EXPECT_EQ(messages.beeps, 2);
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 0);
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 1);
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(edit->cursorPosition(), 3);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(messages.beeps, 2);
}

TEST_F(NumEditTest, takesOnlyAsMuchTextAsItsWidthShows)
{
    edit->setDecimals(0);
    edit->setFixedWidth(60);
    putCaret(QStringLiteral("1"), 1);
    for (int i = 0; i < 40; ++i) {
        type(QStringLiteral("9"));
    }
    // How many digits fit depends on the font, so the test only sets bounds: of the 41 characters
    // offered fewer than 20 are kept, and they measure no more than the box's 60 pixels.
    EXPECT_LT(edit->text().size(), 20);
    EXPECT_GT(messages.beeps, 0);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), 60);
}

TEST_F(NumEditTest, thousandsSeparatorIsSkippedWhenReading)
{
    edit->setText(QStringLiteral("1.234,5"));
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    // The first comma is the decimal separator and later ones are skipped: "-1,2,3" reads as
    // -1.23.
    edit->setText(QStringLiteral("-1,2,3"));
    EXPECT_DOUBLE_EQ(edit->value(), -1.23);
}

TEST_F(NumEditTest, paintsWithSeparatorsUnfocusedAndEditsWithout)
{
    edit->setDecimals(0);
    edit->setValue(1234);
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));
    // Losing the focus changes only what is displayed; text() gave the plain digits and
    // displayText() now adds the thousands point.
    other->setFocus();
    ASSERT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->displayText(), QStringLiteral("1.234"));
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayText(), QStringLiteral("1234"));
    // The unfocused box paints its own text, not the edit's.
    edit->setShowSeparator(true);
    // Two pictures of the unfocused box, with and without the separator, must differ;
    // displayText() alone would not show that the painting follows the setting.
    const QImage withSeparator = edit->grab().toImage();
    edit->setShowSeparator(false);
    EXPECT_NE(edit->grab().toImage(), withSeparator);
    edit->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234"));
}

// The beep comes while the focus is leaving, but the focus returns only later through the event
// loop, hence the wait. The exited signal is withheld until a value in range is left.
TEST_F(NumEditTest, outOfRangeBeepsSelectsAndKeepsTheFocusWithoutExit)
{
    edit->setDecimals(0);
    edit->setRange(1, 10);
    edit->setValue(11);
    QSignalSpy exits(edit, &TNumEdit::exited);
    other->setFocus();
    EXPECT_EQ(messages.beeps, 1);
    ASSERT_TRUE(waitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("11"));
    EXPECT_EQ(exits.count(), 0);
    // The upper limit itself is in range, so this time the focus moves on and exited is sent once.
    edit->setValue(10);
    other->setFocus();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumEditTest, onlyAMaximumMakesNegativeValuesFail)
{
    edit->setDecimals(0);
    edit->setRange(0, 10);
    int raised = 0;
    // The handler captures a local by reference; TearDown clears it before the window closes.
    edit->onOutOfRange = [&] { ++raised; };
    edit->setValue(-1);
    other->setFocus();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(messages.beeps, 0); // the handler replaces the beep
    // The handler takes the place of the beep only; the focus still comes back to the box.
    ASSERT_TRUE(waitFor([&] { return edit->hasFocus(); }));
}

TEST_F(NumEditTest, noRangeAcceptsAnything)
{
    // No setRange call here: without limits even a negative value lets the focus go.
    edit->setValue(-5);
    QSignalSpy exits(edit, &TNumEdit::exited);
    other->setFocus();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(messages.beeps, 0);
}

TEST_F(NumEditTest, clickIntoTheUnfocusedBoxSelectsAll)
{
    edit->setDecimals(0);
    edit->setValue(57);
    other->setFocus();
    // Half the height puts the click inside the box whatever the font or style makes of its size.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("57"));
    // The same click with the focus already in the box just places the caret, which drops the
    // selection.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText()); // with the focus: the normal handling only
}

} // namespace
