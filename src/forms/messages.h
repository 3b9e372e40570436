// What the windows add to the message service: handlers that report their failure through it,
// and a recorder that tests put in place of the message boxes.
#pragma once

#include "forms/messageservice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace forms
{

// Runs work the way every slot and event handler that can fail does: an exception's text
// becomes an error message over parent, a silent abort ends the work without one. False when
// the work did not complete.
bool runWithMessages(QWidget* parent, const std::function<void()>& work);

// Records what would have been shown instead of showing it; the service in use while it lives.
class MessageRecorder : public MessageService
{
public:
    enum class Kind { Information, Warning, Error };
    struct Message {
        Kind kind;
        QString text;
    };

    MessageRecorder() { MessageService::setInstance(this); }
    ~MessageRecorder() override { MessageService::setInstance(nullptr); }

    void information(QWidget*, const QString& text) override { record(Kind::Information, text); }
    void warning(QWidget*, const QString& text) override { record(Kind::Warning, text); }
    void error(QWidget*, const QString& text) override { record(Kind::Error, text); }
    void beep() override { ++beeps; }

    // Runs while a message is "shown", as a user acting with the box open would.
    std::function<void(const Message&)> onShow;

    // The texts of one kind, in the order shown.
    QStringList texts(Kind kind) const;

    QList<Message> messages;
    int beeps = 0;

private:
    void record(Kind kind, const QString& text);
};

} // namespace forms
