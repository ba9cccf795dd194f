/// @file
/// Internal to platform/display/blit: the rectangles of one picture that source-keyed blits have
/// asked for twice, with their exact row extents. An open-addressed table with a multiplicative
/// hash: a look-up is on the path of every keyed blit, including the many that find a fully
/// transparent tile and return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/display/blit/BlitKernels.h"

namespace orvex::platform {

class KeptRectangles {
public:
    struct Entry {
        Rect rect;
        std::vector<kernels::Extent> rows;  // the rows of rect with something to draw
        bool packed = false;                // pixels has been filled, or was left empty on purpose
        // The source pixels of those rows' extents one after another, or nothing: read as
        // one stream, they take fewer cache lines than the rows of the picture they lie in.
        std::vector<std::uint8_t> pixels;
    };

    // The rows and packed pixels of r's entry once complete (both filled), from its slot
    // alone; count < 0 when there is none. Inline: most keyed blits end here, and the slot
    // is the one cache line they need.
    kernels::RowList complete(const Rect& r) const {
        if (slots_.empty()) return kernels::RowList{nullptr, -1, nullptr};
        const Slot& slot = slots_[slotOf(keyOf(r))];
        return kernels::RowList{slot.rows, slot.entry != 0 ? slot.count : -1, slot.pixels};
    }
    // Notes in e's slot that e is complete: its rows and pixels stay as they are until it
    // is dropped.
    void markComplete(const Entry& e);
    // A complete entry other than r's whose rectangle holds r and shares its top-left or
    // bottom-right corner, as a rectangle cut from it at the screen's edges does; nullptr
    // when none is known.
    const Entry* holding(const Rect& r) const;
    // Whether r has an entry.
    bool has(const Rect& r) const { return !slots_.empty() && slots_[slotOf(keyOf(r))].entry != 0; }
    // Whether r has been noted, and if not, notes it. The notes are kept apart from the
    // entries, so that rectangles seen once (those clipped at a scrolling edge, mostly)
    // do not fill the table, which stays small enough to stay in the cache; when they
    // reach their bound they are forgotten all at once.
    bool seenBefore(const Rect& r);
    // The entry for r, made (without rows) if it was not there; may throw std::bad_alloc.
    // Entries made earlier may move.
    Entry& find(const Rect& r);
    // Drops the entries that meet area.
    void dropArea(const Rect& area);
    void clear();

    std::size_t size() const { return entries_.size(); }
    // Rows of extents and bytes of pixels held by the entries; the owner adds to them as it
    // fills them.
    std::size_t rowsHeld = 0, bytesHeld = 0;

private:
    static std::uint64_t keyOf(const Rect& r) {
        // Sides of pictures are below 2^16, so the four edges pack into one word.
        return std::uint64_t(std::uint16_t(r.left)) | std::uint64_t(std::uint16_t(r.top)) << 16 |
               std::uint64_t(std::uint16_t(r.right)) << 32 |
               std::uint64_t(std::uint16_t(r.bottom)) << 48;
    }
    template <class Drop>
    void dropIf(Drop drop);
    // Where a probe for key starts in a table of `size` slots (a power of two).
    static std::size_t homeOf(std::uint64_t key, std::size_t size) {
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
    }
    std::size_t homeOf(std::uint64_t key) const { return homeOf(key, slots_.size()); }
    // The slot holding key, or the free one where it would go.
    std::size_t slotOf(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = homeOf(key);
        while (slots_[slot].entry != 0 && slots_[slot].key != key) slot = (slot + 1) & mask;
        return slot;
    }
    // Frees the slot holding key (which must be there).
    void eraseSlot(std::uint64_t key);
    void rehash(std::size_t slotCount);

    // A slot holds its entry's key, so that a probe compares without reaching the entry,
    // and once the entry is complete, what a blit needs of it.
    struct Slot {
        std::uint64_t key;
        std::uint32_t entry;  // index + 1; 0 when the slot is free
        std::int32_t count;   // rows, once complete; -1 before
        const kernels::Extent* rows;
        const std::uint8_t* pixels;
    };
    static Slot slotFor(std::uint64_t key, std::size_t index, const Entry& e);

    // Where complete entries are, by their top-left and by their bottom-right corner:
    // direct-mapped and allowed to be wrong (an entry moved or dropped, or another in the
    // same place), so each is checked against the entry it names before use.
    struct Corner {
        Rect rect;
        std::uint32_t entry;  // index + 1; 0 for none
    };
    static constexpr std::size_t kCorners = 512;
    static std::size_t cornerOf(std::int32_t x, std::int32_t y) {
        return std::size_t((std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(y) * 0x85EBCA77u) >>
                           23) &
               (kCorners - 1);
    }
    void noteCorners(std::size_t index);

    std::vector<Entry> entries_;
    // Open addressing, a power of two long, at most half full.
    std::vector<Slot> slots_;
    std::vector<Corner> corners_;  // kCorners by top-left, then kCorners by bottom-right
    // Keys seen, open-addressed, at most half full; 0 for a free slot.
    static constexpr std::size_t kMaxNotes = 8192;
    std::vector<std::uint64_t> notes_;
    std::size_t noted_ = 0;
};

}  // namespace orvex::platform
