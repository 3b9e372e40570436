#include "reportengine/textmeasurer.h"

#include "enginetestsupport.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reportengine;
using enginetest::arial;

namespace
{

// On every platform, the offscreen one of Windows with its single font folder included.
TEST(TextMeasurer, arialResolvesToAMetricCompatibleFont)
{
    EXPECT_EQ(QFontInfo(TextMeasurer::layoutFont(arial(8))).family(),
              QStringLiteral("Liberation Sans"));
    // Liberation Sans has Arial's advance widths: "M" is 0.833 em.
    EXPECT_NEAR(TextMeasurer::width(arial(10), QStringLiteral("M")), 10 * 0.833 * 25.4 / 72, 0.01);
}

TEST(TextMeasurer, widthIsExactlyProportionalToThePointSize)
{
    // No hinting, no rounding to pixels.
    const QString t = QStringLiteral("Mapeamento de Câmaras");
    // Rounding to whole pixels at 96 dpi could move a width by up to 0.13 mm, far over this
    // tolerance.
    EXPECT_NEAR(TextMeasurer::width(arial(16), t), 2 * TextMeasurer::width(arial(8), t), 0.005);
}

// The probe's "key size value" lines, on the offscreen screen the configuration file
// describes (none: Qt's default, 96 dpi). Without high-DPI scaling the screen's resolution
// reaches the fonts as it is.
QMap<QString, QString> probe(const QString& configFile)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Named from its own folder: the platform's arguments are split at colons, which a
    // Windows path holds.
    const QFileInfo config(configFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               configFile.isEmpty() ? QStringLiteral("offscreen")
                                    : QStringLiteral("offscreen:configfile=") + config.fileName());
    if (!configFile.isEmpty()) {
        p.setWorkingDirectory(config.path());
    }
    env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    p.setProcessEnvironment(env);
    p.start(testsupport::buildPath(QStringLiteral("textmeasurer-probe")), {});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QMap<QString, QString> lines;
    const QString output = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : output.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const int value = int(line.indexOf(u' ', line.indexOf(u' ') + 1));
        if (line.startsWith(QLatin1String("dpi "))) {
            lines[QStringLiteral("dpi")] = line.mid(4);
        } else if (value > 0) {
            lines[line.left(value)] = line.mid(value + 1);
        }
    }
    return lines;
}

TEST(TextMeasurer, widthDoesNotDependOnScreenResolution)
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "hi", "x": 0, "y": 0, "width": 1600, "height": 1200,
                                  "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closed before the probe starts, so that the buffered text is on disk when the child reads
    // it.
    config.close();

    const QMap<QString, QString> normal = probe(QString());
    const QMap<QString, QString> fine = probe(config.fileName());
    // Proves that each configuration reached its process; two equal screens would make the
    // comparison below meaningless.
    ASSERT_EQ(normal.value(QStringLiteral("dpi")).toStdString(), "96");
    ASSERT_EQ(fine.value(QStringLiteral("dpi")).toStdString(), "192");
    for (const char* size : {"7", "8", "10", "16"}) {
        SCOPED_TRACE(size);
        const QString pt = QLatin1String(size);
        // The screen's own metrics follow the resolution (about twice as wide, give or take
        // the hinting)...
        EXPECT_GT(fine.value("screen " + pt).toDouble(),
                  1.8 * normal.value("screen " + pt).toDouble());
        // ...the layout's do not, to the last digit.
        for (const char* what : {"width ", "height ", "wrap "}) {
            // Compared as text: the probe prints 17 significant digits, enough to tell any two
            // different doubles apart.
            EXPECT_EQ(fine.value(what + pt).toStdString(), normal.value(what + pt).toStdString())
                << what;
            // A key missing from both maps would compare equal as two empty strings.
            EXPECT_FALSE(normal.value(what + pt).isEmpty()) << what;
        }
    }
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

// With a limit of 10 mm, "aaaa aaaa" (about 13.4 mm) breaks at its space, which is in neither
// line. Twelve letters without a space are cut after six: six take about 9.5 mm, seven about 11.
// In Anywhere mode "aaaa a" takes about 8.7 mm and one more letter would pass 10.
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
