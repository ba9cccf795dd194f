// The sdl backend's presenter: conversion of every front-buffer format into a 32-bit
// window framebuffer, and scaling to fit with the aspect kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/SurfaceImpl.h"
#include "platform/display/present/FramePresenter.h"
#include "platform/display/present/WindowPixels.h"
#include "platform/platform.h"

namespace orvex::platform {
namespace {

// A front buffer of the format with a different colour in every pixel.
struct Front {
    Surface::Impl impl;
    Palette palette;
    Front(int w, int h, PixelFormat format) {
        EXPECT_TRUE(impl.allocate(w, h, format));
        PaletteEntries entries{};
        // Red is the index itself, so no two entries are alike and a wrong index shows as a wrong
        // colour. Blue wraps at 256: entry 40 is red 40, green 215, blue 280 - 256 = 24.
        for (int i = 0; i < 256; ++i)
            entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7),
                                       0};
        palette.setEntries(entries);
        // For the 40 x 30 fronts the values run from 5 to 39 * 37 + 29 * 101 + 5 = 4377 and none
        // repeats, as 37 and 101 share no factor and x stays below 101. In an Indexed8 front they
        // wrap to 8 bits.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, std::uint32_t(x * 37 + y * 101 + 5));
    }
    // Stores a raw pixel value, not a colour, cut to what the format holds: 261 becomes index 5 in
    // an Indexed8 front.
    void set(int x, int y, std::uint32_t v) {
        // The write covers this one pixel and ends when the function returns, so none is open when
        // the presenter later reads the surface. Rows are still addressed in surface coordinates,
        // hence the full x offset below.
        const PixelWrite write = impl.write(Rect{x, y, x + 1, y + 1});
        std::uint8_t* p = write.row(y) + x * bytesPerPixel(impl.format);
        if (impl.format == PixelFormat::Indexed8)
            *p = std::uint8_t(v);
        else if (impl.format == PixelFormat::Rgb565) {
            const std::uint16_t s = std::uint16_t(v);
            std::memcpy(p, &s, 2);
        } else {
            // The top byte of an Xrgb8888 pixel carries no colour and is kept zero.
            const std::uint32_t s = v & 0x00FFFFFFu;
            std::memcpy(p, &s, 4);
        }
    }
    // Reads the stored pixel back and decodes it with the palette as it is now, so the expected
    // colour follows whatever set() and setEntries() did last.
    ColorRef colourAt(int x, int y) const {
        const std::uint8_t* p =
            impl.pixels + std::size_t(y) * std::size_t(impl.pitch) + x * bytesPerPixel(impl.format);
        // Starts at zero because an 8- or 16-bit pixel fills only the first bytes of v; the others
        // must not add to the value.
        std::uint32_t v = 0;
        std::memcpy(&v, p, std::size_t(bytesPerPixel(impl.format)));
        return pixelToColour(impl.format, v, &palette);
    }
};

// The window pixel expected for a colour, worked out from the masks alone and without the
// presenter's own code. Each channel mask must be 8 bits wide, as the value is moved but not
// narrowed.
std::uint32_t packed(ColorRef c, const WindowPixelLayout& l) {
    auto place = [](std::uint8_t value, std::uint32_t mask) {
        int shift = 0;
        // Counts the zero bits below the mask: 0x00FF0000 gives 16, so 0x5A lands as 0x005A0000.
        // The first test ends the loop for a zero mask, which would otherwise never reach a set
        // bit.
        while (mask && !(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        return std::uint32_t(value) << shift;
    };
    // The alpha mask is added whole, so a layout with alpha expects every pixel fully opaque.
    return place(redOf(c), l.red) | place(greenOf(c), l.green) | place(blueOf(c), l.blue) | l.alpha;
}

// A window framebuffer whose rows follow each other without padding, so its pitch is width * 4
// bytes. It starts filled with 0xDEADBEEF, which is not black in its colour bits: a bar that was
// never cleared is found out.
struct Target {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Target(int w, int h)
        : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), 0xDEADBEEFu) {}
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }
    std::uint32_t at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

