#include "platform/KeptRectangles.h"

#include <algorithm>

namespace orvex::platform {

std::uint64_t KeptRectangles::keyOf(const Rect& r) {
    // Sides of pictures are below 2^16, so the four edges pack into one word.
    return std::uint64_t(std::uint16_t(r.left)) | std::uint64_t(std::uint16_t(r.top)) << 16 |
           std::uint64_t(std::uint16_t(r.right)) << 32 |
           std::uint64_t(std::uint16_t(r.bottom)) << 48;
}

std::size_t KeptRectangles::slotOf(std::uint64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[slot] != 0 && keys_[slots_[slot] - 1] != key) slot = (slot + 1) & mask;
    return slot;
}

void KeptRectangles::rehash(std::size_t slotCount) {
    slots_.assign(slotCount, 0);
    for (std::size_t i = 0; i < keys_.size(); ++i) slots_[slotOf(keys_[i])] = std::uint32_t(i + 1);
}

KeptRectangles::Entry& KeptRectangles::find(const Rect& r) {
    const std::uint64_t key = keyOf(r);
    if (slots_.empty()) rehash(64);
    std::size_t slot = slotOf(key);
    if (slots_[slot] != 0) return entries_[slots_[slot] - 1];
    if (2 * (entries_.size() + 1) > slots_.size()) {
        rehash(2 * slots_.size());
        slot = slotOf(key);
    }
    entries_.reserve(entries_.size() + 1);
    keys_.reserve(keys_.size() + 1);
    entries_.push_back(Entry{r, false, false, {}});  // cannot throw now
    keys_.push_back(key);
    slots_[slot] = std::uint32_t(entries_.size());
    return entries_.back();
}

void KeptRectangles::dropRows(std::int32_t top, std::int32_t bottom) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Rect& r = entries_[i].rect;
        if (r.top < bottom && top < r.bottom) {
            rowsHeld -= entries_[i].rows.size();
            continue;
        }
        if (kept != i) {
            entries_[kept] = std::move(entries_[i]);
            keys_[kept] = keys_[i];
        }
        ++kept;
    }
    if (kept == entries_.size()) return;
    entries_.resize(kept);
    keys_.resize(kept);
    rehash(slots_.size());
}

void KeptRectangles::clear() {
    entries_.clear();
    keys_.clear();
    slots_.clear();
    rowsHeld = 0;
}

}  // namespace orvex::platform
