// Company 1's logo: shapes only, no text, so the bytes do not depend on installed fonts.
#include "demodata/demowriter_p.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace demodata::detail
{

QByteArray demoLogoBmp()
{
    QImage image(160, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        // A dark red band with a stylised bull's head and three rails.
        p.fillRect(QRect(0, 0, 160, 64), QColor(128, 20, 24));
        p.fillRect(QRect(4, 4, 152, 56), QColor(250, 246, 238));
        QPainterPath head;
        head.moveTo(14, 14);
        head.lineTo(24, 22);
        head.lineTo(40, 22);
        head.lineTo(50, 14);
        head.lineTo(46, 28);
        head.lineTo(40, 30);
        head.lineTo(36, 50);
        head.lineTo(28, 50);
        head.lineTo(24, 30);
        head.lineTo(18, 28);
        head.closeSubpath();
        p.fillPath(head, QColor(128, 20, 24));
        p.fillRect(QRect(28, 32, 3, 3), Qt::white);
        p.fillRect(QRect(34, 32, 3, 3), Qt::white);
        for (int i = 0; i < 3; ++i) {
            p.fillRect(QRect(62, 16 + i * 14, 86 - i * 18, 6), QColor(40, 70, 120));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace demodata::detail
