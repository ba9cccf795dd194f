// Device contexts: single pixels, solid fills, one line of text and stretched copies of
// bitmaps, all through the one colour conversion of Colour.cpp.
#include "platform/drawing/DeviceContext.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/display/ColourRows.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/DeviceContextImpl.h"
#include "platform/drawing/Shapes.h"
#include "platform/drawing/Text.h"
#include "platform/testing/FaultPoints.h"

namespace orvex::platform {

namespace {

// Raw pixel access to a surface, bounds already checked by the caller.
std::uint32_t readPixel(const Surface::Impl& s, std::int32_t x, std::int32_t y) {
    return pixelValue(s.row(y), s.format, x);
}

// The rectangle is half-open like the others here, so the pixel (3, 5) is announced as {3, 5, 4,
// 6}. The row pointer is taken from the PixelWrite that write() returns, not from the surface
// itself.
void writePixel(Surface::Impl& s, std::int32_t x, std::int32_t y, std::uint32_t value) {
    const PixelWrite write = s.write(Rect{x, y, x + 1, y + 1});
    setPixelValue(write.row(y), s.format, x, value);
}

// Sets the pixels of row y in [x0, x1) whose mask byte is non-zero (mask[0] is x0's).
template <typename Pixel>
void inkPixels(Pixel* out, const std::uint8_t* mask, std::size_t count, Pixel ink) {
    // A mask byte is a yes or no: a value of 1 inks as fully as 255, with no blending, and a zero
    // leaves the old pixel.
    for (std::size_t i = 0; i < count; ++i)
        if (mask[i]) out[i] = ink;
}

// The format is looked at once a row, so the loop in inkPixels runs on a fixed pixel type. The
// caller must have clipped y, x0 and x1 to the surface and to the area that `write` was opened
// for.
void inkRow(const PixelWrite& write, PixelFormat format, std::int32_t y, std::int32_t x0,
            std::int32_t x1, const std::uint8_t* mask, std::uint32_t value) {
    std::uint8_t* row = write.row(y);
    // x1 must not be below x0, or the cast would turn a negative width into a huge count; drawText
    // returns before this on an empty clip.
    const std::size_t count = std::size_t(x1 - x0);
    switch (format) {
        case PixelFormat::Indexed8:
            inkPixels(row + x0, mask, count, std::uint8_t(value));
            break;
        case PixelFormat::Rgb565:
            // The cast comes before adding x0, so that x0 counts whole pixels and not bytes.
            inkPixels(reinterpret_cast<std::uint16_t*>(row) + x0, mask, count,
                      std::uint16_t(value));
            break;
        case PixelFormat::Xrgb8888:
            inkPixels(reinterpret_cast<std::uint32_t*>(row) + x0, mask, count, value);
            break;
    }
}

// The palette an 8-bit surface's values refer to (nullptr: the display's).
const Palette* paletteOf(const Surface::Impl& s) { return s.palette; }

// The right and bottom edges are outside: with w = 10, x = 9 passes and x = 10 does not. A zero
// width or height lets no point through.
bool inside(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return x >= 0 && y >= 0 && x < w && y < h;
}

// One row of a stretched copy: pixel i takes the colour of source column columns[i] (a
// negative column leaves it alone), and each run of one colour is converted once.
template <typename Pixel, typename ColourAt>
void stretchRow(Pixel* out, const std::int32_t* columns, std::size_t count, ColourAt colourAt,
                PixelFormat format, const Palette* palette) {
    ColorRef lastColour = 0;
    std::uint32_t lastPixel = 0;
    // Zero is a real colour (black), so lastColour alone cannot say that nothing has been
    // converted yet. Without this flag a row starting with black would take pixel value 0, which
    // in an 8-bit palette may be another colour.
    bool converted = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t px = columns[i];
        // A skipped column does not end the run: for columns 3, -1, 3 the colour is converted once
        // and the middle pixel keeps what it had.
        if (px < 0) continue;
        const ColorRef colour = colourAt(px);
        if (!converted || colour != lastColour) {
            lastPixel = colourToPixel(format, colour, palette);
            lastColour = colour;
            converted = true;
        }
        out[i] = Pixel(lastPixel);
    }
}

// Picks the pixel type for one row and hands over to stretchRow. `columns` is indexed from x0, so
// columns[0] belongs to the pixel at x0, and colourAt receives source columns that are not
// negative.
template <typename ColourAt>
void stretchRowInto(const PixelWrite& write, PixelFormat format, std::int32_t y, std::int32_t x0,
                    const std::vector<std::int32_t>& columns, ColourAt colourAt,
                    const Palette* palette) {
    std::uint8_t* row = write.row(y);
    const std::size_t n = columns.size();
    switch (format) {
        case PixelFormat::Indexed8:
            stretchRow(row + x0, columns.data(), n, colourAt, format, palette);
            break;
        case PixelFormat::Rgb565:
            stretchRow(reinterpret_cast<std::uint16_t*>(row) + x0, columns.data(), n, colourAt,
                       format, palette);
            break;
        case PixelFormat::Xrgb8888:
            stretchRow(reinterpret_cast<std::uint32_t*>(row) + x0, columns.data(), n, colourAt,
                       format, palette);
            break;
    }
}

}  // namespace

