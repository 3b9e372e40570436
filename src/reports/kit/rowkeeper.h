// What a run's band handlers read, kept for the report's data files as the pages show it.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace kit
{

// The readings of a run, one per key, in the order their keys were first printed. A part laid
// out again (moved to the next page) was read again: its last reading is the one the page shows.
template <typename Key, typename Reading> class RowKeeper
{
public:
    void keep(const Key& key, Reading reading)
    {
        const auto [at, added] = index_.emplace(key, readings_.size());
        if (added) {
            readings_.push_back(std::move(reading));
        } else {
            readings_[at->second] = std::move(reading);
        }
    }
    // In first-printed order.
    const std::vector<Reading>& readings() const { return readings_; }

private:
    std::map<Key, std::size_t> index_; // the position of each key's reading
    std::vector<Reading> readings_;
};

} // namespace kit
