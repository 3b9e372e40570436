// The display formats of the report templates: numbers in the "#,0.00;-#,0.00" notation and
// dates in "dd/mm/yyyy hh:nn", applied the way the band layouter applies them.
#include "fuzzcheck.h"

#include "reportengine/displayformat.h"

#include <QDateTime>
#include <QLocale>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    static const QLocale c = QLocale::c();
    const QLocale& locale = in.ConsumeBool() ? brazil : c;
    const double number = in.ConsumeFloatingPoint<double>();
    const qlonglong whole = in.ConsumeIntegral<qlonglong>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QString format = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));

    // Never throws (an exception would end the run), whatever the value.
    reportengine::formatValue(QVariant(number), format, locale);
    reportengine::formatValue(QVariant(whole), format, locale);
    for (double v : {0.0, -0.0, 1e308, -1e-300, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        reportengine::formatNumber(v, format, locale);
    }

    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
    const QString qtFormat = reportengine::toQtDateTimeFormat(format, locale);
    const QString dateText = reportengine::formatValue(QVariant(when), format, locale);
    reportengine::formatValue(QVariant(when.date()), format, locale);
    // Text without a single format letter, separator or quote prints as it stands.
    bool literalOnly = !format.isEmpty();
    for (QChar ch : format.toLower()) {
        if (QStringView(u"dmyhnsz/:\"'").contains(ch)) {
            literalOnly = false;
            break;
        }
    }
    if (literalOnly) {
        FUZZ_CHECK(dateText == format, "literal format changed: [%s] -> [%s] via [%s]",
                   qPrintable(format), qPrintable(dateText), qPrintable(qtFormat));
    }
    return 0;
}