// The context owns impl from here on and deletes it in its destructor, so one Impl must not be
// given to two contexts.
DeviceContext::DeviceContext(Impl* impl) : impl_(impl) {}
DeviceContext::~DeviceContext() { delete impl_; }

// A surface is looked at before a selected bitmap. Points outside the picture, and a context with
// neither, give kInvalidColor.
ColorRef DeviceContext::getPixel(std::int32_t x, std::int32_t y) const {
    if (Surface* surface = impl_->surface) {
        Surface::Impl& s = *implOf(surface);
        if (!inside(x, y, s.width, s.height)) return kInvalidColor;
        return pixelToColour(s.format, readPixel(s, x, y), paletteOf(s));
    }
    if (const Bitmap* b = impl_->bitmap) {
        if (!inside(x, y, b->width, b->height)) return kInvalidColor;
        return b->at(x, y);
    }
    return kInvalidColor;
}

ColorRef DeviceContext::setPixel(std::int32_t x, std::int32_t y, ColorRef colour) {
    if (Surface* surface = impl_->surface) {
        Surface::Impl& s = *implOf(surface);
        if (!inside(x, y, s.width, s.height)) return kInvalidColor;
        const std::uint32_t value = colourToPixel(s.format, colour, paletteOf(s));
        writePixel(s, x, y, value);
        // The stored value is converted back, so the caller gets the colour the surface really
        // holds, which can differ from the one asked for: a 5-6-5 pixel cannot keep all 8 bits of
        // a channel.
        return pixelToColour(s.format, value, paletteOf(s));
    }
    if (Bitmap* b = impl_->bitmap) {
        if (!inside(x, y, b->width, b->height)) return kInvalidColor;
        b->colours[std::size_t(y) * std::size_t(b->width) + std::size_t(x)] = colour & 0x00FFFFFFu;
        return colour & 0x00FFFFFFu;
    }
    return kInvalidColor;
}

ColorRef DeviceContext::setTextColor(ColorRef colour) {
    if (ORVEX_FAULT(setTextColor)) return kInvalidColor;
    const ColorRef previous = impl_->textColour;
    impl_->textColour = colour & 0x00FFFFFFu;
    return previous;
}

// The pointer is kept as given, not copied, so the font must outlive its selection here. The
// previous one is returned so that the caller can put it back.
const Font* DeviceContext::selectFont(const Font* font) {
    const Font* previous = impl_->font;
    impl_->font = font;
    return previous;
}

// Zero means refused, with the mode left unchanged.
int DeviceContext::setBkMode(int mode) {
    if (ORVEX_FAULT(setBkMode)) return 0;
    if (mode != kBkTransparent && mode != kBkOpaque) return 0;
    const int previous = impl_->bkMode;
    impl_->bkMode = mode;
    return previous;
}

// Fills the part of the rectangle that lies on the surface. A context with only a bitmap selected
// has no surface and gets false.
bool DeviceContext::fillRect(const Rect& rect, Brush* brush) {
    if (!brush || ORVEX_FAULT(fillRect)) return false;
    Surface* surface = impl_->surface;
    if (!surface) return false;
    Surface::Impl& s = *implOf(surface);
    const std::int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const std::int32_t right = std::min(rect.right, s.width),
                       bottom = std::min(rect.bottom, s.height);
    const std::uint32_t value = colourToPixel(s.format, brush->colour, paletteOf(s));
    // A rectangle wholly off the surface, or an empty one, counts as success, and no write is
    // opened for it.
    if (left >= right || top >= bottom) return true;
    const PixelWrite write = s.write(Rect{left, top, right, bottom});
    fillArea(write, s.format, Rect{left, top, right, bottom}, value);
    return true;
}

