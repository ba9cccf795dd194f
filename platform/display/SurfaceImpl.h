/// @file
/// Internal to platform/display: the memory behind a surface, shared by the blitter, the device
/// contexts and the display backends. Anyone may read the pixels; they are written only through
/// a PixelWrite or a lock, both made here. As each begins, what is kept of the pixels (the opaque
/// spans that source-keyed blits from the surface read, the change count) learns where it may
/// write, and source-keyed blits go without the spans until it ends. A write also makes its area
/// opaque as written: the partly transparent pixels kept there (PartialPixels.h) are no more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/Geometry.h"
#include "platform/display/Colour.h"
#include "platform/display/PartialPixels.h"
#include "platform/display/PixelMemory.h"
#include "platform/display/Surface.h"
#include "platform/display/blit/SpanCache.h"

namespace orvex::platform {

struct SurfaceImpl {
    // The fields come in about the order a blit reads them.
    std::int32_t width = 0;
    std::int32_t height = 0;
    PixelFormat format = PixelFormat::Rgb565;
    std::int32_t pitch = 0;  // bytes per row, a multiple of 64
    // The first pixel, to read. Pixel memory, 64-byte aligned, with at least 64 bytes of
    // slack after the last row so that vector loads and the first-word read of a lock
    // never leave the allocation.
    const std::uint8_t* pixels = nullptr;

private:
    bool hasSrcKey_ = false;
    std::uint32_t srcKey_ = 0;
    int openWrites_ = 0;  // PixelWrites alive, and the lock
    SpanCache spans_;
    std::uint64_t changes_ = 0;
    std::unique_ptr<PartialPixels> partials_;  // read by a keyed blit of a transparent tile

public:
    bool hasDestKey = false;
    std::uint32_t destKey = 0;

    std::uint32_t caps = 0;  // kCaps... bits it was made with
    int dcCount = 0;         // device contexts handed out and not released
    int refCount = 1;

    // Primary surface: its attached back buffer (owned by the primary's chain).
    Surface* backBuffer = nullptr;
    Surface* primary = nullptr;  // for a back buffer: the primary it belongs to
    Palette* palette = nullptr;  // attached palette (primary only)

    // Allocates width x height pixels of the format; false if the size is refused.
    bool allocate(std::int32_t w, std::int32_t h, PixelFormat f);
    const std::uint8_t* row(std::int32_t y) const {
        return pixels + std::size_t(y) * std::size_t(pitch);
    }
    const PixelMemory& memory() const { return storage_; }

    // ---- Every way to change the pixels or what they are read against ----
    // Each tells what is kept of the pixels as it begins, and keyed reads go without it
    // until every write has ended.

    // Columns [left, right) of rows [top, bottom) of area, which lies inside the surface.
    PixelWrite write(const Rect& area) {
        changed(area);
        return PixelWrite(++openWrites_, area, writable(), pitch);
    }
    // Every pixel (what is kept of them is dropped rather than read again).
    PixelWrite writeAll() {
        changedEverywhere();
        return PixelWrite(++openWrites_, Rect{0, 0, width, height}, writable(), pitch);
    }
    // A lock is a write of every pixel from lock() to unlock(), through the pointer
    // lock() gives (the first pixel).
    std::uint8_t* lock();
    void unlock();
    bool locked() const { return locked_; }
    // Whether a write or a lock is open.
    bool writing() const { return openWrites_ != 0; }
    // Trades pixel memory with other, as a page flip does: every pixel of both changes.
    void tradePixels(SurfaceImpl& other);
    bool hasSrcKey() const { return hasSrcKey_; }
    std::uint32_t srcKey() const { return srcKey_; }
    void setSrcKey(bool has, std::uint32_t value);

    // ---- What is kept of the pixels ----

    // Where the pixels differ from the source key, up to date, for a source-keyed blit
    // from this surface; nullptr to go without, as always while a write is open (the
    // pixels may be changing under the writer's pointer).
    OpaqueSpans* spansForKeyedRead() {
        if (openWrites_ != 0) return nullptr;
        return spans_.forKeyedRead(pixels, pitch, width, height, bytesPerPixel(format), srcKey_);
    }
    bool hasSpanTable() const { return spans_.hasTable(); }
    // The partly transparent pixels a source-keyed blit blends, or nullptr when there are
    // none (every pixel opaque or keyed, as for every surface but some loaded pictures).
    PartialPixels* partials() { return partials_.get(); }
    // Kept from now on, for the pixels as they are.
    void keepPartials(std::unique_ptr<PartialPixels> partials) { partials_ = std::move(partials); }
    // Taken away, to be kept again across a write that leaves them true (one that changes
    // only pixels of the key value, which hold none).
    std::unique_ptr<PartialPixels> takePartials() { return std::move(partials_); }
    // Counts the changes as they begin (and a lock's end): what was painted is known to
    // be still there while it stands.
    std::uint64_t changes() const { return changes_; }

private:
    // The memory is the surface's own (storage_): pixels is const only to keep writers to
    // the PixelWrite and the lock that this hands them to.
    std::uint8_t* writable() { return const_cast<std::uint8_t*>(pixels); }
    // The two places where what is kept of the pixels learns that they change.
    void changed(const Rect& area) {
        ++changes_;
        spans_.areaWritten(area);
        if (partials_ && !partials_->areaWritten(area)) partials_.reset();
    }
    void changedEverywhere() {
        ++changes_;
        spans_.allWritten();
        partials_.reset();
    }

    PixelMemory storage_;
    bool locked_ = false;
};

// The value of pixel x of a row in format, and the same pixel set to value: raw access,
// bounds checked by the caller.
inline std::uint32_t pixelValue(const std::uint8_t* row, PixelFormat format, std::int32_t x) {
    switch (format) {
        case PixelFormat::Indexed8:
            return row[x];
        case PixelFormat::Rgb565:
            return reinterpret_cast<const std::uint16_t*>(row)[x];
        case PixelFormat::Xrgb8888:
            return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    return 0;
}
inline void setPixelValue(std::uint8_t* row, PixelFormat format, std::int32_t x,
                          std::uint32_t value) {
    switch (format) {
        case PixelFormat::Indexed8:
            row[x] = std::uint8_t(value);
            break;
        case PixelFormat::Rgb565:
            reinterpret_cast<std::uint16_t*>(row)[x] = std::uint16_t(value);
            break;
        case PixelFormat::Xrgb8888:
            reinterpret_cast<std::uint32_t*>(row)[x] = value;
            break;
    }
}

inline Surface::Impl* implOf(Surface* surface) { return surface->impl_; }
inline const Surface::Impl* implOf(const Surface* surface) { return surface->impl_; }

// Largest surface accepted, in pixels per side and in bytes.
constexpr std::int32_t kMaxSurfaceSide = 16384;
constexpr std::size_t kMaxSurfaceBytes = std::size_t(512) << 20;

// Whether a surface of w x h pixels in that format can be made: kOk, kErrInvalidParams for a
// side out of range or no format, kErrOutOfMemory beyond kMaxSurfaceBytes; *why (when
// given) names the size and the limit it passes.
Result checkSurfaceSize(std::int32_t w, std::int32_t h, PixelFormat format,
                        std::string* why = nullptr);

// A new surface of w x h pixels with those caps; nullptr when the size is refused or
// memory runs out.
Surface* newSurface(std::int32_t w, std::int32_t h, PixelFormat format, std::uint32_t caps);

}  // namespace orvex::platform
