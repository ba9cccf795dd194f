/// @file
/// Internal to platform/display/blit: where a picture's pixels differ from its source key, kept per
/// row and per 64-pixel column block, so that a source-keyed blit touches only the columns that can
/// hold something to draw, copies a row that is one unbroken run without reading the target, and
/// skips empty rows and fully transparent rectangles at the cost of a few table reads. Built from
/// the pixels for one key value; the surface has the area it writes read again, and drops the table
/// when its source key changes or its pixels may have changed anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/display/blit/BlitKernels.h"
#include "platform/display/blit/KeptRectangles.h"

namespace orvex::platform {

class OpaqueSpans {
public:
    // The table of w x h pixels of bytesPerPixel bytes (1, 2 or 4) against key; nullptr
    // when memory runs out (blits then go without).
    static std::unique_ptr<OpaqueSpans> build(const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                              std::int32_t width, std::int32_t height,
                                              int bytesPerPixel, std::uint32_t key);

    std::uint32_t key() const { return key_; }

    // Reads the pixels of area again (after a write to them).
    void rescan(const std::uint8_t* pixels, std::ptrdiff_t pitch, const Rect& area,
                int bytesPerPixel);

    // The rows of r (inside the picture, not empty) with a pixel that differs from the key,
    // each with the columns outside which every pixel of that row of r equals the key and
    // whether none between them does (then the row is a plain copy); none at all when
    // every pixel of r equals the key. Exact: the blocks give most rows, and the pixels of
    // a block are looked at only where r cuts through a broken run. Pictures are cut into
    // the same rectangles frame after frame (tiles, animation frames), so a rectangle asked
    // for a second time is kept, with its rows and a packed copy of their pixels, until a
    // write reaches them. A rectangle cut from a kept one at the screen's edges takes its
    // rows from that one's instead: where it cuts a broken run, the row's columns may then
    // begin or end on the key (no pixel is ever left out, and such a row is not a plain
    // copy). What is returned stays valid until the next call; its packed pixels are
    // nullptr where the picture is to be read.
    kernels::RowList extentsOf(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch,
                               int bytesPerPixel) {
        // Inline for what most blits ask for: a rectangle kept with everything it holds.
        if (const kernels::RowList kept = kept_.complete(r); kept.count >= 0) return kept;
        return findExtents(r, pixels, pitch, bytesPerPixel);
    }

private:
    static constexpr int kBlockShift = 6;  // 64-pixel column blocks

    // First and one past the last column (of the whole row) in one block of one row that
    // differ from the key; begin == end when there is none. `solid` when no pixel between
    // them equals the key.
    struct Cell {
        std::uint16_t begin : 15, solid : 1;
        std::uint16_t end;
    };

    // extentsOf for a rectangle not yet kept with its rows and pixels.
    kernels::RowList findExtents(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                 int bytesPerPixel);
    // The rows of r with something to draw into out (room for r's height); their number.
    template <class T>
    std::int32_t exactRows(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch, T key,
                           kernels::Extent* out) const;
    std::int32_t listRows(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch,
                          int bytesPerPixel, kernels::Extent* out) const;
    // The rows of r into scratch_, cut from a kept rectangle that holds it when there is
    // one, else worked out; their number.
    std::int32_t rowsFor(const Rect& r, const std::uint8_t* pixels, std::ptrdiff_t pitch,
                         int bytesPerPixel);
    // Fills the entry's packed pixels, unless that would pass the bound.
    void pack(KeptRectangles::Entry& entry, const std::uint8_t* pixels, std::ptrdiff_t pitch,
              int bytesPerPixel);

    std::int32_t width_ = 0, height_ = 0, blocks_ = 0, rowWords_ = 0;
    std::uint32_t key_ = 0;
    std::vector<Cell> cells_;            // height x blocks, row by row
    std::vector<std::uint64_t> rowsOf_;  // per block, one bit per row that has a cell

    KeptRectangles kept_;
    std::vector<kernels::Extent> scratch_;  // one per row of the picture
};

}  // namespace orvex::platform
