// Source-keyed blits through a picture's opaque-span table give the same pixels as the
// plain keyed loop: on every kind of content, for rectangles that do and do not line up
// with the table's column blocks, in both modes that use the source key, with every set
// of kernels, whether the rectangle is new to the table or kept from before, and after
// every kind of write to the picture (each must reach the table, or the blit would draw
// what the picture used to hold).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "platform/display/SurfaceImpl.h"
#include "platform/display/blit/BlitKernels.h"
#include "platform/display/blit/KernelChoice.h"
#include "support/SurfaceHelpers.h"

using namespace orvex::platform;
using orvex::testing::fillRaw;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::rawPixels;
using orvex::testing::setRawPixel;
using orvex::testing::SurfacePtr;

namespace {

constexpr std::uint32_t kSrcKey = 0x21, kDestKey = 0x42;
constexpr std::int32_t kW = 200, kH = 150;

// The picture content classes the engine meets: shapes with large opaque areas, a few
// scattered pixels, per-pixel noise, nothing at all, everything.
// Seams: opaque rows broken by one key pixel on either side of a block edge, or not at
// all, so that a row is one run or two where the table's blocks meet.
enum class Content { Dense, Sparse, Noise, Empty, Full, Seams };

void paint(Surface& s, Content content, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) {
            bool opaque = false;
            switch (content) {
                case Content::Dense: {
                    const int cx = x % 64 - 32, cy = y % 64 - 32;  // one disc per 64 x 64 cell
                    const int ex = x - 120, ey = (y - 70) * 2;     // and an ellipse across cells
                    opaque = cx * cx + cy * cy < 900 || ex * ex + ey * ey < 3000;
                    break;
                }
                case Content::Sparse:
                    opaque = random() % 50 == 0;
                    break;
                case Content::Noise:
                    opaque = random() % 2 == 0;
                    break;
                case Content::Empty:
                    break;
                case Content::Full:
                    opaque = true;
                    break;
                case Content::Seams: {
                    static const int kHoles[] = {-1, 63, 64, 127, 128, 37, 190};
                    opaque = x != kHoles[y % 7];
                    break;
                }
            }
            setRawPixel(s, x, y, opaque ? 1 + random() % 200 : kSrcKey);
        }
}

SurfacePtr keyedSource(PixelFormat f, Content content) {
    SurfacePtr s = makeSurface(kW, kH, f);
    paint(*s, content, 7);
    const ColorKey key{kSrcKey, kSrcKey};
    EXPECT_EQ(s->setColorKey(kColorKeySrcBlt, &key), kOk);
    return s;
}

SurfacePtr target(PixelFormat f) {
    SurfacePtr t = makeSurface(kW, kH, f);
    std::mt19937 random(11);
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x)
            setRawPixel(*t, x, y, random() % 3 == 0 ? kDestKey : 100 + random() % 100);
    const ColorKey key{kDestKey, kDestKey};
    EXPECT_EQ(t->setColorKey(kColorKeyDestBlt, &key), kOk);
    return t;
}

// What a keyed blit of r from src to (x, y) of dst must leave, pixel by pixel.
std::vector<std::uint32_t> expected(const Surface& src, const Surface& dst, const Rect& r,
                                    std::int32_t x, std::int32_t y, std::uint32_t flags) {
    std::vector<std::uint32_t> out = rawPixels(dst);
    for (std::int32_t ty = y; ty < y + r.bottom - r.top; ++ty)
        for (std::int32_t tx = x; tx < x + r.right - r.left; ++tx) {
            std::uint32_t& d = out[std::size_t(ty) * std::size_t(dst.width()) + std::size_t(tx)];
            const std::uint32_t s = rawPixel(src, r.left + tx - x, r.top + ty - y);
            if (s != kSrcKey && (!(flags & kBltFastDestColorKey) || d == kDestKey)) d = s;
        }
    return out;
}

const Surface& constant(const SurfacePtr& s) { return *s; }  // reads that write nothing

bool hasTable(const SurfacePtr& s) { return implOf(s.get())->hasSpanTable(); }

const std::uint32_t kModes[] = {kBltFastSrcColorKey, kBltFastSrcColorKey | kBltFastDestColorKey};

struct Placement {
    const char* what;
    Rect from;
    std::int32_t x, y;
};
const Placement kPlacements[] = {
    {"one aligned cell", {64, 0, 128, 64}, 10, 20},
    {"a cell off the blocks", {37, 21, 101, 85}, 0, 0},
    {"one column", {63, 5, 64, 149}, 199, 1},
    {"a row across every block", {0, 99, 200, 100}, 0, 149},
    {"the whole picture", {0, 0, 200, 150}, 0, 0},
    {"the last partial block", {190, 140, 200, 150}, 3, 3},
};

}  // namespace

TEST(OpaqueSpans, KeyedBlitsThroughTheTableMatchThePlainLoopOnEveryContent) {
    for (const kernels::InstructionSet* set : kernels::supportedInstructionSets()) {
        ASSERT_TRUE(kernels::useInstructionSet(set->name));
        for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888})
            for (Content content : {Content::Dense, Content::Sparse, Content::Noise, Content::Empty,
                                    Content::Full, Content::Seams})
                for (const Placement& p : kPlacements)
                    for (std::uint32_t flags : kModes) {
                        SCOPED_TRACE(::testing::Message()
                                     << set->name << ", format " << int(f) << ", content "
                                     << int(content) << ", " << p.what << ", flags " << flags);
                        SurfacePtr src = keyedSource(f, content);
                        SurfacePtr probe = target(f);
                        const auto want =
                            expected(constant(src), constant(probe), p.from, p.x, p.y, flags);
                        // The first keyed read after a change goes without a table, the
                        // second builds one and works the rows out, the third keeps them,
                        // the fourth packs their pixels, the fifth reads those.
                        for (int i = 0; i < 5; ++i) {
                            SurfacePtr dst = target(f);
                            ASSERT_EQ(dst->bltFast(p.x, p.y, src.get(), &p.from, flags), kOk);
                            EXPECT_EQ(hasTable(src), i > 0) << "blit " << i;
                            EXPECT_EQ(rawPixels(constant(dst)), want) << "blit " << i;
                        }
                    }
    }
    kernels::useInstructionSet("");
}

TEST(OpaqueSpans, RectanglesCutFromAKeptOneMatchThePlainLoop) {
    // The cell is kept with its rows and pixels; then pieces of it, as the screen's edges
    // cut a tile or a sprite, are drawn for the first, second, third and fourth time. The
    // last piece shares no corner with the cell and works its rows out alone.
    const Rect cell{37, 21, 165, 85};
    const Rect pieces[] = {{37, 21, 100, 85},  {37, 21, 165, 40}, {37, 21, 64, 22},
                           {101, 30, 165, 85}, {38, 84, 165, 85}, {60, 30, 120, 70}};
    for (const kernels::InstructionSet* set : kernels::supportedInstructionSets()) {
        ASSERT_TRUE(kernels::useInstructionSet(set->name));
        for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888})
            for (Content content : {Content::Dense, Content::Noise, Content::Seams})
                for (std::uint32_t flags : kModes) {
                    SCOPED_TRACE(::testing::Message()
                                 << set->name << ", format " << int(f) << ", content "
                                 << int(content) << ", flags " << flags);
                    SurfacePtr src = keyedSource(f, content);
                    SurfacePtr scratch = target(f);
                    for (int i = 0; i < 4; ++i)
                        ASSERT_EQ(scratch->bltFast(0, 0, src.get(), &cell, flags), kOk);
                    // The second round after a write into the cell, which drops it.
                    for (int round = 0; round < 2; ++round)
                        for (const Rect& piece : pieces)
                            for (int i = 0; i < 4; ++i) {
                                if (round == 1 && i == 0 && &piece == pieces) {
                                    SurfacePtr patch = makeSurface(30, 30, f);
                                    fillRaw(*patch, 77);
                                    ASSERT_EQ(
                                        src->bltFast(50, 40, patch.get(), nullptr, kBltFastWait),
                                        kOk);
                                }
                                SurfacePtr dst = target(f);
                                const auto want =
                                    expected(constant(src), constant(dst), piece, 3, 4, flags);
                                ASSERT_EQ(dst->bltFast(3, 4, src.get(), &piece, flags), kOk);
                                EXPECT_EQ(rawPixels(constant(dst)), want)
                                    << "piece " << piece.left << "," << piece.top << " "
                                    << piece.right << "," << piece.bottom << ", blit " << i
                                    << ", round " << round;
                            }
                }
    }
    kernels::useInstructionSet("");
}

