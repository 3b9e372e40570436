// TNumEdit: a one-line edit for a number. While focused it shows the number in plain fixed
// notation and lets through only keystrokes that keep it a number with at most `decimals`
// decimals; unfocused it paints the number itself, with thousands separators if asked.
// Separators are the locale's, read when used.
#pragma once

#include <QLineEdit>

#include <functional>

namespace forms
{

class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals);
    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);
    double value() const;
    void setValue(double value);
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    // Checked when the focus leaves; both 0 means no range.
    void setRange(double minValue, double maxValue);

    // Raised instead of the beep when the range check fails.
    std::function<void()> onOutOfRange;

    // The value as the text holds it: fixed notation, `decimals` decimals, no separators.
    QString fixedText(double value) const;
    // The value as painted without the focus.
    QString displayText() const;

signals:
    void entered(); // the box received the focus (after its text was rewritten)
    void exited();  // the box lost the focus and its value passed the range check

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool filterCharacter(QKeyEvent* e); // true when the key was handled (typed or refused)
    // Whether c (a digit, separator, minus or control code) may be typed where the caret is.
    bool mayType(QChar c, bool digit) const;
    bool typeMinus(); // flips the sign; false when the minus replaces the whole text
    void typeSeparator();
    // Before a digit typed after the separator: false when the decimals are full and the caret
    // is at the end, otherwise drops the last decimal to take the new one.
    bool makeRoomForDecimal();
    void refuse();
    bool wholeTextSelected() const;
    bool fitsAfterTyping(QChar c) const;
    QChar decimalSeparator() const;

    int decimals_ = 2;
    bool showSeparator_ = true;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool selectOnRelease_ = false;
};

} // namespace forms
