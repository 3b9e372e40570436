// Prints what TextMeasurer and plain font metrics give on this process's screen, for the test
// that runs it under another screen resolution.
#include "reportengine/textmeasurer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    out.setRealNumberPrecision(17);
    out << "dpi " << QGuiApplication::primaryScreen()->logicalDotsPerInch() << '\n';
    for (double pt : {7.0, 8.0, 10.0, 16.0}) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(pt);
        const QString text = QStringLiteral("Mapeamento de Câmaras de Resfriamento");
        // Screen metrics of a point size follow the resolution; the measurer must not.
        out << "screen " << pt << ' ' << QFontMetricsF(font).horizontalAdvance(text) << '\n';
        out << "width " << pt << ' ' << reportengine::TextMeasurer::width(font, text) << '\n';
        out << "height " << pt << ' ' << reportengine::TextMeasurer::lineHeight(font) << '\n';
        out << "wrap " << pt << ' '
            << reportengine::TextMeasurer::wrap(font, text, 30, reportengine::WrapMode::Word)
                   .join(u'|')
            << '\n';
    }
    return 0;
}
