#include "demodata/demogenerator.h"
#include "demodata/demowriter_p.h"
#include "platform/filesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace demodata
{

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

namespace
{

// The last chamber of a day (the 93rd loaded, at most) closes before 04:00 three days after
// the day's midnight; its readings end before it closes.
constexpr int kDaysPastTheDay = 3;

} // namespace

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
    if (o.animals < 5 * o.chambers) {
        // Each chamber of the demo line needs a few animals for its special cases.
        return QStringLiteral("--animals must be at least 5 per chamber (%1 for %2 chambers)")
            .arg(5 * o.chambers)
            .arg(o.chambers);
    }
    if (o.days < 1 || o.days > DemoOptions::maxDays) {
        return QStringLiteral("--days must be between 1 and %1").arg(DemoOptions::maxDays);
    }
    // A day's records run into the next days: its chambers open and close, and their pH
    // readings are taken, up to kDaysPastTheDay days after its midnight. Every one of them
    // must stay within year 9999, the last the database's date form and the reports take.
    const QDate lastDay(9999, 12, 31);
    if (o.date > lastDay.addDays(-kDaysPastTheDay)) {
        return QStringLiteral("--date must be %1 or earlier: the plant's hours run %2 days past "
                              "the demo day, and every date must stay within year 9999")
            .arg(lastDay.addDays(-kDaysPastTheDay).toString(Qt::ISODate))
            .arg(kDaysPastTheDay);
    }
    // The session splices the role password into SET ROLE, so it admits only what Oracle
    // takes there unquoted.
    if (o.rolePassword.isEmpty() || o.rolePassword.size() > 30) {
        return QStringLiteral("the role password must have 1 to 30 characters");
    }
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
void moveIntoPlace(const QString& from, const QString& to)
{
    QString problem;
    if (!platform::renameNoReplace(from, to, &problem)) {
        throw DemoError(QStringLiteral("cannot move the new database to %1: %2")
                            .arg(to, problem)
                            .toStdString());
    }
}

// The folders made above a target, removed again (when still empty) unless kept.
class FoldersMade
{
public:
    FoldersMade() = default;
    FoldersMade(const FoldersMade&) = delete;
    FoldersMade& operator=(const FoldersMade&) = delete;
    ~FoldersMade()
    {
        for (auto it = made_.crbegin(); it != made_.crend(); ++it) {
            QDir().rmdir(*it);
        }
    }

    void makeParents(const QString& folder)
    {
        QStringList missing;
        QString path = QDir::cleanPath(folder);
        while (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            missing.prepend(path);
            const QString up = QFileInfo(path).path();
            if (up == path) {
                break;
            }
            path = up;
        }
        if (!missing.isEmpty() && !QFileInfo(path).isDir()) {
            throw DemoError(QStringLiteral("%1 is not a folder").arg(path).toStdString());
        }
        for (const QString& m : missing) {
            QString problem;
            if (!platform::makeFolder(m, &problem)) {
                throw DemoError(QStringLiteral("cannot create the folder %1: %2")
                                    .arg(m, problem)
                                    .toStdString());
            }
            made_.append(m);
        }
    }
    void keep() { made_.clear(); }

private:
    QStringList made_;
};

} // namespace

DemoResult generateDemoDatabase(const QString& outDir, const DemoOptions& options,
                                const StagingObserver& staging)
{
    const QString problem = validateDemoOptions(options);
    if (!problem.isEmpty()) {
        throw DemoError(problem.toStdString());
    }
    if (outDir.isEmpty()) {
        throw DemoError("no output folder given");
    }
    const QFileInfo target(QDir::cleanPath(QDir(outDir).absolutePath()));
    if (target.exists() || target.isSymLink()) {
        throw DemoError(QStringLiteral("the output folder already exists: %1 (the generator "
                                       "never overwrites a database; remove it or choose "
                                       "another folder)")
                            .arg(target.filePath())
                            .toStdString());
    }
    // Missing folders above the target are made as mkdir -p would, and go again when the
    // generation fails, so that a failure leaves nothing behind.
    FoldersMade made;
    made.makeParents(target.path());
    const QFileInfo parent(target.path());
    if (!parent.isDir()) {
        throw DemoError(QStringLiteral("%1 is not a folder").arg(parent.filePath()).toStdString());
    }

    // The observer hears that the staging folder is gone only after its removal.
    struct StagingTold {
        const StagingObserver& staging;
        bool told = false;
        ~StagingTold()
        {
            if (told) {
                staging(QString());
            }
        }
    } stagingTold{staging};
    // Written beside the target so that the final rename stays on one file system; removed
    // by the destructor unless the rename succeeded.
    QTemporaryDir work(parent.filePath() + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".tmp-XXXXXX"));
    if (!work.isValid()) {
        throw DemoError(QStringLiteral("cannot create a folder in %1: %2")
                            .arg(parent.filePath(), work.errorString())
                            .toStdString());
    }
    if (staging) {
        staging(work.path());
        stagingTold.told = true;
    }
    DemoResult result;
    result.rows = detail::DemoWriter(work.path(), options).write();
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    moveIntoPlace(work.path(), target.filePath());
    work.setAutoRemove(false);
    made.keep();

    result.demoLineId = 1;
    result.demoLineDescription = detail::DemoWriter::demoLineDescription();
    result.demoDate = options.date;
    result.demoCompany = 1;
    result.demoUser = demoUserName();
    return result;
}

} // namespace demodata
