#include "reportengine/textmeasurer.h"

#include <QFontMetricsF>
#include <QHash>

#include <memory>

namespace reportengine
{

namespace
{

// Fonts are measured at a large fixed pixel size and scaled: the glyph advances that a font
// engine rounds to whole pixels then err by less than 0.05 %, at any point size.
constexpr double kReferencePixels = 2048.0;
constexpr double kMmPerPoint = 25.4 / 72.0;

const QFontMetricsF& metricsFor(const QFont& font)
{
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    QFont reference = TextMeasurer::layoutFont(font);
    reference.setPixelSize(int(kReferencePixels));
    const QString key = reference.key();
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.insert(key, std::make_shared<QFontMetricsF>(reference));
    }
    return **it;
}

// mm per reference pixel for the font's point size.
double mmPerUnit(const QFont& font)
{
    return font.pointSizeF() * kMmPerPoint / kReferencePixels;
}

} // namespace

QFont TextMeasurer::layoutFont(const QFont& font)
{
    QFont f = font;
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double TextMeasurer::width(const QFont& font, const QString& text)
{
    return metricsFor(font).horizontalAdvance(text) * mmPerUnit(font);
}

double TextMeasurer::lineHeight(const QFont& font)
{
    return metricsFor(font).height() * mmPerUnit(font);
}

QStringList TextMeasurer::wrap(const QFont& font, const QString& text, double widthMm,
                               WrapMode mode)
{
    QStringList lines;
    const QFontMetricsF& fm = metricsFor(font);
    const double limit = widthMm / mmPerUnit(font) + 1e-6;
    for (const QString& paragraph : text.split('\n')) {
        QString rest = paragraph;
        if (rest.endsWith('\r')) {
            rest.chop(1);
        }
        if (mode == WrapMode::None) {
            lines << rest;
            continue;
        }
        while (fm.horizontalAdvance(rest) > limit && rest.size() > 1) {
            // Longest prefix that fits, by growing one character at a time from a guess.
            int fit = 1;
            while (fit < rest.size() && fm.horizontalAdvance(rest.left(fit + 1)) <= limit) {
                ++fit;
            }
            int cut = fit;
            if (mode == WrapMode::Word) {
                const int space = int(rest.lastIndexOf(' ', fit));
                if (space > 0) {
                    cut = space;
                }
            }
            QString line = rest.left(cut);
            if (mode == WrapMode::Word) {
                while (line.endsWith(' ')) {
                    line.chop(1);
                }
            }
            lines << line;
            rest = rest.mid(cut);
            if (mode == WrapMode::Word) {
                while (rest.startsWith(' ')) {
                    rest.remove(0, 1);
                }
            }
        }
        lines << rest;
    }
    return lines;
}

} // namespace reportengine
