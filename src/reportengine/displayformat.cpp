/*
 * Turns field values into printed text according to template formats. formatValue takes a value of
 * unknown type: dates go through toQtDateTimeFormat, which translates the notation into a Qt
 * format string, and numbers through formatNumber when there is a format. formatNumber picks a
 * section, parseSection splits it into literals and digit counts, and renderSection builds the
 * text from these and an absolute value. No state is kept between calls, so a format is parsed
 * again for each value.
 */
#include "reportengine/displayformat.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace reportengine
{

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

namespace
{

bool isIntegral(const QVariant& v)
{
    // Whatever isNumeric accepts apart from Double and Float counts as whole, so a type added
    // there is printed through toLongLong by formatValue.
    return isNumeric(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// One section of a number format: literal prefix, digit pattern, literal suffix.
struct NumberSection {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    int minIntegerDigits = 0;
};

// One index moves through three stages: literals up to the first digit character, the digit
// pattern, then the rest as suffix. "#,0.00" gives thousands, one required integer digit and 2 for
// both decimal counts. An unquoted "," or "." starts the pattern, so a prefix holding one must
// quote it.
NumberSection parseSection(const QString& s)
{
    NumberSection sec;
    int i = 0;
    auto isDigitChar = [](QChar c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    while (i < s.size() && !isDigitChar(s[i])) {
        if (s[i] == '"' || s[i] == '\'') {
            const QChar q = s[i++];
            while (i < s.size() && s[i] != q) {
                sec.prefix += s[i++];
            }
            // Steps over the closing quote. After an unclosed one i ends past the size, which the
            // i < s.size() tests below still handle.
            ++i;
            continue;
        }
        sec.prefix += s[i++];
    }
    bool afterPoint = false;
    while (i < s.size() && isDigitChar(s[i])) {
        const QChar c = s[i++];
        if (c == ',') {
            sec.thousands = true;
        } else if (c == '.') {
            afterPoint = true;
        } else if (afterPoint) {
            ++sec.maxDecimals;
            if (c == '0') {
                // A "0" makes all decimals up to its place required, while "#" raises only the
                // maximum: "0.0#" gives 1 and 2, "0.#0" gives 2 and 2.
                sec.minDecimals = sec.maxDecimals;
            }
        } else if (c == '0') {
            ++sec.minIntegerDigits;
        }
    }
    for (; i < s.size(); ++i) {
        if (s[i] != '"' && s[i] != '\'') {
            sec.suffix += s[i];
        }
    }
    return sec;
}

// Expects a value without sign; the minus comes from the section's literals or from formatNumber.
// Rounding comes first, then trimming, padding and grouping: 1234.5 with "#,0.00" goes from
// "1234.50" to "1.234,50" under pt_BR.
QString renderSection(double absValue, const NumberSection& sec, const QLocale& locale)
{
    QString digits = QString::number(absValue, 'f', sec.maxDecimals);
    QString intPart = digits.section('.', 0, 0);
    QString fracPart = digits.section('.', 1, 1);
    while (fracPart.size() > sec.minDecimals && fracPart.endsWith('0')) {
        fracPart.chop(1);
    }
    // Without a required integer digit a lone zero disappears: 0.5 with "#.00" prints ",50" under
    // pt_BR.
    if (intPart == QLatin1String("0") && sec.minIntegerDigits == 0) {
        intPart.clear();
    }
    while (intPart.size() < sec.minIntegerDigits) {
        intPart.prepend('0');
    }
    if (sec.thousands) {
        const QString group = locale.groupSeparator();
        // Works from the right so that an insertion never shifts a position still to come:
        // "1234567" is split at 4, then at 1. Stopping above 0 keeps "123" free of a leading
        // separator.
        for (int pos = int(intPart.size()) - 3; pos > 0; pos -= 3) {
            intPart.insert(pos, group);
        }
    }
    QString out = sec.prefix + intPart;
    if (!fracPart.isEmpty()) {
        out += locale.decimalPoint() + fracPart;
    }
    return out + sec.suffix;
}

// The first character of a locale format that is neither a letter nor a quote.
QString separatorOf(const QString& localeFormat, QChar fallback)
{
    for (QChar c : localeFormat) {
        if (!c.isLetter() && c != '\'' && !c.isSpace()) {
            return QString(c);
        }
    }
    return QString(fallback);
}

// The Qt field for a run of n letters c of the template notation, or a null text when c names
// no field. afterHour tells the minutes ("hh:mm") from the month; each field sets it for the
// next run.
QString qtDateTimeField(QChar c, int n, bool& afterHour)
{
    // Read before it is cleared, so an hour affects only the next field: in "hh:mm mm" the first
    // run is minutes and the second the month.
    const bool minutesMayFollow = afterHour;
    afterHour = false;
    switch (c.unicode()) {
    case 'd':
        return QString(qMin(n, 4), 'd');
    case 'm':
        // Three or more letters name a month even after an hour, since minutes have at most two.
        return minutesMayFollow && n <= 2 ? QString(n, 'm') : QString(qMin(n, 4), 'M');
    case 'y':
        return n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'h':
        afterHour = true;
        return QString(qMin(n, 2), 'h');
    case 'n':
        return QString(qMin(n, 2), 'm');
    case 's':
        return QString(qMin(n, 2), 's');
    case 'z':
        return QStringLiteral("zzz");
    default:
        afterHour = minutesMayFollow; // literal text leaves it as it was
        return {};
    }
}

// Builds a Qt format: fields as they come, literal text gathered and quoted once, because two
// quoted runs side by side would read as an escaped quote.
class QtFormatWriter
{
public:
    void field(const QString& qtField)
    {
        flush();
        out_ += qtField;
    }
    void literal(const QString& text) { pending_ += text; }
    QString finish()
    {
        // Literal text at the end has no later field to flush it.
        flush();
        return out_;
    }

private:
    void flush()
    {
        if (!pending_.isEmpty()) {
            // Inside quotes Qt reads two apostrophes as one, so an apostrophe in the text has to
            // be doubled.
            out_ += '\'' + QString(pending_).replace('\'', QLatin1String("''")) + '\'';
            pending_.clear();
        }
    }

    QString out_;
    QString pending_;
};

} // namespace

// Takes runs of one letter, whatever their case. Under pt_BR "dd/mm/yyyy hh:nn" becomes
// "dd'/'MM'/'yyyy' 'hh':'mm".
QString toQtDateTimeFormat(const QString& format, const QLocale& locale)
{
    QtFormatWriter out;
    bool afterHour = false;
    // Lowered a character at a time: a whole text lowered can grow ("İ" gives two characters)
    // and would no longer line up with format.
    const int size = int(format.size());
    int i = 0;
    while (i < size) {
        const QChar c = format[i].toLower();
        if (c == '"' || c == '\'') {
            // An unclosed quote makes the rest of the format literal. Quoted text leaves afterHour
            // alone, so the "mm" in "hh'h'mm" still means minutes.
            const int end = int(format.indexOf(format[i], i + 1));
            const int stop = end < 0 ? int(format.size()) : end;
            out.literal(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        int n = 1;
        while (i + n < size && format[i + n].toLower() == c) {
            ++n;
        }
        const QString field = qtDateTimeField(c, n, afterHour);
        if (!field.isNull()) {
            out.field(field);
        } else if (c == '/') {
            out.literal(separatorOf(locale.dateFormat(QLocale::ShortFormat), '/'));
        } else if (c == ':') {
            out.literal(separatorOf(locale.timeFormat(QLocale::ShortFormat), ':'));
        } else {
            out.literal(format.mid(i, n));
        }
        i += n;
    }
    return out.finish();
}

// An absent or empty zero or negative section falls back to the first one. With "#,0.00;-#,0.00",
// -1234.5 uses the second section, whose own literal supplies the minus: "-1.234,50" under pt_BR.
QString formatNumber(double value, const QString& format, const QLocale& locale)
{
    const QStringList sections = format.split(';');
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        return renderSection(0, parseSection(sections[2]), locale);
    }
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        return renderSection(-value, parseSection(sections[1]), locale);
    }
    const NumberSection pos = parseSection(sections[0]);
    QString text = renderSection(std::fabs(value), pos, locale);
    // A value that rounds to zero prints without a sign.
    const bool showsDigits =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    // With "0.00", -0.001 gives "0,00" under pt_BR and gets no minus, while -0.01 gives "-0,01".
    // The minus goes before any prefix.
    if (value < 0 && showsDigits) {
        text.prepend('-');
    }
    return text;
}

QString formatPlainNumber(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as "0,3" under pt_BR.
    return plain.toString(value, 'g', 15);
}

QString formatValue(const QVariant& value, const QString& format, const QLocale& locale)
{
    // Tested before any conversion, because a null number would convert to 0 and print as a real
    // zero.
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(toQtDateTimeFormat(
            format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : format, locale));
    case QMetaType::QDate:
        return value.toDate().toString(
            toQtDateTimeFormat(format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format, locale));
    default:
        break;
    }
    if (isNumeric(value)) {
        if (!format.isEmpty()) {
            return formatNumber(value.toDouble(), format, locale);
        }
        if (isIntegral(value)) {
            // Avoids double, which holds whole numbers exactly only up to 2^53.
            return QString::number(value.toLongLong());
        }
        return formatPlainNumber(value.toDouble(), locale);
    }
    return value.toString();
}

} // namespace reportengine
