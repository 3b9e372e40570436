#include "forms/messageservice.h"

#include <QApplication>
#include <QMessageBox>

namespace forms
{

namespace
{

class BoxMessageService : public MessageService
{
public:
    void information(QWidget* parent, const QString& text) override
    {
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
    }
    void warning(QWidget* parent, const QString& text) override
    {
        QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
    }
    void error(QWidget* parent, const QString& text) override
    {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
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
