// Every keyed-blit variant this processor can run gives the per-pixel answer, at the row
// widths where the vector loops change course: narrower than one vector, exactly one,
// one more, and the demo's odd sprite widths.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "SurfaceHelpers.h"
#include "platform/BlitKernels.h"

using namespace orvex::platform;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::setRawPixel;
using orvex::testing::snapshot;
using orvex::testing::SurfacePtr;

namespace {

// Runs one randomised blit test under each instruction set and compares every destination pixel
// with a simple rule worked out in the test. The fixture selects the set named by the parameter
// before the test and gives up that choice afterwards, since the selection is shared by the whole
// program. A set that this processor lacks is skipped, not failed.
class EveryInstructionSet : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!kernels::useInstructionSet(GetParam()))
            GTEST_SKIP() << GetParam() << " not on this processor";
    }
    void TearDown() override { kernels::useInstructionSet(""); }
};

std::vector<std::string> allNames() { return {"avx512", "avx2", "portable"}; }

}  // namespace

TEST(InstructionSets, TheWidestSupportedOneIsInUseAndThePortableOneIsAlwaysThere) {
    const auto supported = kernels::supportedInstructionSets();
    // The list runs from the widest set to the portable one, so the front is the default choice
    // and the back is the fallback.
    ASSERT_FALSE(supported.empty());
    EXPECT_STREQ(supported.back()->name, "portable");
    EXPECT_EQ(&kernels::activeInstructionSet(), supported.front());
    // An unknown name is refused and leaves the current choice as it was.
    EXPECT_FALSE(kernels::useInstructionSet("mmx"));
    EXPECT_EQ(&kernels::activeInstructionSet(), supported.front());
}

TEST_P(EveryInstructionSet, KeyedBlitsMatchThePerPixelRuleAtEveryRowWidth) {
    // A fixed seed gives the same pixels in every run, so a failure can be repeated.
    std::mt19937 random(5);
    // A 64-byte vector holds 64, 32 or 16 pixels of 1, 2 or 4 bytes, and a 32-byte one holds half
    // as many. The widths fall on, just below and just above these counts.
    const int widths[] = {1, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 79, 120, 130};
    const std::uint32_t modes[] = {kBltFastSrcColorKey, kBltFastDestColorKey,
                                   kBltFastSrcColorKey | kBltFastDestColorKey};
    for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        const std::uint32_t srcKey = 0x5A, destKey = 0x3C;  // fit every format
        for (int w : widths) {
            for (std::uint32_t flags : modes) {
                SurfacePtr src = makeSurface(140, 6, f), dst = makeSurface(150, 8, f);
                for (Surface* s : {src.get(), dst.get()})
                    for (std::int32_t y = 0; y < s->height(); ++y)
                        for (std::int32_t x = 0; x < s->width(); ++x) {
                            // One pixel in four gets the source key and one in four the
                            // destination key, so matches are common in both surfaces. The rest
                            // are random and may hit a key by chance.
                            const std::uint32_t roll = random() % 4;
                            setRawPixel(*s, x, y,
                                        roll == 0   ? srcKey
                                        : roll == 1 ? destKey
                                                    : random() % 250);
                        }
                // Low and high are equal, so each key matches exactly one value.
                const ColorKey sk{srcKey, srcKey}, dk{destKey, destKey};
                ASSERT_EQ(src->setColorKey(kColorKeySrcBlt, &sk), kOk);
                ASSERT_EQ(dst->setColorKey(kColorKeyDestBlt, &dk), kOk);
                // Taken before the blit, because the destination key is tested against the old
                // pixel, which the blit may overwrite.
                const std::vector<std::uint32_t> before = snapshot(*dst);
                const Rect r{5, 1, 5 + w, 5};
                // Leaves three pixels free on the right: width 130 starts at column 17 and ends
                // before 147. Its source runs from column 5 to 135, inside the 140 available.
                const int x = 150 - w - 3, y = 2;  // the row ends near the surface's edge
                ASSERT_EQ(dst->bltFast(x, y, src.get(), &r, flags), kOk);
                // Walks the whole surface, not just the target, so a write past the end of a row
                // is caught too.
                for (std::int32_t ty = 0; ty < dst->height(); ++ty)
                    for (std::int32_t tx = 0; tx < dst->width(); ++tx) {
                        std::uint32_t expected = before[std::size_t(ty) * 150 + std::size_t(tx)];
                        if (tx >= x && tx < x + w && ty >= y && ty < y + 4) {
                            const std::uint32_t s = rawPixel(*src, r.left + tx - x, r.top + ty - y);
                            const bool srcOk = !(flags & kBltFastSrcColorKey) || s != srcKey;
                            const bool destOk =
                                !(flags & kBltFastDestColorKey) || expected == destKey;
                            // With both flags set, both keys must allow the copy; otherwise the
                            // old pixel stays.
                            if (srcOk && destOk) expected = s;
                        }
                        ASSERT_EQ(rawPixel(*dst, tx, ty), expected)
                            << "format " << int(f) << " width " << w << " flags " << flags << " at "
                            << tx << "," << ty;
                    }
            }
        }
    }
}

// The parameter itself becomes the end of the test's name, so new names must use only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Variants, EveryInstructionSet, ::testing::ValuesIn(allNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });
