/*
 * Moves a path and makes a folder through the wide Win32 calls, turning a failure into the
 * system's own message.
 */
#include "erpdb/filesystemops_p.h"

#include <QDir>

#include <windows.h>

namespace erpdb::detail
{

namespace
{

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString lastErrorText()
{
    wchar_t* text = nullptr;
    // Read first, because later API calls may overwrite the thread's last error.
    const DWORD code = GetLastError();
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // System messages end in a line break, hence trimmed; without a message the bare code is
    // reported.
    const QString message = text ? QString::fromWCharArray(text).trimmed()
                                 : QStringLiteral("error %1").arg(code);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the caller free the text.
    LocalFree(text);
    return message;
}

} // namespace

QString renameNoReplace(const QString& from, const QString& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when to exists.
    return MoveFileExW(native(from).c_str(), native(to).c_str(), 0) ? QString() : lastErrorText();
}

QString makeFolder(const QString& path)
{
    return CreateDirectoryW(native(path).c_str(), nullptr) ? QString() : lastErrorText();
}

} // namespace erpdb::detail
