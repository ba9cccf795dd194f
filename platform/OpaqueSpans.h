// Internal to platform/: where a picture's pixels differ from its source key, kept per row
// and per 64-pixel column block, so that a source-keyed blit touches only the columns that
// can hold something to draw, copies a row that is one unbroken run without reading the
// target, and skips empty rows and fully transparent rectangles at the cost of a few table
// reads. Built from the pixels for one key value; the surface has the
// rows it writes read again, and drops the table when its source key changes or its
// pixels may have changed anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/BlitKernels.h"
#include "platform/KeptRectangles.h"
#include "platform/platform.h"

namespace orvex::platform {

class OpaqueSpans {
public:
    // The table of w x h pixels of bytesPerPixel bytes (1, 2 or 4) against key; nullptr
    // when memory runs out (blits then go without).
    static std::unique_ptr<OpaqueSpans> build(const std::uint8_t* pixels, std::ptrdiff_t pitch,
                                              std::int32_t width, std::int32_t height,
                                              int bytesPerPixel, std::uint32_t key);

    std::uint32_t key() const { return key_; }

    // Reads rows [top, bottom) of the pixels again (after a write to them).
    void rescan(const std::uint8_t* pixels, std::ptrdiff_t pitch, std::int32_t top,
                std::int32_t bottom, int bytesPerPixel);

    // For each row of r (inside the picture, not empty), the columns relative to r.left
    // outside which every pixel of that row of r equals the key, and whether no pixel
    // between them does (then the row is a plain copy): out[0 .. height of r). false, with
    // out untouched, when every pixel of r equals the key.
    bool extents(const Rect& r, kernels::Extent* out) const;

    // The same for a source-keyed blit of r from these pixels: a pointer to r's height of
    // extents, or nullptr when every pixel of r equals the key. Pictures are cut into the
    // same rectangles frame after frame (tiles, animation frames), so a rectangle asked for
    // a second time is worked out exactly from the pixels, gaps and all, and kept until a
    // write reaches its rows; any other goes by the blocks, into room the table keeps
    // (valid until the next call).
    const kernels::Extent* extentsOf(const Rect& r, const std::uint8_t* pixels,
                                     std::ptrdiff_t pitch, int bytesPerPixel);

private:
    static constexpr int kBlockShift = 6;  // 64-pixel column blocks

    // First and one past the last column (of the whole row) in one block of one row that
    // differ from the key; begin == end when there is none. `solid` when no pixel between
    // them equals the key.
    struct Cell {
        std::uint16_t begin : 15, solid : 1;
        std::uint16_t end;
    };

    bool anyIn(std::int32_t block, std::int32_t top, std::int32_t bottom) const;

    std::int32_t width_ = 0, height_ = 0, blocks_ = 0, rowWords_ = 0;
    std::uint32_t key_ = 0;
    std::vector<Cell> cells_;            // height x blocks, row by row
    std::vector<std::uint64_t> rowsOf_;  // per block, one bit per row that has a cell

    KeptRectangles kept_;
    std::vector<kernels::Extent> scratch_;  // one per row of the picture
};

}  // namespace orvex::platform
