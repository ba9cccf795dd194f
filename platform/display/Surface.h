/// @file
/// Surfaces: rectangles of pixel memory with colour keys, fast blits between them, locking,
/// device contexts, and the flipping chain of the primary surface.
#pragma once
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Result.h"
#include "platform/display/Colour.h"

namespace orvex::platform {

// The engine's own, named here only: hidden, so that liborvex.so does not export it.
#pragma GCC visibility push(hidden)
struct SurfaceImpl;
#pragma GCC visibility pop

/// @addtogroup platform_display
/// @{

/// Fast-blit flag: no colour key, every pixel is copied.
constexpr std::uint32_t kBltFastNoColorKey = 0x00;
/// Fast-blit flag: skip pixels equal to the source's key.
constexpr std::uint32_t kBltFastSrcColorKey = 0x01;
/// Fast-blit flag: write only where the destination shows its key.
constexpr std::uint32_t kBltFastDestColorKey = 0x02;
/// Fast-blit flag: wait while the surface is busy.
constexpr std::uint32_t kBltFastWait = 0x10;

/// Which colour key setColorKey and getColorKey mean: the destination key.
constexpr std::uint32_t kColorKeyDestBlt = 0x02;
/// Which colour key setColorKey and getColorKey mean: the source key.
constexpr std::uint32_t kColorKeySrcBlt = 0x08;

/// A colour key: pixels of this value are transparent.
struct ColorKey {
    std::uint32_t low = 0;   ///< the key's pixel value
    std::uint32_t high = 0;  ///< the same value: ranges are not supported
};

// Surface description flags (which fields are valid) and capabilities.
constexpr std::uint32_t kSdCaps = 0x01;                ///< caps is valid
constexpr std::uint32_t kSdHeight = 0x02;              ///< height is valid
constexpr std::uint32_t kSdWidth = 0x04;               ///< width is valid
constexpr std::uint32_t kSdBackBufferCount = 0x20;     ///< backBufferCount is valid
constexpr std::uint32_t kCapsBackBuffer = 0x0004;      ///< a back buffer
constexpr std::uint32_t kCapsComplex = 0x0008;         ///< a surface with attached surfaces
constexpr std::uint32_t kCapsFlip = 0x0010;            ///< part of a flipping chain
constexpr std::uint32_t kCapsOffscreenPlain = 0x0040;  ///< an off-screen surface
constexpr std::uint32_t kCapsPrimarySurface = 0x0200;  ///< the shown surface

/// What a surface is to be (createSurface) or is (getSurfaceDesc).
struct SurfaceDesc {
    std::uint32_t flags = 0;            ///< kSd... bits saying which fields below are valid
    std::uint32_t caps = 0;             ///< kCaps... bits
    std::int32_t width = 0;             ///< pixels (kSdWidth)
    std::int32_t height = 0;            ///< pixels (kSdHeight)
    std::uint32_t backBufferCount = 0;  ///< kSdBackBufferCount
};

/// A locked surface: the first pixel, bytes per row, bits per pixel.
struct LockedSurface {
    std::uint8_t* pixels = nullptr;  ///< the first pixel (top-left)
    std::int32_t pitch = 0;          ///< bytes per row
    std::uint32_t rgbBitCount = 0;   ///< bits per pixel
};

/// Flip flags.
constexpr std::uint32_t kFlipWait = 0x01;

class DeviceContext;
class PixelWrite;

/// Shared through reference counting (addRef, release), so it is neither copied nor moved:
/// every holder points at the one surface.
class Surface {
public:
    /// Fills *out with the surface's width, height and caps (and whether it has a back
    /// buffer); every surface answers it.
    Result getSurfaceDesc(SurfaceDesc* out) const;
    /// Width in pixels.
    std::int32_t width() const;
    /// Height in pixels.
    std::int32_t height() const;
    /// Its pixel format.
    PixelFormat format() const;
    /// Bytes per row.
    std::int32_t pitch() const;
    /// The first pixel (top-left), to read directly.
    const std::uint8_t* pixels() const;
    /// The pixels of the whole surface, to write directly while the PixelWrite lives: the
    /// engine's own fast paths write this way (a game locks).
    PixelWrite write();
    /// The pixels of area (clipped to the surface), to write directly while the PixelWrite
    /// lives.
    PixelWrite write(const Rect& area);
    /// Grows whenever the pixels may have been written (a blit, a device context, a lock,
    /// a write(), a flip): while it stands, what was drawn is still there. 8-bit values are
    /// read through a palette, which it does not follow.
    std::uint64_t changeCount() const;
    /// The palette attached with setPalette (nullptr when none is: its 8-bit values are
    /// then read through the display palette).
    const Palette* palette() const;

