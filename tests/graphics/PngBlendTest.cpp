// A PNG sprite sheet with anti-aliased edges, loaded as a game loads it and drawn over a
// background through drawImage, pixel by pixel against source-over in the screen's format
// (on 16- and 32-bit screens, cut at the screen's edges), and the same sheet's collision
// masks: a pixel of alpha 128 or more is solid, whatever it blends like.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/Display.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "platform/drawing/TransparentPixels.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"
#include "support/PngWriter.h"
#include "support/SourceOver.h"
#include "support/TempFolder.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using platform::PixelFormat;

constexpr std::int32_t kCell = 32, kCells = 8, kStrip = 8;
constexpr std::int32_t kSheetW = kCell * kCells, kSheetH = kStrip + kCell;

// The sheet: a strip of every alpha 0 to 255 (one a column) over its first rows, then a row
// of discs, each of its own colour, their rims anti-aliased (each pixel's alpha the share of
// it inside the circle, sampled 4 x 4). Every pixel's colour differs from its neighbour's.
struct Sheet {
    std::vector<std::uint8_t> red, green, blue, alpha;
};

Sheet makeSheet() {
    Sheet s;
    std::mt19937 random(23);
    const double radius = kCell / 2.0 - 2;
    for (std::int32_t y = 0; y < kSheetH; ++y)
        for (std::int32_t x = 0; x < kSheetW; ++x) {
            int a = x;
            if (y >= kStrip) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const double u = x % kCell + (sx + 0.5) / 4 - kCell / 2.0;
                        const double v = (y - kStrip) + (sy + 0.5) / 4 - kCell / 2.0;
                        inside += u * u + v * v < radius * radius;
                    }
                a = (inside * 255 + 8) / 16;
            }
            s.alpha.push_back(std::uint8_t(a));
            s.red.push_back(std::uint8_t(random()));
            s.green.push_back(std::uint8_t(random()));
            s.blue.push_back(std::uint8_t(random()));
        }
    return s;
}

std::vector<std::uint8_t> sheetFile(const Sheet& s) {
    PngImage image;
    image.width = kSheetW;
    image.height = kSheetH;
    image.colourType = 6;  // RGBA
    for (std::size_t i = 0; i < s.alpha.size(); ++i)
        image.samples.insert(image.samples.end(), {s.red[i], s.green[i], s.blue[i], s.alpha[i]});
    return encodePng(image);
}

struct Draw {
    std::int32_t left, top, right, bottom;  // of the sheet
    std::int32_t x, y;                      // on the screen
};

TEST(PngBlending, AnAntiAliasedSheetIsDrawnSourceOverTheBackgroundAndCutAtTheEdges) {
    constexpr std::int32_t kScreenW = 320, kScreenH = 200;
    const Sheet sheet = makeSheet();
    const Draw draws[] = {
        {0, 0, kSheetW, kSheetH, 30, 40},              // the whole sheet
        {kCell, kStrip, 2 * kCell, kSheetH, -11, -7},  // a disc cut at the top-left corner
        {0, 0, 3 * kCell, kSheetH, kScreenW - 50, kScreenH - 25},  // and at the bottom-right
        {5 * kCell + 3, 2, 7 * kCell - 5, kSheetH - 3, 100, 150},  // a rectangle off the cells
    };
    for (int depth : {16, 32}) {
        SCOPED_TRACE(::testing::Message() << depth << " bits");
        HeadlessGame g(kScreenW, kScreenH, depth);
        TempFolder folder;
        CapturedOutput quiet;
        Picture picture(folder.write("sheet.png", sheetFile(sheet)).c_str());
        const PixelFormat format = backBuffer->format();
        const std::uint32_t mask = format == PixelFormat::Rgb565 ? 0xFFFFu : 0x00FFFFFFu;
        for (const Draw& d : draws) {
            SCOPED_TRACE(::testing::Message() << "at " << d.x << "," << d.y);
            std::mt19937 random(std::uint32_t(d.x * 1000 + d.y));
            for (std::int32_t y = 0; y < kScreenH; ++y)
                for (std::int32_t x = 0; x < kScreenW; ++x)
                    setRawPixel(*backBuffer, x, y, random() & mask);
            const std::vector<std::uint32_t> background = rawPixels(*backBuffer);
            Image image(&picture, d.left, d.top, d.right, d.bottom);
            drawImage(&image, d.x, d.y, 0, true, false);
            for (std::int32_t y = 0; y < kScreenH; ++y)
                for (std::int32_t x = 0; x < kScreenW; ++x) {
                    const std::uint32_t was = background[std::size_t(y * kScreenW + x)];
                    const std::int32_t sx = x - d.x + d.left, sy = y - d.y + d.top;
                    std::uint32_t want = was;
                    if (sx >= d.left && sx < d.right && sy >= d.top && sy < d.bottom) {
                        const std::size_t i = std::size_t(sy * kSheetW + sx);
                        const std::uint32_t colour = platform::colourToPixel(
                            format, platform::rgb(sheet.red[i], sheet.green[i], sheet.blue[i]));
                        want = orvex::testing::sourceOver(format == PixelFormat::Rgb565 ? 2 : 4,
                                                          colour, was, sheet.alpha[i]);
                    }
                    ASSERT_EQ(rawPixel(*backBuffer, x, y), want)
                        << "screen " << x << "," << y << ", sheet " << sx << "," << sy << " alpha "
                        << (want == was ? -1 : int(sheet.alpha[std::size_t(sy * kSheetW + sx)]));
                }
        }
    }
}

