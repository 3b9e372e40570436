/*
 * Resolves the running executable's link and cuts off its file name.
 */
#include "session/programfolder.h"

#include <QFileInfo>

namespace session
{

QString programFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2);
}

} // namespace session
