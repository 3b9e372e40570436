// Shows a freshly made report form: modally after checking the server clock against the local
// one, or modelessly. Keeps the modeless windows so that shut-down can close them.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace rastrolib
{

class Launcher
{
public:
    Launcher();
    ~Launcher(); // closes and frees the modeless windows still open

    // The clocks the check reads and the warning it shows; tests replace them.
    std::function<QDateTime()> localClock;
    std::function<QDateTime()> serverClock;
    std::function<void(const QString&)> warn;

    static const QString kClockWarning;

    // True when server and local differ by at most 3 hours (exactly 3 hours agree).
    static bool clocksAgree(const QDateTime& server, const QDateTime& local);

    // Takes form. Reads both clocks whatever modal says (a failing server clock throws and
    // frees the form). Modal: shows the form and returns when it closes, or warns and does
    // not show it when the clocks disagree; the form is freed either way. Modeless: shows it
    // and returns at once; it frees itself when closed.
    void launch(QWidget* form, bool modal);

    // Closes and frees every modeless window still open.
    void closeAll();
    int openWindowCount() const;

private:
    static void showModal(QWidget* form);

    QList<QPointer<QWidget>> modeless_;
};

} // namespace rastrolib
