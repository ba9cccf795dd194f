/// @file
/// Internal to platform/display: the memory behind a surface, shared by the blitter, the device
/// contexts and the display backends.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Colour.h"
#include "platform/display/PixelMemory.h"
#include "platform/display/Surface.h"
#include "platform/display/blit/OpaqueSpans.h"

namespace orvex::platform {

struct Surface::Impl {
    std::int32_t width = 0;
    std::int32_t height = 0;
    PixelFormat format = PixelFormat::Rgb565;
    std::int32_t pitch = 0;  // bytes per row, a multiple of 64
    // Pixel memory, 64-byte aligned, with at least 64 bytes of slack after the last row so
    // that vector loads and the first-word read of a lock never leave the allocation.
    std::uint8_t* pixels = nullptr;
    PixelMemory storage;

    bool hasSrcKey = false;
    bool hasDestKey = false;
    std::uint32_t srcKey = 0;
    std::uint32_t destKey = 0;

    // Where the pixels differ from srcKey, for source-keyed blits from this surface; built
    // on the second such blit after a change anywhere (a surface rewritten before each
    // read, like the back buffer in the emulated blit, is not worth a table). The area
    // written since, changedLeft..changedRight by changedTop..changedBottom, is read again
    // before the next keyed blit.
    std::unique_ptr<OpaqueSpans> spans;
    int keyedReadsSinceChange = 0;
    std::int32_t changedLeft = 0, changedTop = 0, changedRight = 0, changedBottom = 0;
    // Counts the calls below: what was painted is known to be still there while it stands.
    std::uint64_t changes = 0;
    // Every path that may write anywhere in the pixels, or changes the source key.
    void pixelsChanged() {
        ++changes;
        spans.reset();
        keyedReadsSinceChange = 0;
        changedLeft = changedTop = changedRight = changedBottom = 0;
    }
    // Every path that writes columns [left, right) of rows [top, bottom) only.
    void areaChanged(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        ++changes;
        if (!spans) {
            keyedReadsSinceChange = 0;
            return;
        }
        if (changedTop == changedBottom) {
            changedLeft = left;
            changedTop = top;
            changedRight = right;
            changedBottom = bottom;
            return;
        }
        if (left < changedLeft) changedLeft = left;
        if (top < changedTop) changedTop = top;
        if (right > changedRight) changedRight = right;
        if (bottom > changedBottom) changedBottom = bottom;
    }

    std::uint32_t caps = 0;  // kCaps... bits it was made with
    bool locked = false;
    int dcCount = 0;  // device contexts handed out and not released
    int refCount = 1;

    // Primary surface: its attached back buffer (owned by the primary's chain).
    Surface* backBuffer = nullptr;
    Surface* primary = nullptr;  // for a back buffer: the primary it belongs to
    Palette* palette = nullptr;  // attached palette (primary only)

    // Allocates width x height pixels of the format; false if the size is refused.
    bool allocate(std::int32_t w, std::int32_t h, PixelFormat f);
    std::uint8_t* row(std::int32_t y) { return pixels + std::size_t(y) * std::size_t(pitch); }
};

inline Surface::Impl* implOf(Surface* surface) { return surface->impl_; }
inline const Surface::Impl* implOf(const Surface* surface) { return surface->impl_; }

// Largest surface accepted, in pixels per side and in bytes.
constexpr std::int32_t kMaxSurfaceSide = 16384;
constexpr std::size_t kMaxSurfaceBytes = std::size_t(512) << 20;

// A new surface of w x h pixels with those caps; nullptr when the size is refused or
// memory runs out.
Surface* newSurface(std::int32_t w, std::int32_t h, PixelFormat format, std::uint32_t caps);

}  // namespace orvex::platform
