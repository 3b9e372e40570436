/*
 * Moves a path without replacing an existing target and makes a folder, giving back strerror's
 * text when the system refuses.
 */
#include "erpdb/filesystemops_p.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace erpdb::detail
{

QString renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    int rc = renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without RENAME_NOREPLACE: check, then rename.
        if (QFileInfo::exists(to)) {
            // rc is still nonzero here, so the return below reports the existing target through
            // errno.
            errno = EEXIST;
        } else {
            rc = std::rename(src.constData(), dst.constData());
        }
    }
    return rc == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

QString makeFolder(const QString& path)
{
    // The process umask still narrows these mode bits.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return QString();
}

} // namespace erpdb::detail