const WindowPixelLayout kXrgb{};
const WindowPixelLayout kArgb{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
// Red and blue change places against kArgb, so a conversion with a fixed channel order fails here.
const WindowPixelLayout kXbgr{0x000000FF, 0x0000FF00, 0x00FF0000, 0};

struct Case {
    PixelFormat format;
    int sourceW, sourceH, targetW, targetH;
    WindowPixelLayout layout;
    PictureArea area;  // where the picture must land
    int scale;         // whole-number scale of that area (1 or 2), 0: not whole
};

class PresenterTest : public ::testing::TestWithParam<Case> {};

TEST_P(PresenterTest, EveryPixelShowsItsSourceColourAndTheBarsAreBlack) {
    const Case c = GetParam();
    Front front(c.sourceW, c.sourceH, c.format);
    Target target(c.targetW, c.targetH);
    FramePresenter presenter;
    presenter.setTarget(c.targetW, c.targetH, c.layout);
    presenter.setSource(c.sourceW, c.sourceH, c.format);
    presenter.clear(target.bytes(), c.targetW * 4);
    presenter.draw(front.impl, front.palette, target.bytes(), c.targetW * 4);

    const PictureArea& a = presenter.picture();
    EXPECT_EQ(a.x, c.area.x);
    EXPECT_EQ(a.y, c.area.y);
    EXPECT_EQ(a.width, c.area.width);
    EXPECT_EQ(a.height, c.area.height);
    int wrong = 0;
    for (int y = 0; y < c.targetH; ++y)
        for (int x = 0; x < c.targetW; ++x) {
            const bool inside = x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
            if (!inside) {
                // Only the colour bits must be zero, so a black bar passes with its alpha bits set
                // or clear.
                wrong += (target.at(x, y) & ~c.layout.alpha) != 0;
                continue;
            }
            const int px = x - a.x, py = y - a.y;
            // Nearest neighbour: the source pixel under the picture pixel's position.
            const int sx = c.scale ? px / c.scale : int(std::int64_t(px) * c.sourceW / a.width);
            // The product is taken in 64 bits and rounded down: with 30 rows shrunk to 22, picture
            // row 21 reads source row 21 * 30 / 22 = 28.
            const int sy = c.scale ? py / c.scale : int(std::int64_t(py) * c.sourceH / a.height);
            if (c.scale) {
                wrong += target.at(x, y) != packed(front.colourAt(sx, sy), c.layout);
            } else {
                // Not a whole scale: allow the neighbouring source pixel the rounding may pick.
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int qx = sx + dx, qy = sy + dy;
                        // At the picture's edges some neighbours lie outside the source, where
                        // colourAt would read beyond the row or the buffer.
                        if (qx < 0 || qy < 0 || qx >= c.sourceW || qy >= c.sourceH) continue;
                        near = target.at(x, y) == packed(front.colourAt(qx, qy), c.layout);
                    }
                wrong += !near;
            }
        }
    // Mismatches are counted and checked once, so a broken conversion gives one failure and not
    // one for each pixel.
    EXPECT_EQ(wrong, 0);
}

