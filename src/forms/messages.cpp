/*
 * Passes work to the session's guard while a RunningCode object lives, error message included;
 * failures go to MessageService.
 */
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

} // namespace forms
