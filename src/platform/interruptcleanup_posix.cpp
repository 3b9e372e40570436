#include "platform/interruptcleanup.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <utility>

namespace platform
{

namespace
{

// The handler may use only async-signal-safe calls and no memory it would have to allocate:
// the paths wait in a fixed table, each published by its kind once written.
struct Slot {
    std::atomic<int> kind{0};
    char path[PATH_MAX];
};

constexpr int kSlots = 32;
Slot table[kSlots];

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
        if (::rmdir(path) == 0 || !removed) {
            return;
        }
    }
}

void onInterrupt(int signal)
{
    for (Slot& slot : table) {
        const int kind = slot.kind.load(std::memory_order_acquire);
        if (kind == RemovedOnInterrupt::File) {
            removeFile(slot.path);
        } else if (kind == RemovedOnInterrupt::Folder) {
            removeFolder(slot.path);
        }
    }
    // Die of the signal, as the caller expects of an interrupted program.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

InterruptCleanup::InterruptCleanup()
{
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

RemovedOnInterrupt::RemovedOnInterrupt(const QString& path, Kind kind)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || size_t(native.size()) >= sizeof(Slot::path)) {
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        // Claimed with a kind no handler acts on, written, then published.
        if (table[i].kind.compare_exchange_strong(expected, -1, std::memory_order_acq_rel)) {
            std::memcpy(table[i].path, native.constData(), size_t(native.size()) + 1);
            table[i].kind.store(kind, std::memory_order_release);
            slot_ = i;
            return;
        }
    }
}

RemovedOnInterrupt::RemovedOnInterrupt(RemovedOnInterrupt&& other) noexcept
    : slot_(std::exchange(other.slot_, -1))
{
}

RemovedOnInterrupt& RemovedOnInterrupt::operator=(RemovedOnInterrupt&& other) noexcept
{
    if (this != &other) {
        reset();
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

void RemovedOnInterrupt::reset()
{
    if (slot_ >= 0) {
        table[slot_].kind.store(0, std::memory_order_release);
        slot_ = -1;
    }
}

} // namespace platform
