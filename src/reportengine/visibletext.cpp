/*
 * Replaces each character that would act on the reader's display with its code point in visible
 * form, and copies the others as they are.
 */
#include "reportengine/visibletext.h"

#include <algorithm>

namespace reportengine
{

namespace
{

bool bidirectionalControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool acts(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || bidirectionalControl(c.unicode());
}

} // namespace

QString visibleText(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), acts)) {
        return text;
    }
    QString out;
    // Room for two replacements of eight characters each; with more, the string grows by itself.
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (acts(c)) {
            // Padded to four digits: a line feed, 0x0A, becomes "<U+000A>".
            out += QStringLiteral("<U+%1>").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace reportengine
