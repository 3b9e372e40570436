// The numeric edit's keystroke filter, fed real key events (and the caret moves and selections
// a mouse makes) on a box that starts with a number in it.
#include "fuzzcheck.h"

#include "forms/messageservice.h"
#include "forms/numedit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>

#include <cstddef>
#include <cstdint>

namespace
{

class Silent : public forms::MessageService
{
public:
    void information(QWidget*, const QString&) override {}
    void warning(QWidget*, const QString&) override {}
    void error(QWidget*, const QString&) override {}
    void beep() override {}
};

// What the filter keeps: an optional leading minus, digits, at most one decimal separator
// (none without decimals) and at most `decimals` digits after it.
bool wellFormed(const QString& text, QChar sep, int decimals)
{
    int separators = 0;
    int after = 0;
    for (int k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == u'-' && k == 0) {
            continue;
        }
        if (c == sep) {
            ++separators;
            continue;
        }
        if (c < u'0' || c > u'9') {
            return false;
        }
        after += separators > 0;
    }
    return separators <= (decimals > 0 ? 1 : 0) && after <= decimals;
}

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char16_t* text;
};

const Key kKeys[] = {
    {Qt::Key_0, {}, u"0"},
    {Qt::Key_1, {}, u"1"},
    {Qt::Key_5, {}, u"5"},
    {Qt::Key_9, {}, u"9"},
    {Qt::Key_Period, {}, u"."},
    {Qt::Key_Comma, {}, u","},
    {Qt::Key_Minus, {}, u"-"},
    {Qt::Key_Backspace, {}, u"\b"},
    {Qt::Key_Delete, {}, u"\x7f"},
    {Qt::Key_Home, {}, u""},
    {Qt::Key_End, {}, u""},
    {Qt::Key_Left, {}, u""},
    {Qt::Key_Right, {}, u""},
    {Qt::Key_A, {}, u"a"},
    {Qt::Key_Space, {}, u" "},
    {Qt::Key_Plus, {}, u"+"},
    {Qt::Key_E, {}, u"e"},
    {Qt::Key_C, Qt::ControlModifier, u"\x03"},
    {Qt::Key_X, Qt::ControlModifier, u"\x18"},
    {Qt::Key_V, Qt::ControlModifier, u"\x16"},
    {Qt::Key_A, Qt::ControlModifier, u"\x01"},
    {Qt::Key_Z, Qt::ControlModifier, u"\x1a"},
    {Qt::Key_Left, Qt::ShiftModifier, u""},
    {Qt::Key_Home, Qt::ShiftModifier, u""},
};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz-numedit";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    static Silent silent;
    forms::MessageService::setInstance(&silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 256) {
        return 0;
    }
    // The clipboard outlives an input: emptied, every input starts alike and replays alike.
    QGuiApplication::clipboard()->clear();
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(data[0] & 1 ? brazil : QLocale::c());
    forms::TNumEdit edit;
    edit.resize(60 + (data[0] >> 1), 24);
    edit.setDecimals(data[1] % 5);
    const QChar sep = QLocale().decimalPoint().at(0);
    for (size_t k = 2; k < size; ++k) {
        const uint8_t op = data[k];
        const QString before = edit.text();
        bool pasted = false;
        if (op < 0xe0) {
            const Key& key = kKeys[op % kKeyCount];
            pasted = key.key == Qt::Key_V || key.key == Qt::Key_Z;
            QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, QString::fromUtf16(key.text));
            QCoreApplication::sendEvent(&edit, &press);
        } else if (op < 0xf0) {
            edit.setCursorPosition(op - 0xe0); // a click into the text
        } else if (op < 0xf8 && k + 1 < size) {
            const int start = qMin(op - 0xf0, int(edit.text().size()));
            edit.setSelection(start, int(data[++k] % 8) - 2); // a drag
        } else if (k + 2 < size) {
            // Any other character typed.
            const char16_t u = char16_t(data[k + 1] | (data[k + 2] << 8));
            k += 2;
            QKeyEvent press(QEvent::KeyPress, 0, {}, QString(QChar(u)));
            QCoreApplication::sendEvent(&edit, &press);
        }
        // Pasting and undoing bring back text the filter never saw.
        if (!pasted && wellFormed(before, sep, edit.decimals())) {
            FUZZ_CHECK(wellFormed(edit.text(), sep, edit.decimals()),
                       "keystroke 0x%02x turned [%s] into [%s] (decimals %d)", op,
                       qPrintable(before), qPrintable(edit.text()), edit.decimals());
        }
    }
    return 0;
}
