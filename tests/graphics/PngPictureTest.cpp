// Pictures from PNG files of every form, checked pixel by pixel against libpng's own
// reading of the same file on 8-, 16- and 32-bit screens, and their transparent pixels:
// never drawn, whatever colours the opaque ones hold, and no opaque one lost.
#include <png.h>

#include <gtest/gtest.h>

#include <functional>

#include "core/Display.h"
#include "graphics/BitmapLoading.h"
#include "graphics/Picture.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"
#include "support/PngWriter.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using platform::ColorRef;
using platform::PixelFormat;

bool hasKey(platform::Surface* s, std::uint32_t* key) {
    platform::ColorKey k;
    // A surface without a source key makes this fail, and *key then keeps the value the caller
    // gave it.
    if (s->getColorKey(platform::kColorKeySrcBlt, &k) != platform::kOk) return false;
    *key = k.low;
    return true;
}

TEST(PngPictures, EveryFormLoadsAsLibpngReadsItAtEveryDepth) {
    for (int depth : {8, 16, 32}) {
        HeadlessGame g(320, 240, depth);
        TempFolder folder;
        int index = 0;
        // A width of 13 is not a whole number of bytes at 1, 2 or 4 bits a pixel (13, 26 and 52
        // bits), so rows of such forms end inside a byte.
        for (const PngImage& form : everyPngForm(13, 7)) {
            const std::string name = pngFormName(form) + " at " + std::to_string(depth);
            const std::vector<std::uint8_t> bytes = encodePng(form);
            ASSERT_FALSE(bytes.empty()) << name;
            // The reference holds four bytes a pixel, in the order red, green, blue, alpha, row by
            // row from the top.
            const Rgba reference = libpngRgba(bytes);
            ASSERT_EQ(reference.width, 13) << name;
            // Told by the signature: half of the files are named as bitmaps.
            const std::string path =
                folder.write("form" + std::to_string(index) + (index % 2 ? ".bmp" : ".png"), bytes);
            ++index;
            CapturedOutput out;
            // Made with new because the picture has to outlive the lambda that catches its
            // exception. It is deleted at the end of the round, while the game it was made under
            // still exists.
            Picture* picture = nullptr;
            ASSERT_EQ(thrownMessage([&] { picture = new Picture(path.c_str()); }), "") << name;
            // Nothing may be logged as an error, not even for a PNG whose name ends in .bmp.
            EXPECT_EQ(out.stderrText(), "") << name;
            ASSERT_EQ(picture->getWidth(), 13) << name;
            ASSERT_EQ(picture->getHeight(), 7) << name;
            platform::Surface* s = picture->getSurface();

            bool anyTransparent = false;
            // Starts at byte 3 and steps by 4, so it looks at the alphas alone. A single one below
            // 128 is enough to require a key.
            for (std::size_t i = 3; i < reference.bytes.size(); i += 4)
                anyTransparent = anyTransparent || reference.bytes[i] < 128;
            std::uint32_t key = 0;
            // The check works both ways: a picture with transparent pixels has a key, and one that
            // is opaque throughout has none.
            ASSERT_EQ(hasKey(s, &key), anyTransparent) << name;
            if (!anyTransparent) {
                EXPECT_EQ(picture->getTransparentColour(), 0u) << name;
            }
            for (std::int32_t y = 0; y < 7; ++y)
                for (std::int32_t x = 0; x < 13; ++x) {
                    // Pixel (2, 1) begins at byte (1 * 13 + 2) * 4 = 60.
                    const std::uint8_t* p = &reference.bytes[std::size_t(y * 13 + x) * 4];
                    const std::uint32_t raw = rawPixel(*s, x, y);
                    // Alpha 127 is still transparent and 128 is opaque. A transparent pixel holds
                    // the key's value whatever colour the file gives it, so its colour is not
                    // compared.
                    if (p[3] < 128) {
                        EXPECT_EQ(raw, key) << name << " at " << x << "," << y;
                        continue;
                    }
                    // On an 8-bit surface a pixel is a palette index, so the conversion needs the
                    // surface's own palette.
                    const std::uint32_t want = platform::colourToPixel(
                        s->format(), platform::rgb(p[0], p[1], p[2]), s->palette());
                    EXPECT_EQ(raw, want) << name << " at " << x << "," << y;
                    if (anyTransparent) {
                        // Together with the check above, this means the key must be a value that
                        // no opaque pixel of the form converts to.
                        EXPECT_NE(raw, key) << name << " at " << x << "," << y;
                    }
                }
            delete picture;
        }
    }
}

