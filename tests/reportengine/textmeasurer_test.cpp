#include "reportengine/textmeasurer.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using namespace reportengine;

namespace
{

QFont arial(double pt)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pt);
    return f;
}

TEST(TextMeasurer, arialResolvesToAMetricCompatibleFont)
{
    EXPECT_EQ(QFontInfo(arial(8)).family(), QStringLiteral("Liberation Sans"));
    // Liberation Sans has Arial's advance widths: "M" is 0.833 em.
    EXPECT_NEAR(TextMeasurer::width(arial(10), QStringLiteral("M")), 10 * 0.833 * 25.4 / 72, 0.01);
}

TEST(TextMeasurer, widthDoesNotDependOnScreenResolution)
{
    // Exactly proportional to the size: no hinting, no rounding to pixels.
    const QString t = QStringLiteral("Mapeamento de Câmaras");
    EXPECT_NEAR(TextMeasurer::width(arial(16), t), 2 * TextMeasurer::width(arial(8), t), 0.005);
}

struct WrapCase {
    const char* name;
    const char* text;
    WrapMode mode;
    double width;
    std::vector<const char*> lines;
};

class WrapTable : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapTable, breaksLines)
{
    const WrapCase& c = GetParam();
    const QStringList got =
        TextMeasurer::wrap(arial(8), QString::fromUtf8(c.text), c.width, c.mode);
    QStringList expected;
    for (const char* l : c.lines) {
        expected << QString::fromUtf8(l);
    }
    EXPECT_EQ(got, expected);
}

// "aaaa" in Arial 8 is about 6.3 mm wide, a space about 0.8 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTable,
    ::testing::Values(WrapCase{"fits", "aaaa aaaa", WrapMode::Word, 40, {"aaaa aaaa"}},
                      WrapCase{"atWord", "aaaa aaaa", WrapMode::Word, 10, {"aaaa", "aaaa"}},
                      WrapCase{
                          "longWordCut", "aaaaaaaaaaaa", WrapMode::Word, 10, {"aaaaaa", "aaaaaa"}},
                      WrapCase{"anywhere", "aaaa aaaa", WrapMode::Anywhere, 10, {"aaaa a", "aaa"}},
                      WrapCase{"explicitBreak", "a\nb", WrapMode::Word, 40, {"a", "b"}},
                      WrapCase{"noWrap", "aaaa aaaa", WrapMode::None, 5, {"aaaa aaaa"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
