// Source-keyed blits from pictures with partly transparent pixels, in every kernel set this
// processor runs (and the AVX-512 one on its model, in that program): every alpha 0 to 255
// against a per-channel reference of the source-over rounding, rows of every length the
// vector loops treat apart, rows whose opaque pieces are drawn apart from their partial
// runs, rectangles cut at a screen's edges, and writes that make what they write opaque.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/PartialPixels.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/blit/KernelChoice.h"
#include "support/SourceOver.h"
#include "support/SurfaceHelpers.h"

namespace orvex::platform::testing {
namespace {

using orvex::testing::makeSurface;
using orvex::testing::sourceOver;
using orvex::testing::sourceOverChannel;
using orvex::testing::SurfacePtr;

constexpr std::int32_t kW = 300, kH = 6;
constexpr std::uint32_t kKey = 0x0821;

std::uint32_t at(const Surface& s, std::int32_t x, std::int32_t y) {
    std::uint32_t v = 0;
    const int bpp = bytesPerPixel(s.format());
    std::memcpy(&v, s.pixels() + std::size_t(y) * std::size_t(s.pitch()) + std::size_t(x) * bpp,
                std::size_t(bpp));
    return v;
}

void put(Surface& s, std::int32_t x, std::int32_t y, std::uint32_t v) {
    const PixelWrite write = s.write(Rect{x, y, x + 1, y + 1});
    std::memcpy(write.row(y) + std::size_t(x) * std::size_t(bytesPerPixel(s.format())), &v,
                std::size_t(bytesPerPixel(s.format())));
}

// A picture as a loaded one is: alpha below 128 shows the key, 128 or more the colour;
// every alpha is on every row, at a different column on each.
struct Picture {
    SurfacePtr surface;
    std::vector<std::uint8_t> alpha;
    std::vector<std::uint32_t> colour;
};

// Every alpha on every row, at a different column on each.
std::uint8_t everyAlpha(std::int32_t x, std::int32_t y) {
    return std::uint8_t((x * 7 + y * 31) % 256);
}

// Rims, as anti-aliased sprites have: runs of one to four partial pixels with opaque and
// transparent pieces of many lengths between them (from a few pixels to more than a
// hundred), a different pattern on each row; the last row holds no partial pixel.
std::uint8_t rims(std::int32_t x, std::int32_t y) {
    if (y == kH - 1) return x % 3 == 0 ? 0 : 255;
    const std::int32_t period = 11 + 61 * y, phase = (x + 13 * y) % period;
    if (phase < 1 + y % 4) return std::uint8_t(1 + (x * 37 + y) % 253);
    if (phase < period - 5 && phase % 29 == 17) return 0;  // a transparent pixel inside
    return phase < period - 3 ? 255 : 0;
}

Picture makePicture(PixelFormat format, std::uint32_t seed,
                    std::uint8_t (*alphaOf)(std::int32_t, std::int32_t) = everyAlpha) {
    Picture p;
    p.surface = makeSurface(kW, kH, format);
    const int bpp = bytesPerPixel(format);
    const std::uint32_t mask = bpp == 2 ? 0xFFFFu : 0x00FFFFFFu;
    std::mt19937 random(seed);
    std::vector<std::uint8_t> colours(std::size_t(kW * kH * bpp));
    {
        const PixelWrite write = p.surface->write();
        for (std::int32_t y = 0; y < kH; ++y)
            for (std::int32_t x = 0; x < kW; ++x) {
                const std::uint8_t a = alphaOf(x, y);
                std::uint32_t c = random() & mask;
                if (c == kKey) ++c;
                p.alpha.push_back(a);
                p.colour.push_back(c);
                std::memcpy(colours.data() + std::size_t((y * kW + x) * bpp), &c, std::size_t(bpp));
                const std::uint32_t shown = a < 128 ? kKey : c;
                std::memcpy(write.row(y) + std::size_t(x * bpp), &shown, std::size_t(bpp));
            }
    }
    ColorKey key{kKey, kKey};
    p.surface->setColorKey(kColorKeySrcBlt, &key);
    implOf(p.surface.get())
        ->keepPartials(PartialPixels::build(kW, kH, bpp, p.alpha, std::move(colours)));
    return p;
}

class Blending : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!kernels::useInstructionSet(GetParam()))
            GTEST_SKIP() << GetParam() << " not on this processor";
    }
    void TearDown() override { kernels::useInstructionSet(""); }
};

struct Place {
    std::int32_t x, y;
};

