// Records what the forms' message service would have shown instead of showing it: the
// service in use while the recorder lives.
#pragma once

#include "forms/messageservice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport
{

class MessageRecorder : public forms::MessageService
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
    QStringList texts(Kind kind) const
    {
        QStringList out;
        for (const Message& m : messages) {
            if (m.kind == kind) {
                out.append(m.text);
            }
        }
        return out;
    }

    QList<Message> messages;
    int beeps = 0;

private:
    void record(Kind kind, const QString& text)
    {
        messages.append({kind, text});
        if (onShow) {
            onShow(messages.last());
        }
    }
};

} // namespace testsupport
