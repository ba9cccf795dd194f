// Bitmap loading: files this test writes in every depth the engine meets, and broken
// files that must be refused without a crash.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/Bitmap.h"
#include "platform/platform.h"
#include "platform/testing/Faults.h"
#include "support/BmpWriter.h"
#include "support/TempFolder.h"
#include "support/UnusualFiles.h"

using namespace orvex::platform;
using orvex::testing::BmpImage;
using orvex::testing::encodeBmp;
using orvex::testing::packRows;
using orvex::testing::TempFolder;

namespace {

const ColorRef kRed = rgb(255, 0, 0), kGreen = rgb(0, 255, 0), kBlue = rgb(0, 0, 255),
               kWhite = rgb(255, 255, 255), kBlack = rgb(0, 0, 0), kTeal = rgb(0, 128, 128);

// The picture every good file holds, top row first: 3 x 2 pixels.
const ColorRef kPicture[2][3] = {{kRed, kGreen, kBlue}, {kWhite, kBlack, kTeal}};

struct BitmapTest : ::testing::Test {
    void TearDown() override { resetFaults(); }
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return folder.write(name + ".bmp", bytes);
    }
    static Bitmap* load(const std::string& path, std::int32_t w = 0, std::int32_t h = 0) {
        return loadImage(path.c_str(), kImageBitmap, w, h, kLrLoadFromFile | kLrCreateDibSection);
    }
    // Reads the colours back through a memory device context, as the engine sees them.
    static ColorRef colourAt(Bitmap* b, int x, int y) {
        DeviceContext* dc = createCompatibleDC(nullptr);
        dc->selectBitmap(b);
        const ColorRef c = dc->getPixel(x, y);
        deleteDC(dc);
        return c;
    }
    TempFolder folder;
};

