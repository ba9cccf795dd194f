// Small helpers for tests that look at surface memory directly.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/TestHooks.h"

namespace orvex::testing {

// Owns surfaces through a smart pointer and reads or writes their pixels as raw stored values,
// with no colour conversion. A pixel's address comes from the row pitch and the format's bytes per
// pixel, and the whole-surface loops go through the same two accessors, so row padding is neither
// read nor written. Coordinates are not checked here: callers must stay inside width and height.
struct SurfaceReleaser {
    void operator()(platform::Surface* s) const {
        if (s) s->release();
    }
};
using SurfacePtr = std::unique_ptr<platform::Surface, SurfaceReleaser>;

inline SurfacePtr makeSurface(std::int32_t w, std::int32_t h, platform::PixelFormat f) {
    platform::Surface* s = nullptr;
    // A failed creation gives an empty pointer, so tests check the result before they use it.
    if (platform::createSurfaceWithFormat(w, h, f, &s) != platform::kOk) return nullptr;
    return SurfacePtr(s);
}

inline std::uint32_t rawPixel(const platform::Surface& s, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = s.pixels() + std::size_t(y) * std::size_t(s.pitch()) +
                            std::size_t(x) * std::size_t(platform::bytesPerPixel(s.format()));
    switch (s.format()) {
        case platform::PixelFormat::Indexed8:
            return p[0];
        case platform::PixelFormat::Rgb565:
            // The low byte comes first: bytes 0x34, 0x12 read as 0x1234.
            return std::uint32_t(p[0] | (p[1] << 8));
        case platform::PixelFormat::Xrgb8888: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
    return 0;
}

inline void setRawPixel(platform::Surface& s, std::int32_t x, std::int32_t y, std::uint32_t v) {
    std::uint8_t* p = s.pixels() + std::size_t(y) * std::size_t(s.pitch()) +
                      std::size_t(x) * std::size_t(platform::bytesPerPixel(s.format()));
    // Copies just the pixel's own bytes: 0x12345 put into an Rgb565 pixel stores 0x2345.
    std::memcpy(p, &v, std::size_t(platform::bytesPerPixel(s.format())));  // little-endian
}

// All pixels, row after row (padding excluded).
inline std::vector<std::uint32_t> snapshot(const platform::Surface& s) {
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) out.push_back(rawPixel(s, x, y));
    return out;
}

inline void fill(platform::Surface& s, std::uint32_t v) {
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) setRawPixel(s, x, y, v);
}

}  // namespace orvex::testing
