/*
 * Keeps the fixed table of paths to remove on an interrupt. A registration claims a free slot and
 * releases it in reset(), while removeRegistered() walks the same table from a handler without
 * locks. The slot's atomic kind is the only synchronisation between them.
 */
#include "platform/interruptcleanup.h"
#include "platform/interruptcleanup_p.h"

#include <QFile>

#include <cstring>
#include <utility>

namespace platform
{

namespace detail
{

Slot table[kSlots];

void removeRegistered()
{
    for (Slot& slot : table) {
        // Acquire pairs with the release store in the constructor: a handler that sees File or
        // Folder also sees the whole path.
        const int kind = slot.kind.load(std::memory_order_acquire);
        if (kind == RemovedOnInterrupt::File || kind == RemovedOnInterrupt::Folder) {
            removePath(slot.path, kind == RemovedOnInterrupt::Folder);
        }
    }
}

} // namespace detail

using detail::kSlots;
using detail::Slot;
using detail::table;

RemovedOnInterrupt::RemovedOnInterrupt(const QString& path, Kind kind)
{
    const QByteArray native = QFile::encodeName(path);
    // A path as long as the array is refused too, since its terminating zero is copied as well.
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
        // The slot held so far must be freed first, or its path would stay registered with no
        // owner.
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
