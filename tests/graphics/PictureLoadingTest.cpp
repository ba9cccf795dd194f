// Pictures from bitmap files and empty pictures: what is loaded, what is logged, and how
// every kind of bad file ends.
#include <gtest/gtest.h>

#include "graphics/BitmapLoading.h"
#include "graphics/Picture.h"
#include "support/BmpWriter.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using platform::faults;

// 3 x 2, 24 bits: red green blue / white black grey.
BmpImage smallTrueColour() {
    // The pixels run row by row from the top, so pixel (x, y) is d.pixels[y * 3 + x]: (1, 1) is
    // index 4, black.
    BmpImage d;
    d.bits = 24;
    d.width = 3;
    d.height = 2;
    d.pixels = {platform::rgb(255, 0, 0), platform::rgb(0, 255, 0),
                platform::rgb(0, 0, 255), platform::rgb(255, 255, 255),
                platform::rgb(0, 0, 0),   platform::rgb(128, 128, 128)};
    return d;
}

TEST(PictureLoading, LoadsTheBitmapAtItsOwnSize) {
    // Declared first and so destroyed last, after the picture and its surface. A 32-bit screen
    // keeps 8 bits a channel, which lets the pixel loop below ask for exact colours.
    HeadlessGame g(800, 600, 32);
    TempFolder folder;
    const std::string path = folder.write("small.bmp", encodeBmp(smallTrueColour()));
    // The registry outlives a single test, so the checks compare with the count at the start and
    // not with a fixed number.
    const std::int32_t before = pictureRegistry.getCount();

    // Capturing has to begin before the constructor runs, because the constructor is what writes
    // these lines.
    CapturedOutput out;
    Picture picture(path.c_str());
    EXPECT_EQ(out.stdoutText(), "Calling DDLoadBitmap() with picture file: " + path +
                                    "....\nBitmap loaded: width 3, height 2\n");
    EXPECT_EQ(out.stderrText(), "");
    EXPECT_EQ(picture.getWidth(), 3);
    EXPECT_EQ(picture.getHeight(), 2);
    EXPECT_EQ(picture.getTransparentColour(), 0u);
    EXPECT_EQ(pictureRegistry.getCount(), before + 1);
    const BmpImage d = smallTrueColour();
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(platform::pixelToColour(platform::PixelFormat::Xrgb8888,
                                              rawPixel(*picture.getSurface(), x, y)),
                      d.pixels[std::size_t(y * 3 + x)]);
}

// Standard error of a failed load: the line that names the file and the reason, then the
// loader's warning.
void expectReasonThenWarning(const std::string& err, const std::string& file,
                             const std::string& warning) {
    // Splits at the first line break: the text before it must begin with the file's name, and the
    // rest must be the warning and nothing more. A failed ASSERT_NE returns from this helper
    // alone; the calling test goes on.
    const std::size_t end = err.find('\n');
    ASSERT_NE(end, std::string::npos) << err;
    EXPECT_EQ(err.rfind(file + ": ", 0), 0u) << err;
    EXPECT_EQ(err.substr(end + 1), warning + "\n") << err;
}

TEST(PictureLoading, MissingFileWarnsThenThrows) {
    HeadlessGame g(800, 600, 16);
    // No destructor runs for an object whose constructor throws, so the failed picture must not be
    // left counted; the last check compares with this number.
    const std::int32_t before = pictureRegistry.getCount();
    CapturedOutput out;
    EXPECT_EQ(thrownMessage([] { Picture p("no-such-picture.bmp"); }),
              "Unable to load picture - DDLoadBitmap() failed");
    // The "Bitmap loaded" line must be absent here, since it reports a load that succeeded.
    EXPECT_EQ(out.stdoutText(),
              "Calling DDLoadBitmap() with picture file: no-such-picture.bmp....\n");
    expectReasonThenWarning(out.stderrText(), "no-such-picture.bmp",
                            "Warning: LoadImage in DDLoadBitmap failed.");
    // rfind from position 0 can match at the very start and nowhere else. The folder named after
    // this prefix is left out of the comparison.
    EXPECT_EQ(out.stderrText().rfind("no-such-picture.bmp: not found (looked in ", 0), 0u);
    EXPECT_EQ(pictureRegistry.getCount(), before);
}

