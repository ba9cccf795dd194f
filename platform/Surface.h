// Surfaces: rectangles of pixel memory with colour keys, fast blits between them, locking,
// device contexts, and the flipping chain of the primary surface.
#pragma once

#include <cstdint>

#include "platform/Colour.h"
#include "platform/Geometry.h"
#include "platform/Result.h"

namespace orvex::platform {

// Fast-blit flags.
constexpr std::uint32_t kBltFastNoColorKey = 0x00;
constexpr std::uint32_t kBltFastSrcColorKey = 0x01;
constexpr std::uint32_t kBltFastDestColorKey = 0x02;
constexpr std::uint32_t kBltFastWait = 0x10;

// Which colour key setColorKey sets.
constexpr std::uint32_t kColorKeyDestBlt = 0x02;
constexpr std::uint32_t kColorKeySrcBlt = 0x08;

struct ColorKey {
    std::uint32_t low = 0, high = 0;  // one pixel value: low == high
};

// Surface description flags (which fields are valid) and capabilities.
constexpr std::uint32_t kSdCaps = 0x01;
constexpr std::uint32_t kSdHeight = 0x02;
constexpr std::uint32_t kSdWidth = 0x04;
constexpr std::uint32_t kSdBackBufferCount = 0x20;
constexpr std::uint32_t kCapsBackBuffer = 0x0004;
constexpr std::uint32_t kCapsComplex = 0x0008;
constexpr std::uint32_t kCapsFlip = 0x0010;
constexpr std::uint32_t kCapsOffscreenPlain = 0x0040;
constexpr std::uint32_t kCapsPrimarySurface = 0x0200;

struct SurfaceDesc {
    std::uint32_t flags = 0;  // kSd... bits saying which fields below are valid
    std::uint32_t caps = 0;   // kCaps... bits
    std::int32_t width = 0, height = 0;
    std::uint32_t backBufferCount = 0;
};

// A locked surface: the first pixel, bytes per row, bits per pixel.
struct LockedSurface {
    std::uint8_t* pixels = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t rgbBitCount = 0;
};

// Flip flags.
constexpr std::uint32_t kFlipWait = 0x01;

class DeviceContext;

// Shared through reference counting (addRef, release), so it is neither copied nor moved:
// every holder points at the one surface.
class Surface {
public:
    // What every surface answers.
    Result getSurfaceDesc(SurfaceDesc* out) const;  // width and height (and caps)
    std::int32_t width() const;
    std::int32_t height() const;
    PixelFormat format() const;
    std::int32_t pitch() const;  // bytes per row
    std::uint8_t* pixels();      // direct access for engine fast paths
    const std::uint8_t* pixels() const;
    // The palette attached with setPalette (nullptr when none is: its 8-bit values are
    // then read through the display palette).
    const Palette* palette() const;

    // Copies srcRect of src to (x, y) of this surface without stretching.
    // Both rectangles must lie inside their surfaces and the formats must agree;
    // otherwise an error result is returned and no memory is touched.
    // kBltFastSrcColorKey skips source pixels equal to src's source key;
    // kBltFastDestColorKey writes only where this surface shows its destination key.
    Result bltFast(std::int32_t x, std::int32_t y, Surface* src, const Rect* srcRect,
                   std::uint32_t flags);

    Result setColorKey(std::uint32_t which,
                       const ColorKey* key);  // kColorKeySrcBlt / kColorKeyDestBlt
    Result getColorKey(std::uint32_t which, ColorKey* out) const;

    Result lock(LockedSurface* out);  // whole surface; may answer kErrWasStillDrawing
    Result unlock();
    Result getDC(DeviceContext** out);
    Result releaseDC(DeviceContext* dc);
    Result restore();
    Result isLost() const;  // kOk, or kErrSurfaceLost

    // Primary surface only.
    Result getAttachedSurface(std::uint32_t caps, Surface** out);  // kCapsBackBuffer
    Result flip(Surface* overrideSurface, std::uint32_t flags);
    Result setPalette(Palette* palette);

    void addRef();
    void release();  // drops one reference; the last one frees the surface

    struct Impl;
    explicit Surface(Impl* impl);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

private:
    friend Impl* implOf(Surface* surface);
    friend const Impl* implOf(const Surface* surface);
    Impl* impl_;
};

}  // namespace orvex::platform
