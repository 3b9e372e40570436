/*
 * Puts a report form on screen and sees that it is freed. launch() owns the form until it either
 * passes to Qt's delete-on-close (modeless) or has been run by showModal() and deleted. modeless_
 * holds guarded pointers that turn null when a window frees itself, so closeAll() and
 * openWindowCount() skip those. Only a modal launch can be stopped by the clock check.
 */
#include "library/launcher.h"

#include "forms/messageservice.h"
#include "session/runningcode.h"
#include "session/serverroutines.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

#include <memory>

namespace rastrolib
{
namespace
{

constexpr qint64 kToleranceMs = 3LL * 60 * 60 * 1000;

// Wall-clock reading without time zone, so that the comparison is of day counts as shown.
QDateTime wallClock(const QDateTime& t)
{
    // Relabelling both readings as UTC makes 14:00 on the server and 14:00 here differ by zero,
    // even when their zones do not match.
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

// Ends a local event loop when the watched window is hidden or destroyed.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            loop_->quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* loop_;
};

} // namespace

const QString Launcher::kClockWarning =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

Launcher::Launcher()
    : localClock([] { return QDateTime::currentDateTime(); }),
      serverClock([] { return session::DataHoraServidor(); }),
      warn([](const QString& text) { forms::MessageService::instance().warning(nullptr, text); })
{
}

Launcher::~Launcher()
{
    closeAll();
}

bool Launcher::clocksAgree(const QDateTime& server, const QDateTime& local)
{
    const qint64 diff = wallClock(local).msecsTo(wallClock(server));
    return diff <= kToleranceMs && diff >= -kToleranceMs;
}

void Launcher::launch(QWidget* form, bool modal)
{
    std::unique_ptr<QWidget> owned(form);
    const QDateTime server = serverClock();
    const QDateTime local = localClock();
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        // Windows closed since the last launch are dropped here, so the list does not grow with
        // dead entries.
        modeless_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
        modeless_.append(QPointer<QWidget>(owned.release()));
        return;
    }
    if (!clocksAgree(server, local)) {
        warn(kClockWarning);
        return;
    }
    QPointer<QWidget> guard(owned.release());
    showModal(guard);
    delete guard.data(); // the form may have freed itself when closed
}

void Launcher::showModal(QWidget* form)
{
    // Marks library code as running until this returns, so that LibExit is refused while the
    // form's loop is on the stack.
    const session::RunningCode running;
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->exec();
        return;
    }
    QEventLoop loop;
    HideWatcher watcher(&loop);
    QPointer<QWidget> guard(form);
    form->installEventFilter(&watcher);
    // A form deleted without being closed must end the loop too.
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
    }
}

void Launcher::closeAll()
{
    // The member is emptied first, so code run by a closing window finds no list being walked.
    const QList<QPointer<QWidget>> windows = std::exchange(modeless_, {});
    for (const QPointer<QWidget>& w : windows) {
        if (w) {
            // Without this, close() would also schedule a deletion of the window freed just below.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->close();
            delete w.data();
        }
    }
}

int Launcher::openWindowCount() const
{
    int n = 0;
    for (const QPointer<QWidget>& w : modeless_) {
        n += w ? 1 : 0;
    }
    return n;
}

} // namespace rastrolib
