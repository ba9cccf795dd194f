// The display object: capabilities, the cooperative level, the display mode, and the
// surfaces and the one palette it makes.
#pragma once

#include <cstdint>

#include "platform/Colour.h"
#include "platform/Result.h"
#include "platform/Surface.h"

namespace orvex::platform {

// Capability record. sizeBytes must be set to kCapsRecordSize before asking.
constexpr std::uint32_t kCapsRecordSize = 380;
constexpr std::uint32_t kColorKeyCapsDestBlt = 0x00000001;
constexpr std::uint32_t kColorKeyCapsSrcBlt = 0x00000200;
struct Caps {
    std::uint32_t sizeBytes = 0;
    std::uint32_t colorKeyCaps = 0;
    std::uint32_t videoMemoryTotal = 0;
};

// Cooperative level flags.
constexpr std::uint32_t kCoopFullscreen = 0x01;
constexpr std::uint32_t kCoopExclusive = 0x10;

// Palette capability for createPalette.
constexpr std::uint32_t kPaletteCaps8Bit = 0x04;

class Window;

// The display object: display mode, surfaces, one palette.
class Display {
public:
    Result getCaps(Caps* driverCaps, Caps* emulationCaps);
    Result setCooperativeLevel(Window* window, std::uint32_t flags);
    Result setDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                          std::int32_t refreshRate, std::uint32_t flags);
    Result createSurface(const SurfaceDesc& desc, Surface** out);
    Result createPalette(std::uint32_t caps, const PaletteEntries& entries, Palette** out);
    void release();
};

// Creates the display object for the driver chosen by ORVEX_DRIVER.
// On failure returns an error and lastErrorDetail() says why.
Result createDisplay(Display** out);
// The palette attached to the primary surface (the colour cube until one is set); never null.
const Palette* screenPalette();
// Format of the display mode now set (8-bit before any mode is set); off-screen surfaces
// take this format.
PixelFormat displayFormat();

}  // namespace orvex::platform
