/*
 * Keeps the entries densely in one vector and reaches them by index, through a probed slot table
 * that must stay exact and a corner table that may go stale. The caller asks seenBefore, makes the
 * entry with find, fills its rows and pixels, sets packed and calls markComplete, which copies the
 * buffer pointers into the slot and lets holding find the entry. A drop moves the last entry into
 * the gap, so indexes and Entry references do not outlast it.
 */
#include "platform/display/blit/KeptRectangles.h"

#include <algorithm>

namespace orvex::platform {

KeptRectangles::Slot KeptRectangles::slotFor(std::uint64_t key, std::size_t index, const Entry& e) {
    // Count -1 keeps complete() from handing out an unfinished entry; a finished one with no rows
    // has count 0, meaning nothing to draw.
    if (!e.packed) return Slot{key, std::uint32_t(index + 1), -1, nullptr, nullptr};
    return Slot{key, std::uint32_t(index + 1), std::int32_t(e.rows.size()), e.rows.data(),
                e.pixels.empty() ? nullptr : e.pixels.data()};
}

void KeptRectangles::markComplete(const Entry& e) {
    const std::uint64_t key = keyOf(e.rect);
    // e must already be in the table: on a free slot, entry - 1 below would wrap.
    Slot& slot = slots_[slotOf(key)];
    slot = slotFor(key, slot.entry - 1, e);
    noteCorners(slot.entry - 1);
}

void KeptRectangles::noteCorners(std::size_t index) {
    if (corners_.empty()) corners_.assign(2 * kCorners, Corner{Rect{}, 0});
    const Rect& r = entries_[index].rect;
    const Corner corner{r, std::uint32_t(index + 1)};
    corners_[cornerOf(r.left, r.top)] = corner;
    corners_[kCorners + cornerOf(r.right, r.bottom)] = corner;
}

const KeptRectangles::Entry* KeptRectangles::holding(const Rect& r) const {
    if (corners_.empty()) return nullptr;
    for (const Corner* c :
         {&corners_[cornerOf(r.left, r.top)], &corners_[kCorners + cornerOf(r.right, r.bottom)]}) {
        if (c->entry == 0 || c->entry > entries_.size()) continue;
        const Entry& e = entries_[c->entry - 1];
        const Rect& p = e.rect;
        // The entry's key must still match the one noted with the corner, since a drop may have
        // put another entry at this index.
        if (!e.packed || keyOf(p) != keyOf(c->rect) || keyOf(p) == keyOf(r)) continue;
        // With 0,0,32,32 kept, 0,0,20,32 finds it by top-left and 12,0,32,32 by bottom-right.
        if (p.left <= r.left && p.top <= r.top && r.right <= p.right && r.bottom <= p.bottom)
            return &e;
    }
    return nullptr;
}

void KeptRectangles::rehash(std::size_t slotCount) {
    // slotCount must be a power of two, for the mask, and exceed the entries, so that a probe
    // meets a free slot.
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
    // With 64 slots the 33rd entry doubles the table; the slot found before is then void, as homes
    // depend on the size.
    if (2 * (entries_.size() + 1) > slots_.size()) {
        rehash(2 * slots_.size());
        slot = slotOf(key);
    }
    if (entries_.size() == entries_.capacity()) entries_.reserve(2 * entries_.size() + 16);
    entries_.push_back(Entry{r, {}, false, {}});  // cannot throw now
    slots_[slot] = slotFor(key, entries_.size() - 1, entries_.back());
    return entries_.back();
}

void KeptRectangles::eraseSlot(std::uint64_t key) {
    // Linear probing: the slots after the freed one move back into it unless their home
    // lies between the two, so that every probe still finds its key before a free slot.
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slotOf(key);
    slots_[hole].entry = 0;
    for (std::size_t next = (hole + 1) & mask; slots_[next].entry != 0; next = (next + 1) & mask) {
        const std::size_t home = homeOf(slots_[next].key);
        // Hole 5, next 7: home 6 stays, home 4 moves to 5. Wrapped in 64 slots, hole 62, next 1:
        // homes 63, 0 and 1 stay, 62 moves.
        const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
        if (stays) continue;
        slots_[hole] = slots_[next];
        slots_[next].entry = 0;
        hole = next;
    }
}

template <class Drop>
void KeptRectangles::dropIf(Drop drop) {
    // Each dropped entry leaves the table on its own, and the last entry takes its place:
    // a write drops a few entries of a table that holds hundreds.
    for (std::size_t i = 0; i < entries_.size();) {
        if (!drop(entries_[i])) {
            ++i;
            continue;
        }
        rowsHeld -= entries_[i].rows.size();
        bytesHeld -= entries_[i].pixels.size();
        // The key comes from the entry's rect, so this precedes the move that overwrites it. i
        // then stays put, so that the entry moved in is tested too.
        eraseSlot(keyOf(entries_[i].rect));
        if (i + 1 != entries_.size()) {
            entries_[i] = std::move(entries_.back());
            // Only the index changes: moving the vectors keeps their buffers, so the slot's
            // pointers still hold.
            slots_[slotOf(keyOf(entries_[i].rect))].entry = std::uint32_t(i + 1);
            if (entries_[i].packed) noteCorners(i);
        }
        entries_.pop_back();
    }
}

void KeptRectangles::dropArea(const Rect& area) {
    dropIf([&area](const Entry& e) {
        // Edges are half-open: an entry ending at 32 does not meet an area starting there.
        return e.rect.top < area.bottom && area.top < e.rect.bottom && e.rect.left < area.right &&
               area.left < e.rect.right;
    });
}

namespace {

// The slot of notes holding key, or the free one where it would go.
std::size_t noteSlot(const std::vector<std::uint64_t>& notes, std::uint64_t key, std::size_t home) {
    const std::size_t mask = notes.size() - 1;
    std::size_t slot = home;
    while (notes[slot] != 0 && notes[slot] != key) slot = (slot + 1) & mask;
    return slot;
}

}  // namespace

bool KeptRectangles::seenBefore(const Rect& r) {
    const std::uint64_t key = keyOf(r);  // never 0: r is not empty
    if (notes_.empty()) notes_.assign(64, 0);
    std::size_t slot = noteSlot(notes_, key, homeOf(key, notes_.size()));
    if (notes_[slot] == key) return true;
    // The 33rd key grows 64 slots to 128; at 8192 slots the 4097th wipes them instead.
    if (2 * (noted_ + 1) > notes_.size()) {
        if (notes_.size() < kMaxNotes) {  // grown by doubling
            std::vector<std::uint64_t> grown(2 * notes_.size(), 0);
            for (const std::uint64_t k : notes_)
                if (k != 0) grown[noteSlot(grown, k, homeOf(k, grown.size()))] = k;
            notes_.swap(grown);
        } else {  // full: forgotten all at once, the next sight of each is a first again
            std::fill(notes_.begin(), notes_.end(), 0);
            noted_ = 0;
        }
        slot = noteSlot(notes_, key, homeOf(key, notes_.size()));
    }
    notes_[slot] = key;
    ++noted_;
    return false;
}

// Empty vectors are the state the look-ups test for before probing, as a mask of size 0 - 1 would
// be meaningless.
void KeptRectangles::clear() {
    entries_.clear();
    slots_.clear();
    corners_.clear();
    notes_.clear();
    noted_ = 0;
    rowsHeld = bytesHeld = 0;
}

}  // namespace orvex::platform
