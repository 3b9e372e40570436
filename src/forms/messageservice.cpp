#include "forms/messageservice.h"

#include "session/runningcode.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace forms
{

namespace
{

// The title of every message box the library shows: the host's application name, or "rastro"
// when the application has none.
QString messageTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("rastro") : name;
}

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, messageTitle(), text, QMessageBox::Ok, parent);
    // A box without a parent is still the library's: shut-down must find it.
    box.setProperty(MessageService::kLibraryWindow, true);
    const session::RunningCode running;
    box.exec();
}

class BoxMessageService : public MessageService
{
public:
    void information(QWidget* parent, const QString& text) override
    {
        showBox(parent, QMessageBox::Information, text);
    }
    void warning(QWidget* parent, const QString& text) override
    {
        showBox(parent, QMessageBox::Warning, text);
    }
    void error(QWidget* parent, const QString& text) override
    {
        showBox(parent, QMessageBox::Critical, text);
    }
    void beep() override { QApplication::beep(); }
};

BoxMessageService defaultService;
MessageService* current = nullptr;

} // namespace

MessageService& MessageService::instance()
{
    return current ? *current : defaultService;
}

void MessageService::setInstance(MessageService* service)
{
    current = service;
}

} // namespace forms