// The engine's own pictures made from a loaded one: its pixels read with their alphas and
// written into a new picture draw as the loaded one does; with every alpha scaled (a
// translucent copy), they blend at the scaled alpha, an opaque pixel too. At 8 bits the
// alphas read are 0 and 255 (the threshold was applied at the load) and stay cut at 128.
TEST(PngBlending, PixelsReadWithTheirAlphaAndWrittenAgainDrawAtThoseAlphas) {
    constexpr std::int32_t kScreenW = 320, kScreenH = 200;
    const Sheet sheet = makeSheet();
    for (int depth : {8, 16, 32}) {
        for (int opacity : {255, 200, 100}) {
            SCOPED_TRACE(::testing::Message() << depth << " bits, opacity " << opacity);
            HeadlessGame g(kScreenW, kScreenH, depth);
            TempFolder folder;
            CapturedOutput quiet;
            Picture loaded(folder.write("sheet.png", sheetFile(sheet)).c_str());
            const platform::Rect whole{0, 0, kSheetW, kSheetH};
            platform::AlphaPixels pixels = platform::readAlphaPixels(loaded.getSurface(), whole);
            ASSERT_EQ(pixels.width, kSheetW);
            ASSERT_EQ(pixels.height, kSheetH);
            for (std::size_t i = 0; i < sheet.alpha.size(); ++i) {
                const std::uint8_t a = sheet.alpha[i];
                ASSERT_EQ(pixels.alpha[i], depth == 8 ? (a >= 128 ? 255 : 0) : a) << i;
            }
            for (std::uint8_t& a : pixels.alpha) a = std::uint8_t((a * opacity + 127) / 255);
            Picture made(kSheetW, kSheetH);
            const std::uint32_t key = loaded.getColourKey().low;
            ASSERT_TRUE(platform::writeAlphaPixels(made.getSurface(), pixels, &key));
            made.keyFromSurface();
            EXPECT_EQ(made.getColourKey().low, key) << "the loaded one's key is free";

            const PixelFormat format = backBuffer->format();
            const std::uint32_t mask = format == PixelFormat::Rgb565 ? 0xFFFFu : 0x00FFFFFFu;
            std::mt19937 random(std::uint32_t(depth + opacity));
            for (std::int32_t y = 0; y < kScreenH; ++y)
                for (std::int32_t x = 0; x < kScreenW; ++x)
                    setRawPixel(*backBuffer, x, y,
                                depth == 8 ? random() % 200 + 1 : random() & mask);
            const std::vector<std::uint32_t> background = rawPixels(*backBuffer);
            Image image(&made, 0, 0, kSheetW, kSheetH);
            drawImage(&image, 0, 0, 0, true, false);
            for (std::int32_t y = 0; y < kSheetH; ++y)
                for (std::int32_t x = 0; x < kSheetW; ++x) {
                    const std::size_t i = std::size_t(y * kSheetW + x);
                    const std::uint32_t was = background[std::size_t(y * kScreenW + x)];
                    const std::uint32_t own = rawPixel(*loaded.getSurface(), x, y);
                    std::uint32_t want = was;
                    if (depth == 8) {
                        if (sheet.alpha[i] >= 128 && (255 * opacity + 127) / 255 >= 128) want = own;
                    } else {
                        const std::uint32_t colour = platform::colourToPixel(
                            format, platform::rgb(sheet.red[i], sheet.green[i], sheet.blue[i]));
                        const std::uint32_t a = (sheet.alpha[i] * opacity + 127) / 255;
                        want = a == 255
                                   ? colour
                                   : orvex::testing::sourceOver(
                                         format == PixelFormat::Rgb565 ? 2 : 4, colour, was, a);
                    }
                    ASSERT_EQ(rawPixel(*backBuffer, x, y), want)
                        << x << "," << y << " alpha " << int(sheet.alpha[i]);
                }
        }
    }
}

TEST(PngBlending, PixelsOfAlphaFromHalfUpAreSolidInCollisionMasks) {
    const Sheet sheet = makeSheet();
    for (int depth : {8, 16, 32}) {
        SCOPED_TRACE(::testing::Message() << depth << " bits");
        HeadlessGame g(320, 200, depth);
        TempFolder folder;
        CapturedOutput quiet;
        Picture picture(folder.write("sheet.png", sheetFile(sheet)).c_str());
        // The whole sheet, and a part of it whose mask rows begin off the words' edges.
        for (const Draw& d : {Draw{0, 0, kSheetW, kSheetH, 0, 0},
                              Draw{kCell + 5, 3, 4 * kCell + 2, kSheetH - 1, 0, 0}}) {
            Image image(&picture, d.left, d.top, d.right, d.bottom);
            const std::uint32_t* words = nullptr;
            std::uint32_t rowBits = 0, rows = 0;
            image.getCollisionMask(&words, &rowBits, &rows);
            const auto width = std::uint32_t(d.right - d.left);
            ASSERT_EQ(rowBits, (width / 32 + 1) * 32);  // whole words, a spare one at least
            ASSERT_EQ(rows, std::uint32_t(d.bottom - d.top));
            const std::uint32_t wordsPerRow = rowBits / 32;
            for (std::uint32_t y = 0; y < rows; ++y)
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::size_t i = std::size_t(std::int32_t(y) + d.top) * kSheetW +
                                          std::size_t(std::int32_t(x) + d.left);
                    const bool solid = words[y * wordsPerRow + x / 32] >> (x % 32) & 1;
                    ASSERT_EQ(solid, sheet.alpha[i] >= 128)
                        << "image from " << d.left << "," << d.top << ", pixel " << x << "," << y
                        << " alpha " << int(sheet.alpha[i]);
                }
        }
    }
}

}  // namespace
}  // namespace orvex