// The smaller of the two ratios sets the area. 40 x 30 in 100 x 60 has ratios 2.5 and 2, so the
// picture is 80 x 60 and the 20 spare columns split into 10 on each side. In 30 x 30 the height
// 22.5 is cut to 22, and the 8 spare rows leave the picture at row 4.
INSTANTIATE_TEST_SUITE_P(
    Formats, PresenterTest,
    ::testing::Values(
        Case{PixelFormat::Rgb565, 40, 30, 40, 30, kXrgb, {0, 0, 40, 30}, 1},
        Case{PixelFormat::Rgb565, 40, 30, 80, 60, kArgb, {0, 0, 80, 60}, 2},
        Case{PixelFormat::Rgb565, 40, 30, 100, 60, kXrgb, {10, 0, 80, 60}, 2},   // bars left and
                                                                                 // right
        Case{PixelFormat::Xrgb8888, 40, 30, 40, 50, kXrgb, {0, 10, 40, 30}, 1},  // bars above and
                                                                                 // below
        Case{PixelFormat::Xrgb8888, 40, 30, 80, 60, kXbgr, {0, 0, 80, 60}, 2},
        Case{PixelFormat::Indexed8, 40, 30, 40, 30, kArgb, {0, 0, 40, 30}, 1},
        Case{PixelFormat::Indexed8, 40, 30, 64, 48, kXrgb, {0, 0, 64, 48}, 0},
        Case{PixelFormat::Rgb565, 40, 30, 30, 30, kXrgb, {0, 4, 30, 22}, 0}));  // shrinking, 30
                                                                                // x 22.5

TEST(Presenter, APaletteChangeShowsAtTheNextFrame) {
    Front front(8, 8, PixelFormat::Indexed8);
    Target target(8, 8);
    FramePresenter presenter;
    presenter.setTarget(8, 8, kXrgb);
    presenter.setSource(8, 8, PixelFormat::Indexed8);
    // The first frame is drawn with the old colours, so anything the presenter keeps from that
    // palette is in place before the entries change.
    presenter.draw(front.impl, front.palette, target.bytes(), 8 * 4);
    PaletteEntries grey{};
    for (auto& e : grey) e = {90, 90, 90, 0};
    front.palette.setEntries(grey);
    // Neither setTarget nor setSource is called again: the draw itself has to pick up the new
    // entries.
    presenter.draw(front.impl, front.palette, target.bytes(), 8 * 4);
    // With every entry the same grey the index no longer matters; 90 is 0x5A in each channel. The
    // picture fills the target, so there are no bars to leave out.
    for (std::uint32_t p : target.pixels) EXPECT_EQ(p, 0x005A5A5Au);
}

// Every value a pixel can hold, in every window layout, straight, enlarged and with bars,
// through every version of the 16-bit conversion this processor runs: each window pixel
// is the source pixel's colour as pixelToColour gives it (what the tables are built from).
struct EveryValueCase {
    PixelFormat format;
    int targetW, targetH;
};

class PresenterEveryValueTest : public ::testing::TestWithParam<EveryValueCase> {};

