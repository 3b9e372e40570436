// The table of paths an interrupt removes, shared by the operating systems' handlers.
#pragma once

#include <atomic>
#include <climits>

namespace platform::detail
{

// A handler may use only async-signal-safe calls and no memory it would have to allocate: the
// paths wait in a fixed table, each published by its kind once written.
struct Slot {
    std::atomic<int> kind{0};
    char path[PATH_MAX]; // in the file system's encoding
};

constexpr int kSlots = 32;
extern Slot table[kSlots];

// Removes every path registered now: what an interrupt does before the program ends.
void removeRegistered();
// The file, or the folder with its files, at path: the operating system's own calls.
void removePath(const char* path, bool folder);

} // namespace platform::detail
