/*
 * A line edit for numbers that shows plain editable text while focused and paints a formatted
 * number otherwise. The text is the one store of the number: value() parses it and setValue()
 * rewrites it with the current decimals. A typed character goes from keyPressEvent to
 * filterCharacter, which refuses it with a beep, carries it out itself, or leaves it to QLineEdit.
 * The range is checked when the focus leaves, and a value outside it brings the focus back.
 */
#include "forms/numedit.h"

#include "forms/messageservice.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace forms
{

namespace
{

// Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22, X is 24.
constexpr char16_t kCopy = 3;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;
constexpr char16_t kBackspace = 8;

// Keys that never reach the keystroke filter: they move the caret, confirm or leave.
bool isCommandKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        // Keys without text, such as the arrows, end here, so filterCharacter can read the first
        // character without a check.
        return e->text().isEmpty();
    }
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setText(fixedText(0));
}

QChar TNumEdit::decimalSeparator() const
{
    return QLocale().decimalPoint().at(0);
}

QString TNumEdit::fixedText(double v) const
{
    QString t = QString::number(v, 'f', decimals_);
    // Counts zeros plus the decimal point: -0.004 with two decimals gives "-0.00", where 3 + 1
    // equals the 4 characters after the sign, so the sign goes. "-0.05" gives 2 + 1 and keeps it.
    if (t.startsWith('-') && t.mid(1).count('0') + (decimals_ > 0 ? 1 : 0) == t.size() - 1) {
        t.remove(0, 1); // no "-0,00"
    }
    return t.replace('.', decimalSeparator());
}

QString TNumEdit::displayText() const
{
    QLocale locale;
    locale.setNumberOptions(showSeparator_ ? QLocale::NumberOptions()
                                           : QLocale::OmitGroupSeparator);
    return locale.toString(value(), 'f', decimals_);
}

double TNumEdit::value() const
{
    // Digits and the first decimal separator count; anything else is skipped.
    const QString t = text();
    const QChar sep = decimalSeparator();
    // The leading zero makes an empty text read as 0 and ",5" as 0.5.
    QString acc = QStringLiteral("0");
    bool seenSeparator = false;
    for (QChar c : t) {
        if (c >= '0' && c <= '9') {
            acc += c;
        } else if (c == sep && !seenSeparator) {
            acc += '.';
            seenSeparator = true;
        }
    }
    const double v = acc.toDouble();
    return t.startsWith('-') ? -v : v;
}

void TNumEdit::setValue(double v)
{
    setText(fixedText(v));
    // setText drops the selection, so a focused box selects its text again.
    if (hasFocus()) {
        selectAll();
    }
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The number passes through the text, so fewer decimals round it for good: 1,27 becomes 1,3
    // with one decimal, and 1,30 when two are set again.
    const double v = value();
    decimals_ = qBound(0, decimals, 255);
    setValue(v);
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on != showSeparator_) {
        showSeparator_ = on;
        update();
    }
}

void TNumEdit::setRange(double minValue, double maxValue)
{
    // Two zeros switch the check off in focusOutEvent. The present value is not checked here.
    minValue_ = minValue;
    maxValue_ = maxValue;
}

bool TNumEdit::wholeTextSelected() const
{
    return hasSelectedText() && selectedText() == text();
}

void TNumEdit::refuse()
{
    MessageService::instance().beep();
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    // filterCharacter returns true when the key is dealt with, refused or carried out; on false
    // QLineEdit types it.
    if (isCommandKey(e) || !filterCharacter(e)) {
        QLineEdit::keyPressEvent(e);
    }
}

bool TNumEdit::filterCharacter(QKeyEvent* e)
{
    QChar c = e->text().at(0);
    const QChar sep = decimalSeparator();
    // Either key gives the locale's separator, so the keypad's point works where the comma is
    // used.
    const bool replaced = c == '.' || c == ',';
    if (replaced) {
        c = sep;
    }
    const bool digit = c >= '0' && c <= '9';
    if (!mayType(c, digit)) {
        refuse();
        return true;
    }
    if (c == '-') {
        return typeMinus();
    }
    if (c == sep) {
        typeSeparator();
        return true;
    }
    // Typing over a selection already removes text, so room is made only without one.
    if (digit && !hasSelectedText() && !makeRoomForDecimal()) {
        refuse();
        return true;
    }
    if (digit && !fitsAfterTyping(c)) {
        refuse(); // the box takes only as much text as it can show
        return true;
    }
    return false;
}

bool TNumEdit::mayType(QChar c, bool digit) const
{
    const QChar sep = decimalSeparator();
    const char16_t code = c.unicode();
    const bool allowed = digit || c == sep || c == '-' || code == kBackspace || code == kCopy ||
                         code == kPaste || code == kCut;
    if (!allowed) {
        return false;
    }
    // Nothing may stand before the minus sign, also while the number behind it is still zero
    // ("-", "-0,0").
    if (text().startsWith(u'-') && cursorPosition() == 0 && !hasSelectedText() && c != '-') {
        return false;
    }
    // Without decimals there is nothing to separate.
    return c != sep || decimals_ > 0;
}

