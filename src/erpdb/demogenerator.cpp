/*
 * Builds a new demo database folder from a set of options. The options and the output path are
 * checked first, then the database is written into a temporary folder beside the target, and one
 * rename makes it appear under its final name. Each failure detected here is thrown as DemoError,
 * and until the rename has succeeded the temporary folder removes itself. The option check is a
 * separate function so that the command line can run it before any work starts.
 */
#include "erpdb/demogenerator.h"
#include "erpdb/demowriter_p.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace erpdb
{

// Spelled in capitals because checkLogin upper-cases the typed name before it looks up the
// account.
QString demoUserName()
{
    return QStringLiteral("QUALIDADE");
}

QString demoUserPassword()
{
    return QStringLiteral("qualidade");
}

QString defaultRolePassword()
{
    return QStringLiteral("VORLAUSER2024");
}

// Returns the text of the first rule broken, or an empty string when the options are usable. The
// seed is not checked, as any value will do.
QString validateDemoOptions(const DemoOptions& o)
{
    if (!o.date.isValid()) {
        return QStringLiteral("the demo date is not a valid date");
    }
    if (o.animals < DemoOptions::minAnimals || o.animals > DemoOptions::maxAnimals) {
        return QStringLiteral("--animals must be between %1 and %2")
            .arg(DemoOptions::minAnimals)
            .arg(DemoOptions::maxAnimals);
    }
    if (o.chambers < DemoOptions::minChambers || o.chambers > DemoOptions::maxChambers) {
        return QStringLiteral("--chambers must be between %1 and %2")
            .arg(DemoOptions::minChambers)
            .arg(DemoOptions::maxChambers);
    }
    // Runs after both range checks, so the product is taken from a chamber count already known to
    // be in range. With 4 chambers at least 20 animals are needed.
    if (o.animals < 5 * o.chambers) {
        // Each chamber of the demo line needs a few animals for its special cases.
        return QStringLiteral("--animals must be at least 5 per chamber (%1 for %2 chambers)")
            .arg(5 * o.chambers)
            .arg(o.chambers);
    }
    if (o.days < 1 || o.days > DemoOptions::maxDays) {
        return QStringLiteral("--days must be between 1 and %1").arg(DemoOptions::maxDays);
    }
    // The session splices the role password into SET ROLE, so it admits only what Oracle
    // takes there unquoted.
    if (o.rolePassword.isEmpty() || o.rolePassword.size() > 30) {
        return QStringLiteral("the role password must have 1 to 30 characters");
    }
    // The ASCII test is needed besides isLetterOrNumber, which accepts letters of any script: 'é'
    // is a letter, but its code 233 is rejected.
    for (QChar c : o.rolePassword) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'$' && c != u'#') {
            return QStringLiteral(
                "the role password may hold only letters, digits, '_', '$' and '#'");
        }
    }
    return {};
}

namespace
{

// Moves the finished folder into place, never over an existing one.
void renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    int rc = renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE);
    // EINVAL is the answer of a file system that lacks the flag, ENOSYS that of a kernel without
    // the call. Other errors, such as EEXIST, go straight to the throw below.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without RENAME_NOREPLACE: check, then rename.
        if (QFileInfo::exists(to)) {
            // rc is still -1 here, so the common error path below reports this as "file exists".
            errno = EEXIST;
        } else {
            rc = std::rename(src.constData(), dst.constData());
        }
    }
    if (rc != 0) {
        throw DemoError(QStringLiteral("cannot move the new database to %1: %2")
                            .arg(to, QString::fromLocal8Bit(std::strerror(errno)))
                            .toStdString());
    }
}

} // namespace

DemoResult generateDemoDatabase(const QString& outDir, const DemoOptions& options)
{
    const QString problem = validateDemoOptions(options);
    if (!problem.isEmpty()) {
        throw DemoError(problem.toStdString());
    }
    if (outDir.isEmpty()) {
        throw DemoError("no output folder given");
    }
    // Made absolute and cleaned so that the name and the parent can be split off: "/data/demo/"
    // gives the name "demo" and the parent "/data".
    const QFileInfo target(QDir::cleanPath(QDir(outDir).absolutePath()));
    // exists() follows links, so a link to a missing target is caught by isSymLink() alone.
    if (target.exists() || target.isSymLink()) {
        throw DemoError(QStringLiteral("the output folder already exists: %1 (the generator "
                                       "never overwrites a database; remove it or choose "
                                       "another folder)")
                            .arg(target.filePath())
                            .toStdString());
    }
    // Only the last folder of the path gets created; its parent must already be there.
    const QFileInfo parent(target.path());
    if (!parent.exists()) {
        throw DemoError(
            QStringLiteral("the folder %1 does not exist").arg(parent.filePath()).toStdString());
    }
    if (!parent.isDir()) {
        throw DemoError(QStringLiteral("%1 is not a folder").arg(parent.filePath()).toStdString());
    }

    // Written beside the target so that the final rename stays on one file system; removed
    // by the destructor unless the rename succeeded.
    QTemporaryDir work(parent.filePath() + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".tmp-XXXXXX"));
    // For the target /data/demo the template gives a hidden sibling such as
    // /data/.demo.tmp-AbCdEf.
    if (!work.isValid()) {
        throw DemoError(QStringLiteral("cannot create a folder in %1: %2")
                            .arg(parent.filePath(), work.errorString())
                            .toStdString());
    }
    DemoResult result;
    result.rows = detail::DemoWriter(work.path(), options).write();
    // QTemporaryDir creates its folder for the owner alone. The permissions are widened before the
    // rename, so the database shows up under its final name already readable by others.
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    renameNoReplace(work.path(), target.filePath());
    // Reached only when the rename worked; every throw above leaves automatic removal on.
    work.setAutoRemove(false);

    result.demoLineId = 1;
    result.demoLineDescription = detail::DemoWriter::demoLineDescription();
    result.demoDate = options.date;
    result.demoCompany = 1;
    result.demoUser = demoUserName();
    return result;
}

} // namespace erpdb
