#include "library/runningdialogs.h"

#include "forms/globalform.h"
#include "forms/messageservice.h"
#include "forms/previewwindow.h"
#include "lookup/searchdialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace rastrolib
{

bool isLibraryWindow(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (qobject_cast<const forms::TCF_Global_Form7*>(w) ||
            qobject_cast<const forms::TCF_Preview7*>(w) ||
            qobject_cast<const lookup::SearchDialog*>(w) ||
            w->property(forms::MessageService::kLibraryWindow).toBool()) {
            return true;
        }
    }
    return false;
}

QList<QWidget*> runningDialogs()
{
    QList<QWidget*> running;
    // The active modal window first: it is the one on top.
    QWidget* top = QApplication::activeModalWidget();
    if (top && top->isVisible() && isLibraryWindow(top)) {
        running.append(top);
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != top && w->isVisible() && w->isModal() && isLibraryWindow(w)) {
            running.append(w);
        }
    }
    return running;
}

void closeRunningDialogs()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : runningDialogs()) {
        windows.append(w);
    }
    for (const QPointer<QWidget>& w : windows) {
        if (!w) {
            continue;
        }
        // done() ends the loop whatever the dialog's own close or Esc rules say.
        if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
            dialog->done(QDialog::Rejected);
        } else {
            w->close();
        }
        if (w && w->isVisible()) {
            w->hide(); // a window that refused to close still leaves its loop
        }
    }
}

} // namespace rastrolib
