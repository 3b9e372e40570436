#include "platform/interruptcleanup.h"
#include "platform/interruptcleanup_p.h"

#include <QDir>
#include <QFile>

#include <windows.h>

namespace platform
{

namespace
{

int installed = 0; // InterruptCleanup objects alive

// Windows runs a console's control handler on a thread of its own: no signal context, so Qt's
// file calls serve. A file still held open elsewhere in the program cannot be removed; the
// temporary names are hidden and never a finished file's.
BOOL WINAPI onInterrupt(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        detail::removeRegistered();
    }
    return FALSE; // then the default handler ends the process, as the interrupt would
}

} // namespace

void detail::removePath(const char* path, bool folder)
{
    const QString name = QFile::decodeName(path);
    folder ? QDir(name).removeRecursively() : QFile::remove(name);
}

InterruptCleanup::InterruptCleanup()
{
    if (installed++ == 0) {
        SetConsoleCtrlHandler(onInterrupt, TRUE);
    }
}

InterruptCleanup::~InterruptCleanup()
{
    if (--installed == 0) {
        SetConsoleCtrlHandler(onInterrupt, FALSE);
    }
}

} // namespace platform
