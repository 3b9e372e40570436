/*
 * Reads the separators from the default locale's short patterns on each call and sets the date one
 * between fixed dd, MM and yyyy, so the locale decides the separator but not the field order.
 */
#include "session/shortdate.h"

#include <QLocale>

namespace session
{
namespace
{

// The first character of format that is not part of a field.
QString firstSeparator(const QString& format, const QString& fallback)
{
    for (QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) {
            return QString(c);
        }
    }
    // Reached by a pattern of letters, quotes and spaces alone, and by an empty one.
    return fallback;
}

} // namespace

QString localeDateSeparator()
{
    return firstSeparator(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString localeTimeSeparator()
{
    return firstSeparator(QLocale().timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString shortDateFormat()
{
    const QString sep = localeDateSeparator();
    return QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
}

QString toShortDate(const QDate& date)
{
    return date.toString(shortDateFormat());
}

} // namespace session
