/*
 * Runs values of several types through format strings and compares the resulting text exactly. A
 * table of cases covers dates, grouped and decimal numbers, the empty format and values that are
 * not numbers, all under the Brazilian locale. Separate tests repeat a few formats under Danish
 * and US locales, to show that separators come from the locale and not from the format string.
 */
#include "reportengine/displayformat.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace reportengine;

namespace
{

const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);

struct FormatCase {
    // Becomes the last part of the gtest name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    QVariant value;
    // A semicolon separates the format for positive numbers from the one for negative numbers;
    // without a second section a negative number gets a minus sign itself.
    const char* format;
    const char* expected;
};

class DisplayFormatTable : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(DisplayFormatTable, formatsLikeTheTemplatesSay)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format), ptBR).toStdString(), c.expected);
}

// Day, month, hour, minute and second are all different single digits, so a swapped field or a
// lost leading zero shows: "mm" after "hh" must give 08, not 01.
const QDateTime kWhen(QDate(2026, 1, 5), QTime(7, 8, 9));

// Halves round away from zero: 1234.5 gives 1.235 and -3.25 gives -3,3. The sign is settled after
// rounding, so -0.04 gives 0,0. With an empty format a double shows up to fifteen digits, which
// turns 0.30000000000000004 into 0,3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormatTable,
    ::testing::Values(
        FormatCase{"date", QVariant(kWhen), "dd/mm/yyyy", "05/01/2026"},
        FormatCase{"dateOfDateValue", QVariant(kWhen.date()), "dd/mm/yyyy", "05/01/2026"},
        FormatCase{"minutesAfterHour", QVariant(kWhen), "dd/mm/yyyy hh:nn", "05/01/2026 07:08"},
        FormatCase{"mmAfterHourIsMinutes", QVariant(kWhen), "hh:mm", "07:08"},
        FormatCase{"seconds", QVariant(kWhen), "dd/mm/yyyy hh:nn:ss", "05/01/2026 07:08:09"},
        FormatCase{"quotedLiteral", QVariant(kWhen), "dd 'de' mm", "05 de 01"},
        // "İ" lowers to two characters: the rest of the format must stay in step.
        FormatCase{"letterWhoseLowerCaseIsLonger", QVariant(kWhen), "İ 'de' dd", "İ de 05"},
        FormatCase{"thousands", QVariant(1234567), "#,0;-#,0", "1.234.567"},
        FormatCase{"thousandsNegative", QVariant(-1234), "#,0;-#,0", "-1.234"},
        FormatCase{"thousandsRounds", QVariant(1234.5), "#,0;-#,0", "1.235"},
        FormatCase{"zeroWithThousands", QVariant(0), "#,0;-#,0", "0"},
        FormatCase{"twoDecimals", QVariant(5.8), "#,0.00;-#,0.00", "5,80"},
        FormatCase{"twoDecimalsGrouped", QVariant(12345.678), "#,0.00;-#,0.00", "12.345,68"},
        FormatCase{"twoDecimalsNegative", QVariant(-0.5), "#,0.00;-#,0.00", "-0,50"},
        FormatCase{"negativeWithoutSection", QVariant(-3.25), "0.0", "-3,3"},
        FormatCase{"negativeRoundingToZeroHasNoSign", QVariant(-0.04), "0.0", "0,0"},
        FormatCase{"optionalDecimals", QVariant(2.5), "0.##", "2,5"},
        FormatCase{"plainHalf", QVariant(2.5), "", "2,5"},
        FormatCase{"plainInteger", QVariant(12000), "", "12000"},
        FormatCase{"plainWholeDouble", QVariant(3.0), "", "3"},
        FormatCase{"plainFifteenDigits", QVariant(0.1 + 0.2), "", "0,3"},
        FormatCase{"plainNegative", QVariant(-7.25), "", "-7,25"},
        FormatCase{"text", QVariant(QStringLiteral("abc")), "#,0", "abc"},
        FormatCase{"null", QVariant(), "#,0", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayFormat, dateAndTimeSeparatorsAreTheLocales)
{
    // Danish writes both with a point: "/" and ":" in a format stand for the locale's own.
    const QLocale da(QLocale::Danish, QLocale::Denmark);
    EXPECT_EQ(formatValue(QVariant(kWhen), QStringLiteral("dd/mm/yyyy hh:nn:ss"), da),
              QStringLiteral("05.01.2026 07.08.09"));
    // With no format, a date falls back to the locale's own order and separators, with a
    // four-digit year.
    EXPECT_EQ(formatValue(QVariant(kWhen.date()), QString(), da), QStringLiteral("05.01.2026"));
}

TEST(DisplayFormat, usesTheLocaleSeparators)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The comma and the point in the format mark grouping and decimals by role; pt_BR writes the
    // same format with the two swapped.
    EXPECT_EQ(formatNumber(1234.5, QStringLiteral("#,0.00;-#,0.00"), us),
              QStringLiteral("1,234.50"));
    EXPECT_EQ(formatPlainNumber(2.5, us), QStringLiteral("2.5"));
}

} // namespace
