// The library's short date format: two-digit day and month and four-digit year, separated by
// the locale's date separator ("dd/MM/yyyy" under pt_BR). It governs every date the library
// writes into SQL text or shows as a short date.
#pragma once

#include <QDate>
#include <QString>

namespace session
{

// The locale's date and time separators ("/" and ":" under pt_BR).
QString localeDateSeparator();
QString localeTimeSeparator();

// The short date format in QDate::toString notation.
QString shortDateFormat();
QString toShortDate(const QDate& date);

} // namespace session
