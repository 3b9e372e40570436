#include "lookupdemo.h"

#include "erpdb/demogenerator.h"
#include "session/settingstext.h"

#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lookuptest
{

const QString& demoFolder()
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
        options.rolePassword = QStringLiteral("VORLAUSER2024");
        erpdb::generateDemoDatabase(path, options);
    }
    return path;
}

DemoSession::DemoSession() : module_(std::make_unique<session::TGlobal_Library>())
{
    const QByteArray settings = "SERVER NAME=sqlite:" + demoFolder().toUtf8() +
                                "\r\nUSER NAME=QUALIDADE\r\nPASSWORD=qualidade\r\n"
                                "DEFAULT COMPANY=1\r\nROLE PASSWORD=VORLAUSER2024\r\n";
    module_->Connect(session::SettingsText::parse(settings));
    session::Global_Library = module_.get();
}

DemoSession::~DemoSession()
{
    session::Global_Library = nullptr;
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        const auto key = Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

void whenShown(QWidget* dialog, std::function<void()> script, bool* leftOpen)
{
    QTimer::singleShot(0, dialog, [dialog, script, leftOpen] {
        if (!dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was not shown";
            return;
        }
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        script();
        const bool open = dialog->isVisible();
        if (leftOpen) {
            *leftOpen = open;
        }
        if (open) {
            static_cast<QDialog*>(dialog)->reject();
        }
    });
}

} // namespace lookuptest