// Rectangles of the picture drawn at places of a screen, and what each pixel must become.
void expectBlits(PixelFormat format, const std::vector<std::pair<Rect, Place>>& blits,
                 std::uint8_t (*alphaOf)(std::int32_t, std::int32_t) = everyAlpha) {
    Picture p = makePicture(format, 7, alphaOf);
    const int bpp = bytesPerPixel(format);
    const std::uint32_t mask = bpp == 2 ? 0xFFFFu : 0x00FFFFFFu;
    SurfacePtr screen = makeSurface(kW + 40, kH + 8, format);
    for (int round = 0; round < 3; ++round)  // the third reads rectangles the table has kept
        for (const auto& [from, to] : blits) {
            std::mt19937 random(std::uint32_t(round * 1000 + from.left));
            std::vector<std::uint32_t> before;
            for (std::int32_t y = 0; y < screen->height(); ++y)
                for (std::int32_t x = 0; x < screen->width(); ++x) {
                    put(*screen, x, y, random() & mask);
                    before.push_back(at(*screen, x, y));
                }
            ASSERT_EQ(screen->bltFast(to.x, to.y, p.surface.get(), &from, kBltFastSrcColorKey),
                      kOk);
            for (std::int32_t y = 0; y < screen->height(); ++y)
                for (std::int32_t x = 0; x < screen->width(); ++x) {
                    const std::uint32_t was = before[std::size_t(y * screen->width() + x)];
                    std::uint32_t want = was;
                    const std::int32_t sx = x - to.x + from.left, sy = y - to.y + from.top;
                    if (sx >= from.left && sx < from.right && sy >= from.top && sy < from.bottom) {
                        const std::size_t i = std::size_t(sy * kW + sx);
                        const std::uint32_t a = p.alpha[i];
                        want = a == 255 ? p.colour[i] : sourceOver(bpp, p.colour[i], was, a);
                    }
                    ASSERT_EQ(at(*screen, x, y), want)
                        << kernels::activeInstructionSet().name << " " << bpp * 8
                        << " bits, rectangle from " << from.left << "," << from.top << " width "
                        << from.right - from.left << ", screen pixel " << x << "," << y;
                }
        }
}

}  // namespace

TEST(BlendRounding, TheChannelRuleIsTiledsForEveryValueAndAlpha) {
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; ++c)
            for (std::uint32_t t = 0; t < 256; t += 5)
                ASSERT_EQ(kernels::blendChannel(c, t, a), sourceOverChannel(c, t, a))
                    << c << " over " << t << " at " << a;
}

// Channels as tmxrasterizer drew them, one layer of colour c at alpha a over an opaque one of
// t: where the premultiplied colour is a step below c a / 255 rounded, and where one rounding
// of the whole sum would come out a step lighter or darker.
TEST(BlendRounding, ChannelsComeOutAsTiledDrewThem) {
    const struct {
        std::uint32_t c, a, t, tiled;
    } drawn[] = {
        {229, 152, 0, 136}, {229, 152, 9, 140}, {44, 1, 150, 149}, {85, 1, 179, 178},
        {167, 1, 63, 64},   {167, 1, 121, 122}, {255, 1, 0, 1},    {0, 254, 255, 1},
    };
    for (const auto& d : drawn)
        EXPECT_EQ(kernels::blendChannel(d.c, d.t, d.a), d.tiled)
            << d.c << " over " << d.t << " at " << d.a;
}

TEST_P(Blending, EveryAlphaAtEveryRowLengthMatchesTheReference) {
    for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        std::vector<std::pair<Rect, Place>> blits;
        blits.push_back({Rect{0, 0, kW, kH}, Place{20, 4}});  // every alpha on every row
        for (std::int32_t w : {1, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100})
            blits.push_back({Rect{w, 1, 2 * w, kH - 1}, Place{3, 2}});
        // Cut at the screen's edges: the left and top of the picture, then the right and bottom.
        blits.push_back({Rect{37, 2, kW, kH}, Place{0, 0}});
        blits.push_back({Rect{0, 0, 203, 3}, Place{kW + 40 - 203, kH + 8 - 3}});
        expectBlits(format, blits);
    }
}

// Rows whose partial pixels lie in short runs between long opaque pieces: the opaque pieces
// are drawn apart from the blended runs, whole, in part, or cut by the rectangle's edges.
TEST_P(Blending, OpaquePiecesBetweenPartialRunsMatchTheReference) {
    for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        std::vector<std::pair<Rect, Place>> blits;
        blits.push_back({Rect{0, 0, kW, kH}, Place{20, 4}});
        for (std::int32_t left : {0, 1, 5, 40, 71, 130})
            for (std::int32_t w : {9, 33, 64, 150, kW - 130})
                if (left + w <= kW) blits.push_back({Rect{left, 0, left + w, kH}, Place{7, 3}});
        blits.push_back({Rect{3, 1, kW - 2, kH - 1}, Place{0, 0}});
        expectBlits(format, blits, rims);
    }
}

