#include "forms/messages.h"

#include "session/guard.h"
#include "session/runningcode.h"

namespace forms
{

bool runWithMessages(QWidget* parent, const std::function<void()>& work)
{
    const session::RunningCode running;
    return session::runGuarded(
        work, [parent](const QString& text) { MessageService::instance().error(parent, text); });
}

QStringList MessageRecorder::texts(Kind kind) const
{
    QStringList out;
    for (const Message& m : messages) {
        if (m.kind == kind) {
            out.append(m.text);
        }
    }
    return out;
}

void MessageRecorder::record(Kind kind, const QString& text)
{
    messages.append({kind, text});
    if (onShow) {
        onShow(messages.last());
    }
}

} // namespace forms
