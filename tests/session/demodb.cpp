/*
 * Generates one small demo ERP database on first use and gives the tests its folder, copies of it
 * and matching login settings. copyTo() calls folder() itself, so either may come first. Leave the
 * shared folder unchanged, since later copies are made from it.
 */
#include "demodb.h"

#include "erpdb/demogenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace testdemo
{

const QString& folder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("erp"));
        erpdb::DemoOptions options;
        options.date = QDate(2024, 5, 6);
        options.animals = erpdb::DemoOptions::minAnimals;
        options.chambers = erpdb::DemoOptions::minChambers;
        options.rolePassword = QString::fromLatin1(kRolePassword);
        erpdb::generateDemoDatabase(path, options);
    }
    return path;
}

void copyTo(const QString& target)
{
    QDir().mkpath(target);
    const QDir source(folder());
    // QFile::copy does not overwrite: a file of the same name already in target stays as it was.
    for (const QString& name : source.entryList(QDir::Files)) {
        QFile::copy(source.filePath(name), target + u'/' + name);
    }
}

QByteArray settings(const QString& dbFolder, const QByteArray& extraLines)
{
    // extraLines must bring its own line end, or its last line would run into SERVER NAME.
    return extraLines + "SERVER NAME=sqlite:" + dbFolder.toUtf8() +
           "\r\nUSER NAME=QUALIDADE\r\nPASSWORD=qualidade\r\nDEFAULT COMPANY=1\r\n"
           "ROLE PASSWORD=" +
           kRolePassword + "\r\n";
}

} // namespace testdemo
