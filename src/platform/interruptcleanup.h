// What an interrupted program leaves behind. A file or folder registered here is removed when
// SIGINT, SIGTERM or SIGHUP ends the program while an InterruptCleanup lives; the program then
// dies of that signal, as whoever started it expects. SIGKILL cannot be caught: it may leave a
// temporary file behind, never a finished-looking one.
#pragma once

#include <QString>

namespace platform
{

// Installs the handlers for its lifetime and puts the earlier ones back after. Made by the
// programs (rastro-report, rastro-demo-db), never by the library a host loads: the signals of a
// process are its host's.
class InterruptCleanup
{
public:
    InterruptCleanup();
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;
};

// A file, or a folder with the files in it, removed if the program is interrupted while this
// registration lives. Costs nothing where no InterruptCleanup is installed. A path that does
// not fit the handler's table (too long, too many at once) is not registered.
class RemovedOnInterrupt
{
public:
    enum Kind { File = 1, Folder = 2 };

    RemovedOnInterrupt() = default;
    RemovedOnInterrupt(const QString& path, Kind kind);
    ~RemovedOnInterrupt() { reset(); }
    RemovedOnInterrupt(RemovedOnInterrupt&& other) noexcept;
    RemovedOnInterrupt& operator=(RemovedOnInterrupt&& other) noexcept;
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

    // Forgets the path: it has been removed, or put in its place as a finished file.
    void reset();
    bool registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

} // namespace platform