TEST_P(PresenterEveryValueTest, ComesOutAsItsColour) {
    const EveryValueCase c = GetParam();
    // 16 bits: 256 x 256, pixel (x, y) holds y * 256 + x; 8 bits: 16 x 16 indices; 32 bits:
    // 256 x 256 colours, each channel taking every value.
    const int side = c.format == PixelFormat::Indexed8 ? 16 : 256;
    Front front(side, side, c.format);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Runs from 0 to side * side - 1: 255 for the 16 x 16 indices, 65535 for the 256 x 256
            // pixels, each value once.
            const std::uint32_t v = std::uint32_t(y * side + x);
            // Red is x, green is y and blue is x ^ y: pixel (3, 5) holds 0x030506.
            const std::uint32_t wide = std::uint32_t((x << 16) | (y << 8) | (x ^ y));
            front.set(x, y, c.format == PixelFormat::Xrgb8888 ? wide : v);
        }
    const std::vector<const windowpixels::Rgb565Conversion*> versions =
        windowpixels::supportedRgb565Conversions();
    ASSERT_FALSE(versions.empty());
    // The portable version has to be listed last, which also means it is tested on whatever
    // processor runs this.
    EXPECT_STREQ(versions.back()->name, "portable");
    for (const windowpixels::Rgb565Conversion* version : versions) {
        for (const WindowPixelLayout& layout : {kXrgb, kArgb, kXbgr}) {
            SCOPED_TRACE(std::string(version->name) + " layout red " + std::to_string(layout.red) +
                         " alpha " + std::to_string(layout.alpha));
            Target target(c.targetW, c.targetH);
            FramePresenter presenter;
            presenter.useRgb565Conversion(version);
            presenter.setTarget(c.targetW, c.targetH, layout);
            presenter.setSource(side, side, c.format);
            presenter.draw(front.impl, front.palette, target.bytes(), c.targetW * 4);
            const PictureArea& a = presenter.picture();
            // An empty area would make the loops below check nothing and still pass, and would
            // give a scale of 0 to divide by.
            ASSERT_GT(a.width, 0);
            const int scale = a.width / side;
            // Confirms a whole scale, which the exact lookup x / scale relies on. A 512 x 600
            // target gives 512 / 256 = 2, and 48 x 32 with 16 x 16 indices gives 32 / 16 = 2.
            ASSERT_EQ(a.width, scale * side);
            int wrong = 0;
            // Only the picture is compared: clear() was not called, so the bars still hold the
            // target's first fill.
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    wrong += target.at(a.x + x, a.y + y) !=
                             packed(front.colourAt(x / scale, y / scale), layout);
            EXPECT_EQ(wrong, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PresenterEveryValueTest,
    ::testing::Values(EveryValueCase{PixelFormat::Rgb565, 256, 256},  // straight
                      EveryValueCase{PixelFormat::Rgb565, 512, 512},  // enlarged twice
                      EveryValueCase{PixelFormat::Rgb565, 300, 256},  // bars left and right
                      EveryValueCase{PixelFormat::Indexed8, 16, 16},
                      EveryValueCase{PixelFormat::Indexed8, 48, 32},
                      EveryValueCase{PixelFormat::Xrgb8888, 256, 256},
                      EveryValueCase{PixelFormat::Xrgb8888, 512, 600}));

// The conversions alone, on rows of every length around their step of 16 pixels and at
// every start, against the formula pixelToColour uses; the bytes after a row stay as
// they were.
TEST(WindowPixels, RowsOfEveryLengthAndStartMatchTheColourOfEachPixel) {
    // The 64 extra values leave room for the longest row at the last start: 15 + 65536 is below
    // 65600.
    std::vector<std::uint16_t> values(65536 + 64);
    // The multiplier is odd, so the low 16 bits take every value once in any 65536 neighbours; the
    // longest row therefore covers all pixels from every start. Neighbours differ widely: 0,
    // 40503, 15470.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::uint16_t(i * 40503u);
    for (const windowpixels::Rgb565Conversion* version :
         windowpixels::supportedRgb565Conversions()) {
        SCOPED_TRACE(version->name);
        for (const std::uint32_t fill : {0u, 0xFF000000u}) {
            // Each start moves the source by 2 bytes while the output begins at its vector's first
            // element, so the source is met at 16 different alignments.
            for (int start = 0; start < 16; ++start)
                for (int n : {0, 1, 2, 7, 15, 16, 17, 31, 32, 33, 47, 100, 65536}) {
                    // One element more than the row needs, as a guard that must keep its value. It
                    // also gives length 0 a real buffer.
                    std::vector<std::uint32_t> out(std::size_t(n) + 1, 0xDEADBEEFu);
                    version->row(values.data() + start, out.data(), n, fill);
                    int wrong = 0;
                    for (int i = 0; i < n; ++i) {
                        const ColorRef colour =
                            pixelToColour(PixelFormat::Rgb565, values[std::size_t(start + i)]);
                        wrong += out[std::size_t(i)] != (packed(colour, kXrgb) | fill);
                    }
                    EXPECT_EQ(wrong, 0) << "start " << start << " length " << n;
                    // Catches a conversion that rounds the length up to whole steps: a row of 17
                    // is one step of 16 and one pixel, and a second full step would overwrite
                    // element 17.
                    EXPECT_EQ(out[std::size_t(n)], 0xDEADBEEFu) << "length " << n;
                }
        }
    }
}

}  // namespace
}  // namespace orvex::platform
