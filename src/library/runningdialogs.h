// The library's windows that run a nested event loop: report forms shown modally, message
// boxes, the preview, the print dialog and the search dialogs. Code of the library waits on the
// stack under each of them, so nothing may be freed (or unloaded) while one runs.
#pragma once

#include <QList>

class QWidget;

namespace rastrolib
{

// True for a window of the library: one of its forms or dialogs, a window whose parent is one,
// or a window marked as the library's (forms::MessageService::kLibraryWindow).
bool isLibraryWindow(const QWidget* window);

// The library's modal windows on screen, each waiting in its own event loop.
QList<QWidget*> runningDialogs();

// Closes them, the topmost first, which ends their loops: each caller returns once control
// gets back to its loop, that is after the call now running has returned.
void closeRunningDialogs();

} // namespace rastrolib
