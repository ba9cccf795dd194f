/// @file
/// The display object: capabilities, the cooperative level, the display mode, and the
/// surfaces and the one palette it makes.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/Result.h"
#include "platform/display/Colour.h"
#include "platform/display/Surface.h"

namespace orvex::platform {

/// @addtogroup platform_display
/// @{

/// Capability record. sizeBytes must be set to kCapsRecordSize before asking.
constexpr std::uint32_t kCapsRecordSize = 380;
/// Colour-key capability: destination-keyed blits.
constexpr std::uint32_t kColorKeyCapsDestBlt = 0x00000001;
/// Colour-key capability: source-keyed blits.
constexpr std::uint32_t kColorKeyCapsSrcBlt = 0x00000200;
/// What a display driver can do.
struct Caps {
    std::uint32_t sizeBytes = 0;         ///< set to kCapsRecordSize before asking
    std::uint32_t colorKeyCaps = 0;      ///< kColorKeyCaps... bits
    std::uint32_t videoMemoryTotal = 0;  ///< bytes
};

/// Cooperative level flag: full screen.
constexpr std::uint32_t kCoopFullscreen = 0x01;
/// Cooperative level flag: exclusive use of the display.
constexpr std::uint32_t kCoopExclusive = 0x10;

/// Palette capability for createPalette.
constexpr std::uint32_t kPaletteCaps8Bit = 0x04;

class Window;

/// The display object: display mode, surfaces, one palette.
class Display {
public:
    /// Fills the driver's and the emulation's capabilities (either may be null).
    Result getCaps(Caps* driverCaps, Caps* emulationCaps);
    /// How the program shares the display (kCoop... flags) with window as its window.
    Result setCooperativeLevel(Window* window, std::uint32_t flags);
    /// Sets the display mode; width and height in pixels, bits per pixel 8, 16 or 32.
    Result setDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                          std::int32_t refreshRate, std::uint32_t flags);
    /// Makes a surface as desc describes into *out; the caller gives it back with its
    /// release().
    Result createSurface(const SurfaceDesc& desc, Surface** out);
    /// Makes the palette into *out; the caller gives it back with its release(), detaching
    /// it first when it is attached (Surface::setPalette(nullptr)).
    Result createPalette(std::uint32_t caps, const PaletteEntries& entries, Palette** out);
    /// Gives the display object back (deletes it).
    void release();
};

/// Creates the display object for the driver chosen by ORVEX_DRIVER; the caller gives it
/// back with its release(). On failure returns an error and lastErrorDetail() says why.
Result createDisplay(Display** out);
/// The palette attached to the primary surface (the colour cube until one is set); never
/// null. The display's, not the caller's: it is never released through this pointer.
const Palette* screenPalette();
/// Format of the display mode now set (8-bit before any mode is set); off-screen surfaces
/// take this format.
PixelFormat displayFormat();

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
