// The one colour conversion: nearest values per format, exact round trips, palettes.
#include <gtest/gtest.h>

#include "platform/platform.h"

using namespace orvex::platform;

// Depths of 8, 16 and 32 bits have a format. The others, 15 and 24 among them, are refused through
// the return value, not mapped to a near neighbour.
TEST(Colour, FormatForDepth) {
    struct Case {
        int bits;
        bool ok;
        PixelFormat format;
    };
    const Case cases[] = {{8, true, PixelFormat::Indexed8},
                          {16, true, PixelFormat::Rgb565},
                          {32, true, PixelFormat::Xrgb8888},
                          {0, false, {}},
                          {15, false, {}},
                          {24, false, {}},
                          {-8, false, {}}};
    for (const Case& c : cases) {
        PixelFormat f = PixelFormat::Rgb565;
        EXPECT_EQ(formatForDepth(c.bits, &f), c.ok) << c.bits;
        // After a refusal the output is not compared, so callers must go by the returned bool.
        if (c.ok) {
            EXPECT_EQ(f, c.format) << c.bits;
        }
    }
}

// A channel is scaled to its width and rounded, not cut by a shift. For five bits, 4 * 31 / 255 is
// 0.49 and gives 0, while 5 * 31 / 255 is 0.61 and gives 1, which is 0x0800 in the red field.
// Green has six bits, so its step comes earlier: 2 gives 0.49 and 3 gives 0.74, hence 0x0020.
TEST(Colour, DirectFormatsPickTheNearestValue) {
    struct Case {
        PixelFormat format;
        ColorRef colour;
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {PixelFormat::Rgb565, rgb(0, 0, 0), 0},
        {PixelFormat::Rgb565, rgb(255, 255, 255), 0xFFFF},
        {PixelFormat::Rgb565, rgb(255, 0, 0), 0xF800},
        {PixelFormat::Rgb565, rgb(0, 255, 0), 0x07E0},
        {PixelFormat::Rgb565, rgb(0, 0, 255), 0x001F},
        {PixelFormat::Rgb565, rgb(4, 0, 0), 0},       // rounds down: 4 is nearer 0 than 8
        {PixelFormat::Rgb565, rgb(5, 0, 0), 0x0800},  // rounds up
        {PixelFormat::Rgb565, rgb(0, 2, 0), 0},
        {PixelFormat::Rgb565, rgb(0, 3, 0), 0x0020},
        {PixelFormat::Rgb565, rgb(128, 128, 128), (16u << 11) | (32u << 5) | 16u},
        {PixelFormat::Xrgb8888, rgb(0, 0, 0), 0},
        {PixelFormat::Xrgb8888, rgb(0x12, 0x34, 0x56), 0x00123456},
        {PixelFormat::Xrgb8888, 0xFF123456u, 0x00563412},  // the high byte of a colour is ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourToPixel(c.format, c.colour), c.pixel) << std::hex << c.colour;
    }
}

TEST(Colour, Rgb565ValuesRoundTripExactly) {
    // Every 16-bit value expands to a colour that converts back to the same value.
    for (std::uint32_t p = 0; p <= 0xFFFF; ++p) {
        // ASSERT stops at the first bad value, where EXPECT could report up to 65536 of them.
        ASSERT_EQ(colourToPixel(PixelFormat::Rgb565, pixelToColour(PixelFormat::Rgb565, p)), p)
            << p;
    }
    // One red step of 31 is 255 / 31, about 8.2, so it expands to 8, and full fields must reach
    // 255.
    EXPECT_EQ(pixelToColour(PixelFormat::Rgb565, 0x0800), rgb(8, 0, 0));
    EXPECT_EQ(pixelToColour(PixelFormat::Rgb565, 0xFFFF), rgb(255, 255, 255));
    EXPECT_EQ(pixelToColour(PixelFormat::Xrgb8888, 0x00ABCDEF), rgb(0xAB, 0xCD, 0xEF));
}

// Entry 0 stays black from the zero initialisation, and 5 to 255 are all the same dark grey, so a
// colour near that grey must give 5, the lowest of them. For red 200, entry 2 is 50 away and entry
// 1 is 55 away, so 2 wins.
TEST(Colour, IndexedUsesTheNearestPaletteEntry) {
    PaletteEntries e{};
    e[1] = {255, 0, 0, 0};
    e[2] = {250, 0, 0, 0};
    e[3] = {255, 0, 0, 0};  // duplicate of 1: the lower index wins
    e[4] = {0, 0, 200, 0};
    for (int i = 5; i < 256; ++i) e[i] = {10, 10, 10, 0};
    Palette palette;
    palette.setEntries(e);

    struct Case {
        ColorRef colour;
        std::uint32_t index;
    };
    const Case cases[] = {{rgb(0, 0, 0), 0},
                          {rgb(255, 0, 0), 1},
                          {rgb(251, 0, 0), 2},
                          {rgb(200, 0, 0), 2},
                          {rgb(0, 0, 255), 4},
                          {rgb(9, 11, 10), 5},
                          {rgb(255, 0, 0) | 0xFF000000u, 1}};
    for (const Case& c : cases) {
        // Asked twice: the cached answer must equal the searched one.
        EXPECT_EQ(colourToPixel(PixelFormat::Indexed8, c.colour, &palette), c.index)
            << std::hex << c.colour;
        EXPECT_EQ(colourToPixel(PixelFormat::Indexed8, c.colour, &palette), c.index)
            << std::hex << c.colour;
    }
    EXPECT_EQ(pixelToColour(PixelFormat::Indexed8, 4, &palette), rgb(0, 0, 200));

    // New entries invalidate cached answers.
    e[1] = {0, 255, 0, 0};
    palette.setEntries(e);
    // Red was answered with 1 and cached above. Entry 1 is now green, so a stale cache would still
    // say 1, while a fresh search finds the duplicate at 3.
    EXPECT_EQ(palette.nearestIndex(rgb(255, 0, 0)), 3u);
}

TEST(Colour, IndexedWithoutPaletteUsesTheDisplayPalette) {
    const ColorRef colours[] = {rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 0, 0), rgb(0, 0, 255)};
    for (ColorRef c : colours) {
        const std::uint32_t index = colourToPixel(PixelFormat::Indexed8, c);
        // The index must be within the 256 entries before it is used to look a colour up.
        ASSERT_LT(index, 256u);
        // The start-up palette holds black, white and the pure primaries exactly.
        EXPECT_EQ(pixelToColour(PixelFormat::Indexed8, index), c) << std::hex << c;
    }
}
