/*
 * Asks Windows for the executable's path and cuts off the file name; a failed or truncated answer
 * gives an empty string.
 */
#include "platform/programfolder.h"

#include <QDir>

#include <windows.h>

namespace platform
{

QString programFolder()
{
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(sizeof path / sizeof path[0]));
    if (n == 0 || n >= sizeof path / sizeof path[0]) {
        return QString();
    }
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n))).section(u'/', 0, -2);
}

} // namespace platform
