/*
 * Compares what stat reports for both paths, following symbolic links; a path that cannot be
 * examined gives false.
 */
#include "forms/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

namespace forms
{

bool sameExistingFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace forms
