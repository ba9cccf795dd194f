/// @file
/// Internal to platform/display/blit: a surface's opaque-span table, kept true to its pixels. It
/// is built on the second source-keyed read since the pixels last changed anywhere (a surface
/// rewritten before each read, like the back buffer in the emulated blit, is not worth a table),
/// and the area written since is read again before the next keyed read. It learns of writes only
/// from its surface, which reports each one as it begins (SurfaceImpl.h) and makes no keyed read
/// while one is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/display/blit/OpaqueSpans.h"

namespace orvex::platform {

class SpanCache {
public:
    // The table for a source-keyed read of the picture (width x height pixels of
    // bytesPerPixel bytes) against key, up to date; nullptr to go without one. Inline: it is
    // on the path of every source-keyed blit.
    OpaqueSpans* forKeyedRead(const std::uint8_t* pixels, std::ptrdiff_t pitch, std::int32_t width,
                              std::int32_t height, int bytesPerPixel, std::uint32_t key) {
        if (table_ && table_->key() == key) {
            if (written_.top < written_.bottom) {
                table_->rescan(pixels, pitch, written_, bytesPerPixel);
                written_ = Rect{};
            }
            return table_.get();
        }
        if (++keyedReads_ < 2) return nullptr;
        table_ = OpaqueSpans::build(pixels, pitch, width, height, bytesPerPixel, key);
        return table_.get();
    }

    // Columns [left, right) of rows [top, bottom) of area are written, and nothing else.
    void areaWritten(const Rect& area) {
        if (!table_) {
            keyedReads_ = 0;
            return;
        }
        if (area.left >= area.right || area.top >= area.bottom) return;
        if (written_.top == written_.bottom) {
            written_ = area;
            return;
        }
        if (area.left < written_.left) written_.left = area.left;
        if (area.top < written_.top) written_.top = area.top;
        if (area.right > written_.right) written_.right = area.right;
        if (area.bottom > written_.bottom) written_.bottom = area.bottom;
    }

    // Any pixel may change, or the key they are read against: the table goes.
    void allWritten() {
        table_.reset();
        keyedReads_ = 0;
        written_ = Rect{};
    }

    bool hasTable() const { return table_ != nullptr; }

private:
    std::unique_ptr<OpaqueSpans> table_;
    int keyedReads_ = 0;  // source-keyed reads since the last change, while there is no table
    Rect written_;  // written since the table was last brought up to date (none: top == bottom)
};

}  // namespace orvex::platform
