// The fast blit: copies with and without colour keys in every format, compared with a
// per-pixel reference, and the checks that must refuse a blit before any pixel moves.
#include <gtest/gtest.h>

#include <random>

#include "platform/testing/Faults.h"
#include "support/SurfaceHelpers.h"

using namespace orvex::platform;
using orvex::testing::fillRaw;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::rawPixels;
using orvex::testing::setRawPixel;
using orvex::testing::SurfacePtr;

namespace {

// The 32-bit format gets its own branch because shifting 1u by 32 would be undefined, and its mask
// leaves out the unused top byte. The others come from the shift: 8 bits give 0xFF, 16 bits give
// 0xFFFF.
std::uint32_t maskOf(PixelFormat f) {
    return f == PixelFormat::Xrgb8888 ? 0x00FFFFFFu : (1u << bitsPerPixel(f)) - 1;
}

// Random pixels of which about a third are one of the two key values.
void scramble(Surface& s, std::mt19937& random, std::uint32_t keyA, std::uint32_t keyB) {
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) {
            // Rolls 0 and 1 of six plant the keys, so keyed and unkeyed pixels mix within a row.
            // The random branch may hit a key value too, which does no harm because callers
            // compare the pixels actually stored. Passing the same key twice makes that key about
            // a third of the surface.
            const std::uint32_t roll = random() % 6;
            setRawPixel(s, x, y,
                        roll == 0   ? keyA
                        : roll == 1 ? keyB
                                    : random() & maskOf(s.format()));
        }
}

class BlitFormats : public ::testing::TestWithParam<PixelFormat> {
protected:
    // Runs even when a failed ASSERT leaves a test early, so a fault switched on in one test
    // cannot make blits fail in the next.
    void TearDown() override { resetFaults(); }
};

}  // namespace

TEST_P(BlitFormats, MatchesPerPixelReferenceForEveryKeyCombination) {
    const PixelFormat f = GetParam();
    std::mt19937 random(7);
    // Masked so that a key equals the raw value a pixel of this format can hold; the reference
    // below compares the two directly.
    const std::uint32_t srcKey = 0x11 & maskOf(f), destKey = 0x22 & maskOf(f);
    struct Case {
        std::uint32_t flags;
        bool setSrcKey, setDestKey;
    };
    const Case cases[] = {
        {kBltFastNoColorKey | kBltFastWait, true, true},
        {kBltFastSrcColorKey, true, false},
        {kBltFastDestColorKey, false, true},
        {kBltFastSrcColorKey | kBltFastDestColorKey, true, true},
        {kBltFastSrcColorKey, false, false},  // no key set: plain copy
        {kBltFastDestColorKey, false, false},
        {kBltFastSrcColorKey | kBltFastDestColorKey, true, false},  // only the source key applies
    };
    // Surfaces are made anew for each case, so no key set by an earlier case lingers, while the
    // random engine runs on and gives each case different pixels.
    for (const Case& c : cases) {
        // Odd widths and offsets exercise the vector loop and its tail.
        SurfacePtr src = makeSurface(101, 37, f), dst = makeSurface(130, 50, f);
        scramble(*src, random, srcKey, destKey);
        scramble(*dst, random, srcKey, destKey);
        const ColorKey sk{srcKey, srcKey}, dk{destKey, destKey};
        if (c.setSrcKey) {
            ASSERT_EQ(src->setColorKey(kColorKeySrcBlt, &sk), kOk);
        }
        if (c.setDestKey) {
            ASSERT_EQ(dst->setColorKey(kColorKeyDestBlt, &dk), kOk);
        }
        // Taken before the blit because the destination key is tested against the pixel being
        // replaced, which the blit may overwrite.
        const std::vector<std::uint32_t> before = rawPixels(*dst);

        // The rectangle is 95 by 33. Placed at 17,9 it ends at 112,42 inside a 130 by 50 target,
        // leaving a margin on all four sides where a stray write would show.
        const Rect r{3, 2, 98, 35};
        const int x = 17, y = 9;
        ASSERT_EQ(dst->bltFast(x, y, src.get(), &r, c.flags), kOk);

        // A flag counts only when its surface has a key: with both flags and just the source key
        // set, useDest is false and the target's old pixels don't matter.
        const bool useSrc = (c.flags & kBltFastSrcColorKey) && c.setSrcKey;
        const bool useDest = (c.flags & kBltFastDestColorKey) && c.setDestKey;
        for (std::int32_t ty = 0; ty < dst->height(); ++ty)
            for (std::int32_t tx = 0; tx < dst->width(); ++tx) {
                std::uint32_t expected = before[std::size_t(ty) * 130 + std::size_t(tx)];
                const bool inRect = tx >= x && tx < x + 95 && ty >= y && ty < y + 33;
                if (inRect) {
                    // Maps the target pixel back to its source: 17,9 reads 3,2 and the last one,
                    // 111,41, reads 97,34.
                    const std::uint32_t s = rawPixel(*src, r.left + tx - x, r.top + ty - y);
                    // At this point expected still holds the old target pixel, so it serves for
                    // the destination key test before being replaced.
                    if ((!useSrc || s != srcKey) && (!useDest || expected == destKey)) expected = s;
                }
                ASSERT_EQ(rawPixel(*dst, tx, ty), expected)
                    << "flags " << c.flags << " at " << tx << "," << ty;
            }
    }
}

