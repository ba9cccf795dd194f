#include "platform/display/blit/OpaqueSpans.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::platform {

namespace {

// Bit i set where p[i] differs from the key, for n <= 64 pixels.
template <class T>
std::uint64_t differing(const T* p, std::int32_t n, T key) {
    std::uint64_t bits = 0;
    for (std::int32_t i = 0; i < n; ++i) bits |= std::uint64_t(p[i] != key) << i;
    return bits;
}

// The same for a whole block of 64 pixels, 16 bytes a compare (SSE2 is part of x86-64), so
// that a sheet's table builds in a fraction of a millisecond.
template <class T>
std::uint64_t differing64(const T* p, T key) {
#if defined(__SSE2__)
    const auto* v = reinterpret_cast<const __m128i*>(p);
    std::uint64_t equal = 0;
    for (int i = 0; i < 4; ++i) {  // 16 pixels a pass
        std::uint32_t bits;
        if constexpr (sizeof(T) == 1) {
            const __m128i k = _mm_set1_epi8(char(key));
            bits = std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v + i), k)));
        } else if constexpr (sizeof(T) == 2) {
            const __m128i k = _mm_set1_epi16(short(key));
            const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(v + 2 * i), k);
            const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(v + 2 * i + 1), k);
            bits = std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
        } else {
            const __m128i k = _mm_set1_epi32(int(key));
            const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(v + 4 * i), k);
            const __m128i b = _mm_cmpeq_epi32(_mm_loadu_si128(v + 4 * i + 1), k);
            const __m128i c = _mm_cmpeq_epi32(_mm_loadu_si128(v + 4 * i + 2), k);
            const __m128i d = _mm_cmpeq_epi32(_mm_loadu_si128(v + 4 * i + 3), k);
            bits = std::uint32_t(
                _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d))));
        }
        equal |= std::uint64_t(bits) << (16 * i);
    }
    return ~equal;
#else
    return differing(p, 64, key);
#endif
}

// Blocks [firstBlock, lastBlock] of rows [top, bottom) of the table from the pixels.
template <class T, class Cell>
void scan(const std::uint8_t* pixels, std::ptrdiff_t pitch, std::int32_t width, std::int32_t top,
          std::int32_t bottom, std::int32_t firstBlock, std::int32_t lastBlock, std::int32_t blocks,
          T key, Cell* cells, std::uint64_t* rowsOf, std::int32_t rowWords) {
    for (std::int32_t y = top; y < bottom; ++y) {
        const T* row = reinterpret_cast<const T*>(pixels + y * pitch);
        for (std::int32_t b = firstBlock; b <= lastBlock; ++b) {
            const std::int32_t x0 = b << 6, n = std::min<std::int32_t>(64, width - x0);
            // A partial last block goes pixel by pixel: a whole one could read past the
            // picture's memory.
            const std::uint64_t m =
                n == 64 ? differing64<T>(row + x0, key) : differing<T>(row + x0, n, key);
            Cell& cell = cells[std::size_t(y) * std::size_t(blocks) + std::size_t(b)];
            std::uint64_t& word =
                rowsOf[std::size_t(b) * std::size_t(rowWords) + std::size_t(y >> 6)];
            const std::uint64_t bit = std::uint64_t(1) << (y & 63);
            if (!m) {
                cell = Cell{0, 0, 0};
                word &= ~bit;
                continue;
            }
            const int first = __builtin_ctzll(m), end = 64 - __builtin_clzll(m);
            const std::uint64_t run = m >> first;
            const bool solid = (run & (run + 1)) == 0;  // one unbroken run of ones
            cell = Cell{std::uint16_t(x0 + first), std::uint16_t(solid), std::uint16_t(x0 + end)};
            word |= bit;
        }
    }
}

// Rectangles kept at most, and rows of extents kept at most, per picture: tiles and frames
// are a few hundred; rectangles clipped at the screen's edges are new every frame, and
// those seen twice would otherwise pile up.
constexpr std::size_t kMaxKept = 4096;
constexpr std::size_t kMaxKeptRows = std::size_t(1) << 18;
// Packed pixels kept at most, as a multiple of the picture's own bytes (and at least
// kMinPackedBytes): rectangles may overlap, animation frames at every offset say.
constexpr std::size_t kPackedPerPicture = 2, kMinPackedBytes = std::size_t(1) << 20;

}  // namespace