// Index of each colour of kPicture in this palette, rows bottom-up.
std::vector<std::vector<std::uint32_t>> indexRows(const std::vector<ColorRef>& palette,
                                                  bool topDown = false) {
    std::vector<std::vector<std::uint32_t>> rows;
    for (int r = 0; r < 2; ++r) {
        const int y = topDown ? r : 1 - r;
        std::vector<std::uint32_t> row;
        for (int x = 0; x < 3; ++x) {
            std::uint32_t i = 0;
            while (palette[i] != kPicture[y][x]) ++i;
            row.push_back(i);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::vector<std::uint32_t>> directRows(int bits, bool topDown = false) {
    std::vector<std::vector<std::uint32_t>> rows;
    for (int r = 0; r < 2; ++r) {
        const int y = topDown ? r : 1 - r;
        std::vector<std::uint32_t> row;
        for (int x = 0; x < 3; ++x) {
            const ColorRef c = kPicture[y][x];
            std::uint32_t v =
                (std::uint32_t(redOf(c)) << 16) | (std::uint32_t(greenOf(c)) << 8) | blueOf(c);
            if (bits == 32) v |= 0xFF000000u;
            row.push_back(v);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_F(BitmapTest, DecodesEveryDepthToTheSameColours) {
    const std::vector<ColorRef> six = {kRed, kGreen, kBlue, kWhite, kBlack, kTeal};
    std::vector<ColorRef> sixteen = six;
    sixteen.resize(16, rgb(9, 9, 9));
    std::vector<ColorRef> full = six;
    full.resize(256, rgb(7, 7, 7));

    // RLE8: bottom row "white black teal" as one run each, top row as a literal run.
    std::vector<std::uint8_t> rle = {
        1, 3, 1, 4, 1, 5, 0, 0,  // runs, end of line
        0, 3, 0, 1, 2, 0,        // literal of 3 (padded), end of line follows
        0, 0, 0, 1};             // end of bitmap
    // RLE4: bottom row a run of two alternating indices then a run of one, top row a literal
    // run of three (two bytes of nibbles, a whole word).
    std::vector<std::uint8_t> rle4 = {2, 0x34, 1,    0x50, 0, 0,  // runs, end of line
                                      0, 3,    0x01, 0x20,        // literal of 3
                                      0, 0,    0,    1};          // end of line, end of bitmap
    struct Case {
        const char* name;
        BmpImage layout;
    };
    const Case cases[] = {
        {"bits24", {3, 2, 24, 0, {}, packRows(directRows(24), 24)}},
        {"bits32", {3, 2, 32, 0, {}, packRows(directRows(32), 32)}},
        {"bits8", {3, 2, 8, 0, full, packRows(indexRows(full), 8)}},
        {"bits4", {3, 2, 4, 0, sixteen, packRows(indexRows(sixteen), 4)}},
        {"rle8", {3, 2, 8, 1, full, rle}},
        {"rle4", {3, 2, 4, 2, sixteen, rle4}},
        {"topdown24", {3, -2, 24, 0, {}, packRows(directRows(24, true), 24)}},
        {"topdown8", {3, -2, 8, 0, full, packRows(indexRows(full, true), 8)}},
    };
    for (const Case& c : cases) {
        Bitmap* b = load(file(c.name, encodeBmp(c.layout)));
        ASSERT_NE(b, nullptr) << c.name << ": " << lastErrorDetail();
        BitmapInfo info;
        ASSERT_TRUE(getBitmapInfo(b, &info));
        EXPECT_EQ(info.width, 3) << c.name;
        EXPECT_EQ(info.height, 2) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(colourAt(b, x, y), kPicture[y][x]) << c.name << " at " << x << "," << y;
            }
        EXPECT_TRUE(deleteBitmap(b));
    }
}

// What SDL's own loader makes of the same bytes: colours top row first, 0x00BBGGRR.
std::vector<ColorRef> sdlPixels(const std::vector<std::uint8_t>& bytes) {
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<ColorRef> colours;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch + 4 * x);
            colours.push_back(rgb(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)));
        }
    SDL_FreeSurface(argb);
    return colours;
}

// Paletted files that SDL reads and the engine once refused: 2 bits a pixel (grey and
// coloured tables), and colour tables longer than the depth indexes, of which only the
// first entries count. The engine gives SDL's picture, which is what the table says.
TEST_F(BitmapTest, PalettedFormsSdlReadsGiveSdlsPixels) {
    const std::vector<ColorRef> grey = {rgb(0, 0, 0), rgb(85, 85, 85), rgb(170, 170, 170), kWhite};
    const std::vector<ColorRef> colour = {kRed, kTeal, rgb(200, 150, 40), kBlue};
    std::vector<ColorRef> longTable;  // 300 entries: none repeats within the first 256
    for (int i = 0; i < 300; ++i)
        longTable.push_back(i < 256
                                ? rgb(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7))
                                : rgb(1, 2, 3));
    std::vector<ColorRef> twenty(longTable.begin() + 100, longTable.begin() + 120);
    struct Case {
        const char* name;
        std::uint16_t bits;
        std::vector<ColorRef> palette;
        bool topDown;
    };
    const Case cases[] = {
        {"2-bit grey", 2, grey, false},
        {"2-bit colour", 2, colour, false},
        {"2-bit colour, top-down", 2, colour, true},
        {"8-bit, 300 colours", 8, longTable, false},
        {"4-bit, 20 colours", 4, twenty, false},
    };
    const int width = 13, height = 3;  // rows end inside a byte, and are padded
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t used =
            std::min<std::uint32_t>(std::uint32_t(c.palette.size()), 1u << c.bits);
        auto index = [&](int x, int y) { return std::uint32_t(x * 37 + y * 101) % used; };
        std::vector<std::vector<std::uint32_t>> rows;  // in file order
        for (int r = 0; r < height; ++r) {
            const int y = c.topDown ? r : height - 1 - r;
            std::vector<std::uint32_t> row;
            for (int x = 0; x < width; ++x) row.push_back(index(x, y));
            rows.push_back(row);
        }
        const std::vector<std::uint8_t> bytes = encodeBmp(
            {width, c.topDown ? -height : height, c.bits, 0, c.palette, packRows(rows, c.bits)});
        const std::vector<ColorRef> sdl = sdlPixels(bytes);
        ASSERT_EQ(sdl.size(), std::size_t(width * height)) << SDL_GetError();

        Bitmap* b = load(file("paletted", bytes));
        ASSERT_NE(b, nullptr) << lastErrorDetail();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const ColorRef shown = colourAt(b, x, y);
                EXPECT_EQ(shown, sdl[std::size_t(y * width + x)]) << "at " << x << "," << y;
                EXPECT_EQ(shown, c.palette[index(x, y)]) << "at " << x << "," << y;
            }
        deleteBitmap(b);
    }
}

// Sheets larger than one read of the file, in rows that end inside a word and are padded:
// every pixel is SDL's, bottom-up and top-down, at 24 and at 32 bits.
TEST_F(BitmapTest, LargeDirectFilesGiveSdlsPixelsInEveryRow) {
    const int width = 301, height = 150;  // 903 bytes a row at 24 bits, 135 kB in all
    std::vector<std::uint32_t> colours;   // top row first, 0x00BBGGRR
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = std::uint32_t(x * 2654435761u) ^ std::uint32_t(y * 40503u);
            colours.push_back(v & 0x00FFFFFFu);
        }
    for (const std::uint16_t bits : {std::uint16_t(24), std::uint16_t(32)})
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (topDown ? " bits, top-down" : " bits"));
            BmpImage image;
            image.width = width;
            image.height = topDown ? -height : height;
            image.bits = bits;
            image.pixels = colours;
            const std::vector<std::uint8_t> bytes = encodeBmp(image);
            const std::vector<ColorRef> sdl = sdlPixels(bytes);
            ASSERT_EQ(sdl.size(), colours.size()) << SDL_GetError();

            Bitmap* b = load(file("large", bytes));
            ASSERT_NE(b, nullptr) << lastErrorDetail();
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::size_t i = std::size_t(y * width + x);
                    if (b->at(x, y) != sdl[i] || b->at(x, y) != colours[i]) {
                        if (++wrong <= 5)
                            ADD_FAILURE() << "at " << x << "," << y << ": " << b->at(x, y)
                                          << ", SDL " << sdl[i] << ", file " << colours[i];
                    }
                }
            EXPECT_EQ(wrong, 0);
            deleteBitmap(b);
        }
}

