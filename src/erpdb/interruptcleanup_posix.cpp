#include "erpdb/interruptcleanup.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace erpdb
{

namespace
{

// The staging folder of a run, for the signal handler: a fixed buffer, since the handler may
// call only async-signal-safe functions.
char stagingPath[PATH_MAX];
volatile sig_atomic_t stagingArmed = 0;

// Removes the staging folder and the files in it with async-signal-safe calls only.
void removeStagingFolder()
{
    for (int pass = 0; pass < 8; ++pass) {
        const int fd = ::open(stagingPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        alignas(struct dirent64) char buffer[4096];
        bool removed = false;
        for (ssize_t n; (n = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                    continue;
                }
                removed = ::unlinkat(fd, name, 0) == 0 || removed;
            }
        }
        ::close(fd);
        // Entries removed while the folder was read may hide others: read it again.
        if (::rmdir(stagingPath) == 0 || !removed) {
            return;
        }
    }
}

void onInterrupt(int signal)
{
    if (stagingArmed) {
        removeStagingFolder();
    }
    // Die of the signal, as the caller expects of an interrupted program.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

struct sigaction oldInt = {};
struct sigaction oldTerm = {};

} // namespace

InterruptCleanup::InterruptCleanup()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt);
    ::sigaction(SIGTERM, &action, &oldTerm);
}

InterruptCleanup::~InterruptCleanup()
{
    stagingArmed = 0;
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
}

void InterruptCleanup::stagingFolder(const QString& folder)
{
    stagingArmed = 0;
    const QByteArray path = QFile::encodeName(folder);
    if (!path.isEmpty() && size_t(path.size()) < sizeof stagingPath) {
        std::memcpy(stagingPath, path.constData(), size_t(path.size()) + 1);
        stagingArmed = 1;
    }
}


} // namespace erpdb
