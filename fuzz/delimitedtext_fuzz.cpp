// The legends' delimited lists (memo contents from the database) and the whole-number reader.
#include "fuzzcheck.h"

#include "session/delimitedtext.h"
#include "session/error.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    // The first byte picks the delimiter: the comma the reports use, or another one.
    const QChar delimiter = data[0] < 128 ? QChar(u',') : QChar(char16_t(data[0] & 0x7f));
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QStringList items = session::splitDelimitedText(text, delimiter);
    FUZZ_CHECK(items.size() <= text.size() + 1, "%d items from %d characters", int(items.size()),
               int(text.size()));
    if (!text.contains(u'"')) {
        // Without quotes an item never holds a blank, a control character or the delimiter.
        for (const QString& item : items) {
            for (QChar c : item) {
                FUZZ_CHECK(c.unicode() > 32 && c != delimiter, "item holds U+%04X",
                           unsigned(c.unicode()));
            }
        }
    }

    // Whole numbers: leading blanks, an optional sign, digits, within 32 bits; nothing else.
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(QStringLiteral(" *([+-]?[0-9]+)")));
    const QRegularExpressionMatch m = whole.match(text);
    bool expectOk = false;
    long long expected = 0;
    if (m.hasMatch()) {
        const QString digits = m.captured(1);
        expected = digits.toLongLong(&expectOk);
        expectOk = expectOk && expected >= INT32_MIN && expected <= INT32_MAX;
    }
    try {
        const int value = session::StrToInt(text);
        FUZZ_CHECK(expectOk && value == expected, "StrToInt accepted a text it should refuse");
    } catch (const session::ConversionError&) {
        FUZZ_CHECK(!expectOk, "StrToInt refused %lld", expected);
    }
    return 0;
}