TEST(PngPictures, APaletteFromAPngIsItsPlte) {
    HeadlessGame g(320, 240, 8);
    TempFolder folder;
    PngImage image;
    image.width = 4;
    image.colourType = PNG_COLOR_TYPE_PALETTE;
    image.bitDepth = 4;
    // The reds go up in steps of 20 to 220, so they stay within a byte and tell the entries apart.
    for (int i = 0; i < 12; ++i)
        image.palette.push_back(platform::rgb(std::uint8_t(i * 20), 7, std::uint8_t(255 - i)));
    // These are palette indices, and 11 is the last of the twelve entries.
    image.samples = {0, 5, 11, 3};
    const std::string path = folder.write("palette.png", encodePng(image));
    // The entries are filled beforehand because the reader replaces just those the file has: 0 to
    // 11 come from the PNG, 12 to 255 must still be the cube's.
    platform::PaletteEntries entries = platform::colourCube();
    ASSERT_TRUE(readPaletteFile(path.c_str(), entries));
    const platform::PaletteEntries cube = platform::colourCube();
    for (std::size_t i = 0; i < 256; ++i) {
        const platform::PaletteEntry& e = entries[i];
        if (i < 12) {
            EXPECT_EQ(platform::rgb(e.red, e.green, e.blue), image.palette[i]) << i;
            EXPECT_EQ(e.flags, 0) << i;
        } else {
            EXPECT_EQ(platform::rgb(e.red, e.green, e.blue),
                      platform::rgb(cube[i].red, cube[i].green, cube[i].blue))
                << i;
        }
    }
    // Without a PLTE nothing is taken: the colour cube stays.
    PngImage grey;
    grey.colourType = PNG_COLOR_TYPE_GRAY;
    grey.samples = {9};
    // Filled again, since the first read replaced twelve entries. The call below must still report
    // success although the file has no palette to give.
    entries = platform::colourCube();
    ASSERT_TRUE(readPaletteFile(folder.write("grey.png", encodePng(grey)).c_str(), entries));
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(entries[i].red, cube[i].red) << i;
    CapturedOutput out;
    // The same file read through the function that makes a palette object, which the caller
    // releases. Entry 5 has red 5 * 20 = 100.
    platform::Palette* palette = loadPaletteFromBitmap(directDraw, path.c_str());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->entries()[5].red, 100);
    palette->release();
}

// A picture of RGBA pixels: colours, and which are transparent.
struct KeyCase {
    const char* name;
    int depth;
    std::int32_t width, height;
    bool takesEveryValue;  // no value is free: the key's pixels must move
    // Takes the pixel's index, counted row by row, and fills in both results. The test calls it
    // once to build the file and again to check the surface, so it must give the same answer for
    // the same index.
    std::function<void(std::int32_t i, ColorRef* colour, bool* transparent)> pixel;
};

// The 5-6-5 value v as a colour.
ColorRef of565(std::uint32_t v) { return platform::pixelToColour(PixelFormat::Rgb565, v); }

