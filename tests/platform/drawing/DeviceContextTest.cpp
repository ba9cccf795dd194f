// Device contexts: pixels through the colour conversion, clipped fills, brushes, memory
// contexts and the stretched bitmap copy.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/Bitmap.h"
#include "platform/testing/Faults.h"
#include "support/SurfaceHelpers.h"

using namespace orvex::platform;
using orvex::testing::fillRaw;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::rawPixels;
using orvex::testing::SurfacePtr;

namespace {

// Shares one surface and one context taken from it. gtest calls TearDown before the members are
// destroyed, so the context goes back while its surface still exists, and faults left switched on
// by a test end there too.
struct DeviceContextTest : ::testing::Test {
    void TearDown() override {
        if (dc) surface->releaseDC(dc);
        resetFaults();
    }
    // Overwrites both members, so a test that opens more than once must first release dc and set
    // it to null. A failed ASSERT here leaves only this helper, not the calling test.
    void open(std::int32_t w, std::int32_t h, PixelFormat f) {
        surface = makeSurface(w, h, f);
        ASSERT_TRUE(surface);
        ASSERT_EQ(surface->getDC(&dc), kOk);
    }
    SurfacePtr surface;
    DeviceContext* dc = nullptr;
};

// Colours are row by row, top row first, w * h of them. The caller owns the result and hands it to
// deleteBitmap.
Bitmap* makeBitmap(std::int32_t w, std::int32_t h, std::vector<ColorRef> colours) {
    auto* b = new Bitmap;
    b->width = w;
    b->height = h;
    b->colours = std::move(colours);
    return b;
}

}  // namespace

TEST_F(DeviceContextTest, SetPixelStoresTheNearestValueAndReportsIt) {
    struct Case {
        PixelFormat f;
        ColorRef asked, stored;
    };
    // The second case tells rounding from truncation: red 5 of 255 is 0.6 of 31, stored as 1 and
    // read back as 8, where dropping the low bits would give 0. Green 6 is 1.5 of 63, stored as 1
    // and read back as 4.
    const Case cases[] = {
        {PixelFormat::Rgb565, rgb(255, 0, 0), rgb(255, 0, 0)},
        {PixelFormat::Rgb565, rgb(5, 6, 7), rgb(8, 4, 8)},
        {PixelFormat::Rgb565, rgb(0, 0, 0), rgb(0, 0, 0)},
        {PixelFormat::Xrgb8888, rgb(5, 6, 7), rgb(5, 6, 7)},
        {PixelFormat::Indexed8, rgb(255, 255, 255), rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        open(4, 3, c.f);
        EXPECT_EQ(dc->setPixel(2, 1, c.asked), c.stored);
        EXPECT_EQ(dc->getPixel(2, 1), c.stored);
        EXPECT_EQ(rawPixel(*surface, 2, 1), colourToPixel(c.f, c.asked));
        surface->releaseDC(dc);
        // Null keeps TearDown from releasing the same context a second time.
        dc = nullptr;
    }
}

TEST_F(DeviceContextTest, PixelsOutsideTheSurfaceAreRefused) {
    open(4, 3, PixelFormat::Rgb565);
    fillRaw(*surface, 0x1234);
    const auto before = rawPixels(*surface);
    // 4 and 3 are the first column and row past a 4 x 3 surface. The first element names std::pair
    // because the type of the list is deduced from it; the bare braces after it carry none.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
        EXPECT_EQ(dc->getPixel(x, y), kInvalidColor);
        EXPECT_EQ(dc->setPixel(x, y, rgb(1, 2, 3)), kInvalidColor);
    }
    // Comparing the whole surface also catches a write that lands on another pixel, such as x = 4
    // spilling into the next row.
    EXPECT_EQ(rawPixels(*surface), before);
}

