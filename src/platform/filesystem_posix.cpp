#include "platform/filesystem.h"

#include <QFile>
#include <QFileDevice>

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
    if (error) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
    }
    return false;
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
    int result = 0;
    do {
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

} // namespace platform
