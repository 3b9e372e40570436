/*
 * Runs work so that its exceptions become a false result, with errorText rethrowing the captured
 * exception to find its text.
 */
#include "session/guard.h"

#include "session/error.h"

namespace session
{

bool runGuarded(const std::function<void()>& work,
                const std::function<void(const QString&)>& report)
{
    try {
        work();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (...) {
        // Only work is covered: an exception thrown by report itself leaves this function.
        report(errorText(std::current_exception()));
    }
    return false;
}

QString errorText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace session
