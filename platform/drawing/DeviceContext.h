/// @file
/// Device contexts: single pixels, solid fills, text (in the fonts of Font.h) and stretched
/// bitmaps on a surface, and the loading of bitmap files they draw from.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/display/Colour.h"

namespace orvex::platform {

/// @addtogroup platform_drawing
/// @{

class Bitmap;  ///< a decoded picture in memory
class Brush;
class Font;  ///< platform/drawing/Font.h

constexpr int kBkTransparent = 1;  ///< text background left as it is
constexpr int kBkOpaque = 2;       ///< text background filled

constexpr std::uint32_t kDtSingleLine = 0x0020;  ///< drawText: one line
constexpr std::uint32_t kDtCalcRect = 0x0400;    ///< drawText: measure only

/// Handed out by Surface::getDC (given back with releaseDC) or createCompatibleDC (given
/// back with deleteDC); it owns what it holds, so it is never copied.
class DeviceContext {
public:
    /// The colour of the pixel at (x, y); kInvalidColor outside.
    ColorRef getPixel(std::int32_t x, std::int32_t y) const;
    /// Sets the pixel at (x, y) to colour; answers the colour set (the nearest the format
    /// holds), or kInvalidColor on failure.
    ColorRef setPixel(std::int32_t x, std::int32_t y, ColorRef colour);
    /// The colour of text drawn from now on; answers the previous colour, or kInvalidColor
    /// on failure.
    ColorRef setTextColor(ColorRef colour);
    /// kBkTransparent or kBkOpaque for text drawn from now on; answers the previous mode,
    /// or 0 (and nothing changes) for another mode or on failure.
    int setBkMode(int mode);
    /// The font of text drawn and measured from now on (nullptr: the default font); answers
    /// the previous one. The context does not own it; a new context starts with the default.
    const Font* selectFont(const Font* font);
    /// One line of UTF-8 text, in the selected font. With kDtCalcRect: sets rect->right and
    /// rect->bottom to fit the text (left and top kept) and draws nothing. Otherwise draws at
    /// rect's top-left, clipped to rect. Returns the text height, or 0 on failure. count -1:
    /// NUL-terminated.
    int drawText(const char* text, int count, Rect* rect, std::uint32_t format);
    /// Fills rect with the brush's colour; false on failure.
    bool fillRect(const Rect& rect, Brush* brush);

    /// Selects bitmap into a memory context (createCompatibleDC); answers the previous
    /// selection. The context does not own it.
    Bitmap* selectBitmap(Bitmap* bitmap);
    /// Copies src's (sx, sy, sw, sh) onto this context's (x, y, w, h), stretching.
    bool stretchBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    DeviceContext* src, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                    std::int32_t sh);

    struct Impl;
    /// Made by the platform layer only.
    explicit DeviceContext(Impl* impl);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

private:
    friend Impl* implOf(DeviceContext* dc);
    friend const Impl* implOf(const DeviceContext* dc);
    Impl* impl_;
};

/// A memory context compatible with reference (nullptr: with the screen), which holds a
/// bitmap selected into it as a source for stretchBlt; nullptr when it cannot be made.
/// Give it back with deleteDC.
DeviceContext* createCompatibleDC(DeviceContext* reference);
/// Deletes a context from createCompatibleDC; false when null.
bool deleteDC(DeviceContext* dc);
/// A brush of one colour; give it back with deleteBrush.
Brush* createSolidBrush(ColorRef colour);
/// Deletes a brush; false when null.
bool deleteBrush(Brush* brush);

/// loadImage's type: a bitmap (Windows BMP files in every common depth and compression, and
/// PNG files in every form, told apart by their first bytes).
constexpr std::uint32_t kImageBitmap = 0;
/// loadImage: name is a file.
constexpr std::uint32_t kLrLoadFromFile = 0x0010;
/// loadImage: keep the file's pixels as they are.
constexpr std::uint32_t kLrCreateDibSection = 0x2000;
/// Loads a bitmap file; width/height 0 keep its own size, others stretch it.
/// Returns nullptr when the file is missing, unreadable, malformed or too large. The caller
/// owns the bitmap and gives it back with deleteBitmap.
Bitmap* loadImage(const char* name, std::uint32_t type, std::int32_t width, std::int32_t height,
                  std::uint32_t flags);
/// A loaded bitmap's size.
struct BitmapInfo {
    std::int32_t width = 0;   ///< pixels
    std::int32_t height = 0;  ///< pixels
};
/// Fills the bitmap's size in pixels; false when null.
bool getBitmapInfo(const Bitmap* bitmap, BitmapInfo* out);
/// Deletes a bitmap from loadImage; false when null.
bool deleteBitmap(Bitmap* bitmap);

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
