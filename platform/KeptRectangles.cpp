/*
 * Keeps one entry per distinct rectangle in a dense array and finds it through a key table whose
 * slots copy a packed entry's row count and data pointers. Slots number entries from 1, so 0 marks
 * a free one. Those copies go stale when an entry moves or its data changes: markComplete
 * refreshes one slot, rehash all of them.
 */
#include "platform/KeptRectangles.h"

#include <algorithm>

namespace orvex::platform {

KeptRectangles::Slot KeptRectangles::slotFor(std::uint64_t key, std::size_t index,
                                             const Entry& e) {
    if (!e.packed) return Slot{key, std::uint32_t(index + 1), -1, nullptr, nullptr};
    return Slot{key, std::uint32_t(index + 1), std::int32_t(e.rows.size()), e.rows.data(),
                e.pixels.empty() ? nullptr : e.pixels.data()};
}

void KeptRectangles::markComplete(const Entry& e) {
    const std::uint64_t key = keyOf(e.rect);
    Slot& slot = slots_[slotOf(key)];
    slot = slotFor(key, slot.entry - 1, e);
}

void KeptRectangles::rehash(std::size_t slotCount) {
    slots_.assign(slotCount, Slot{0, 0, -1, nullptr, nullptr});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::uint64_t key = keyOf(entries_[i].rect);
        slots_[slotOf(key)] = slotFor(key, i, entries_[i]);
    }
}

KeptRectangles::Entry& KeptRectangles::find(const Rect& r) {
    const std::uint64_t key = keyOf(r);
    if (slots_.empty()) rehash(64);
    std::size_t slot = slotOf(key);
    if (slots_[slot].entry != 0) return entries_[slots_[slot].entry - 1];
    // At most half the slots are in use: 64 hold 32 entries and the 33rd doubles the table, which
    // moves the key's slot.
    if (2 * (entries_.size() + 1) > slots_.size()) {
        rehash(2 * slots_.size());
        slot = slotOf(key);
    }
    // Growing first means a failed allocation leaves no entry without a slot.
    if (entries_.size() == entries_.capacity()) entries_.reserve(2 * entries_.size() + 16);
    entries_.push_back(Entry{r, false, false, {}, {}});  // cannot throw now
    slots_[slot] = slotFor(key, entries_.size() - 1, entries_.back());
    return entries_.back();
}

template <class Drop>
void KeptRectangles::dropIf(Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (drop(entries_[i])) {
            rowsHeld -= entries_[i].rows.size();
            bytesHeld -= entries_[i].pixels.size();
            continue;
        }
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    if (kept == entries_.size()) return;
    entries_.resize(kept);
    // Survivors have shifted down, so every stored index is rebuilt.
    rehash(slots_.size());
}

void KeptRectangles::dropRows(std::int32_t top, std::int32_t bottom) {
    // Half-open overlap: an entry on rows 10 to 20 survives a drop of 20 to 30.
    dropIf([top, bottom](const Entry& e) { return e.rect.top < bottom && top < e.rect.bottom; });
}

void KeptRectangles::dropSeenOnce() {
    dropIf([](const Entry& e) { return !e.exact; });
}

void KeptRectangles::clear() {
    entries_.clear();
    slots_.clear();
    rowsHeld = bytesHeld = 0;
}

}  // namespace orvex::platform
