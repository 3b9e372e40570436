/*
 * Two scanners over typed text, each moving an index p forward: one splits a list into items, the
 * other checks and converts a whole number. The splitter accepts whatever it is given, while the
 * converter throws on text it cannot read in full.
 */
#include "session/delimitedtext.h"

#include "session/error.h"

namespace session
{

namespace
{

bool isBlank(QChar c)
{
    // NUL is left out of the range because it ends the text instead of separating items.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QStringList splitDelimitedText(const QString& text, QChar delimiter)
{
    QStringList items;
    // The text ends at a NUL, as the string lists' C strings do; an item stopped there would
    // never move on.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const int n = int(nul < 0 ? text.size() : nul);
    int p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlank(text[p])) {
            ++p;
        }
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text[p] == u'"') {
            ++p;
            while (p < n) {
                // A doubled quote adds one quote and reading goes on, so "a""b" gives a"b. Without
                // a closing quote the item runs to the end of the text.
                if (text[p] == u'"') {
                    if (p + 1 < n && text[p + 1] == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const int start = p;
            while (p < n && !isBlank(text[p]) && text[p] != delimiter) {
                ++p;
            }
            item = text.mid(start, p - start);
        }
        items << item;
        skipBlanks();
        if (p < n && text[p] == delimiter) {
            // Only a delimiter that is the very last character adds an empty item: "12," gives 12
            // and "", while "12, " gives just 12.
            if (p + 1 == n) {
                items << QString();
            }
            ++p;
            skipBlanks();
        }
    }
    return items;
}

int StrToInt(const QString& text)
{
    int p = 0;
    while (p < text.size() && text[p] == u' ') {
        ++p;
    }
    const QString rest = text.mid(p);
    bool digitsOnly = !rest.isEmpty();
    for (int k = 0; k < rest.size(); ++k) {
        const QChar c = rest[k];
        // A sign counts only in first place with something after it, so "-7" passes and "-" alone
        // does not.
        const bool sign = k == 0 && (c == u'+' || c == u'-') && rest.size() > 1;
        if (!sign && !(c >= u'0' && c <= u'9')) {
            digitsOnly = false;
            break;
        }
    }
    bool ok = false;
    // The scan above is needed because toInt itself tolerates surrounding blanks. toInt still
    // catches overflow: 2147483648 is all digits but leaves ok false, and so throws.
    const int value = digitsOnly ? rest.toInt(&ok) : 0;
    if (!ok) {
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    return value;
}

} // namespace session
