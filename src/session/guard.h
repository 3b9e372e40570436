// The one place that catches: every export, slot and event handler that can fail runs its work
// through runGuarded, so no exception crosses the C boundary or enters the Qt event loop.
#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace session
{

// Runs work; on an exception hands its text to report and returns false. A SilentAbort ends
// the work without a report (and returns false).
bool runGuarded(const std::function<void()>& work,
                const std::function<void(const QString&)>& report);

// The text of the exception that failure holds, as the user is shown it.
QString errorText(const std::exception_ptr& failure);

} // namespace session