// 16- and 32-bit files with plain or bit-field masks: each channel is widened by repeating
// its bits, as the 16-bit display reads its pixels back, so that full intensity is 255
// and a 5-6-5 file keeps its exact colours on a 16-bit display.
TEST_F(BitmapTest, MaskedDepthsWidenEveryChannelByRepeatingItsBits) {
    struct Case {
        const char* name;
        std::uint16_t bits;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        std::uint32_t pixels[3];  // one row, raw little-endian values
        ColorRef colours[3];
    };
    const Case cases[] = {
        {"rgb565",
         16,
         3,
         {0xF800, 0x07E0, 0x001F},
         {0x07E0, 0xFFFF, 0x2104},
         {rgb(0, 255, 0), rgb(255, 255, 255), rgb(0x21, 0x20, 0x21)}},
        {"rgb555_plain",
         16,
         0,
         {},
         {0x03E0, 0x7FFF, 0x1084},
         {rgb(0, 255, 0), kWhite, rgb(0x21, 0x21, 0x21)}},
        {"rgb555_fields",
         16,
         3,
         {0x7C00, 0x03E0, 0x001F},
         {0x7C00, 0x0003, 0x4210},
         {rgb(255, 0, 0), rgb(0, 0, 0x18), rgb(0x84, 0x84, 0x84)}},
        {"rgb444_fields",
         16,
         3,
         {0x0F00, 0x00F0, 0x000F},
         {0xF00F, 0x0FFF, 0x0284},
         {rgb(0, 0, 255), kWhite, rgb(0x22, 0x88, 0x44)}},
        {"rgb101010_fields",
         32,
         3,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         {0x3FF00000, 0x000FFC00, 0x00080200},
         {kRed, kGreen, rgb(0, 0x80, 0x80)}},
        {"xrgb8888_plain",
         32,
         0,
         {},
         {0xFF00FF00, 0x00123456, 0x80FFFFFF},
         {kGreen, rgb(0x12, 0x34, 0x56), kWhite}},
    };
    for (const Case& c : cases) {
        const std::vector<std::vector<std::uint32_t>> rows = {
            {c.pixels[0], c.pixels[1], c.pixels[2]}};
        Bitmap* b = load(file(
            c.name, encodeBmp({3, 1, c.bits, c.compression, {}, packRows(rows, c.bits)}, c.masks)));
        ASSERT_NE(b, nullptr) << c.name << ": " << lastErrorDetail();
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(colourAt(b, x, 0), c.colours[x]) << c.name << " at " << x;
        deleteBitmap(b);
    }
    // Bit fields whose masks would overlap the pixels are a broken file.
    std::vector<std::uint8_t> overlapping =
        encodeBmp({3, 1, 16, 3, {}, packRows({{1, 2, 3}}, 16)}, {0xF800, 0x07E0, 0x001F});
    overlapping[10] = 54;  // pixel data said to start right after the 40-byte header
    EXPECT_EQ(load(file("masks_overlap_pixels", overlapping)), nullptr);
}

TEST_F(BitmapTest, OneBitAndStretchedLoads) {
    // 1 bit, 10 wide (two bytes per row plus padding): a checker of black and white.
    std::vector<std::vector<std::uint32_t>> rows = {{0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
                                                    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}};
    const std::string path =
        file("bits1", encodeBmp({10, 2, 1, 0, {kBlack, kWhite}, packRows(rows, 1)}));
    Bitmap* b = load(path);
    ASSERT_NE(b, nullptr) << lastErrorDetail();
    EXPECT_EQ(colourAt(b, 0, 1), kBlack);  // bottom row comes first in the file
    EXPECT_EQ(colourAt(b, 1, 1), kWhite);
    EXPECT_EQ(colourAt(b, 9, 0), kBlack);
    EXPECT_EQ(colourAt(b, 8, 0), kWhite);
    deleteBitmap(b);

    // Asked for 20 x 6: each pixel becomes 2 x 3.
    b = load(path, 20, 6);
    ASSERT_NE(b, nullptr);
    BitmapInfo info;
    getBitmapInfo(b, &info);
    EXPECT_EQ(info.width, 20);
    EXPECT_EQ(info.height, 6);
    EXPECT_EQ(colourAt(b, 2, 5), kWhite);
    EXPECT_EQ(colourAt(b, 3, 4), kWhite);
    EXPECT_EQ(colourAt(b, 19, 2), kBlack);
    EXPECT_EQ(colourAt(b, 19, 3), kWhite);
    deleteBitmap(b);
}