TEST_P(BlitFormats, OverlappingBlitWithinOneSurfaceReadsTheOriginalPixels) {
    const PixelFormat f = GetParam();
    std::mt19937 random(3);
    const std::uint32_t key = 0x11 & maskOf(f);
    struct Case {
        int x, y;
        Rect r;
        std::uint32_t flags;
    };
    // The shifts go in opposite directions because a fixed copying order can pass one and fail the
    // other. Moving down by one, a plain top-to-bottom copy would overwrite row 1 before reading
    // it as a source.
    const Case cases[] = {
        {1, 1, {0, 0, 40, 20}, kBltFastNoColorKey},   // down and right
        {0, 0, {2, 3, 42, 23}, kBltFastNoColorKey},   // up and left
        {5, 0, {0, 0, 40, 20}, kBltFastSrcColorKey},  // keyed, sideways
        {0, 4, {0, 0, 40, 20}, kBltFastSrcColorKey},  // keyed, down
    };
    for (const Case& c : cases) {
        SurfacePtr s = makeSurface(48, 30, f);
        scramble(*s, random, key, key);
        const ColorKey k{key, key};
        ASSERT_EQ(s->setColorKey(kColorKeySrcBlt, &k), kOk);
        // Drawn elsewhere first, so that a keyed picture has its rectangle kept, rows and
        // packed pixels; then again and again into itself, each blit reading what the one before
        // wrote.
        SurfacePtr elsewhere = makeSurface(48, 30, f);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(elsewhere->bltFast(0, 0, s.get(), &c.r, c.flags), kOk);
        for (int round = 0; round < 3; ++round) {
            // Taken again each round, since the previous blit changed the source rectangle as
            // well. Pixels remembered from an earlier draw would therefore differ from this
            // reference.
            const std::vector<std::uint32_t> before = rawPixels(*s);
            ASSERT_EQ(s->bltFast(c.x, c.y, s.get(), &c.r, c.flags), kOk);
            const int w = c.r.right - c.r.left, h = c.r.bottom - c.r.top;
            for (int ty = 0; ty < 30; ++ty)
                for (int tx = 0; tx < 48; ++tx) {
                    std::uint32_t expected = before[std::size_t(ty) * 48 + std::size_t(tx)];
                    if (tx >= c.x && tx < c.x + w && ty >= c.y && ty < c.y + h) {
                        // Source and target are both looked up in the same snapshot, which is what
                        // makes the expected result independent of copying order.
                        const std::uint32_t v = before[std::size_t(c.r.top + ty - c.y) * 48 +
                                                       std::size_t(c.r.left + tx - c.x)];
                        if (!(c.flags & kBltFastSrcColorKey) || v != key) expected = v;
                    }
                    ASSERT_EQ(rawPixel(*s, tx, ty), expected)
                        << tx << "," << ty << " in round " << round;
                }
        }
    }
}

