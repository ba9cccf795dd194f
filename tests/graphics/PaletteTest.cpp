// The palette read from a bitmap file, its messages, and matchColour in every format.
#include <gtest/gtest.h>

#include "graphics/BitmapLoading.h"
#include "graphics/Picture.h"
#include "support/BmpWriter.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/UnusualFiles.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using platform::faults;
using platform::PaletteEntries;

// Returned by value, so a test can overwrite its copy and still compare with a fresh cube.
PaletteEntries cube() { return platform::colourCube(); }

// What the palette should hold: n swapped table entries, then the file's raw bytes, then
// the cube where the file ends.
PaletteEntries expectedFromFile(const std::vector<std::uint8_t>& file, std::size_t n) {
    // Colours start at byte 54, after a 14-byte file header and a 40-byte info header, and 256
    // entries of 4 bytes make 1024. A file stores blue, green, red, reserved while an entry holds
    // red, green, blue, flags, so a raw copy has red and blue exchanged until the swap. Entry 1,
    // for example, comes from bytes 58 to 61. The swap runs last and covers n entries even where
    // the file ended earlier; n must not exceed 256.
    PaletteEntries e = cube();
    auto* bytes = reinterpret_cast<std::uint8_t*>(e.data());
    for (std::size_t b = 0; b < 1024 && 54 + b < file.size(); ++b) bytes[b] = file[54 + b];
    for (std::size_t i = 0; i < n; ++i) std::swap(e[i].red, e[i].blue);
    return e;
}

// The table's real length and the count in the header are set separately, so that they can
// disagree. In the cases up to 8 bits, a clrUsed of 0 means 2^bits colours (4 bits give 16), and a
// larger count is cut to 256: both 300 and 100000 give 256.
struct PaletteCase {
    const char* name;
    int bits;
    int tableEntries;
    std::uint32_t clrUsed;
    std::size_t swapped;  // colours taken from the table
};

class PaletteFromFile : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteFromFile, TakesTheAnnouncedColoursAndRawBytesAfterThem) {
    const PaletteCase c = GetParam();
    HeadlessGame g(800, 600, 8);
    TempFolder folder;
    BmpImage d;
    d.bits = c.bits;
    d.width = 16;
    d.height = 16;
    // The 7 goes into the reserved byte of each table entry and is looked for again as the
    // palette's flags.
    d.table = rampTable(c.tableEntries, 7);
    d.clrUsed = c.clrUsed;
    // These are 16 x 16 = 256 pixels: colours above 8 bits, otherwise indices wrapped to the
    // depth, so at 4 bits pixel 17 gets index 1.
    for (int i = 0; i < 256; ++i)
        d.pixels.push_back(c.bits > 8 ? platform::rgb(std::uint8_t(i), 3, 200)
                                      : std::uint32_t(i % (1 << c.bits)));
    const std::vector<std::uint8_t> file = encodeBmp(d);
    const std::string path = folder.write("palette.bmp", file);

    CapturedOutput out;
    platform::Palette* palette = loadPaletteFromBitmap(directDraw, path.c_str());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(out.stdoutText(), "Loaded palette...\n");
    EXPECT_EQ(out.stderrText(), "");
    // With 16 colours used at 8 bits, the table fills entries 0 to 15, the 256 pixel bytes fill 16
    // to 79 unswapped, and the cube remains from 80 on.
    const PaletteEntries expected = expectedFromFile(file, c.swapped);
    for (std::size_t i = 0; i < 256; ++i) {
        const platform::PaletteEntry& got = palette->entries()[i];
        EXPECT_TRUE(got.red == expected[i].red && got.green == expected[i].green &&
                    got.blue == expected[i].blue && got.flags == expected[i].flags)
            << c.name << ": entry " << i;
    }
    if (c.swapped > 0) {  // the table's reserved byte became the flags
        // Fixed numbers check the swap without relying on expectedFromFile: entry 1 of the table
        // has red 1 ^ 0x55 = 84 and blue 1.
        EXPECT_EQ(palette->entries()[1].red, 1 ^ 0x55);
        EXPECT_EQ(palette->entries()[1].blue, 1);
        EXPECT_EQ(palette->entries()[1].flags, 7);
    }
    // The caller owns the palette it is given and has to release it.
    palette->release();
}