std::vector<KeyCase> keyCases() {
    std::vector<KeyCase> cases;
    // 256 x 257 is 65,792 pixels: the first 65,536 run through the 5-6-5 values once, and the last
    // row of 256 is transparent. Making pixel 0x1234 transparent as well frees that value, so the
    // key has to be found there.
    cases.push_back({"16 bits: every value but one", 16, 256, 257, false,
                     [](std::int32_t i, ColorRef* c, bool* t) {
                         *c = of565(std::uint32_t(i) & 0xFFFF);
                         *t = i >= 65536 || i == 0x1234;  // the one value left free
                     }});
    // Here the opaque pixels use up all 65,536 values. Whatever key is chosen, an opaque pixel
    // already has it and must be moved off it.
    cases.push_back(
        {"16 bits: every value", 16, 256, 257, true, [](std::int32_t i, ColorRef* c, bool* t) {
             *c = of565(std::uint32_t(i) & 0xFFFF);
             *t = i >= 65536;
         }});
    // The 512 opaque pixels repeat 64 colours with red and blue from 240 up and green 0, 3, 6 or
    // 9; pixel 63 is (255, 9, 255). Several of them become the same 5-6-5 value. The last row of
    // 64 is transparent.
    cases.push_back({"16 bits: the colours around magenta", 16, 64, 9, false,
                     [](std::int32_t i, ColorRef* c, bool* t) {
                         *c =
                             platform::rgb(std::uint8_t(240 + i % 16), std::uint8_t(i / 16 % 4 * 3),
                                           std::uint8_t(240 + i / 4 % 16));
                         *t = i >= 512;
                     }});
    // Eight reds, eight greens and eight blues give 512 different opaque colours. Pixel 63 is
    // (255, 0, 255), magenta itself, so magenta cannot serve as the key here.
    cases.push_back({"32 bits: the colours around magenta", 32, 64, 9, false,
                     [](std::int32_t i, ColorRef* c, bool* t) {
                         *c = platform::rgb(std::uint8_t(248 + i % 8), std::uint8_t(i / 64),
                                            std::uint8_t(248 + i / 8 % 8));
                         *t = i >= 512;
                     }});
    const platform::PaletteEntries cube = platform::colourCube();
    // Holds its own copy of the cube, and the cases below copy this lambda in turn, because they
    // are used after this function has returned and its locals are gone.
    auto cubeColour = [cube](std::size_t e) {
        return platform::rgb(cube[e].red, cube[e].green, cube[e].blue);
    };
    // 16 x 17 is 272 pixels: one for each of the 256 palette entries and a last row of 16
    // transparent ones.
    cases.push_back({"8 bits: every palette colour but magenta's", 8, 16, 17, false,
                     [cubeColour](std::int32_t i, ColorRef* c, bool* t) {
                         *c = cubeColour(std::size_t(i) & 0xFF);
                         *t = i >= 256 || *c == platform::rgb(255, 0, 255);
                     }});
    cases.push_back({"8 bits: every palette colour", 8, 16, 17, true,
                     [cubeColour](std::int32_t i, ColorRef* c, bool* t) {
                         *c = cubeColour(std::size_t(i) & 0xFF);
                         *t = i >= 256;
                     }});
    return cases;
}