    /// Copies srcRect of src to (x, y) of this surface without stretching.
    /// Both rectangles must lie inside their surfaces and the formats must agree;
    /// otherwise an error result is returned and no memory is touched.
    /// kBltFastSrcColorKey skips source pixels equal to src's source key;
    /// kBltFastDestColorKey writes only where this surface shows its destination key.
    Result bltFast(std::int32_t x, std::int32_t y, Surface* src, const Rect* srcRect,
                   std::uint32_t flags);

    /// Sets the colour key which names (kColorKeySrcBlt or kColorKeyDestBlt) to key.
    Result setColorKey(std::uint32_t which, const ColorKey* key);
    /// The colour key set as which (kErrNoColorKey when none is).
    Result getColorKey(std::uint32_t which, ColorKey* out) const;

    /// Locks the whole surface for direct access through *out; may answer
    /// kErrWasStillDrawing (try again). End it with unlock.
    Result lock(LockedSurface* out);
    /// Ends a lock (kErrNotLocked when not locked).
    Result unlock();
    /// A device context drawing on this surface into *out; give it back with releaseDC.
    Result getDC(DeviceContext** out);
    /// Gives back a context from getDC.
    Result releaseDC(DeviceContext* dc);
    /// Restores lost memory (contents are not kept).
    Result restore();
    /// kOk, or kErrSurfaceLost when its memory was lost (restore brings it back).
    Result isLost() const;

    /// The primary surface's back buffer (caps kCapsBackBuffer) into *out, with a
    /// reference the caller gives back with release(). Primary surface only.
    Result getAttachedSurface(std::uint32_t caps, Surface** out);
    /// Shows the back buffer (kFlipWait: wait for it); overrideSurface must be null.
    Result flip(Surface* overrideSurface, std::uint32_t flags);
    /// Attaches a palette to the primary surface, which the display then shows (nullptr:
    /// back to the colour cube); any other surface answers kErrUnsupported. Not owned: it
    /// must outlive the attachment.
    Result setPalette(Palette* palette);

    /// Adds a reference; each needs a release().
    void addRef();
    /// Drops one reference; the last one frees the surface.
    void release();

    /// What the platform layer keeps of a surface (its pixels, keys and tables).
    using Impl = SurfaceImpl;
    /// Made by the platform layer only (Display::createSurface).
    explicit Surface(Impl* impl);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

private:
    friend Impl* implOf(Surface* surface);
    friend const Impl* implOf(const Surface* surface);
    Impl* impl_;
};

/// Writable pixels of one area of a surface, from Surface::write until it goes out of
/// scope: outside a lock, the only way to write a surface's memory. The surface counts the
/// area as written from the start: it reads the area again before the first source-keyed
/// blit from it after the write (such a blit skips what it knows to be transparent), and
/// no such blit uses that knowledge while the write lives. So every pixel written through
/// it must lie inside area(), and it must end before the surface is released or flipped.
class PixelWrite {
public:
    /// The first pixel of row y of the surface (not of the area).
    std::uint8_t* row(std::int32_t y) const { return first_ + std::ptrdiff_t(y) * pitch_; }
    /// Bytes per row.
    std::int32_t pitch() const { return pitch_; }
    /// Where it may write.
    const Rect& area() const { return area_; }
    ~PixelWrite() { --*open_; }
    PixelWrite(const PixelWrite&) = delete;
    PixelWrite& operator=(const PixelWrite&) = delete;

private:
    friend struct SurfaceImpl;
    PixelWrite(int& open, const Rect& area, std::uint8_t* first, std::int32_t pitch)
        : open_(&open), area_(area), first_(first), pitch_(pitch) {}

    int* open_;  // the surface's count of writes open, this one among them
    Rect area_;
    std::uint8_t* first_;
    std::int32_t pitch_;
};

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