TEST_F(DeviceContextTest, FillRectIsClippedToTheSurface) {
    open(10, 8, PixelFormat::Rgb565);
    Brush* brush = createSolidBrush(rgb(0, 255, 0));
    ASSERT_NE(brush, nullptr);
    struct Case {
        Rect r;
        int filled;
    };
    // Right and bottom are exclusive: {2, 3, 5, 6} covers 3 x 3 pixels, and {-3, -3, 2, 1} keeps
    // only columns 0 and 1 of row 0. The last two, of zero width and with right before left, fill
    // nothing, yet the call still succeeds.
    const Case cases[] = {{{2, 3, 5, 6}, 9},   {{-3, -3, 2, 1}, 2},
                          {{8, 6, 20, 20}, 4}, {{-100, -100, 100, 100}, 80},
                          {{5, 5, 5, 9}, 0},   {{6, 2, 3, 4}, 0}};
    for (const Case& c : cases) {
        fillRaw(*surface, 0);
        ASSERT_TRUE(dc->fillRect(c.r, brush));
        int filled = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool in = x >= c.r.left && x < c.r.right && y >= c.r.top && y < c.r.bottom;
                EXPECT_EQ(rawPixel(*surface, x, y), in ? 0x07E0u : 0u) << x << "," << y;
                filled += in;
            }
        EXPECT_EQ(filled, c.filled);
    }
    EXPECT_FALSE(dc->fillRect({0, 0, 1, 1}, nullptr));
    // With the fault on, the call must fail before it touches a pixel. The fault stays on until
    // TearDown, so no real fill can follow in this test.
    faults().fillRect = true;
    fillRaw(*surface, 0);
    EXPECT_FALSE(dc->fillRect({0, 0, 10, 8}, brush));
    EXPECT_EQ(rawPixel(*surface, 0, 0), 0u);
    EXPECT_TRUE(deleteBrush(brush));

    faults().createBrush = true;
    EXPECT_EQ(createSolidBrush(0), nullptr);
}

TEST_F(DeviceContextTest, TextColourAndBackgroundModeAnswerTheirPreviousValues) {
    open(2, 2, PixelFormat::Rgb565);
    dc->setTextColor(rgb(1, 2, 3));
    EXPECT_EQ(dc->setTextColor(rgb(4, 5, 6)), rgb(1, 2, 3));
    // The earlier mode must not be 0, since 0 is the answer for failure, as the faulted call below
    // shows.
    EXPECT_NE(dc->setBkMode(kBkTransparent), 0);
    EXPECT_EQ(dc->setBkMode(kBkOpaque), kBkTransparent);
    faults().setTextColor = true;
    faults().setBkMode = true;
    EXPECT_EQ(dc->setTextColor(0), kInvalidColor);
    EXPECT_EQ(dc->setBkMode(kBkTransparent), 0);
}

TEST_F(DeviceContextTest, StretchBltConvertsAndScalesABitmap) {
    const ColorRef red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255),
                   grey = rgb(100, 100, 100);
    Bitmap* bitmap = makeBitmap(2, 2, {red, green, blue, grey});
    DeviceContext* memory = createCompatibleDC(nullptr);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->selectBitmap(bitmap), nullptr);

    open(4, 4, PixelFormat::Rgb565);
    // 2x2 -> 4x4: every source pixel becomes a 2x2 block.
    ASSERT_TRUE(dc->stretchBlt(0, 0, 4, 4, memory, 0, 0, 2, 2));
    const ColorRef expected[4][4] = {{red, red, green, green},
                                     {red, red, green, green},
                                     {blue, blue, grey, grey},
                                     {blue, blue, grey, grey}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(rawPixel(*surface, x, y), colourToPixel(PixelFormat::Rgb565, expected[y][x]))
                << x << "," << y;
        }

    // 1:1 and partly off the surface: only pixels inside it are written.
    fillRaw(*surface, 0x1111);
    // The target covers columns -1 and 0 and rows 3 and 4, so only (0, 3) is on the surface. It
    // takes source pixel (1, 0), green: clipping must skip the source column too, not start again
    // at red.
    ASSERT_TRUE(dc->stretchBlt(-1, 3, 2, 2, memory, 0, 0, 2, 2));
    EXPECT_EQ(rawPixel(*surface, 0, 3), colourToPixel(PixelFormat::Rgb565, green));
    for (int y = 0; y < 3; ++y) EXPECT_EQ(rawPixel(*surface, 0, y), 0x1111u);
    EXPECT_EQ(rawPixel(*surface, 1, 3), 0x1111u);

    // An empty target is a failure here, unlike an empty rectangle given to fillRect.
    EXPECT_FALSE(dc->stretchBlt(0, 0, 0, 4, memory, 0, 0, 2, 2));
    EXPECT_FALSE(dc->stretchBlt(0, 0, 4, 4, nullptr, 0, 0, 2, 2));
    // Selecting null hands back the bitmap held until now, which leaves the context without a
    // source and lets the bitmap be deleted separately below.
    EXPECT_EQ(memory->selectBitmap(nullptr), bitmap);
    EXPECT_FALSE(dc->stretchBlt(0, 0, 4, 4, memory, 0, 0, 2, 2));  // nothing selected

    // The refusal must leave dc usable, because TearDown still releases it.
    EXPECT_FALSE(deleteDC(dc));  // a surface's context goes back through releaseDC
    EXPECT_TRUE(deleteDC(memory));
    EXPECT_TRUE(deleteBitmap(bitmap));
}

