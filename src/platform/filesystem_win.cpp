/*
 * Carries out the file operations with the wide-character Windows API, after native() has
 * converted each path. Where a reason is wanted, a failed call ends in fail(), which turns the
 * thread's last error into text and returns false. File identity and folder reading need an open
 * handle, which is closed again before the answer is returned.
 */
#include "platform/filesystem.h"

#include <QDir>
#include <QFileDevice>

#include <io.h>
#include <windows.h>

namespace platform
{

namespace
{

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool fail(QString* error)
{
    // Read before anything else, because later calls may replace the thread's last error.
    const DWORD code = GetLastError();
    if (error) {
        // FormatMessageW allocates the buffer itself, hence the LocalFree below. If the system has
        // no message, text stays null and the code is shown instead: 1234 gives "erro 1234".
        wchar_t* text = nullptr;
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        *error =
            text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("erro %1").arg(code);
        LocalFree(text);
    }
    return false;
}

// Opened for no access at all, which a file held open by others still allows.
bool identity(const QString& path, BY_HANDLE_FILE_INFORMATION& info)
{
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder as well as a file.
    const HANDLE h =
        CreateFileW(native(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
}

} // namespace

bool syncFile(QFileDevice& file, QString* error)
{
    if (!file.flush()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    // FlushFileBuffers needs the system handle behind the C runtime descriptor; the flush above
    // has already handed over Qt's buffer.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return (handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle)) || fail(error);
}

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    return MoveFileExW(native(from).c_str(), native(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           fail(error);
}

bool renameNoReplace(const QString& from, const QString& to, QString* error)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when to exists.
    return MoveFileExW(native(from).c_str(), native(to).c_str(), 0) || fail(error);
}

bool makeFolder(const QString& path, QString* error)
{
    return CreateDirectoryW(native(path).c_str(), nullptr) || fail(error);
}

PathStatus pathStatus(const QString& path)
{
    PathStatus status;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(native(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD code = GetLastError();
        // These codes leave the default Missing: nothing by that name, a name Windows cannot
        // accept, or a network path not found.
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND &&
            code != ERROR_INVALID_NAME && code != ERROR_BAD_NETPATH) {
            status.kind = PathStatus::Unreadable;
            // fail() reads the last error again, so the code tested above is put back for it.
            SetLastError(code);
            fail(&status.reason);
        }
        return status;
    }
    const bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    const bool isDevice = data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE;
    status.kind = isFolder ? PathStatus::Folder : isDevice ? PathStatus::Other : PathStatus::File;
    // The size comes in two 32-bit halves. The high one is widened before the shift: high 1 and
    // low 5 give 4294967301.
    status.size = (qint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return status;
}

// Opening it, as the database will, is the one check Windows' access rules answer truly.
bool canRead(const QString& path, bool folder, QString* reason)
{
    const HANDLE h = CreateFileW(native(path).c_str(), folder ? FILE_LIST_DIRECTORY : GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return fail(reason);
    }
    CloseHandle(h);
    return true;
}

bool sameExistingFile(const QString& a, const QString& b)
{
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    // The file index is unique only within a volume, so the serial number is compared too. A path
    // that cannot be opened matches nothing.
    return identity(a, ia) && identity(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

} // namespace platform