std::unique_ptr<OpaqueSpans> OpaqueSpans::build(const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                                std::int32_t width, std::int32_t height,
                                                int bytesPerPixel, std::uint32_t key) {
    if (!pixels || width <= 0 || height <= 0 || width > 32767 || height > 65535) return nullptr;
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
        t->scratch_.resize(std::size_t(height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    t->rescan(pixels, pitch, Rect{0, 0, width, height}, bytesPerPixel);
    return t;
}

void OpaqueSpans::rescan(const std::uint8_t* pixels, std::ptrdiff_t pitch, const Rect& area,
                         int bytesPerPixel) {
    const std::int32_t left = std::max(area.left, 0), right = std::min(area.right, width_);
    const std::int32_t top = std::max(area.top, 0), bottom = std::min(area.bottom, height_);
    if (left >= right || top >= bottom) return;
    kept_.dropArea(Rect{left, top, right, bottom});
    const std::int32_t first = left >> kBlockShift, last = (right - 1) >> kBlockShift;
    Cell* cells = cells_.data();
    switch (bytesPerPixel) {
        case 1:
            return scan<std::uint8_t>(pixels, pitch, width_, top, bottom, first, last, blocks_,
                                      std::uint8_t(key_), cells, rowsOf_.data(), rowWords_);
        case 2:
            return scan<std::uint16_t>(pixels, pitch, width_, top, bottom, first, last, blocks_,
                                       std::uint16_t(key_), cells, rowsOf_.data(), rowWords_);
        default:
            return scan<std::uint32_t>(pixels, pitch, width_, top, bottom, first, last, blocks_,
                                       key_, cells, rowsOf_.data(), rowWords_);
    }
}

template <class T>
std::int32_t OpaqueSpans::exactRows(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                    T key, kernels::Extent* out) const {
    const std::int32_t firstBlock = r.left >> kBlockShift, lastBlock = (r.right - 1) >> kBlockShift;
    std::int32_t count = 0;
    // Only the rows that have a cell in one of the rectangle's blocks, 64 rows a word: the
    // rows of most tiles and frames are mostly empty.
    for (std::int32_t w = r.top >> 6, lastWord = (r.bottom - 1) >> 6; w <= lastWord; ++w) {
        std::uint64_t rows = 0;
        for (std::int32_t b = firstBlock; b <= lastBlock; ++b)
            rows |= rowsOf_[std::size_t(b) * std::size_t(rowWords_) + std::size_t(w)];
        if (w == r.top >> 6) rows &= ~std::uint64_t(0) << (r.top & 63);
        if (w == lastWord && (r.bottom & 63)) rows &= ~(~std::uint64_t(0) << (r.bottom & 63));
        for (; rows; rows &= rows - 1) {
            const std::int32_t y = (w << 6) + __builtin_ctzll(rows);
            const Cell* row = cells_.data() + std::size_t(y) * std::size_t(blocks_);
            const T* p = reinterpret_cast<const T*>(pixels + y * pitch);
            std::int32_t begin = -1, end = 0;
            bool solid = true;
            for (std::int32_t b = firstBlock; b <= lastBlock; ++b) {
                const Cell c = row[b];
                if (c.begin == c.end) continue;
                std::int32_t from = std::max<std::int32_t>(c.begin, r.left);
                std::int32_t to = std::min<std::int32_t>(c.end, r.right);
                if (from >= to) continue;  // its pixels lie beside the rectangle
                bool unbroken = c.solid;   // a cut through one unbroken run leaves one
                if (!unbroken && (from != c.begin || to != c.end)) {
                    // The rectangle cuts a broken run: where its part starts, ends and
                    // breaks is in the block's pixels, compared 16 bytes at a time.
                    const std::int32_t x0 = b << kBlockShift, n = std::min(64, width_ - x0);
                    std::uint64_t m =
                        n == 64 ? differing64<T>(p + x0, key) : differing<T>(p + x0, n, key);
                    m &= ~std::uint64_t(0) << (from - x0);
                    if (to - x0 < 64) m &= (std::uint64_t(1) << (to - x0)) - 1;
                    if (!m) continue;
                    const int first = __builtin_ctzll(m);
                    from = x0 + first;
                    to = x0 + 64 - __builtin_clzll(m);
                    const std::uint64_t run = m >> first;
                    unbroken = (run & (run + 1)) == 0;
                }
                if (begin < 0)
                    begin = from;
                else
                    solid &= end == from;  // the run goes on across the block's edge
                solid &= unbroken;
                end = to;
            }
            if (begin >= 0)
                out[count++] =
                    kernels::Extent{std::uint16_t(y - r.top), std::uint16_t(begin - r.left),
                                    std::uint16_t(end - r.left), solid};
        }
    }
    return count;
}

std::int32_t OpaqueSpans::listRows(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                   int bytesPerPixel, kernels::Extent* out) const {
    switch (bytesPerPixel) {
        case 1:
            return exactRows<std::uint8_t>(r, pixels, pitch, std::uint8_t(key_), out);
        case 2:
            return exactRows<std::uint16_t>(r, pixels, pitch, std::uint16_t(key_), out);
        default:
            return exactRows<std::uint32_t>(r, pixels, pitch, key_, out);
    }
}

void OpaqueSpans::pack(KeptRectangles::Entry& entry, const std::uint8_t* pixels,
                       std::ptrdiff_t pitch, int bytesPerPixel) {
    const std::size_t bpp = std::size_t(bytesPerPixel);
    std::size_t bytes = 0;
    for (const kernels::Extent& e : entry.rows) bytes += std::size_t(e.end - e.begin) * bpp;
    const std::size_t bound = std::max(
        kMinPackedBytes, kPackedPerPicture * std::size_t(width_) * std::size_t(height_) * bpp);
    if (bytes == 0 || kept_.bytesHeld + bytes > bound) return;
    entry.pixels.resize(bytes);
    std::uint8_t* out = entry.pixels.data();
    for (const kernels::Extent& e : entry.rows) {
        const std::size_t n = std::size_t(e.end - e.begin) * bpp;
        std::memcpy(out,
                    pixels + (entry.rect.top + e.row) * pitch +
                        std::ptrdiff_t(entry.rect.left + e.begin) * bytesPerPixel,
                    n);
        out += n;
    }
    kept_.bytesHeld += bytes;
}

std::int32_t OpaqueSpans::rowsFor(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                  int bytesPerPixel) {
    const KeptRectangles::Entry* whole = kept_.holding(r);
    if (!whole) return listRows(r, pixels, pitch, bytesPerPixel, scratch_.data());
    // Cut from the rows of a rectangle that holds it. A part of an unbroken run is one; a
    // cut broken run may now begin or end on the key, which the keyed row loop skips.
    const Rect& from = whole->rect;
    std::int32_t count = 0;
    for (const kernels::Extent& e : whole->rows) {
        const std::int32_t y = from.top + e.row;
        if (y < r.top) continue;
        if (y >= r.bottom) break;
        const std::int32_t begin = std::max(from.left + e.begin, r.left);
        const std::int32_t end = std::min(from.left + e.end, r.right);
        if (begin < end)
            scratch_[std::size_t(count++)] =
                kernels::Extent{std::uint16_t(y - r.top), std::uint16_t(begin - r.left),
                                std::uint16_t(end - r.left), e.solid};
    }
    return count;
}

kernels::RowList OpaqueSpans::findExtents(const Rect& r, const std::uint8_t* pixels,
                                          std::ptrdiff_t pitch, int bytesPerPixel) {
    try {
        if (kept_.rowsHeld >= kMaxKeptRows || kept_.size() >= kMaxKept) kept_.clear();
        // A rectangle seen for the first time is only noted: clipped ones are new every
        // frame.
        if (!kept_.has(r) && !kept_.seenBefore(r))
            return kernels::RowList{scratch_.data(), rowsFor(r, pixels, pitch, bytesPerPixel),
                                    nullptr};
        const bool known = kept_.has(r);
        KeptRectangles::Entry& entry = kept_.find(r);
        if (!known) {
            const std::int32_t count = rowsFor(r, pixels, pitch, bytesPerPixel);
            entry.rows.assign(scratch_.begin(), scratch_.begin() + count);
            kept_.rowsHeld += entry.rows.size();
        } else if (!entry.packed) {
            // Packed on the third sight: rectangles clipped at a scrolling edge are often
            // seen twice and never again.
            pack(entry, pixels, pitch, bytesPerPixel);
            entry.packed = true;
            kept_.markComplete(entry);
        }
        return kernels::RowList{entry.rows.data(), std::int32_t(entry.rows.size()),
                                entry.pixels.empty() ? nullptr : entry.pixels.data()};
    } catch (const std::bad_alloc&) {
        kept_.clear();  // what is kept is an aid; the rows are worked out without it
        return kernels::RowList{
            scratch_.data(), listRows(r, pixels, pitch, bytesPerPixel, scratch_.data()), nullptr};
    }
}

}  // namespace orvex::platform