// Copies at the same width convert whole rows: each pixel must still be its own colour's
// conversion, in every format, with runs of one colour, a source origin inside the
// bitmap, and the left or the right edge clipped.
TEST_F(DeviceContextTest, StretchBltAtTheSameWidthConvertsEveryPixelAlone) {
    const std::int32_t w = 37, h = 5;
    std::vector<ColorRef> colours;
    for (std::int32_t i = 0; i < w * h; ++i) {
        // The product wraps at 32 bits, which spreads the run numbers over the upper three bytes.
        // As 37 is not a multiple of 3, runs cross row ends: the last pixel of row 0 shares its
        // colour with the first two of row 1.
        const std::uint32_t v = std::uint32_t(i / 3) * 2654435761u;  // runs of three
        colours.push_back(rgb(std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)));
    }
    Bitmap* bitmap = makeBitmap(w, h, colours);
    DeviceContext* memory = createCompatibleDC(nullptr);
    memory->selectBitmap(bitmap);
    PaletteEntries ramp{};
    // Red equals the index, so no two entries are alike; blue wraps past 255, index 52 giving 4.
    for (int i = 0; i < 256; ++i)
        ramp[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 5), 0};
    Palette palette;
    palette.setEntries(ramp);

    // With left at -2, target column 0 shows source column 5. With left at 15 the copy would reach
    // column 44, so it is cut after column 39, which shows source column 27.
    for (const PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888})
        for (const std::int32_t left : {-2, 15}) {
            SCOPED_TRACE(std::to_string(int(f)) + " bits, left " + std::to_string(left));
            open(40, 6, f);
            Palette* used = f == PixelFormat::Indexed8 ? &palette : nullptr;
            implOf(surface.get())->palette = used;
            // 0x55 fits in a pixel of every format, so one marker shows untouched pixels in all
            // three.
            fillRaw(*surface, 0x55);
            // Source columns 3..32 and rows 1..4 onto columns left..left + 29, rows 1..4.
            ASSERT_TRUE(dc->stretchBlt(left, 1, 30, 4, memory, 3, 1, 30, 4));
            for (std::int32_t y = 0; y < 6; ++y)
                for (std::int32_t x = 0; x < 40; ++x) {
                    const bool written = y >= 1 && y < 5 && x >= left && x < left + 30;
                    const std::uint32_t want =
                        written ? colourToPixel(f, colours[std::size_t(y * w + 3 + x - left)], used)
                                : 0x55u;
                    EXPECT_EQ(rawPixel(*surface, x, y), want) << x << "," << y;
                }
            // The palette is local to this test while the surface belongs to the fixture and
            // outlives the body, so the pointer is taken back first.
            implOf(surface.get())->palette = nullptr;
            surface->releaseDC(dc);
            dc = nullptr;
        }
    deleteDC(memory);
    deleteBitmap(bitmap);
}

TEST_F(DeviceContextTest, StretchBltOntoAnIndexedSurfaceUsesThePalette) {
    PaletteEntries e{};
    // The other entries stay black. The bitmap's (190, 0, 0) is 10 away from this entry in each
    // channel but 190 away from black in red, so index 7 is the nearest.
    e[7] = {200, 10, 10, 0};
    Palette palette;
    palette.setEntries(e);
    Bitmap* bitmap = makeBitmap(1, 1, {rgb(190, 0, 0)});
    DeviceContext* memory = createCompatibleDC(nullptr);
    memory->selectBitmap(bitmap);
    open(3, 3, PixelFormat::Indexed8);
    implOf(surface.get())->palette = &palette;
    ASSERT_TRUE(dc->stretchBlt(0, 0, 3, 3, memory, 0, 0, 1, 1));
    EXPECT_EQ(rawPixel(*surface, 2, 2), 7u);
    // Reading back gives the palette's colour, not the one the bitmap held.
    EXPECT_EQ(dc->getPixel(2, 2), rgb(200, 10, 10));
    implOf(surface.get())->palette = nullptr;
    deleteDC(memory);
    deleteBitmap(bitmap);
}
