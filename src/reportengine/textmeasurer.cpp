#include "reportengine/textmeasurer.h"
#include "reportengine/templatefonts.h"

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

// Advances of single characters, measured once per font: texts are summed from them (kerning
// is off), which keeps layout linear in the text's length.
class FontMeasures
{
public:
    explicit FontMeasures(const QFont& reference) : metrics_(reference) {}

    double advance(QChar c)
    {
        auto it = advances_.constFind(c.unicode());
        if (it != advances_.constEnd()) {
            return *it;
        }
        const double a = metrics_.horizontalAdvance(c);
        advances_.insert(c.unicode(), a);
        return a;
    }
    double height() const { return metrics_.height(); }

private:
    QFontMetricsF metrics_;
    QHash<char16_t, double> advances_;
};

FontMeasures& measuresFor(const QFont& font)
{
    // Measured at one pixel size whatever the point size: the face is what tells fonts apart.
    // Layout only, on one thread: the painting reads the line heights from the text styles.
    static QHash<QString, std::shared_ptr<FontMeasures>> cache;
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) +
                        QLatin1Char(font.italic() ? 'i' : 'n') + QString::number(font.stretch());
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont reference = TextMeasurer::layoutFont(font);
        reference.setPixelSize(int(kReferencePixels));
        it = cache.insert(key, std::make_shared<FontMeasures>(reference));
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
    resolveTemplateFonts();
    QFont f = font;
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double TextMeasurer::width(const QFont& font, const QString& text)
{
    FontMeasures& m = measuresFor(font);
    double units = 0;
    for (QChar c : text) {
        units += m.advance(c);
    }
    return units * mmPerUnit(font);
}

double TextMeasurer::lineHeight(const QFont& font)
{
    return measuresFor(font).height() * mmPerUnit(font);
}

QStringList TextMeasurer::wrap(const QFont& font, const QString& text, double widthMm,
                               WrapMode mode)
{
    QStringList lines;
    FontMeasures& m = measuresFor(font);
    const double limit = widthMm / mmPerUnit(font) + 1e-6;
    for (QString rest : text.split('\n')) {
        if (rest.endsWith('\r')) {
            rest.chop(1);
        }
        if (mode == WrapMode::None) {
            lines << rest;
            continue;
        }
        int start = 0;
        while (start < rest.size()) {
            // Longest run from `start` that fits; at least one character.
            double used = 0;
            int end = start;
            while (end < rest.size() && (end == start || used + m.advance(rest[end]) <= limit)) {
                used += m.advance(rest[end]);
                ++end;
            }
            if (end == rest.size()) {
                lines << rest.mid(start);
                break;
            }
            int cut = end;
            if (mode == WrapMode::Word) {
                const int space = int(rest.lastIndexOf(' ', end));
                if (space > start) {
                    cut = space;
                }
            }
            QString line = rest.mid(start, cut - start);
            if (mode == WrapMode::Word) {
                while (line.endsWith(' ')) {
                    line.chop(1);
                }
            }
            lines << line;
            start = cut;
            if (mode == WrapMode::Word) {
                while (start < rest.size() && rest[start] == ' ') {
                    ++start;
                }
            }
        }
        if (rest.isEmpty()) {
            lines << QString();
        }
    }
    return lines;
}

} // namespace reportengine