bool TNumEdit::typeMinus()
{
    if (wholeTextSelected()) {
        return false; // replaces the selection
    }
    // Flips the sign and keeps the caret beside the same digit: "12" with the caret at 1 becomes
    // "-12" with it at 2. A zero value is left as it is, and the key is still consumed.
    const double v = value();
    const int pos = cursorPosition();
    if (v > 0) {
        setText(QLatin1Char('-') + text());
        setCursorPosition(pos + 1);
    } else if (v < 0) {
        setText(text().mid(1));
        setCursorPosition(qMax(0, pos - 1));
    }
    return true;
}

void TNumEdit::typeSeparator()
{
    const QChar sep = decimalSeparator();
    const int existing = int(text().indexOf(sep));
    // A second separator is never typed; the key moves the caret behind the present one, to 3 in
    // "12,50".
    if (existing >= 0 && !wholeTextSelected()) {
        deselect();
        setCursorPosition(existing + 1);
        return;
    }
    if (!fitsAfterTyping(sep)) {
        refuse();
        return;
    }
    if (!wholeTextSelected()) {
        // The separator takes the place of a selection, and the digits it leaves behind it
        // are decimals too.
        if (hasSelectedText()) {
            del();
        }
        const int pos = cursorPosition();
        // With two decimals and the caret at 2 in "12345", the text is cut to "1234" and the
        // insertion gives "12,34".
        if (text().size() - pos > decimals_) {
            setText(text().left(pos + decimals_));
            setCursorPosition(pos);
        }
    }
    insert(QString(sep));
}

bool TNumEdit::makeRoomForDecimal()
{
    const int sepAt = int(text().indexOf(decimalSeparator()));
    const int pos = cursorPosition();
    // There is room before the separator, or while the decimals are not all filled.
    if (sepAt < 0 || pos <= sepAt || text().size() - sepAt - 1 < decimals_) {
        return true;
    }
    // At the end of the text no later digit can give way, so the caller refuses the key.
    // Elsewhere, "1,23" with the caret at 2 drops the 3, and typing 9 gives "1,92".
    if (pos >= text().size()) {
        return false;
    }
    // The new digit takes the place of the last one.
    setText(text().left(text().size() - 1));
    setCursorPosition(pos);
    return true;
}

bool TNumEdit::fitsAfterTyping(QChar c) const
{
    // Builds the text as it would stand after the key, selection replaced, and measures it against
    // the inner width less a few pixels.
    QString next = text();
    int from = cursorPosition();
    if (hasSelectedText()) {
        from = selectionStart();
        next.remove(from, selectedText().size());
    }
    next.insert(from, c);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QRect r = style()
                        ->subElementRect(QStyle::SE_LineEditContents, &frame, this)
                        .marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(next) <= r.width() - 4;
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    selectOnRelease_ = e->reason() == Qt::MouseFocusReason;
    // Brings the text to the full number of decimals before editing: "5" becomes "5,00" with two.
    setText(fixedText(value()));
    QLineEdit::focusInEvent(e);
    emit entered();
    // Comes last, so the text is selected even if a slot of entered() has set a new value.
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    // Both limits at zero mean that no range is set.
    const bool checked = !(minValue_ == 0 && maxValue_ == 0);
    const double v = value();
    if (checked && (v > maxValue_ || v < minValue_)) {
        // The line edit must still see its focus loss, but exited() is not emitted for a refused
        // value.
        QLineEdit::focusOutEvent(e);
        if (onOutOfRange) {
            onOutOfRange();
        } else {
            refuse();
        }
        // Back into the box once the focus change that is under way has ended.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return;
    }
    QLineEdit::focusOutEvent(e);
    update();
    emit exited();
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    // A click that brought the focus (given before the press arrives) selects the whole text
    // once the click is over; the line edit would drop a selection made earlier, taking the
    // press on selected text for the start of a drag.
    selectOnRelease_ = selectOnRelease_ && e->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(e);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class ends its own mouse handling first, then the selection is made.
    QLineEdit::mouseReleaseEvent(e);
    if (selectOnRelease_) {
        selectOnRelease_ = false;
        selectAll();
    }
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Without the focus the panel and the number are drawn here, because displayText can hold
    // group separators that the editable text lacks.
    QPainter p(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
    const QMargins m = textMargins();
    r = r.marginsRemoved(m);
    const QString t = displayText();
    const int textWidth = fontMetrics().horizontalAdvance(t);
    const int leftMargin = 1;
    int x;
    const Qt::Alignment a = alignment();
    if (a & Qt::AlignRight) {
        // With the right edge at 99 and a text 40 wide, x is 57.
        x = r.right() - textWidth - leftMargin - 1;
    } else if (a & Qt::AlignHCenter) {
        x = (r.left() + r.right() - textWidth) / 2;
    } else {
        x = r.left() + leftMargin;
    }
    // A formatted number wider than the box is cut at the contents' edge.
    p.setClipRect(r);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const int y = r.top() + (r.height() - fontMetrics().height()) / 2;
    // x already carries the alignment, so the text is drawn from the left of its own rectangle.
    p.drawText(QRect(x, y, textWidth + 2, fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop, t);
}

} // namespace forms
