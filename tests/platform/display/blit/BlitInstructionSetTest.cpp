// Every blit variant this processor can run (plain copies and keyed) gives the per-pixel
// answer, at the row widths where the vector loops change course: narrower than one
// vector, exactly one, one more, the demo's odd sprite widths, and rows long enough to go
// to memcpy.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/display/blit/BlitKernels.h"
#include "platform/display/blit/KernelChoice.h"
#include "support/SurfaceHelpers.h"

using namespace orvex::platform;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::rawPixels;
using orvex::testing::setRawPixel;
using orvex::testing::SurfacePtr;

namespace {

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

TEST(InstructionSets, TheSettingsOrTheWidestSupportedOneIsInUseAndThePortableOneIsAlwaysThere) {
    const auto supported = kernels::supportedInstructionSets();
    ASSERT_FALSE(supported.empty());
    EXPECT_STREQ(supported.back()->name, "portable");
    const char* setting = std::getenv("ORVEX_BLIT_ISA");
    if (setting && *setting)
        EXPECT_STREQ(kernels::activeInstructionSet().name, setting);
    else
        EXPECT_EQ(&kernels::activeInstructionSet(), supported.front());
    const kernels::InstructionSet* before = &kernels::activeInstructionSet();
    EXPECT_FALSE(kernels::useInstructionSet("mmx"));
    EXPECT_EQ(&kernels::activeInstructionSet(), before);
}

// This very program started again with ORVEX_BLIT_ISA set, listing its tests only.
struct Outcome {
    int exitCode;
    std::string output;
};
Outcome runWithSetting(const std::string& value) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return Outcome{-1, ""};
    const std::string command =
        "ORVEX_BLIT_ISA='" + value + "' '" + self + "' --gtest_list_tests 2>&1";
    Outcome run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(InstructionSets, TheSettingChoosesTheKernelsOrStopsTheProgramWithOneLine) {
    for (const kernels::InstructionSet* set : kernels::supportedInstructionSets()) {
        const Outcome run = runWithSetting(set->name);
        EXPECT_EQ(run.exitCode, 0) << set->name << ": " << run.output;
    }
    const Outcome unknown = runWithSetting("mmx");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.output,
              "ORVEX_BLIT_ISA=mmx: no blit kernels of that name (there are avx512, avx2, "
              "portable)\n");
    for (const std::string& name : kernels::knownInstructionSets()) {
        if (kernels::useInstructionSet(name)) continue;  // this processor runs it
        const Outcome refused = runWithSetting(name);
        EXPECT_EQ(refused.exitCode, 1) << name;
        EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1)
            << refused.output;
        EXPECT_NE(refused.output.find("this processor cannot run"), std::string::npos);
    }
    kernels::useInstructionSet("");
}