// The 24-bit file has no table, so its pixel bytes land in the palette from entry 0 on and nothing
// is swapped.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, PaletteFromFile,
    ::testing::Values(PaletteCase{"8-bit, all colours", 8, 256, 0, 256},
                      PaletteCase{"8-bit, 16 used", 8, 16, 16, 16},
                      PaletteCase{"4-bit", 4, 16, 0, 16}, PaletteCase{"1-bit", 1, 2, 0, 2},
                      PaletteCase{"24-bit: first pixels, unswapped", 24, 0, 0, 0},
                      PaletteCase{"8-bit claiming 100000 colours", 8, 256, 100000, 256},
                      PaletteCase{"2-bit", 2, 4, 0, 4},
                      PaletteCase{"8-bit with a table of 300", 8, 300, 300, 256}));

TEST(PaletteFile, ShortAndStrangeFiles) {
    HeadlessGame g(800, 600, 8);
    TempFolder folder;
    BmpImage d;
    d.bits = 8;
    d.width = 2;
    d.height = 1;
    d.table = rampTable(4);
    d.clrUsed = 4;
    d.pixels = {0, 1};
    const std::vector<std::uint8_t> file = encodeBmp(d);

    PaletteEntries e = cube();
    // On failure the entries passed in are left alone, which is how the cube can serve as the
    // fallback.
    EXPECT_FALSE(readPaletteFile(folder.file("missing.bmp").c_str(), e));
    EXPECT_EQ(e[200].red, cube()[200].red);

    // A file cut inside the info header: what was read stands (a 40-byte, 8-bit header
    // whose colour count is missing, so all 256 entries count), the rest stays zero.
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + 30);
    e = cube();
    EXPECT_TRUE(readPaletteFile(folder.write("cut.bmp", cut).c_str(), e));
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(e[i].red, cube()[i].blue);
        EXPECT_EQ(e[i].green, cube()[i].green);
    }

    // Another header size: the table is not taken as colours.
    std::vector<std::uint8_t> v4 = file;
    // Only the size field changes. The table still starts at byte 54, so its bytes are loaded, but
    // as raw data.
    platform::writeLe32(&v4[bmp::kInfoSize], 108);
    e = cube();
    EXPECT_TRUE(readPaletteFile(folder.write("v4.bmp", v4).c_str(), e));
    EXPECT_EQ(e[1].red, 1);  // blue byte of the table, unswapped
    EXPECT_EQ(e[1].blue, 1 ^ 0x55);
    // Past the end of the file the cube is left.
    const std::size_t firstAfter = (file.size() - 54 + 3) / 4;
    for (std::size_t i = firstAfter; i < 256; ++i) EXPECT_EQ(e[i].red, cube()[i].red) << i;
}

TEST(PaletteFile, MissingFileGivesTheColourCube) {
    HeadlessGame g(800, 600, 8);
    CapturedOutput out;
    platform::Palette* palette = loadPaletteFromBitmap(directDraw, "no-such-palette.bmp");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->entries()[0xFF].red, 255);
    // A cube index holds three bits of red, three of green and two of blue, from the top. 0x25 is
    // 001 001 01, which gives red 36, green 36 and blue 85 in integer division.
    EXPECT_EQ(palette->entries()[0x25].red, 1 * 255 / 7);
    EXPECT_EQ(palette->entries()[0x25].green, 1 * 255 / 7);
    EXPECT_EQ(palette->entries()[0x25].blue, 1 * 255 / 3);
    palette->release();
    // A null name is accepted like a missing file and still yields a palette.
    platform::Palette* unnamed = loadPaletteFromBitmap(directDraw, nullptr);
    ASSERT_NE(unnamed, nullptr);
    unnamed->release();
}

