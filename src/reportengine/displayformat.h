// Display formats in the notation of the report templates ("dd/mm/yyyy hh:nn", "#,0.00;-#,0.00"),
// rendered with the separators of a QLocale.
#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace reportengine
{

// Date-time notation to Qt's: "mm" is the month, or the minutes right after an hour; "nn" the
// minutes; "/" and ":" are the locale's separators; quoted text is kept.
QString toQtDateTimeFormat(const QString& format, const QLocale& locale = QLocale());

// A number in the "#,0.00;-#,0.00" notation: sections positive;negative;zero, "," anywhere in
// the digits asks for thousands separators, "0" a required digit, "#" an optional one.
QString formatNumber(double value, const QString& format, const QLocale& locale = QLocale());

// A number without a format: up to 15 significant digits, no thousands separator, the
// locale's decimal separator (a half prints as "2,5" under pt_BR).
QString formatPlainNumber(double value, const QLocale& locale = QLocale());

// True for a value of a number type (whole or not), which formatValue shows as a number.
bool isNumeric(const QVariant& value);

// Any field value with an optional format; null values give an empty text.
QString formatValue(const QVariant& value, const QString& format,
                    const QLocale& locale = QLocale());

} // namespace reportengine