TEST_F(BitmapTest, MalformedFilesAreRefused) {
    const std::vector<std::uint8_t> good =
        encodeBmp({3, 2, 24, 0, {}, packRows(directRows(24), 24)});
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> b = good;
        for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i)
            b[at + i] = std::uint8_t(value >> (8 * i));
        return b;
    };
    std::vector<std::uint8_t> magic = good;
    magic[0] = 'M';
    // A paletted file whose colour count lies: past what 8 bits index, or (0, meaning all
    // 256) a table longer than the six entries before the pixels.
    const std::vector<ColorRef> six = {kRed, kGreen, kBlue, kWhite, kBlack, kTeal};
    const std::vector<std::uint8_t> paletted =
        encodeBmp({3, 2, 8, 0, six, packRows(indexRows(six), 8)});
    auto colourCount = [&](std::uint32_t count) {
        std::vector<std::uint8_t> b = paletted;
        for (std::size_t i = 0; i < 4 && 46 + i < b.size(); ++i)
            b[46 + i] = std::uint8_t(count >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated_header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"truncated_pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 5)},
        {"wrong_magic", magic},
        {"zero_width", patched(18, 0)},
        {"negative_width", patched(18, std::uint32_t(-3))},
        {"zero_height", patched(22, 0)},
        {"side_too_large", patched(18, std::uint32_t(kMaxSurfaceSide + 1))},
        {"rows_beyond_file", patched(22, 200)},
        {"offset_past_end", patched(10, 4096)},
        {"offset_inside_headers", patched(10, 20)},
        {"image_size_past_end", patched(34, 100000)},
        {"unknown_header_size", patched(14, 20)},
        {"bad_depth", patched(28, 7)},
        {"min_height", patched(22, 0x80000000u)},
        {"colours_beyond_depth", colourCount(257)},
        {"colour_table_into_pixels", colourCount(0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(file(c.name, c.bytes)), nullptr) << c.name;
        EXPECT_FALSE(lastErrorDetail().empty()) << c.name;
    }
    // Each side inside the limit, the pixels over it.
    std::vector<std::uint8_t> huge = patched(18, std::uint32_t(kMaxSurfaceSide));
    for (std::size_t i = 0; i < 4 && 22 + i < huge.size(); ++i)
        huge[22 + i] = std::uint8_t(std::uint32_t(kMaxSurfaceSide) >> (8 * i));
    EXPECT_EQ(load(file("huge", huge)), nullptr);
    // A compressed file of a few bytes may claim any size: one that claims more pixels
    // than any sprite sheet needs is refused before decoding.
    const std::vector<ColorRef> grey(256, 0x00808080);
    EXPECT_EQ(load(file("tiny_rle_claims_20M_pixels", encodeBmp({5000, 4000, 8, 1, grey, {0, 1}}))),
              nullptr);
    EXPECT_EQ(load(folder.file("missing.bmp")), nullptr);
}

// Only regular files are opened: a FIFO would block the open, a device never ends.
TEST_F(BitmapTest, FoldersFifosAndDevicesAreRefusedWithoutBlocking) {
    orvex::testing::HangGuard guard;
    orvex::testing::UnusualFiles unusual;
    for (const auto& c : unusual.all()) {
        EXPECT_EQ(load(c.path), nullptr) << c.label;
        EXPECT_EQ(lastErrorDetail(), c.path + ": " + c.reason);
    }
}

TEST_F(BitmapTest, OnlyFilesAndNoFaults) {
    const std::string path =
        file("plain", encodeBmp({3, 2, 24, 0, {}, packRows(directRows(24), 24)}));
    EXPECT_EQ(loadImage(path.c_str(), kImageBitmap, 0, 0, kLrCreateDibSection),
              nullptr);  // no resources here
    EXPECT_EQ(loadImage(nullptr, kImageBitmap, 0, 0, kLrLoadFromFile), nullptr);
    faults().loadImage = true;
    EXPECT_EQ(load(path), nullptr);
    resetFaults();
    Bitmap* b = load(path);
    EXPECT_NE(b, nullptr);
    deleteBitmap(b);
    EXPECT_FALSE(deleteBitmap(nullptr));
    BitmapInfo info;
    EXPECT_FALSE(getBitmapInfo(nullptr, &info));
}
