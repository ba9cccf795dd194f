// Collision masks: their layout, and the direct memory build against one GetPixel per pixel.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/BitmapLoading.h"
#include "graphics/Image.h"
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

// The mask as one GetPixel per pixel makes it.
std::vector<std::uint32_t> maskByGetPixel(Image& image) {
    // The rectangle is a copy of the image's own, and an inverted one is clamped to width and
    // height 0, so the loops below do nothing for it.
    const ImageRect r = *image.rect;
    const std::int32_t w = std::max(0, r.right - r.left), h = std::max(0, r.bottom - r.top);
    // One word more than whole words of pixels: width 31 gives 1, width 32 gives 2 and width 79
    // gives 3. The build must use the same rule, or the two vectors differ in length.
    const std::uint32_t words = std::uint32_t(w / 32 + 1);
    std::vector<std::uint32_t> mask(std::size_t(words) * std::size_t(h), 0);
    platform::DeviceContext* dc = nullptr;
    // Without a device context the result is empty, so a comparison with a mask that has rows
    // fails instead of passing by accident.
    if (image.picture->getSurface()->getDC(&dc) != platform::kOk) return {};
    // Bits count from the rectangle's left edge, lowest bit first: x = 33 sets bit 1 of word 1 in
    // its row. A set bit means a solid pixel.
    for (std::int32_t i = 0; i < h; ++i)
        for (std::int32_t x = 0; x < w; ++x)
            if (dc->getPixel(r.left + x, r.top + i) != image.picture->getTransparentColour())
                mask[std::size_t(i) * words + std::size_t(x / 32)] |= 1u << (x % 32);
    image.picture->getSurface()->releaseDC(dc);
    return mask;
}

// Copies the mask out through getCollisionMask, so the caller can compare it after the picture has
// changed. The row length comes back in bits, hence the division by 32; zero rows give an empty
// vector.
std::vector<std::uint32_t> builtMask(Image& image) {
    const std::uint32_t* words = nullptr;
    std::uint32_t rowBits = 0, rows = 0;
    image.getCollisionMask(&words, &rowBits, &rows);
    return std::vector<std::uint32_t>(words, words + std::size_t(rowBits / 32) * rows);
}

// The parameter is the image's width in pixels.
class MaskLayout : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(MaskLayout, RowsOfWholeWordsWithClearSpareBits) {
    const std::int32_t w = GetParam();
    // Declared before the picture and the images, so it is destroyed after them.
    HeadlessGame g(800, 600, 16);
    Picture picture(100, 7);
    picture.setTransparentColour(0, 0, 0);
    const std::uint32_t white =
        platform::colourToPixel(platform::PixelFormat::Rgb565, platform::rgb(255, 255, 255));

    fillRaw(*picture.getSurface(), white);
    // Starts at column 3 and row 1, so a mask that counted from the picture's corner would not
    // pass unnoticed. The widest case, 97, ends exactly at the picture's right edge, 3 + 97 = 100.
    Image solid(&picture, 3, 1, 3 + w, 6);
    const std::vector<std::uint32_t> ones = builtMask(solid);
    EXPECT_EQ(solid.maskWordsPerRow, std::uint32_t(w / 32 + 1));
    EXPECT_EQ(solid.maskRowBits, 32 * solid.maskWordsPerRow);
    EXPECT_EQ(solid.maskRows, 5u);
    for (std::uint32_t row = 0; row < 5; ++row)
        for (std::uint32_t k = 0; k < solid.maskWordsPerRow; ++k) {
            // Number of image pixels that fall in word k. For w = 33, word 0 holds 32 and word 1
            // holds 1, so the expected words are 0xFFFFFFFF and 1. The full word is a separate
            // case because shifting a 32-bit value by 32 is undefined.
            const std::int32_t bitsHere = std::min(32, std::max(0, w - std::int32_t(k) * 32));
            const std::uint32_t expected = bitsHere == 32 ? 0xFFFFFFFFu : (1u << bitsHere) - 1u;
            EXPECT_EQ(ones[row * solid.maskWordsPerRow + k], expected)
                << "row " << row << " word " << k;
        }

    // Built once: a later change of the pixels leaves the mask as it was.
    const std::uint32_t* first = solid.collisionMask;
    // Raw 0 is black, the transparent colour, so a rebuild would give an all-zero mask and fail
    // the comparisons below.
    fillRaw(*picture.getSurface(), 0);
    solid.buildCollisionMask();
    EXPECT_EQ(solid.collisionMask, first);
    EXPECT_EQ(builtMask(solid), ones);

    // A new image over the same rectangle has no mask yet, so it is built from the pixels as they
    // are now.
    Image clear(&picture, 3, 1, 3 + w, 6);
    for (std::uint32_t word : builtMask(clear)) EXPECT_EQ(word, 0u);
}

// Chosen around the word boundaries: no pixels, one, just below, at and above 32, an exact
// multiple, and a partly filled third and fourth word.
INSTANTIATE_TEST_SUITE_P(Widths, MaskLayout, ::testing::Values(0, 1, 31, 32, 33, 64, 79, 97));

TEST(Mask, FrameOfTheShipsSize) {
    HeadlessGame g(800, 600, 16);
    Picture picture(79, 59);
    fillRaw(*picture.getSurface(), 0xFFFF);
    picture.setTransparentColour(0, 0, 0);
    Image image(&picture, 0, 0, 79, 59);
    const std::uint32_t* words = nullptr;
    std::uint32_t rowBits = 0, rows = 0;
    image.getCollisionMask(&words, &rowBits, &rows);
    EXPECT_EQ(rowBits, 96u);
    EXPECT_EQ(rows, 59u);
    // 79 pixels are two full words and 15 more, so the third word of a row has its low 15 bits
    // set.
    for (std::uint32_t r = 0; r < rows; ++r) EXPECT_EQ(words[r * 3 + 2], 0x7FFFu);
}

