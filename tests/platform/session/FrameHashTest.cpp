// ORVEX_FRAME_HASHES: one line per flip with the XXH64 of the shown picture's RGB bytes.
#include <png.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/HeadlessPlatform.h"
#include "support/ReadBack.h"

// The library the frame hashes use, in the same header-only form.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace orvex::platform::testing {
namespace {

// The hash the files hold is XXH64 as published, also when a picture is fed to it a row at a
// time.
TEST(Xxh64, GivesThePublishedDigestsInAnyPieces) {
    struct Case {
        const char* text;
        std::uint64_t digest;  // seed 0
    };
    // Short inputs, a 32-byte stripe with a 4-byte and single-byte tail.
    const Case cases[] = {
        {"", 0xEF46DB3751D8E999ull},
        {"a", 0xD24EC4F1A98C6E5Bull},
        {"abc", 0x44BC2CF5AD770999ull},
        {"Nobody inspects the spammish repetition", 0xFBCEA83C8A378BF1ull},
    };
    for (const Case& c : cases) {
        const std::size_t size = std::strlen(c.text);
        EXPECT_EQ(XXH64(c.text, size, 0), c.digest) << '"' << c.text << '"';
        for (std::size_t cut = 0; cut <= size; ++cut) {
            XXH64_state_t pieces;
            XXH64_reset(&pieces, 0);
            XXH64_update(&pieces, c.text, cut);
            XXH64_update(&pieces, c.text + cut, size - cut);
            EXPECT_EQ(XXH64_digest(&pieces), c.digest) << '"' << c.text << "\" cut at " << cut;
        }
    }
}

using orvex::testing::readLines;

std::string hashLine(int flip, const std::vector<std::uint8_t>& rgb) {
    char text[64];
    std::snprintf(text, sizeof text, "%d %016" PRIx64, flip, XXH64(rgb.data(), rgb.size(), 0));
    return text;
}

class FrameHashes : public HeadlessPlatform {
protected:
    void TearDown() override {
        unsetenv("ORVEX_FRAME_HASHES");
        HeadlessPlatform::TearDown();
    }
    TempFolder folder;
    std::string path = folder.file("hashes.txt");
};

// The hashed bytes, worked out here from the documented rules: R, G, B per pixel, rows
// from the top; 16-bit channels widen by repeating their top bits; 8-bit pixels through
// the palette; 32-bit pixels keep their bytes.
TEST_F(FrameHashes, OneLinePerFlipHashesTheShownPictureAsRgbBytes) {
    struct Case {
        int bits;
        std::uint32_t pixels[2][3];
        std::uint8_t rgb[18];
    };
    const PaletteEntries& cube = screenPalette()->entries();
    auto entry = [&](int i) {
        return std::vector<std::uint8_t>{cube[std::size_t(i)].red, cube[std::size_t(i)].green,
                                         cube[std::size_t(i)].blue};
    };
    const Case cases[] = {
        {16,
         {{0xF800, 0x07E0, 0x001F}, {0x0821, 0x8410, 0xFFFF}},
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 8, 4, 8, 132, 130, 132, 255, 255, 255}},
        {32,
         {{0x00FF0000, 0x0000FF00, 0x000000FF}, {0xAA123456, 0x00010203, 0x00FFFFFF}},
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56, 1, 2, 3, 255, 255, 255}},
        {8, {{0, 1, 37}, {128, 200, 255}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits");
        std::vector<std::uint8_t> expected(c.rgb, c.rgb + 18);
        if (c.bits == 8) {
            expected.clear();
            for (const auto& row : c.pixels)
                for (std::uint32_t p : row)
                    for (std::uint8_t v : entry(int(p))) expected.push_back(v);
        }
        headless::reset();
        setenv("ORVEX_FRAME_HASHES", path.c_str(), 1);
        {
            OpenDisplay open(3, 2, c.bits);
            ASSERT_TRUE(open.ready());
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) setRawPixel(*open.back, x, y, c.pixels[y][x]);
            ASSERT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
            // The second flip shows the first picture's rear buffer: still zeroed.
            ASSERT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
        }
        std::vector<std::uint8_t> black(18, 0);
        if (c.bits == 8) {
            black.clear();
            for (int i = 0; i < 6; ++i)
                for (std::uint8_t v : entry(0)) black.push_back(v);
        }
        EXPECT_EQ(readLines(path),
                  (std::vector<std::string>{hashLine(1, expected), hashLine(2, black)}));
    }
}

// The same picture the capture writes: the hash of the decoded PNG equals the line, and the
// PNG holds the pixels drawn, also at a width whose rows the surface pads (1024 at 16 bits).
TEST_F(FrameHashes, HashTheCapturedPicture) {
    for (const int width : {37, 1024}) {
        SCOPED_TRACE(width);
        TempFolder shots;
        const std::string hashes = shots.file("hashes.txt");
        headless::reset();
        setenv("ORVEX_FRAME_HASHES", hashes.c_str(), 1);
        headless::setCapture("2", shots.path());
        auto pattern = [](int x, int y, int flip) {
            return std::uint32_t(x * 1777 + y * 313 + flip) & 0xFFFF;
        };
        {
            OpenDisplay open(width, 5, 16);
            ASSERT_TRUE(open.ready());
            for (int flip = 1; flip <= 2; ++flip) {
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < width; ++x)
                        setRawPixel(*open.back, x, y, pattern(x, y, flip));
                ASSERT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
            }
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, shots.file("frame-000002.png").c_str()));
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        std::vector<std::uint8_t> drawn;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = pattern(x, y, 2), r = v >> 11, g = (v >> 5) & 63,
                                    b = v & 31;
                for (const std::uint32_t channel :
                     {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2})
                    drawn.push_back(std::uint8_t(channel));
            }
        EXPECT_TRUE(rgb == drawn);
        const std::vector<std::string> written = readLines(hashes);
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[1], hashLine(2, rgb));
        EXPECT_NE(written[0].substr(2), written[1].substr(2));
    }
}

}  // namespace
}  // namespace orvex::platform::testing
