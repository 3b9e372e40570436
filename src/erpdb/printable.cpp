/*
 * Shows control, format and line-separating characters as escapes and leaves other text alone.
 * needsEscape picks them by Unicode category, escapeOf spells each one, and printable joins the
 * pieces.
 */
#include "erpdb/printable.h"

#include <algorithm>

namespace erpdb
{
namespace
{

bool needsEscape(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString escapeOf(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    case 0x1b:
        return QStringLiteral("\\e");
    default:
        break;
    }
    const QString hex = QString::number(c.unicode(), 16).toUpper();
    return c.unicode() < 0x100 ? QStringLiteral("\\x") + hex.rightJustified(2, u'0')
                               : QStringLiteral("\\u") + hex.rightJustified(4, u'0');
}

} // namespace

QString printable(const QString& text)
{
    // Backslashes are doubled only if something else needs an escape, so a plain path such as
    // C:\data keeps its single one.
    if (std::none_of(text.cbegin(), text.cend(), needsEscape)) {
        return text;
    }
    // Once escapes appear, a backslash of the text is doubled so that none reads as one.
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (needsEscape(c)) {
            out += escapeOf(c);
        } else if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace erpdb