TEST_P(BlitFormats, RectangleChecksRefuseWithoutTouchingPixels) {
    const PixelFormat f = GetParam();
    SurfacePtr src = makeSurface(8, 6, f), dst = makeSurface(20, 10, f);
    struct Case {
        const char* what;
        int x, y;
        // When true, a null rectangle is passed and r is ignored, so the whole 8 by 6 source is
        // meant.
        bool whole;
        Rect r;
        Result expected;
    };
    // The limits follow from an 8 by 6 source and a 20 by 10 target: at 12,4 it ends exactly at
    // 20,10, and one step further in either direction is refused. An empty rectangle is accepted
    // even at 20,10, just past the last pixel.
    const Case cases[] = {
        {"inside", 2, 2, false, {1, 1, 5, 4}, kOk},
        {"touching the right and bottom edges", 12, 4, true, {}, kOk},
        {"touching the top-left corner", 0, 0, true, {}, kOk},
        {"source rect covering the source exactly", 0, 0, false, {0, 0, 8, 6}, kOk},
        {"empty source rect", 20, 10, false, {3, 3, 3, 3}, kOk},
        {"one pixel past the right edge", 13, 4, true, {}, kErrInvalidRect},
        {"one pixel past the bottom edge", 12, 5, true, {}, kErrInvalidRect},
        {"one pixel left of the surface", -1, 0, true, {}, kErrInvalidRect},
        {"one pixel above the surface", 0, -1, true, {}, kErrInvalidRect},
        {"source rect one past the source width", 0, 0, false, {0, 0, 9, 6}, kErrInvalidRect},
        {"source rect one past the source height", 0, 0, false, {0, 0, 8, 7}, kErrInvalidRect},
        {"source rect with negative left", 0, 0, false, {-1, 0, 4, 4}, kErrInvalidRect},
        {"inverted horizontally", 0, 0, false, {5, 0, 2, 4}, kErrInvalidRect},
        {"inverted vertically", 0, 0, false, {0, 4, 4, 1}, kErrInvalidRect},
        {"far outside, overflowing", 0x7FFFFFF0, 0, true, {}, kErrInvalidRect},
    };
    fillRaw(*src, 0x5);
    for (const Case& c : cases) {
        fillRaw(*dst, 0x9);
        const std::vector<std::uint32_t> before = rawPixels(*dst);
        EXPECT_EQ(dst->bltFast(c.x, c.y, src.get(), c.whole ? nullptr : &c.r, kBltFastWait),
                  c.expected)
            << c.what;
        // Accepted cases are checked here by result only; where the pixels land is checked once
        // after the loop.
        if (c.expected != kOk) {
            EXPECT_EQ(rawPixels(*dst), before) << c.what;
        }
    }
    // A whole-source copy lands where it should.
    fillRaw(*dst, 0x9);
    ASSERT_EQ(dst->bltFast(12, 4, src.get(), nullptr, kBltFastWait), kOk);
    // Checks the first and last copied pixels, 12,4 and 19,9, and the neighbours just left of and
    // above the first.
    EXPECT_EQ(rawPixel(*dst, 11, 4), 0x9u);
    EXPECT_EQ(rawPixel(*dst, 12, 4), 0x5u);
    EXPECT_EQ(rawPixel(*dst, 19, 9), 0x5u);
    EXPECT_EQ(rawPixel(*dst, 12, 3), 0x9u);
}

TEST_P(BlitFormats, OtherRefusals) {
    const PixelFormat f = GetParam();
    // Picks a format that differs from the one under test, whichever that is.
    const PixelFormat other =
        f == PixelFormat::Rgb565 ? PixelFormat::Xrgb8888 : PixelFormat::Rgb565;
    SurfacePtr src = makeSurface(4, 4, f), dst = makeSurface(8, 8, f),
               foreign = makeSurface(4, 4, other);
    fillRaw(*src, 1);
    fillRaw(*dst, 2);
    const std::vector<std::uint32_t> before = rawPixels(*dst);
    EXPECT_EQ(dst->bltFast(0, 0, nullptr, nullptr, 0), kErrInvalidParams);
    // The foreign surface would fit at 0,0, so the format is the only reason left to refuse it.
    EXPECT_EQ(dst->bltFast(0, 0, foreign.get(), nullptr, 0), kErrUnsupported);
    // The same call would be valid without the fault, so the generic error can come only from the
    // switch.
    faults().bltFast = true;
    EXPECT_EQ(dst->bltFast(0, 0, src.get(), nullptr, 0), kErrGeneric);
    faults().bltFast = false;
    // One comparison covers all three refusals: the source holds 1 and the target 2, so a copy
    // from it would show.
    EXPECT_EQ(rawPixels(*dst), before);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, BlitFormats,
                         ::testing::Values(PixelFormat::Indexed8, PixelFormat::Rgb565,
                                           PixelFormat::Xrgb8888),
                         [](const ::testing::TestParamInfo<PixelFormat>& p) {
                             // The last name is the fallback for any other format. A format added
                             // to the list needs its own branch, or two tests would share a name.
                             return std::string(p.param == PixelFormat::Indexed8 ? "Indexed8"
                                                : p.param == PixelFormat::Rgb565 ? "Rgb565"
                                                                                 : "Xrgb8888");
                         });
