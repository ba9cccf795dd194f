// Every generated broken PNG ends in the loader's two lines (the file and why, then the
// warning) and the picture's exception, as a broken BMP does: none crashes, hangs, gives
// half a picture or takes a palette byte the file does not hold.
#include <gtest/gtest.h>

#include "MalformedPngs.h"
#include "graphics/BitmapLoading.h"
#include "graphics/Picture.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/UnusualFiles.h"

namespace orvex {
namespace {

using namespace orvex::testing;

TEST(MalformedPngs, ValidFilesLoad) {
    HeadlessGame g(320, 240, 16);
    TempFolder folder;
    for (const NamedFile& f : validPngs()) {
        const std::string path = folder.write(f.name + ".png", f.bytes);
        CapturedOutput out;
        Picture* picture = nullptr;
        EXPECT_EQ(thrownMessage([&] { picture = new Picture(path.c_str()); }), "") << f.name;
        ASSERT_NE(picture, nullptr) << f.name;
        EXPECT_EQ(picture->getWidth(), 5) << f.name;
        delete picture;
    }
}

TEST(MalformedPngs, EveryFileIsRefusedWithItsLines) {
    HangGuard guard(120);
    HeadlessGame g(320, 240, 16);
    TempFolder folder;
    for (const NamedFile& f : malformedPngs()) {
        const std::string path = folder.write("case.png", f.bytes);
        CapturedOutput out;
        Picture* picture = nullptr;
        EXPECT_EQ(thrownMessage([&] { picture = new Picture(path.c_str()); }),
                  "Unable to load picture - DDLoadBitmap() failed")
            << f.name;
        delete picture;
        const std::string err = out.stderrText();
        EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << f.name << ": " << err;
        const std::size_t end = err.find('\n');
        ASSERT_NE(end, std::string::npos) << f.name;
        EXPECT_GT(end, path.size() + 2) << f.name << ": no reason";
        EXPECT_EQ(err.substr(end + 1), "Warning: LoadImage in DDLoadBitmap failed.\n")
            << f.name << ": " << err;

        // The palette reader takes nothing but a PLTE that is all there.
        platform::PaletteEntries entries;
        entries.fill(platform::PaletteEntry{0xEE, 0xEE, 0xEE, 0xEE});
        ASSERT_TRUE(readPaletteFile(path.c_str(), entries)) << f.name;
        for (const platform::PaletteEntry& e : entries) {
            if (e.flags != 0) {
                ASSERT_EQ(e.red, 0xEE) << f.name;
            }
        }
        platform::Palette* palette = loadPaletteFromBitmap(directDraw, path.c_str());
        ASSERT_NE(palette, nullptr) << f.name;
        palette->release();
    }
}

// The reasons say what is wrong in words of their own.
TEST(MalformedPngs, ReasonsNameTheFault) {
    HeadlessGame g(320, 240, 16);
    TempFolder folder;
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {{"signature-only", "truncated"},
                          {"ihdr-over-pixels", "picture too large"},
                          {"ihdr-width0", "Invalid IHDR data (Image width is zero in IHDR)"}};
    for (const NamedFile& f : malformedPngs())
        for (const Case& c : cases)
            if (f.name == c.file) {
                const std::string path = folder.write("case.png", f.bytes);
                CapturedOutput out;
                EXPECT_NE(thrownMessage([&] { Picture picture(path.c_str()); }), "");
                EXPECT_EQ(out.stderrText(), path + ": " + c.reason +
                                                "\nWarning: LoadImage in DDLoadBitmap failed.\n");
            }
}

}  // namespace
}  // namespace orvex