TEST_P(EveryInstructionSet, KeyedBlitsMatchThePerPixelRuleAtEveryRowWidth) {
    std::mt19937 random(5);
    const int widths[] = {1,  3,  4,  5,  7,  8,  9,  12, 15,  16, 17,
                          24, 31, 32, 33, 63, 64, 65, 79, 120, 130};
    const std::uint32_t modes[] = {0, kBltFastSrcColorKey, kBltFastDestColorKey,
                                   kBltFastSrcColorKey | kBltFastDestColorKey};
    for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        const std::uint32_t srcKey = 0x5A, destKey = 0x3C;  // fit every format
        for (int w : widths) {
            for (std::uint32_t flags : modes) {
                SurfacePtr src = makeSurface(140, 6, f), dst = makeSurface(150, 8, f);
                for (Surface* s : {src.get(), dst.get()})
                    for (std::int32_t y = 0; y < s->height(); ++y)
                        for (std::int32_t x = 0; x < s->width(); ++x) {
                            const std::uint32_t roll = random() % 4;
                            setRawPixel(*s, x, y,
                                        roll == 0   ? srcKey
                                        : roll == 1 ? destKey
                                                    : random() % 250);
                        }
                const ColorKey sk{srcKey, srcKey}, dk{destKey, destKey};
                ASSERT_EQ(src->setColorKey(kColorKeySrcBlt, &sk), kOk);
                ASSERT_EQ(dst->setColorKey(kColorKeyDestBlt, &dk), kOk);
                const std::vector<std::uint32_t> before = rawPixels(*dst);
                const Rect r{5, 1, 5 + w, 5};
                const int x = 150 - w - 3, y = 2;  // the row ends near the surface's edge
                ASSERT_EQ(dst->bltFast(x, y, src.get(), &r, flags), kOk);
                for (std::int32_t ty = 0; ty < dst->height(); ++ty)
                    for (std::int32_t tx = 0; tx < dst->width(); ++tx) {
                        std::uint32_t expected = before[std::size_t(ty) * 150 + std::size_t(tx)];
                        if (tx >= x && tx < x + w && ty >= y && ty < y + 4) {
                            const std::uint32_t s = rawPixel(*src, r.left + tx - x, r.top + ty - y);
                            const bool srcOk = !(flags & kBltFastSrcColorKey) || s != srcKey;
                            const bool destOk =
                                !(flags & kBltFastDestColorKey) || expected == destKey;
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

// Source-keyed rows with no key pixel between their first and last drawn pixel go as plain
// copies: at lengths around the vector steps (a tail under, at and over one step) each row
// is drawn whole from where it begins, both times a rectangle is drawn (the second from
// what the first kept of it), and nothing beside it changes.
TEST_P(EveryInstructionSet, SolidKeyedRowsAreCopiedWholeAtEveryLength) {
    const int lengths[] = {1, 15, 16, 31, 32, 33, 63, 64, 65, 95, 127, 128, 129, 200, 257};
    const std::uint32_t key = 0x5A;
    for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        for (int n : lengths) {
            SCOPED_TRACE("format " + std::to_string(int(f)) + " length " + std::to_string(n));
            // Row y is keyed before column 2 + y and from 2 + y + n on: rows that begin and
            // end at different columns.
            SurfacePtr src = makeSurface(270, 4, f), dst = makeSurface(280, 6, f);
            for (std::int32_t y = 0; y < 4; ++y)
                for (std::int32_t x = 0; x < 270; ++x)
                    setRawPixel(
                        *src, x, y,
                        x >= 2 + y && x < 2 + y + n ? 0x10 + std::uint32_t(x * 7 + y) % 64 : key);
            const ColorKey sk{key, key};
            ASSERT_EQ(src->setColorKey(kColorKeySrcBlt, &sk), kOk);
            for (std::int32_t y = 0; y < 6; ++y)
                for (std::int32_t x = 0; x < 280; ++x) setRawPixel(*dst, x, y, 0xA5);
            const Rect r{0, 0, 6 + n, 4};
            for (int time = 0; time < 2; ++time) {
                ASSERT_EQ(dst->bltFast(3, 1, src.get(), &r, kBltFastSrcColorKey), kOk);
                for (std::int32_t ty = 0; ty < 6; ++ty)
                    for (std::int32_t tx = 0; tx < 280; ++tx) {
                        const int sx = tx - 3, sy = ty - 1;
                        const bool drawn = sy >= 0 && sy < 4 && sx >= 2 + sy && sx < 2 + sy + n;
                        ASSERT_EQ(rawPixel(*dst, tx, ty), drawn ? rawPixel(*src, sx, sy) : 0xA5u)
                            << "at " << tx << "," << ty << ", drawing " << time + 1;
                    }
            }
        }
    }
}

// Plain copies at every offset of source and target within 16 bytes (the vector loops
// start and end rows in the middle of a vector), between surfaces and beside the source in
// its own surface: the rectangle is copied and nothing beside it changes.
TEST_P(EveryInstructionSet, CopiesChangeOnlyTheRectangleAtEveryAlignment) {
    const int widths[] = {4, 25, 33, 47, 48, 49, 100, 129, 300};
    for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        const int perBlock = 16 / int(bytesPerPixel(f));
        const std::uint32_t mask = f == PixelFormat::Indexed8 ? 0xffu
                                   : f == PixelFormat::Rgb565 ? 0xffffu
                                                              : 0xffffffffu;
        for (int w : widths)
            for (int sx = 0; sx <= perBlock; ++sx)
                for (int dx = 0; dx <= perBlock; ++dx)
                    for (bool ownSurface : {false, true}) {
                        SurfacePtr src = makeSurface(340, 4, f), other = makeSurface(340, 4, f);
                        Surface* dst = ownSurface ? src.get() : other.get();
                        std::uint32_t n = 1;
                        for (Surface* s : {src.get(), other.get()})
                            for (std::int32_t y = 0; y < 4; ++y)
                                for (std::int32_t x = 0; x < 340; ++x)
                                    setRawPixel(*s, x, y, (n++ * 2654435761u) & mask);
                        const std::vector<std::uint32_t> was = rawPixels(*src),
                                                         targetWas = rawPixels(*dst);
                        // Beside itself: the target starts where the source ends, or dx later.
                        const int x = ownSurface ? sx + w + dx : dx, y = 1;
                        if (x + w > 340) continue;
                        const Rect r{sx, 0, sx + w, 3};
                        ASSERT_EQ(dst->bltFast(x, y, src.get(), &r, 0), kOk);
                        for (std::int32_t ty = 0; ty < 4; ++ty)
                            for (std::int32_t tx = 0; tx < 340; ++tx) {
                                const bool inside = tx >= x && tx < x + w && ty >= y && ty < y + 3;
                                const std::uint32_t expected =
                                    inside
                                        ? was[std::size_t(ty - y) * 340 + std::size_t(sx + tx - x)]
                                        : targetWas[std::size_t(ty) * 340 + std::size_t(tx)];
                                ASSERT_EQ(rawPixel(*dst, tx, ty), expected)
                                    << "format " << int(f) << " width " << w << " from " << sx
                                    << " to " << x << (ownSurface ? " in its own surface" : "")
                                    << " at " << tx << "," << ty;
                            }
                    }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, EveryInstructionSet, ::testing::ValuesIn(allNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });
