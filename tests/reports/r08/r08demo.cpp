/*
 * Generates a demo database on first use and serves its folder, result and matching settings text
 * from one shared static object.
 */
#include "r08demo.h"

#include <QTemporaryDir>

#include <memory>

namespace r08test
{

namespace
{

struct Made {
    QTemporaryDir dir;
    QString folder;
    erpdb::DemoResult result;
};

const Made& made()
{
    // Whichever accessor is called first runs the generator; the references handed out stay valid
    // until static destruction, when QTemporaryDir deletes the files.
    static const std::unique_ptr<Made> m = [] {
        auto made = std::make_unique<Made>();
        made->folder = made->dir.filePath(QStringLiteral("erp"));
        erpdb::DemoOptions options;
        options.date = QDate(2026, 12, 15);
        options.rolePassword = QStringLiteral("VORLAUSER2024");
        made->result = erpdb::generateDemoDatabase(made->folder, options);
        return made;
    }();
    return *m;
}

} // namespace

const QString& folder()
{
    return made().folder;
}

const erpdb::DemoResult& demo()
{
    return made().result;
}

QByteArray settingsText()
{
    // ROLE PASSWORD repeats options.rolePassword from made(), so change both together.
    return "SERVER NAME=sqlite:" + folder().toUtf8() +
           "\nUSER NAME=QUALIDADE\nPASSWORD=qualidade\nDEFAULT COMPANY=1\n"
           "ROLE PASSWORD=VORLAUSER2024\n";
}

} // namespace r08test