TEST(PngPictures, TransparentPixelsAreNeverDrawnAndOpaqueOnesNeverLost) {
    for (const KeyCase& c : keyCases()) {
        HeadlessGame g(640, 480, c.depth);
        TempFolder folder;
        PngImage image;
        image.width = c.width;
        image.height = c.height;
        image.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        std::vector<bool> transparent;
        for (std::int32_t i = 0; i < c.width * c.height; ++i) {
            ColorRef colour = 0;
            bool t = false;
            c.pixel(i, &colour, &t);
            // Clear pixels keep their colour in the file and differ from opaque ones in alpha
            // alone.
            image.samples.insert(image.samples.end(),
                                 {platform::redOf(colour), platform::greenOf(colour),
                                  platform::blueOf(colour), std::uint16_t(t ? 0 : 255)});
            transparent.push_back(t);
        }
        const std::string path = folder.write("keyed.png", encodePng(image));
        CapturedOutput out;
        Picture picture(path.c_str());
        platform::Surface* s = picture.getSurface();
        std::uint32_t key = 0;
        ASSERT_TRUE(hasKey(s, &key)) << c.name;
        EXPECT_EQ(picture.getColourKey().low, key) << c.name;
        // The key is held both as a colour and as a raw value, and converting the colour must give
        // the value back.
        EXPECT_EQ(
            platform::colourToPixel(s->format(), picture.getTransparentColour(), s->palette()), key)
            << c.name;
        if (std::string(c.name) == "16 bits: every value but one") {
            EXPECT_EQ(key, 0x1234u);
        }

        // Two backgrounds: a pixel not drawn shows each, a drawn one neither.
        const platform::Rect whole{0, 0, c.width, c.height};
        std::vector<std::uint32_t> drawn[2];
        // Both backgrounds differ from the key, from each other and from key ^ 1, the value a
        // moved pixel takes at 16 bits. An opaque pixel may happen to equal one background, but
        // not both, so a lost pixel shows on at least one of them.
        const std::uint32_t backgrounds[2] = {key ^ 0x3, key ^ 0x5};
        for (int b = 0; b < 2; ++b) {
            fillRaw(*backBuffer, backgrounds[b]);
            ASSERT_EQ(picture.blit(0, 0, nullptr, &whole,
                                   platform::kBltFastSrcColorKey | platform::kBltFastWait),
                      platform::kOk)
                << c.name;
            for (std::int32_t y = 0; y < c.height; ++y)
                for (std::int32_t x = 0; x < c.width; ++x)
                    drawn[b].push_back(rawPixel(*backBuffer, x, y));
        }
        int moved = 0;
        for (std::int32_t i = 0; i < c.width * c.height; ++i) {
            const std::int32_t x = i % c.width, y = i / c.width;
            if (transparent[std::size_t(i)]) {
                ASSERT_EQ(drawn[0][std::size_t(i)], backgrounds[0])
                    << c.name << " " << x << "," << y;
                ASSERT_EQ(drawn[1][std::size_t(i)], backgrounds[1])
                    << c.name << " " << x << "," << y;
                continue;
            }
            const std::uint32_t own = rawPixel(*s, x, y);
            // An opaque pixel with the key's value would be skipped by the blit and leave a hole.
            ASSERT_NE(own, key) << c.name << " " << x << "," << y;
            ASSERT_EQ(drawn[0][std::size_t(i)], own) << c.name << " " << x << "," << y;
            ASSERT_EQ(drawn[1][std::size_t(i)], own) << c.name << " " << x << "," << y;
            ColorRef colour = 0;
            bool t = false;
            // Asks for the file's colour again, to tell a pixel that was simply converted from one
            // that was moved off the key.
            c.pixel(i, &colour, &t);
            const std::uint32_t converted =
                platform::colourToPixel(s->format(), colour, s->palette());
            if (own == converted) continue;
            // Only the pixels of the key's own value move, to a neighbour of it.
            ++moved;
            ASSERT_EQ(converted, key) << c.name << " " << x << "," << y;
            // At 16 bits the move flips the lowest bit of blue, the smallest change there is: a
            // key of 0xF81F would give 0xF81E. At 8 bits the new index is not pinned down.
            if (c.depth == 16) {
                ASSERT_EQ(own, key ^ 1u) << c.name;
            }
        }
        // Only a picture that takes every value has pixels to move.
        EXPECT_EQ(moved > 0, c.takesEveryValue) << c.name;
    }
}

TEST(PngPictures, AGamesOwnKeyRulesAndTheFilesTransparentPixelsFollowIt) {
    HeadlessGame g(320, 240, 16);
    TempFolder folder;
    PngImage image;
    image.width = 3;
    image.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    image.samples = {0, 0, 0, 255, 10, 200, 30, 0, 255, 255, 255, 255};  // black, clear, white
    CapturedOutput out;
    Picture picture(folder.write("three.png", encodePng(image)).c_str());
    // Replaces the key chosen at the load. The clear pixel held the old key's value and has to be
    // rewritten to the new one, or the blit would draw it.
    picture.setTransparentColour(255, 255, 255);
    platform::Surface* s = picture.getSurface();
    const std::uint32_t white = platform::colourToPixel(PixelFormat::Rgb565, 0xFFFFFF);
    EXPECT_EQ(picture.getColourKey().low, white);
    EXPECT_EQ(rawPixel(*s, 0, 0), 0u);
    EXPECT_EQ(rawPixel(*s, 1, 0), white);
    // This white pixel is opaque in the file but now equals the game's key, so it is left out of
    // the drawing like the clear one.
    EXPECT_EQ(rawPixel(*s, 2, 0), white);
    // 0x1111 is neither black nor white, so a pixel left undrawn can be told from a drawn one.
    fillRaw(*backBuffer, 0x1111);
    const platform::Rect whole{0, 0, 3, 1};
    picture.blit(0, 0, nullptr, &whole, platform::kBltFastSrcColorKey | platform::kBltFastWait);
    EXPECT_EQ(rawPixel(*backBuffer, 0, 0), 0u);
    EXPECT_EQ(rawPixel(*backBuffer, 1, 0), 0x1111u);
    EXPECT_EQ(rawPixel(*backBuffer, 2, 0), 0x1111u);
}

}  // namespace
}  // namespace orvex