// A palette source that is no regular file is not read (a FIFO would block the open):
// the colour cube stays.
TEST(PaletteFile, FoldersFifosAndDevicesGiveTheColourCubeWithoutBlocking) {
    HeadlessGame g(800, 600, 8);
    HangGuard guard;
    UnusualFiles unusual;
    // Both ways in are tried: the reader reports false and leaves the entries alone, while the
    // loader goes on to build a palette from the cube. Entry 0x25 suits the check because its red
    // and blue differ.
    for (const auto& c : unusual.all()) {
        SCOPED_TRACE(c.label);
        PaletteEntries e = cube();
        EXPECT_FALSE(readPaletteFile(c.path.c_str(), e));
        EXPECT_EQ(e[0x25].red, cube()[0x25].red);
        CapturedOutput out;
        platform::Palette* palette = loadPaletteFromBitmap(directDraw, c.path.c_str());
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->entries()[0x25].blue, 1 * 255 / 3);
        palette->release();
    }
}

TEST(PaletteFile, CreationFailuresAreNamed) {
    struct Case {
        platform::Result result;
        const char* line;
    };
    // The last result has no message of its own: stderr stays empty and the null return alone
    // reports the failure.
    const Case cases[] = {
        {platform::kErrInvalidObject, "Can't set palette - invalid object.\n"},
        {platform::kErrNoCooperativeLevelSet, "Can't set palette - no cooperative level set.\n"},
        {platform::kErrInvalidParams, "Can't set palette - invalid params.\n"},
        {platform::kErrUnsupported, "Can't set palette - unsupported.\n"},
        {platform::kErrOutOfMemory, "Can't set palette - out of memory.\n"},
        {platform::kErrGeneric, ""},
    };
    for (const Case& c : cases) {
        HeadlessGame g(800, 600, 8);
        faults().createPalette = true;
        faults().createPaletteResult = c.result;
        CapturedOutput out;
        EXPECT_EQ(loadPaletteFromBitmap(directDraw, "no-such-palette.bmp"), nullptr);
        // This line is printed although no palette is returned, so it says nothing about success.
        // Both streams are checked before setPaletteFromBitmap, which loads again into the same
        // capture.
        EXPECT_EQ(out.stdoutText(), "Loaded palette...\n");
        EXPECT_EQ(out.stderrText(), c.line);
        // The null from the loader becomes an exception here.
        EXPECT_EQ(thrownMessage([] { setPaletteFromBitmap("no-such-palette.bmp"); }),
                  "Unable to set palette from bitmap image.");
    }
}

TEST(PaletteFile, SetPaletteIsHarmlessAboveEightBits) {
    HeadlessGame g(800, 600, 16);
    CapturedOutput out;
    EXPECT_EQ(thrownMessage([] { setPaletteFromBitmap("no-such-palette.bmp"); }), "");
    // The palette is created and kept even though a 16-bit display does not look its pixels up in
    // one.
    EXPECT_NE(displayPalette, nullptr);
    EXPECT_EQ(out.stdoutText(), "Loaded palette...\n");
}

TEST(PaletteFile, EightBitDisplayShowsTheFilesColours) {
    HeadlessGame g(800, 600, 8);
    TempFolder folder;
    BmpImage d;
    d.bits = 8;
    d.table = rampTable(256);
    d.pixels = {0};
    const std::string path = folder.write("display.bmp", encodeBmp(d));
    CapturedOutput out;
    setPaletteFromBitmap(path.c_str());
    ASSERT_NE(platform::screenPalette(), nullptr);
    // Read back from the screen and not from the loader's result, which shows that the palette was
    // attached. Entry 9 has red 9 ^ 0x55 = 92 and green 246.
    EXPECT_EQ(platform::screenPalette()->entries()[9].red, 9 ^ 0x55);
    EXPECT_EQ(platform::screenPalette()->entries()[9].green, 255 - 9);
}

