/*
 * Installs one handler for the three signals while at least one InterruptCleanup lives. The
 * handler removes the registered paths, restores the default action and raises the signal again.
 * The removal keeps to direct system calls and a stack buffer, because a signal handler may not
 * allocate memory.
 */
#include "platform/interruptcleanup.h"
#include "platform/interruptcleanup_p.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

namespace platform
{

namespace
{

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(kSignals)];
int installed = 0; // InterruptCleanup objects alive

void removeFile(const char* path)
{
    ::unlink(path);
}

// The folder's files, then the folder itself.
void removeFolder(const char* path)
{
    // The limit keeps the handler from running on if files keep appearing in the folder.
    for (int pass = 0; pass < 8; ++pass) {
        const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        alignas(struct dirent64) char buffer[4096];
        bool removed = false;
        for (ssize_t n; (n = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                // Records vary in length, so the step is taken from the entry itself, before the
                // continue below can skip it.
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                    continue;
                }
                // The call stands left of || so that it runs for every entry. Without AT_REMOVEDIR
                // a subfolder is not removed.
                removed = ::unlinkat(fd, name, 0) == 0 || removed;
            }
        }
        ::close(fd);
        // Entries removed while the folder was read may hide others: read it again.
        if (::rmdir(path) == 0 || !removed) {
            return;
        }
    }
}

void onInterrupt(int signal)
{
    detail::removeRegistered();
    // Die of the signal, as the caller expects of an interrupted program.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void detail::removePath(const char* path, bool folder)
{
    folder ? removeFolder(path) : removeFile(path);
}

InterruptCleanup::InterruptCleanup()
{
    // Only the first object installs; a second pass would save onInterrupt itself in previous and
    // lose the earlier handlers.
    if (installed++ > 0) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals) {
        sigaddset(&action.sa_mask, s); // one clean-up at a time
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &previous[i]);
    }
}

InterruptCleanup::~InterruptCleanup()
{
    if (--installed > 0) {
        return;
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &previous[i], nullptr);
    }
}

} // namespace platform
