#include "session/guard.h"

#include "session/error.h"
#include "session/messagetitle.h"

#include <QMessageBox>

#include <exception>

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
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("unknown error"));
    }
    return false;
}

bool runGuardedUi(QWidget* parent, const std::function<void()>& work)
{
    return runGuarded(work, [parent](const QString& text) {
        QMessageBox::critical(parent, messageTitle(), text);
    });
}

} // namespace session
