#include "support/testsupport.h"

#include <QFile>

namespace testsupport {

QString sourcePath(const QString& relative)
{
    return QStringLiteral(RASTRO_SOURCE_DIR "/") + relative;
}

QString buildPath(const QString& relative)
{
    return QStringLiteral(RASTRO_BUILD_DIR "/") + relative;
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

} // namespace testsupport