// Every kind of broken file ends in the loader's warning and the picture's exception.
TEST(PictureLoading, BrokenFilesWarnThenThrow) {
    HeadlessGame g(800, 600, 16);
    TempFolder folder;
    const std::vector<std::uint8_t> good = encodeBmp(smallTrueColour());
    // Gives a copy of the good file with the four bytes at one offset replaced, lowest byte first,
    // so such a case differs from a loadable file in a single header field.
    auto with = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> b = good;
        platform::writeLe32(&b[at], value);
        return b;
    };
    // The table is made for two colours while the header claims 0xFFFFFF. At 4 bytes an entry that
    // would be 67,108,860 bytes, so the count has to be checked against the file's real length.
    BmpImage lyingTable;
    lyingTable.bits = 8;
    lyingTable.width = 2;
    lyingTable.height = 2;
    lyingTable.table = rampTable(2);
    lyingTable.clrUsed = 0xFFFFFF;  // claims far more colours than the file holds
    lyingTable.pixels = {0, 1, 1, 0};

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // A BMP opens with a 14-byte file header and a 40-byte info header. Cutting at 14 leaves the
    // first alone, 30 stops 16 bytes into the second, and 54 keeps both but no pixel.
    const Case cases[] = {
        {"empty", {}},
        {"file header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 14)},
        {"truncated info header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"no pixels", std::vector<std::uint8_t>(good.begin(), good.begin() + 54)},
        {"wrong magic",
         [&] {
             auto b = good;
             b[0] = 'X';
             return b;
         }()},
        {"zero width", with(bmp::kWidth, 0)},
        {"zero height", with(bmp::kHeight, 0)},
        {"negative width", with(bmp::kWidth, std::uint32_t(-3))},
        {"too large", with(bmp::kWidth, 0x7FFFFFFF)},
        {"pixels past the end", with(bmp::kPixelOffset, 0x10000000)},
        {"lying colour count", encodeBmp(lyingTable)},
        {"unknown depth",
         [&] {
             auto b = good;
             // The bit count is a 16-bit field; the 32-bit write used by with() would also change
             // the compression field behind it.
             platform::writeLe16(&b[bmp::kBitCount], 7);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        const std::string path = folder.write("broken.bmp", c.bytes);
        CapturedOutput out;
        EXPECT_EQ(thrownMessage([&] { Picture p(path.c_str()); }),
                  "Unable to load picture - DDLoadBitmap() failed")
            << c.name;
        // The helper does not know which case it is checking, so the trace adds the name to its
        // failures.
        SCOPED_TRACE(c.name);
        expectReasonThenWarning(out.stderrText(), path,
                                "Warning: LoadImage in DDLoadBitmap failed.");
    }
}

TEST(PictureLoading, SurfaceThatCannotBeMadeWarnsThenThrows) {
    HeadlessGame g(800, 600, 16);
    TempFolder folder;
    const std::string path = folder.write("small.bmp", encodeBmp(smallTrueColour()));
    // Set once the game is up, so that the failure falls on the picture's own surface. The bitmap
    // itself loads, which is why no line with a reason comes before the warning.
    faults().createSurfaceAfter = 0;
    CapturedOutput out;
    EXPECT_EQ(thrownMessage([&] { Picture p(path.c_str()); }),
              "Unable to load picture - DDLoadBitmap() failed");
    EXPECT_EQ(out.stderrText(), "Warning: CreateSurface in DDLoadBitmap failed.\n");

    // The surface fault is switched off with -1 before the next one is switched on, so the second
    // load fails for one reason alone.
    faults().createSurfaceAfter = -1;
    faults().loadImage = true;
    out.clear();
    EXPECT_EQ(thrownMessage([&] { Picture p(path.c_str()); }),
              "Unable to load picture - DDLoadBitmap() failed");
    EXPECT_EQ(
        out.stderrText(),
        "bitmap loading failed (injected fault)\nWarning: LoadImage in DDLoadBitmap failed.\n");
}

TEST(PictureLoading, DDLoadBitmapStretchesToAGivenSize) {
    HeadlessGame g(800, 600, 32);
    TempFolder folder;
    const std::string path = folder.write("small.bmp", encodeBmp(smallTrueColour()));
    // The surface is handed over to the caller, who has to release it, as the last line does.
    platform::Surface* s = DDLoadBitmap(directDraw, path.c_str(), 6, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width(), 6);
    EXPECT_EQ(s->height(), 4);
    // Doubling 3 x 2 to 6 x 4 makes column 5 come from column 5 / 2 = 2, which is blue in the top
    // row.
    EXPECT_EQ(platform::pixelToColour(s->format(), rawPixel(*s, 5, 0)), platform::rgb(0, 0, 255));
    s->release();
}

TEST(PictureLoading, CopyWithoutABitmapTouchesNothing) {
    HeadlessGame g(800, 600, 16);
    Picture picture(4, 4);
    fillRaw(*picture.getSurface(), 0x1234);
    // The result is a signed code with its top bit set, so it is cast before being compared with
    // 0x80004005, the general failure code.
    EXPECT_EQ(std::uint32_t(copyBitmapToSurface(picture.getSurface(), nullptr, 0, 0, 0, 0)),
              0x80004005u);
    EXPECT_EQ(rawPixel(*picture.getSurface(), 3, 3), 0x1234u);
}

TEST(EmptyPicture, SizeRegistryAndFailures) {
    HeadlessGame g(800, 600, 16);
    const std::int32_t before = pictureRegistry.getCount();
    {
        // The inner block ends the picture's life early, so the count can be seen to go up and
        // come back down.
        Picture picture(120, 90);
        EXPECT_EQ(picture.getWidth(), 120);
        EXPECT_EQ(picture.getHeight(), 90);
        EXPECT_EQ(picture.getSurface()->width(), 120);
        EXPECT_EQ(pictureRegistry.getCount(), before + 1);
    }
    EXPECT_EQ(pictureRegistry.getCount(), before);

    faults().createSurfaceAfter = 0;
    EXPECT_EQ(thrownMessage([] { Picture p(10, 10); }),
              "Unable to create off-screen surface for empty picture object.");
    EXPECT_EQ(pictureRegistry.getCount(), before);
}

TEST(EmptyPicture, AnImpossibleSizeIsRefusedWithTheSizeAndTheLimit) {
    HeadlessGame g(800, 600, 16);
    struct Case {
        std::int32_t width, height;
        const char* reason;
    };
    const Case cases[] = {
        {30000, 30000,
         "a surface of 30000 x 30000 pixels is out of range: each side is 1 to 16384 pixels"},
        {0, 10, "a surface of 0 x 10 pixels is out of range: each side is 1 to 16384 pixels"},
        {-5, 10, "a surface of -5 x 10 pixels is out of range: each side is 1 to 16384 pixels"},
    };
    for (const Case& c : cases) {
        CapturedOutput out;
        EXPECT_EQ(thrownMessage([&] { Picture p(c.width, c.height); }),
                  "Unable to create off-screen surface for empty picture object.");
        // The whole text is compared: the reason is the one line logged, with no loader's warning
        // after it as there is for files.
        EXPECT_EQ(out.stderrText(), std::string(c.reason) + "\n") << c.width << " x " << c.height;
    }
}

TEST(EmptyPicture, TransparentColourSetsTheSourceKey) {
    HeadlessGame g(800, 600, 16);
    Picture picture(8, 8);
    picture.setTransparentColour(255 + 256, 0, 255);  // only the low 8 bits count
    EXPECT_EQ(picture.getTransparentColour(), platform::rgb(255, 0, 255));
    platform::ColorKey key;
    ASSERT_EQ(picture.getSurface()->getColorKey(platform::kColorKeySrcBlt, &key), platform::kOk);
    // In 5-6-5 the colour (255, 0, 255) is 31 << 11 | 0 << 5 | 31 = 0xF81F. Low and high are
    // equal, so the key is a single value and not a range.
    EXPECT_EQ(key.low, 0xF81Fu);
    EXPECT_EQ(key.high, 0xF81Fu);
    EXPECT_EQ(picture.getColourKey().low, 0xF81Fu);

    // When the surface refuses the key, the picture must go on reporting the colour it had, in
    // step with the key still in force.
    faults().setColorKey = true;
    EXPECT_EQ(thrownMessage([&] { picture.setTransparentColour(1, 2, 3); }),
              "Unable to set transparency color");
    EXPECT_EQ(picture.getTransparentColour(), platform::rgb(255, 0, 255));
}

}  // namespace
}  // namespace orvex
