/// @file
/// Internal to platform/display/present: puts the front buffer into a 32-bit window framebuffer in
/// one pass, converting each pixel (16-bit ones by arithmetic for the usual window layout,
/// everything else through a table) and scaling to fit with the aspect kept (nearest
/// neighbour, black bars). The sdl backend presents through it; it knows nothing of
/// SDL, so any backend with a framebuffer can use it, and tests drive it on plain memory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/SurfaceImpl.h"
#include "platform/display/present/WindowPixels.h"

namespace orvex::platform {

// Where the channels sit in a 32-bit window pixel. An alpha channel, if any, is written
// opaque.
struct WindowPixelLayout {
    std::uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF, alpha = 0;
    bool operator==(const WindowPixelLayout& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const WindowPixelLayout& o) const { return !(*this == o); }
};

// The part of the window the picture covers, in window pixels.
struct PictureArea {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

class FramePresenter {
public:
    // The window framebuffer's size and layout. The scaling maps are rebuilt when the size
    // changes, the colour tables when the layout does.
    void setTarget(std::int32_t width, std::int32_t height, const WindowPixelLayout& layout);
    // The pictures to come: size and format of the front buffer.
    void setSource(std::int32_t width, std::int32_t height, PixelFormat format);

    const PictureArea& picture() const { return picture_; }
    std::int32_t targetWidth() const { return targetWidth_; }
    std::int32_t targetHeight() const { return targetHeight_; }

    // Writes the picture's area of the target (pitch in bytes) from the front buffer, which
    // must have the size and format given to setSource. The palette is used for 8-bit
    // pictures; its table is rebuilt only when its colours change.
    void draw(const Surface::Impl& front, const Palette& palette, std::uint8_t* target,
              std::int32_t targetPitch);
    // Fills the whole target with black (for the bars).
    void clear(std::uint8_t* target, std::int32_t targetPitch) const;

    // For tests and benchmarks: the version 16-bit pictures go through where the window
    // is XRGB (nullptr: the preferred one).
    void useRgb565Conversion(const windowpixels::Rgb565Conversion* conversion) {
        forcedConversion_ = conversion;
    }

private:
    void rebuildArea();
    void rebuildChannelTables();
    void refreshWideTable();
    void refreshPaletteTable(const Palette& palette);
    std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return red_[r] | green_[g] | blue_[b] | layout_.alpha;
    }
    std::uint32_t shuffle(std::uint32_t xrgb) const {
        return pack(std::uint8_t(xrgb >> 16), std::uint8_t(xrgb >> 8), std::uint8_t(xrgb));
    }
    template <typename SourcePixel, typename Row, typename ScaledRow>
    void drawRows(const Surface::Impl& front, std::uint8_t* target, std::int32_t targetPitch,
                  Row row, ScaledRow scaledRow) const;
    void drawRgb565(const Surface::Impl& front, std::uint8_t* target, std::int32_t targetPitch);
    template <typename SourcePixel>
    void drawThrough(const Surface::Impl& front, std::uint8_t* target, std::int32_t targetPitch,
                     const std::uint32_t* table) const;

    std::int32_t targetWidth_ = 0, targetHeight_ = 0;
    std::int32_t sourceWidth_ = 0, sourceHeight_ = 0;
    PixelFormat sourceFormat_ = PixelFormat::Rgb565;
    WindowPixelLayout layout_;
    bool layoutKnown_ = false;

    PictureArea picture_;
    std::vector<std::int32_t> columns_;  // source column of each picture column
    std::vector<std::int32_t> rows_;     // source row of each picture row

    // One 8-bit channel value to its bits in the window pixel.
    std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};
    bool identity_ = false;   // XRGB8888 source pixels are window pixels as they stand
    bool xrgbOrder_ = false;  // red, green, blue in bits 16-23, 8-15, 0-7, alpha above them
    const windowpixels::Rgb565Conversion* forcedConversion_ = nullptr;
    std::vector<std::uint32_t> sourceRow_;  // one source row converted, for scaling

    std::vector<std::uint32_t> wide_;  // RGB565 -> window pixel, for other layouts
    bool wideValid_ = false;
    std::array<std::uint32_t, 256> narrow_{};  // palette index -> window pixel
    PaletteEntries narrowFrom_{};
    bool narrowValid_ = false;
};

}  // namespace orvex::platform