// Either measures the line or draws it, and returns its height in both cases, or 0 on failure. A
// negative count takes the text up to its NUL.
int DeviceContext::drawText(const char* text, int count, Rect* rect, std::uint32_t format) {
    if (!text || !rect) return 0;
    // A count never reads past the text's terminating NUL.
    const std::string line =
        count < 0 ? std::string(text) : std::string(text, strnlen(text, std::size_t(count)));
    const bool measuring = (format & kDtCalcRect) != 0;
    if (measuring ? ORVEX_FAULT(drawTextMeasure) : ORVEX_FAULT(drawText)) return 0;

    // Measuring needs no surface. It moves only the right and bottom of the caller's rectangle,
    // keeping its left and top corner.
    if (measuring) {
        std::int32_t w = 0, h = 0;
        if (!text::measure(impl_->font, line, &w, &h)) return 0;
        rect->right = rect->left + w;
        rect->bottom = rect->top + h;
        return h;
    }

    Surface* surface = impl_->surface;
    if (!surface) return 0;
    const std::uint8_t* mask = nullptr;
    std::int32_t w = 0, h = 0;
    if (!text::render(impl_->font, line, &mask, &w, &h)) return 0;

    // Only glyph pixels are painted (the background stays), clipped to the rectangle and
    // to the surface.
    Surface::Impl& s = *implOf(surface);
    const std::uint32_t ink = colourToPixel(s.format, impl_->textColour, paletteOf(s));
    // The clip is worked out in 64 bits, since rect->left + w could overflow 32. With left = 10,
    // right = 30 and text 50 wide on a 640-wide surface, columns 10 to 29 are painted.
    const std::int64_t clipLeft = std::max<std::int64_t>(rect->left, 0);
    const std::int64_t clipTop = std::max<std::int64_t>(rect->top, 0);
    const std::int64_t clipRight =
        std::min<std::int64_t>({rect->right, s.width, std::int64_t(rect->left) + w});
    const std::int64_t clipBottom =
        std::min<std::int64_t>({rect->bottom, s.height, std::int64_t(rect->top) + h});
    // Text clipped away entirely still reports its height, as it was laid out without error.
    if (clipLeft >= clipRight || clipTop >= clipBottom) return h;
    const PixelWrite write = s.write(Rect{std::int32_t(clipLeft), std::int32_t(clipTop),
                                          std::int32_t(clipRight), std::int32_t(clipBottom)});
    for (std::int64_t y = clipTop; y < clipBottom; ++y) {
        // The mask holds w bytes a row and starts at the unclipped corner of the rectangle. With
        // rect->left = -3 the clip starts at 0, so reading starts at mask column 3 and the glyphs
        // are cut rather than shifted.
        const std::uint8_t* maskRow =
            mask + std::size_t(y - rect->top) * std::size_t(w) + std::size_t(clipLeft - rect->left);
        inkRow(write, s.format, std::int32_t(y), std::int32_t(clipLeft), std::int32_t(clipRight),
               maskRow, ink);
    }
    return h;
}

// Nothing is deleted here: the old bitmap goes back to the caller, and the new one must stay alive
// while it is selected.
Bitmap* DeviceContext::selectBitmap(Bitmap* bitmap) {
    Bitmap* previous = impl_->bitmap;
    impl_->bitmap = bitmap;
    return previous;
}