TEST(OpaqueSpans, AWriteOutsideAKeptRectangleLeavesItAndOneInsideIsSeen) {
    // On the sparse picture the patch makes transparent pixels opaque; on the full one it
    // only changes the values of opaque ones, which leaves the extents as they were.
    for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888})
        for (Content content : {Content::Sparse, Content::Full}) {
            SCOPED_TRACE(::testing::Message()
                         << "format " << int(f) << ", content " << int(content));
            SurfacePtr src = keyedSource(f, content);
            const Rect cell{64, 0, 128, 64};
            SurfacePtr scratch = target(f);
            SurfacePtr patch = makeSurface(8, 8, f);
            // Before each patch the cell is kept with its rows and packed pixels. 8 x 8 patches:
            // below the cell, beside it in its rows, then reaching into it across its right edge,
            // its left edge and its bottom.
            struct Patch {
                std::int32_t x, y;
                std::uint32_t value;
            };
            for (const Patch& at : {Patch{80, 100, 55}, Patch{140, 10, 56}, Patch{124, 10, 57},
                                    Patch{60, 40, 58}, Patch{80, 60, 66}}) {
                for (int i = 0; i < 4; ++i)
                    ASSERT_EQ(scratch->bltFast(0, 0, src.get(), &cell, kBltFastSrcColorKey), kOk);
                fillRaw(*patch, at.value);
                ASSERT_EQ(src->bltFast(at.x, at.y, patch.get(), nullptr, kBltFastWait), kOk);
                SurfacePtr dst = target(f);
                const auto want =
                    expected(constant(src), constant(dst), cell, 5, 5, kBltFastSrcColorKey);
                ASSERT_EQ(dst->bltFast(5, 5, src.get(), &cell, kBltFastSrcColorKey), kOk);
                EXPECT_EQ(rawPixels(constant(dst)), want) << "patch at " << at.x << "," << at.y;
            }
        }
}

TEST(OpaqueSpans, EveryWriteToThePictureIsSeenByTheNextKeyedBlit) {
    // Each write turns transparent pixels of the cell drawn below opaque (or the key of
    // the picture changes); a stale table would leave them out.
    struct Write {
        const char* what;
        std::function<void(Surface&)> apply;
    };
    const Write writes[] = {
        {"a blit into it",
         [](Surface& s) {
             SurfacePtr patch = makeSurface(16, 16, s.format());
             fillRaw(*patch, 77);
             ASSERT_EQ(s.bltFast(70, 10, patch.get(), nullptr, kBltFastWait), kOk);
         }},
        {"a keyed blit into it",
         [](Surface& s) {
             SurfacePtr patch = makeSurface(16, 16, s.format());
             fillRaw(*patch, 78);
             const ColorKey key{kSrcKey, kSrcKey};
             ASSERT_EQ(patch->setColorKey(kColorKeySrcBlt, &key), kOk);
             ASSERT_EQ(s.bltFast(90, 30, patch.get(), nullptr, kBltFastSrcColorKey), kOk);
         }},
        {"a lock",
         [](Surface& s) {
             LockedSurface locked;
             ASSERT_EQ(s.lock(&locked), kOk);
             const std::size_t bpp = std::size_t(bytesPerPixel(s.format()));
             for (std::int32_t y = 0; y < 64; y += 7)
                 locked.pixels[std::size_t(y) * std::size_t(locked.pitch) + (64 + 5) * bpp] = 9;
             ASSERT_EQ(s.unlock(), kOk);
         }},
        {"a pixel through a device context",
         [](Surface& s) {
             DeviceContext* dc = nullptr;
             ASSERT_EQ(s.getDC(&dc), kOk);
             dc->setPixel(100, 40, 0x00FFFFFF);
             ASSERT_EQ(s.releaseDC(dc), kOk);
         }},
        {"a fill through a device context",
         [](Surface& s) {
             DeviceContext* dc = nullptr;
             ASSERT_EQ(s.getDC(&dc), kOk);
             Brush* brush = createSolidBrush(0x00FFFFFF);
             dc->fillRect(Rect{65, 50, 120, 60}, brush);
             deleteBrush(brush);
             ASSERT_EQ(s.releaseDC(dc), kOk);
         }},
        {"a write of one pixel", [](Surface& s) { setRawPixel(s, 110, 33, 5); }},
        {"a new source key",
         [](Surface& s) {
             const ColorKey key{kDestKey, kDestKey};
             ASSERT_EQ(s.setColorKey(kColorKeySrcBlt, &key), kOk);
         }},
    };
    const Rect cell{64, 0, 128, 64};
    for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888})
        for (const Write& write : writes) {
            SCOPED_TRACE(::testing::Message() << "format " << int(f) << ", " << write.what);
            SurfacePtr src = keyedSource(f, Content::Sparse);
            SurfacePtr scratch = target(f);
            for (int i = 0; i < 4; ++i)  // the table built, the cell kept and packed
                ASSERT_EQ(scratch->bltFast(0, 0, src.get(), &cell, kBltFastSrcColorKey), kOk);
            ASSERT_TRUE(hasTable(src));

            write.apply(*src);
            ColorKey key;
            ASSERT_EQ(src->getColorKey(kColorKeySrcBlt, &key), kOk);
            for (int i = 0; i < 2; ++i) {  // without the table, then with a new one
                SurfacePtr dst = target(f);
                std::vector<std::uint32_t> want = rawPixels(constant(dst));
                for (std::int32_t y = 0; y < 64; ++y)
                    for (std::int32_t x = 0; x < 64; ++x) {
                        const std::uint32_t s = rawPixel(constant(src), 64 + x, y);
                        if (s != key.low) want[std::size_t(y + 5) * kW + std::size_t(x + 5)] = s;
                    }
                ASSERT_EQ(dst->bltFast(5, 5, src.get(), &cell, kBltFastSrcColorKey), kOk);
                EXPECT_EQ(rawPixels(constant(dst)), want) << "keyed blit " << i;
            }
        }
}

