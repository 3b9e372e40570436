/*
 * Resolves the /proc/self/exe link and cuts off the executable's name.
 */
#include "platform/programfolder.h"

#include <QFileInfo>

namespace platform
{

QString programFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2);
}

} // namespace platform
