/*
 * Opens each path just long enough to read its identity, then compares the two; a path that cannot
 * be opened or queried makes the answer false.
 */
#include "forms/fileidentity.h"

#include <QDir>

#include <windows.h>

namespace forms
{

namespace
{

// Opened for no access at all, which a file held open by others still allows.
bool identity(const QString& path, BY_HANDLE_FILE_INFORMATION& info)
{
    // OPEN_EXISTING keeps the check from creating a file, and the backup flag lets directories be
    // opened too.
    const HANDLE h = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
}

} // namespace

bool sameExistingFile(const QString& a, const QString& b)
{
    BY_HANDLE_FILE_INFORMATION ia {}, ib {};
    // The file index is unique only within a volume, hence the serial number.
    return identity(a, ia) && identity(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

} // namespace forms
