/*
 * Records, for each row of a colour-keyed picture and each 64-pixel block across it, the span from
 * the first to the last pixel that differs from the key. A second table holds one bit per row for
 * each block, so that anyIn can pass over 64 empty rows with one word. build sizes both tables and
 * fills them through rescan, which must run again over rows whose pixels change. extents then
 * joins the block spans into one span per row of a rectangle.
 */
#include "platform/OpaqueSpans.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace orvex::platform {

namespace {

// True when all n pixels equal the key: an or-reduction that the compiler vectorises, so
// the empty blocks that sparse pictures are made of cost a few vector steps each.
template <class T>
bool allKey(const T* p, std::int32_t n, T key) {
    T differing = 0;
    for (std::int32_t i = 0; i < n; ++i) differing |= T(p[i] ^ key);
    return differing == 0;
}

// Rows [top, bottom) of the table from the pixels.
template <class T>
void scan(const std::uint8_t* pixels, std::ptrdiff_t pitch, std::int32_t width, std::int32_t top,
          std::int32_t bottom, std::int32_t blocks, T key, std::uint16_t* cells,
          std::uint64_t* rowsOf, std::int32_t rowWords) {
    for (std::int32_t y = top; y < bottom; ++y) {
        const T* row = reinterpret_cast<const T*>(pixels + y * pitch);
        for (std::int32_t b = 0; b < blocks; ++b) {
            // The last block may be narrower: at width 100, block 1 starts at 64 and has 36
            // pixels. The shift here must agree with kBlockShift.
            const std::int32_t x0 = b << 6, n = std::min<std::int32_t>(64, width - x0);
            const T* p = row + x0;
            std::uint16_t* cell =
                cells + 2 * (std::size_t(y) * std::size_t(blocks) + std::size_t(b));
            // Words are grouped by block, not by row, so a block's rows lie next to each other for
            // anyIn.
            std::uint64_t& word =
                rowsOf[std::size_t(b) * std::size_t(rowWords) + std::size_t(y >> 6)];
            const std::uint64_t bit = std::uint64_t(1) << (y & 63);
            if (allKey<T>(p, n, key)) {
                // Written even when empty, because a rescan may find an older span here; equal
                // ends mean no opaque pixel.
                cell[0] = cell[1] = 0;
                word &= ~bit;
                continue;
            }
            std::int32_t first = 0, last = n - 1;  // both stop: some pixel differs
            while (p[first] == key) ++first;
            while (p[last] == key) --last;
            // Columns count from the picture's left edge, with the end exclusive: first 3 and last
            // 9 in block 1 give 67 to 74.
            cell[0] = std::uint16_t(x0 + first);
            cell[1] = std::uint16_t(x0 + last + 1);
            word |= bit;
        }
    }
}

}  // namespace

std::unique_ptr<OpaqueSpans> OpaqueSpans::build(const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                                std::int32_t width, std::int32_t height,
                                                int bytesPerPixel, std::uint32_t key) {
    // A span's end can equal the width and is stored in 16 bits, hence the limit of 65535.
    if (!pixels || width <= 0 || height <= 0 || width > 65535) return nullptr;
    if (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4) return nullptr;
    std::unique_ptr<OpaqueSpans> t(new (std::nothrow) OpaqueSpans);
    if (!t) return nullptr;
    t->width_ = width;
    t->height_ = height;
    t->blocks_ = (width + 63) >> kBlockShift;
    t->rowWords_ = (height + 63) >> 6;
    t->key_ = key;
    try {
        t->cells_.resize(std::size_t(height) * std::size_t(t->blocks_));
        t->rowsOf_.assign(std::size_t(t->blocks_) * std::size_t(t->rowWords_), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    t->rescan(pixels, pitch, 0, height, bytesPerPixel);
    return t;
}

void OpaqueSpans::rescan(const std::uint8_t* pixels, std::ptrdiff_t pitch, std::int32_t top,
                         std::int32_t bottom, int bytesPerPixel) {
    top = std::max(top, 0);
    bottom = std::min(bottom, height_);
    // scan writes each Cell as two 16-bit values, begin then end, so Cell must keep exactly that
    // layout.
    auto* cells = reinterpret_cast<std::uint16_t*>(cells_.data());
    switch (bytesPerPixel) {
        case 1:
            return scan<std::uint8_t>(pixels, pitch, width_, top, bottom, blocks_,
                                      std::uint8_t(key_), cells, rowsOf_.data(), rowWords_);
        case 2:
            return scan<std::uint16_t>(pixels, pitch, width_, top, bottom, blocks_,
                                       std::uint16_t(key_), cells, rowsOf_.data(), rowWords_);
        default:
            return scan<std::uint32_t>(pixels, pitch, width_, top, bottom, blocks_, key_, cells,
                                       rowsOf_.data(), rowWords_);
    }
}

// For rows 70 to 130 this reads words 1 and 2, dropping bits 0 to 5 of the first and keeping bits
// 0 and 1 of the second. A bottom on a multiple of 64 needs no mask, since the last word then
// counts whole.
bool OpaqueSpans::anyIn(std::int32_t block, std::int32_t top, std::int32_t bottom) const {
    const std::uint64_t* bits = rowsOf_.data() + std::size_t(block) * std::size_t(rowWords_);
    const std::int32_t first = top >> 6, last = (bottom - 1) >> 6;
    for (std::int32_t w = first; w <= last; ++w) {
        std::uint64_t word = bits[w];
        if (w == first) word &= ~std::uint64_t(0) << (top & 63);
        if (w == last && (bottom & 63)) word &= ~(~std::uint64_t(0) << (bottom & 63));
        if (word) return true;
    }
    return false;
}

// The rectangle must lie inside the picture, as nothing here clamps it, and out needs one element
// per row. On false, out is left untouched. The first test looks at whole blocks, so true can
// still come with every extent empty.
bool OpaqueSpans::extents(const Rect& r, kernels::Extent* out) const {
    const std::int32_t firstBlock = r.left >> kBlockShift, lastBlock = (r.right - 1) >> kBlockShift;
    bool any = false;
    for (std::int32_t b = firstBlock; b <= lastBlock && !any; ++b) any = anyIn(b, r.top, r.bottom);
    if (!any) return false;
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        const Cell* row = cells_.data() + std::size_t(y) * std::size_t(blocks_);
        std::int32_t begin = 0, end = 0;
        for (std::int32_t b = firstBlock; b <= lastBlock; ++b) {
            if (row[b].begin == row[b].end) continue;
            // Gaps between blocks are swallowed: spans 20 to 30 and 70 to 75 become 20 to 75.
            if (begin == end) begin = row[b].begin;
            end = row[b].end;
        }
        // Edge blocks reach past the rectangle. With left 70, a span 66 to 69 turns into 70 to 69
        // and is written as empty.
        begin = std::max(begin, r.left);
        end = std::min(end, r.right);
        *out++ =
            begin < end ? kernels::Extent{begin - r.left, end - r.left} : kernels::Extent{0, 0};
    }
    return true;
}

}  // namespace orvex::platform
