#include "forms/messages.h"

#include "session/guard.h"

namespace forms
{

bool runWithMessages(QWidget* parent, const std::function<void()>& work)
{
    return session::runGuarded(
        work, [parent](const QString& text) { MessageService::instance().error(parent, text); });
}

void MessageRecorder::record(Kind kind, const QString& text)
{
    messages.append({kind, text});
    if (onShow) {
        onShow(messages.last());
    }
}

} // namespace forms