// ---- matchColour ----

struct FormatCase {
    int bits;
    std::uint32_t red;  // raw value of pure red in that format (8 bits: the cube's index)
};

class MatchColour : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MatchColour, GivesTheRawValueAndLeavesPixelZeroAsItWas) {
    const FormatCase c = GetParam();
    HeadlessGame g(800, 600, c.bits);
    Picture picture(3, 2);
    // Pixel zero differs from its neighbours, so a value put back wrongly or a write to the wrong
    // pixel shows up below.
    fillRaw(*picture.getSurface(), 0x23);
    setRawPixel(*picture.getSurface(), 0, 0, 0x42);

    EXPECT_EQ(matchColour(picture.getSurface(), platform::rgb(255, 0, 0)), c.red);
    EXPECT_EQ(rawPixel(*picture.getSurface(), 0, 0), 0x42u);
    EXPECT_EQ(rawPixel(*picture.getSurface(), 1, 0), 0x23u);
    // The invalid colour reads the pixel without writing it.
    EXPECT_EQ(matchColour(picture.getSurface(), platform::kInvalidColor), 0x42u);

    EXPECT_EQ(setSurfaceColourKey(picture.getSurface(), platform::rgb(255, 0, 0)), platform::kOk);
    platform::ColorKey key;
    picture.getSurface()->getColorKey(platform::kColorKeySrcBlt, &key);
    // The key is a range; equal ends make it match exactly one raw value.
    EXPECT_EQ(key.low, c.red);
    EXPECT_EQ(key.high, c.red);

    // If the surface cannot be locked the result is kInvalidColor, and pixel zero keeps its value.
    faults().lock = true;
    EXPECT_EQ(matchColour(picture.getSurface(), platform::rgb(255, 0, 0)), platform::kInvalidColor);
    EXPECT_EQ(rawPixel(*picture.getSurface(), 0, 0), 0x42u);
    faults().lock = false;
    // A surface that is still drawing is a passing state, unlike the failed lock above: the call
    // must still arrive at the right value.
    faults().lockStillDrawing = 3;
    EXPECT_EQ(matchColour(picture.getSurface(), platform::rgb(255, 0, 0)), c.red);
}

// Pure red sets all the red bits of each format: the top three of eight, the top five of sixteen,
// and the third byte at 32 bits.
INSTANTIATE_TEST_SUITE_P(Formats, MatchColour,
                         ::testing::Values(FormatCase{8, 0xE0}, FormatCase{16, 0xF800},
                                           FormatCase{32, 0xFF0000}));

// With a palette that holds one colour twice, the pixel keeps its own index rather than
// the first index of that colour.
TEST(MatchColourEightBit, KeepsTheIndexWhenThePaletteRepeatsAColour) {
    HeadlessGame g(800, 600, 8);
    TempFolder folder;
    BmpImage d;
    d.bits = 8;
    d.table.assign(256, platform::rgb(0, 0, 0));  // all black but one
    d.table[1] = platform::rgb(255, 0, 0);
    d.pixels = {0};
    const std::string path = folder.write("repeats.bmp", encodeBmp(d));
    {
        CapturedOutput quiet;
        setPaletteFromBitmap(path.c_str());
    }
    Picture picture(2, 2);
    // Index 200 is black, and so is index 0. Putting the pixel back by its colour would find 0
    // first, so reading 200 afterwards proves that the raw index was saved. Red exists only at
    // index 1, hence the expected match.
    setRawPixel(*picture.getSurface(), 0, 0, 200);
    EXPECT_EQ(matchColour(picture.getSurface(), platform::rgb(255, 0, 0)), 1u);
    EXPECT_EQ(rawPixel(*picture.getSurface(), 0, 0), 200u);
}

}  // namespace
}  // namespace orvex