// Copies a source rectangle scaled onto this context's surface. Zero or negative sizes are
// refused, not mirrored. Pixels whose source lies outside the source picture are left alone, and a
// copy that is clipped away still returns true.
bool DeviceContext::stretchBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               DeviceContext* src, std::int32_t sx, std::int32_t sy,
                               std::int32_t sw, std::int32_t sh) {
    if (!src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    Surface* target = impl_->surface;
    if (!target) return false;
    Surface::Impl& d = *implOf(target);
    const Palette* targetPalette = paletteOf(d);

    // Where the colours come from: a selected bitmap, or another surface.
    const Bitmap* bitmap = src->impl_->bitmap;
    // When the source context has both, the bitmap wins, in the sizes below and in the row loop.
    const Surface::Impl* from = src->impl_->surface ? implOf(src->impl_->surface) : nullptr;
    if (!bitmap && !from) return false;
    const std::int32_t srcWidth = bitmap ? bitmap->width : from->width;
    const std::int32_t srcHeight = bitmap ? bitmap->height : from->height;

    // Nearest neighbour: destination pixel i samples source pixel floor(i * sw / w). The
    // columns are worked out once (two divisions a pixel were most of the time of loading
    // a picture), each row is written through its own pointer, and runs of one colour
    // are converted once.
    const std::int32_t y0 = std::max(y, 0),
                       y1 = std::int32_t(std::min<std::int64_t>(std::int64_t(y) + h, d.height));
    // The far edge is added in 64 bits before it is cut to the surface, so a large x plus w cannot
    // wrap round to a negative edge.
    const std::int32_t x0 = std::max(x, 0),
                       x1 = std::int32_t(std::min<std::int64_t>(std::int64_t(x) + w, d.width));
    std::vector<std::int32_t> columns;
    try {
        columns.resize(std::size_t(std::max(x1 - x0, 0)));
    } catch (const std::bad_alloc&) {
        // Nothing has been written to the target at this point, so a failure leaves it unchanged.
        return false;
    }
    bool anyColumn = false;
    for (std::int32_t tx = x0; tx < x1; ++tx) {
        // The distance is measured from the unclipped x, so clipping does not shift the scale, and
        // it is never negative, so the division rounds down. With x = -2, w = 8, sx = 0 and sw =
        // 4, the target columns 0 to 5 take source columns 1, 1, 2, 2, 3, 3.
        const std::int64_t px = sx + (std::int64_t(tx - x) * sw) / w;
        const bool within = px >= 0 && px < srcWidth;
        columns[std::size_t(tx - x0)] = within ? std::int32_t(px) : -1;
        anyColumn = anyColumn || within;
    }
    // Past this line `columns` has at least one entry, which front() and back() below rely on.
    if (!anyColumn) return true;
    // Destination row ty samples source row sourceRow(ty), which grows with ty: the rows
    // that have one are a single run, [top, bottom).
    const auto sourceRow = [&](std::int32_t ty) { return sy + (std::int64_t(ty - y) * sh) / h; };
    const auto withinSource = [srcHeight](std::int64_t py) { return py >= 0 && py < srcHeight; };
    // Both ends are trimmed so that the row loop needs no check. With y = 0, h = 4, sy = -2, sh =
    // 8 and a source 4 rows high, target rows 0 to 3 sample -2, 0, 2 and 4, which leaves top = 1
    // and bottom = 3.
    std::int32_t top = y0, bottom = y1;
    while (top < bottom && !withinSource(sourceRow(top))) ++top;
    while (bottom > top && !withinSource(sourceRow(bottom - 1))) --bottom;
    if (top == bottom) return true;
    // At the same width every destination pixel of a row takes the next source pixel: a
    // bitmap's row is then converted as a whole.
    const bool straight = bitmap && sw == w && columns.front() >= 0 && columns.back() >= 0;
    const std::size_t pixelBytes = std::size_t(bytesPerPixel(d.format));
    // One write covers all the rows. Its rectangle runs from x0 to x1 even where some columns are
    // -1; those pixels keep their old values.
    const PixelWrite write = d.write(Rect{x0, top, x1, bottom});
    for (std::int32_t ty = top; ty < bottom; ++ty) {
        const std::int64_t py = sourceRow(ty);
        if (bitmap) {
            const ColorRef* source =
                bitmap->colours.data() + std::size_t(py) * std::size_t(bitmap->width);
            if (straight) {
                // At equal widths the columns rise by one, so both ends lying in the source proves
                // that those between do too, and columns.size() colours can be read on from the
                // first.
                coloursToPixels(d.format, source + columns.front(), columns.size(),
                                write.row(ty) + std::size_t(x0) * pixelBytes, targetPalette);
                continue;
            }
            stretchRowInto(
                write, d.format, ty, x0, columns, [source](std::int32_t px) { return source[px]; },
                targetPalette);
        } else {
            const Surface::Impl& s = *from;
            const std::int32_t row = std::int32_t(py);
            // Pixels of a surface go through a colour: decoded with the source's format and
            // palette, then encoded with the target's. The two surfaces may therefore differ in
            // depth or palette.
            stretchRowInto(
                write, d.format, ty, x0, columns,
                [&s, row](std::int32_t px) {
                    return pixelToColour(s.format, readPixel(s, px, row), paletteOf(s));
                },
                targetPalette);
        }
    }
    return true;
}

DeviceContext* createCompatibleDC(DeviceContext* reference) {
    auto* impl = new (std::nothrow) DeviceContext::Impl;
    if (!impl) return nullptr;
    auto* dc = new (std::nothrow) DeviceContext(impl);
    // Until a context exists nobody else owns impl, so it is freed here, and the caller sees
    // nullptr as for the first failure.
    if (!dc) delete impl;
    return dc;
}

bool deleteDC(DeviceContext* dc) {
    // Only memory contexts are deleted this way; a surface's goes back through releaseDC.
    if (!dc || implOf(dc)->surface) return false;
    // The destructor deletes the Impl along with the context.
    delete dc;
    return true;
}

Brush* createSolidBrush(ColorRef colour) {
    if (ORVEX_FAULT(createBrush)) return nullptr;
    // Running out of memory gives nullptr rather than an exception, and fillRect answers a null
    // brush with false.
    return new (std::nothrow) Brush(colour & 0x00FFFFFFu);
}

// fillRect reads the brush's colour during the call and keeps no pointer to it, so a brush may be
// deleted as soon as the fill returns.
bool deleteBrush(Brush* brush) {
    if (!brush) return false;
    delete brush;
    return true;
}

}  // namespace orvex::platform