// Two writes at two places between keyed blits: the area read again must hold both, on
// whichever side of the first the second lies, and the whole of each (a patch that crosses
// the table's column blocks, so that an area cut short at either end misses some of it).
TEST(OpaqueSpans, TwoWritesBetweenKeyedBlitsAreBothSeen) {
    struct Second {
        const char* side;
        std::int32_t x, y;
    };
    const Second seconds[] = {
        {"right", 135, 70}, {"left", 5, 70}, {"above", 90, 10}, {"below", 90, 140}};
    const Rect whole{0, 0, kW, kH};
    for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888})
        for (const Second& second : seconds) {
            SCOPED_TRACE(::testing::Message() << "format " << int(f) << ", " << second.side);
            SurfacePtr src = keyedSource(f, Content::Empty);
            SurfacePtr scratch = target(f);
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(scratch->bltFast(0, 0, src.get(), &whole, kBltFastSrcColorKey), kOk);
            ASSERT_TRUE(hasTable(src));

            setRawPixel(*src, 100, 72, 5);
            SurfacePtr patch = makeSurface(60, 3, f);
            fillRaw(*patch, 6);
            ASSERT_EQ(src->bltFast(second.x, second.y, patch.get(), nullptr, kBltFastWait), kOk);
            SurfacePtr dst = target(f);
            const std::vector<std::uint32_t> want =
                expected(constant(src), constant(dst), whole, 0, 0, kBltFastSrcColorKey);
            ASSERT_EQ(dst->bltFast(0, 0, src.get(), &whole, kBltFastSrcColorKey), kOk);
            EXPECT_EQ(rawPixel(constant(dst), 100, 72), 5u);
            EXPECT_EQ(rawPixel(constant(dst), second.x + 59, second.y + 2), 6u);
            EXPECT_EQ(rawPixels(constant(dst)), want);
        }
}

TEST(OpaqueSpans, AFullyTransparentRectangleLeavesTheTargetAlone) {
    SurfacePtr src = keyedSource(PixelFormat::Rgb565, Content::Empty);
    SurfacePtr dst = target(PixelFormat::Rgb565);
    const auto before = rawPixels(constant(dst));
    const Rect r{0, 0, kW, kH};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(dst->bltFast(0, 0, src.get(), &r, kBltFastSrcColorKey), kOk);
    EXPECT_TRUE(hasTable(src));
    EXPECT_EQ(rawPixels(constant(dst)), before);
}

TEST(OpaqueSpans, DrawingThroughADeviceContextStillHeldIsSeenByTheNextKeyedBlit) {
    SurfacePtr src = keyedSource(PixelFormat::Rgb565, Content::Empty);
    DeviceContext* dc = nullptr;
    ASSERT_EQ(src->getDC(&dc), kOk);
    const Rect r{0, 0, kW, kH};
    SurfacePtr dst = target(PixelFormat::Rgb565);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(dst->bltFast(0, 0, src.get(), &r, kBltFastSrcColorKey), kOk);
    ASSERT_TRUE(hasTable(src));
    dc->setPixel(30, 40, 0x00FFFFFF);
    ASSERT_EQ(dst->bltFast(0, 0, src.get(), &r, kBltFastSrcColorKey), kOk);
    EXPECT_EQ(rawPixel(constant(dst), 30, 40), rawPixel(constant(src), 30, 40));
    EXPECT_NE(rawPixel(constant(dst), 30, 40), kSrcKey);
    ASSERT_EQ(src->releaseDC(dc), kOk);
}
