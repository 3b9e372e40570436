#include "erpdb/interruptcleanup.h"

#include <QDir>

#include <mutex>

#include <windows.h>

namespace erpdb
{

namespace
{

// Windows runs a console's control handler on a thread of its own, so the folder is plain
// state under a lock rather than the signal-safe buffer of the POSIX form.
std::mutex stagingLock;
QString stagingPath;

BOOL WINAPI onInterrupt(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        std::lock_guard<std::mutex> lock(stagingLock);
        if (!stagingPath.isEmpty()) {
            // A file the generator still holds open cannot be removed here; the folder's name
            // is hidden and never the finished one's.
            QDir(stagingPath).removeRecursively();
        }
    }
    return FALSE; // then the default handler ends the process, as the interrupt would
}

} // namespace

InterruptCleanup::InterruptCleanup()
{
    SetConsoleCtrlHandler(onInterrupt, TRUE);
}

InterruptCleanup::~InterruptCleanup()
{
    SetConsoleCtrlHandler(onInterrupt, FALSE);
    std::lock_guard<std::mutex> lock(stagingLock);
    stagingPath.clear();
}

void InterruptCleanup::stagingFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(stagingLock);
    stagingPath = folder;
}

} // namespace erpdb
