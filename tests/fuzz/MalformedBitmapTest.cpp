// Every generated broken bitmap either loads as a sound picture or ends in the loader's
// warning and the picture's exception; none crashes, hangs or reads past its file (the
// palette reader is checked against the file's bytes).
#include <gtest/gtest.h>

#include <cstring>

#include "MalformedBitmaps.h"
#include "graphics/BitmapLoading.h"
#include "graphics/Picture.h"
#include "platform/display/SurfaceImpl.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

namespace orvex {
namespace {

using namespace orvex::testing;

TEST(MalformedBitmaps, ValidFilesLoadAtTheirSize) {
    HeadlessGame g(320, 240, 32);
    TempFolder folder;
    for (const NamedFile& f : validBitmaps()) {
        const std::string path = folder.write(f.name + ".bmp", f.bytes);
        CapturedOutput out;
        Picture* picture = nullptr;
        EXPECT_EQ(thrownMessage([&] { picture = new Picture(path.c_str()); }), "") << f.name;
        ASSERT_NE(picture, nullptr) << f.name;
        EXPECT_EQ(picture->getWidth(), f.name == "valid-8bit-16colours" ? 4 : 5) << f.name;
        delete picture;
    }
}

TEST(MalformedBitmaps, EveryFileLoadsSoundlyOrFailsWithItsMessages) {
    HeadlessGame g(320, 240, 16);
    TempFolder folder;
    int loaded = 0, refused = 0;
    for (const NamedFile& f : malformedBitmaps()) {
        const std::string path = folder.write("case.bmp", f.bytes);
        CapturedOutput out;
        Picture* picture = nullptr;
        const std::string message = thrownMessage([&] { picture = new Picture(path.c_str()); });
        if (picture) {
            ++loaded;
            EXPECT_EQ(message, "") << f.name;
            EXPECT_EQ(out.stderrText(), "") << f.name;
            EXPECT_GT(picture->getWidth(), 0) << f.name;
            EXPECT_GT(picture->getHeight(), 0) << f.name;
            EXPECT_LE(picture->getWidth(), platform::kMaxSurfaceSide) << f.name;
            delete picture;
        } else {
            ++refused;
            EXPECT_EQ(message, "Unable to load picture - DDLoadBitmap() failed") << f.name;
            // One line naming the file and why, then the loader's warning.
            const std::string err = out.stderrText();
            EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << f.name << ": " << err;
            const std::size_t end = err.find('\n');
            EXPECT_EQ(end == std::string::npos ? err : err.substr(end + 1),
                      "Warning: LoadImage in DDLoadBitmap failed.\n")
                << f.name;
        }

        // The palette reader takes no byte that the file does not hold.
        platform::PaletteEntries entries;
        entries.fill(platform::PaletteEntry{0xEE, 0xEE, 0xEE, 0xEE});
        ASSERT_TRUE(readPaletteFile(path.c_str(), entries)) << f.name;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(entries.data());
        const std::size_t held =
            f.bytes.size() > 54 ? std::min<std::size_t>(f.bytes.size() - 54, 1024) : 0;
        // A partly read entry may have its red and blue swapped; whole entries past it are
        // untouched.
        for (std::size_t b = (held + 3) / 4 * 4; b < 1024; ++b)
            ASSERT_EQ(bytes[b], 0xEE) << f.name << " byte " << b;

        platform::Palette* palette = loadPaletteFromBitmap(directDraw, path.c_str());
        ASSERT_NE(palette, nullptr) << f.name;
        palette->release();
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvex
