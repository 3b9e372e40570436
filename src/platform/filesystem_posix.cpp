/*
 * Carries out the file operations with POSIX and Linux system calls on paths encoded by
 * QFile::encodeName. Where a reason is wanted, a failed call ends in fail(), which turns errno
 * into text and returns false, so it can close an || expression.
 */
#include "platform/filesystem.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform
{

namespace
{

bool fail(QString* error)
{
    // errno still has to be that of the failed call, so nothing that may change it can come
    // between the two.
    if (error) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
    }
    return false;
}

} // namespace

bool syncFile(QFileDevice& file, QString* error)
{
    // fsync reaches only what the kernel already holds, so Qt's own buffer has to be emptied
    // first.
    if (!file.flush()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    int result = 0;
    do {
        // A signal can interrupt the wait; EINTR then means trying again, not a failed disk.
        result = ::fsync(file.handle());
    } while (result != 0 && errno == EINTR);
    // A file system that cannot sync (EINVAL) has nothing more to put on the disk.
    return result == 0 || errno == EINVAL || fail(error);
}

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
               0 ||
           fail(error);
}

bool renameNoReplace(const QString& from, const QString& to, QString* error)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    int rc = renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without RENAME_NOREPLACE: check, then rename.
        if (QFileInfo::exists(to)) {
            // rc is still nonzero from renameat2, so this errno becomes the reported reason.
            errno = EEXIST;
        } else {
            rc = std::rename(src.constData(), dst.constData());
        }
    }
    return rc == 0 || fail(error);
}

bool makeFolder(const QString& path, QString* error)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 || fail(error);
}

PathStatus pathStatus(const QString& path)
{
    PathStatus status;
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // ENOENT and ENOTDIR leave the default Missing; another error, such as EACCES on a parent
        // folder, becomes Unreadable.
        if (errno != ENOENT && errno != ENOTDIR) {
            status.kind = PathStatus::Unreadable;
            fail(&status.reason);
        }
        return status;
    }
    status.kind = S_ISDIR(st.st_mode)   ? PathStatus::Folder
                  : S_ISREG(st.st_mode) ? PathStatus::File
                                        : PathStatus::Other;
    status.size = qint64(st.st_size);
    return status;
}

bool canRead(const QString& path, bool folder, QString* reason)
{
    return ::access(QFile::encodeName(path).constData(), folder ? R_OK | X_OK : R_OK) == 0 ||
           fail(reason);
}

bool sameExistingFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    // An inode number is unique only within its device, so both are compared.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace platform