TEST_P(Blending, AFullyTransparentPixelIsDrawnAsItShowsOnceItsKeyIsNoMore) {
    // A new key set on the surface alone leaves the pixels of the old one opaque; those of
    // alpha 0 among them draw as a row without partial pixels would draw them.
    for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        Picture p = makePicture(format, 11);
        const ColorKey otherKey{kKey + 1, kKey + 1};
        ASSERT_EQ(p.surface->setColorKey(kColorKeySrcBlt, &otherKey), kOk);
        SurfacePtr screen = makeSurface(kW, kH, format);
        {
            const PixelWrite write = screen->write();
            for (std::int32_t y = 0; y < kH; ++y)
                std::memset(write.row(y), 0x5A, std::size_t(kW * bytesPerPixel(format)));
        }
        const std::uint32_t was = at(*screen, 0, 0);
        ASSERT_EQ(screen->bltFast(0, 0, p.surface.get(), nullptr, kBltFastSrcColorKey), kOk);
        for (std::int32_t y = 0; y < kH; ++y)
            for (std::int32_t x = 0; x < kW; ++x) {
                const std::size_t i = std::size_t(y * kW + x);
                const std::uint32_t a = p.alpha[i];
                const std::uint32_t want =
                    a == 0     ? kKey
                    : a == 255 ? p.colour[i]
                               : sourceOver(bytesPerPixel(format), p.colour[i], was, a);
                ASSERT_EQ(at(*screen, x, y), want) << kernels::activeInstructionSet().name << " "
                                                   << x << "," << y << " alpha " << a;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernelSet, Blending, ::testing::Values("avx512", "avx2", "portable"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(BlendingAfterWrites, AWriteMakesWhatItWritesOpaqueAndTheRestStillBlends) {
    Picture p = makePicture(PixelFormat::Rgb565, 3);
    Surface& s = *p.surface;
    // One pixel of alpha 64 (showing the key) written in its colour, one of alpha 200 written
    // as the key: now opaque and transparent as written.
    std::int32_t x64 = -1, x200 = -1;
    for (std::int32_t x = 0; x < kW; ++x) {
        if (p.alpha[std::size_t(kW + x)] == 64) x64 = x;
        if (p.alpha[std::size_t(kW + x)] == 200) x200 = x;
    }
    ASSERT_GE(x64, 0);
    ASSERT_GE(x200, 0);
    put(s, x64, 1, 0x1234);
    put(s, x200, 1, kKey);
    SurfacePtr screen = makeSurface(kW, kH, PixelFormat::Rgb565);
    {
        const PixelWrite write = screen->write();
        for (std::int32_t y = 0; y < kH; ++y)
            for (std::int32_t x = 0; x < kW; ++x)
                reinterpret_cast<std::uint16_t*>(write.row(y))[x] = 0xFFFF;
    }
    ASSERT_EQ(screen->bltFast(0, 0, &s, nullptr, kBltFastSrcColorKey), kOk);
    EXPECT_EQ(at(*screen, x64, 1), 0x1234u);
    EXPECT_EQ(at(*screen, x200, 1), 0xFFFFu);
    // Another partial pixel of that row still blends.
    const std::int32_t other = x64 + 1;
    const std::size_t i = std::size_t(kW + other);
    EXPECT_EQ(at(*screen, other, 1),
              p.alpha[i] == 255 ? p.colour[i] : sourceOver(2, p.colour[i], 0xFFFF, p.alpha[i]));
    // A lock is a write of every pixel: the picture is keyed as it shows.
    LockedSurface locked;
    ASSERT_EQ(s.lock(&locked), kOk);
    s.unlock();
    EXPECT_EQ(implOf(&s)->partials(), nullptr);
}

// A write across the middle of a row's run of partial pixels leaves partial pixels on both
// sides of it, in more runs than the row had when the picture was made: both still blend.
TEST(BlendingAfterWrites, AWriteAcrossARunLeavesBothSidesBlending) {
    Picture p = makePicture(PixelFormat::Rgb565, 5);
    Surface& s = *p.surface;
    {
        const PixelWrite write = s.write(Rect{100, 2, 140, 3});
        for (std::int32_t x = 100; x < 140; ++x)
            reinterpret_cast<std::uint16_t*>(write.row(2))[x] = 0x4321;
    }
    SurfacePtr screen = makeSurface(kW, kH, PixelFormat::Rgb565);
    {
        const PixelWrite write = screen->write();
        for (std::int32_t y = 0; y < kH; ++y)
            for (std::int32_t x = 0; x < kW; ++x)
                reinterpret_cast<std::uint16_t*>(write.row(y))[x] = 0xFFFF;
    }
    ASSERT_EQ(screen->bltFast(0, 0, &s, nullptr, kBltFastSrcColorKey), kOk);
    for (std::int32_t x = 0; x < kW; ++x) {
        const std::size_t i = std::size_t(2 * kW + x);
        const std::uint32_t want = x >= 100 && x < 140 ? 0x4321u
                                   : p.alpha[i] == 255
                                       ? p.colour[i]
                                       : sourceOver(2, p.colour[i], 0xFFFF, p.alpha[i]);
        ASSERT_EQ(at(*screen, x, 2), want) << "at " << x;
    }
}

}  // namespace orvex::platform::testing
