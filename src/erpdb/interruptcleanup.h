// An interrupted rastro-demo-db leaves no staging folder: while an InterruptCleanup lives, the
// interrupts that end a console program (Ctrl+C, SIGTERM on Linux; Ctrl+C, Ctrl+Break and the
// console's close on Windows) remove the folder named last, then end the program as the
// interrupt would.
#pragma once

#include <QString>

namespace erpdb
{

class InterruptCleanup
{
public:
    InterruptCleanup();
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // The folder to remove from now on (empty: none).
    void stagingFolder(const QString& folder);
};

} // namespace erpdb