// One picture format, transparent colour and image rectangle to compare in both ways.
struct RandomCase {
    int bits;
    std::uint8_t r, g, b;  // transparent colour
    // Image rectangle; may reach outside the 70 x 40 picture (those pixels are solid).
    std::int32_t left, top, right, bottom;
};

class MaskAgainstGetPixel : public ::testing::TestWithParam<RandomCase> {};

TEST_P(MaskAgainstGetPixel, SameBitsOnRandomPictures) {
    const RandomCase c = GetParam();
    HeadlessGame g(800, 600, c.bits);
    TempFolder folder;
    if (c.bits == 8) {
        // A palette that holds the transparent colour at several indices.
        BmpImage d;
        d.bits = 8;
        d.table = rampTable(256);
        // Transparency goes by colour, not by index: a pixel holding any of these four indices
        // must come out clear.
        for (int i : {0, 17, 99, 254}) d.table[std::size_t(i)] = platform::rgb(c.r, c.g, c.b);
        d.pixels = {0};
        CapturedOutput quiet;
        setPaletteFromBitmap(folder.write("palette.bmp", encodeBmp(d)).c_str());
    }
    Picture picture(70, 40);
    picture.setTransparentColour(c.r, c.g, c.b);
    platform::Surface* s = picture.getSurface();
    const std::uint32_t key = platform::colourToPixel(s->format(), platform::rgb(c.r, c.g, c.b));
    // Seeded from the case, so a failure repeats with the same pixels on the next run.
    std::mt19937 random(std::uint32_t(c.bits * 1000 + c.left));
    // The generator runs on between rounds, so each has new pixels, and each needs a new Image
    // because a mask is built only once.
    for (int round = 0; round < 3; ++round) {
        for (std::int32_t y = 0; y < 40; ++y)
            for (std::int32_t x = 0; x < 70; ++x) {
                // Purely random values would seldom hit the transparent colour, so it is mixed in.
                // At 8 bits v = 8 gives 8 / 4 % 4 = 2, index 99. Otherwise a third of the values
                // are the key and a third differ from it in the lowest bit alone.
                std::uint32_t v = random();
                if (c.bits == 8)
                    v = (v % 4 == 0) ? std::uint32_t(std::vector<int>{0, 17, 99, 254}[v / 4 % 4])
                                     : v & 0xFF;
                else if (v % 3 == 0)
                    v = key | (c.bits == 32 ? (v & 0xFF000000u)
                                            : 0);  // stray top bytes count for nothing
                else if (v % 3 == 1)
                    v = key ^ 1u;
                setRawPixel(*s, x, y, v);
            }
        Image image(&picture, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(builtMask(image), maskByGetPixel(image)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MaskAgainstGetPixel,
    ::testing::Values(
        RandomCase{8, 0, 0, 0, 0, 0, 70, 40}, RandomCase{8, 255, 0, 255, 3, 2, 68, 39},
        RandomCase{16, 0, 0, 0, 0, 0, 70, 40}, RandomCase{16, 255, 0, 255, 5, 1, 69, 40},
        RandomCase{16, 1, 2, 3, 0, 0, 64, 40},  // no 16-bit value shows this colour
        RandomCase{32, 0, 0, 0, 0, 0, 70, 40}, RandomCase{32, 10, 20, 30, 1, 3, 66, 37},
        RandomCase{16, 0, 0, 0, -7, -3, 60, 45},  // reaching outside the picture
        RandomCase{32, 0, 0, 0, 40, 30, 110, 50}));

TEST(Mask, InvertedRectangleGivesAnEmptyMask) {
    HeadlessGame g(800, 600, 16);
    Picture picture(10, 10);
    Image image(&picture, 8, 8, 2, 2);
    // The width 2 - 8 counts as 0, which still makes one word per row, hence 32 bits. There are no
    // rows, yet the pointer is set, so the mask counts as built.
    image.buildCollisionMask();
    EXPECT_NE(image.collisionMask, nullptr);
    EXPECT_EQ(image.maskRowBits, 32u);
    EXPECT_EQ(image.maskRows, 0u);
}

TEST(Mask, DeviceContextFailures) {
    HeadlessGame g(800, 600, 16);
    Picture picture(40, 10);
    Image image(&picture, 0, 0, 40, 10);
    faults().getDC = true;
    EXPECT_EQ(thrownMessage([&] { image.buildCollisionMask(); }),
              "Unable to the handle to the sprite surface to generate bitmask for pixel-mode "
              "collision detection.");
    // A failed build must leave the pointer null; otherwise the later call would take the mask as
    // built already.
    EXPECT_EQ(image.collisionMask, nullptr);
    faults().getDC = false;
    faults().releaseDC = true;
    EXPECT_EQ(
        thrownMessage([&] { image.buildCollisionMask(); }),
        "Unable to release handle to sprite surface after generated pixel-mode collision detection "
        "bitmask.");
    faults().releaseDC = false;
    // With both faults cleared the same image can still get its mask.
    image.buildCollisionMask();
    EXPECT_NE(image.collisionMask, nullptr);
}

}  // namespace
}  // namespace orvex
