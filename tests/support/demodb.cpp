/*
 * Generates the demo databases on first use and keeps them in temporary folders until the process
 * ends. Function-local statics hold each one, so later calls return the same folder and tests
 * share it; a test that changes data works on a copy from copyTo.
 */
#include "demodb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace testdemo
{
namespace
{

struct Made {
    QTemporaryDir dir;
    Demo demo;
};

std::unique_ptr<Made> make(demodata::DemoOptions options)
{
    auto made = std::make_unique<Made>();
    // The database goes one level below the temporary folder, which leaves room beside it for the
    // settings file.
    made->demo.folder = made->dir.filePath(QStringLiteral("erp"));
    // Overrides the caller's options so that the password always agrees with the one settings()
    // writes.
    options.rolePassword = QString::fromLatin1(kRolePassword);
    made->demo.result = demodata::generateDemoDatabase(made->demo.folder, options);
    return made;
}

} // namespace

const Demo& small()
{
    static const std::unique_ptr<Made> made = [] {
        demodata::DemoOptions options;
        options.date = QDate(2024, 5, 6);
        options.animals = demodata::DemoOptions::minAnimals;
        options.chambers = demodata::DemoOptions::minChambers;
        return make(options);
    }();
    return made->demo;
}

const Demo& plantDay()
{
    static const std::unique_ptr<Made> made = [] {
        demodata::DemoOptions options;
        options.date = QDate(2026, 12, 15);
        return make(options);
    }();
    return made->demo;
}

const QString& folder()
{
    return small().folder;
}

void copyTo(const QString& target)
{
    QDir().mkpath(target);
    const QDir source(folder());
    for (const QString& name : source.entryList(QDir::Files)) {
        QFile::copy(source.filePath(name), target + u'/' + name);
    }
}

QByteArray settings(const QString& dbFolder, const QByteArray& extraLines)
{
    // Extra lines must end with a line break of their own, or the last would run into SERVER NAME.
    return extraLines + "SERVER NAME=sqlite:" + dbFolder.toUtf8() +
           "\r\nUSER NAME=QUALIDADE\r\nPASSWORD=qualidade\r\nDEFAULT COMPANY=1\r\n"
           "ROLE PASSWORD=" +
           kRolePassword + "\r\n";
}

const QString& plantDaySettingsFile()
{
    static const QString path = [] {
        // absolutePath() of the database folder is its parent, the temporary folder, so this file
        // is deleted with it.
        const QString file = QFileInfo(plantDay().folder).absolutePath() + "/settings.txt";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(settings(plantDay().folder)) < 0) {
            qFatal("cannot write %s", qPrintable(file));
        }
        return file;
    }();
    return path;
}

} // namespace testdemo
