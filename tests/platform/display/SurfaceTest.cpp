// Surface memory, colour keys, locking, loss, device contexts and references.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/SurfaceImpl.h"
#include "platform/testing/Faults.h"
#include "platform/testing/TestHooks.h"
#include "support/SurfaceHelpers.h"

using namespace orvex::platform;
using orvex::testing::makeSurface;
using orvex::testing::SurfacePtr;

namespace {
// The faults are shared by all the tests in the process, and several tests end with one still set.
// Clearing them here, which happens even after a failed ASSERT, keeps them from the next test.
struct SurfaceTest : ::testing::Test {
    void TearDown() override { resetFaults(); }
};
}  // namespace

TEST_F(SurfaceTest, AllocationRefusesBadSizes) {
    struct Case {
        std::int32_t w, h;
        PixelFormat f;
        bool ok;
    };
    // Zero, negative and oversized sides are refused, and so is a surface whose sides are each
    // allowed but whose product is too large. The last row has a good size and is refused for its
    // format alone.
    const Case cases[] = {
        {1, 1, PixelFormat::Indexed8, true},
        {800, 600, PixelFormat::Rgb565, true},
        {kMaxSurfaceSide, 1, PixelFormat::Xrgb8888, true},
        {0, 10, PixelFormat::Rgb565, false},
        {10, 0, PixelFormat::Rgb565, false},
        {-5, 10, PixelFormat::Rgb565, false},
        {kMaxSurfaceSide + 1, 1, PixelFormat::Indexed8, false},
        {1, kMaxSurfaceSide + 1, PixelFormat::Indexed8, false},
        {kMaxSurfaceSide, kMaxSurfaceSide, PixelFormat::Xrgb8888, false},  // 1 GiB
        {10, 10, PixelFormat(24), false},
    };
    for (const Case& c : cases) {
        Surface::Impl impl;
        EXPECT_EQ(impl.allocate(c.w, c.h, c.f), c.ok) << c.w << "x" << c.h;
        // A refused allocation promises nothing about the pitch or the pixels, so they are not
        // looked at.
        if (!c.ok) continue;
        EXPECT_EQ(impl.pitch % 64, 0);
        EXPECT_GE(impl.pitch, c.w * bytesPerPixel(c.f));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(impl.pixels) % 64, 0u);
        // The slack after the last row lies inside the allocation.
        const std::uint8_t* end = impl.pixels + std::size_t(impl.pitch) * std::size_t(c.h) + 64;
        // A 1 x 1 indexed surface has a pitch of 64, so at least 128 bytes must follow its first
        // pixel: the row and 64 more.
        EXPECT_LE(end, impl.memory().data() + impl.memory().size());
    }
    // An address that is not null and is never followed, so the null found after the failure must
    // have been written by the call.
    Surface* s = reinterpret_cast<Surface*>(1);
    EXPECT_EQ(createSurfaceWithFormat(0, 4, PixelFormat::Rgb565, &s), kErrInvalidParams);
    EXPECT_EQ(s, nullptr);
    // At this level an oversized side counts as lack of memory, while Display::createSurface
    // answers the same side with kErrInvalidParams.
    EXPECT_EQ(createSurfaceWithFormat(kMaxSurfaceSide + 1, 4, PixelFormat::Rgb565, &s),
              kErrOutOfMemory);
}

// Rows are whole cache lines apart, and one line more when that would be a multiple of 512
// bytes (rows that far apart share a few sets of the data cache); the pitch a lock reports
// is the padded one, and the pixels of every row stay where it says.
TEST_F(SurfaceTest, PitchesAreCacheLinesAndSkipMultiplesOf512Bytes) {
    struct Case {
        std::int32_t w;
        PixelFormat f;
        std::int32_t pitch;
    };
    // The row's bytes are rounded up to 64, then 64 are added if the result divides by 512. 33
    // pixels of 2 bytes are 66, so 128. 256 pixels are 512, so 576. The rounding comes first: 481
    // single bytes become 512 and only then 576, and 1000 pixels go from 2000 to 2048 to 2112.
    const Case cases[] = {
        {1, PixelFormat::Indexed8, 64},         {33, PixelFormat::Rgb565, 128},
        {800, PixelFormat::Rgb565, 1600},       {640, PixelFormat::Rgb565, 1280},
        {256, PixelFormat::Rgb565, 576},        {512, PixelFormat::Indexed8, 576},
        {768, PixelFormat::Rgb565, 1600},       {1024, PixelFormat::Rgb565, 2112},
        {1000, PixelFormat::Rgb565, 2048 + 64}, {1024, PixelFormat::Xrgb8888, 4160},
        {1280, PixelFormat::Rgb565, 2624},      {481, PixelFormat::Indexed8, 576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(bytesPerPixel(c.f)));
        SurfacePtr s = makeSurface(c.w, 3, c.f);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->pitch(), c.pitch);
        LockedSurface l;
        ASSERT_EQ(s->lock(&l), kOk);
        EXPECT_EQ(l.pitch, c.pitch);
        // The last pixel of each row, written through the lock, is read back by a copy.
        const std::size_t last = std::size_t(c.w - 1) * std::size_t(bytesPerPixel(c.f));
        // For 33 pixels of 2 bytes the last pixel starts at byte 64 of its row, so row 2 is marked
        // at 2 * 128 + 64 = 320 with 0x42. A different mark in each row shows up rows that overlap
        // or are swapped.
        for (int y = 0; y < 3; ++y)
            static_cast<std::uint8_t*>(l.pixels)[std::size_t(y) * std::size_t(l.pitch) + last] =
                std::uint8_t(0x40 + y);
        ASSERT_EQ(s->unlock(), kOk);
        SurfacePtr copy = makeSurface(c.w, 3, c.f);
        // The null rectangle takes the whole source, and without a colour key no pixel is skipped,
        // so each mark must arrive.
        ASSERT_EQ(copy->bltFast(0, 0, s.get(), nullptr, kBltFastNoColorKey), kOk);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(copy->pixels()[std::size_t(y) * std::size_t(copy->pitch()) + last], 0x40 + y);
    }
}

TEST_F(SurfaceTest, DescriptionAndAccessors) {
    SurfacePtr s = makeSurface(33, 7, PixelFormat::Rgb565);
    SurfaceDesc d;
    ASSERT_EQ(s->getSurfaceDesc(&d), kOk);
    EXPECT_EQ(d.width, 33);
    EXPECT_EQ(d.height, 7);
    EXPECT_TRUE(d.flags & kSdWidth);
    EXPECT_EQ(s->width(), 33);
    EXPECT_EQ(s->format(), PixelFormat::Rgb565);
    // 33 pixels need 66 bytes, so the pitch is not the width in bytes, and rows must be stepped by
    // the pitch.
    EXPECT_EQ(s->pitch(), 128);
}

TEST_F(SurfaceTest, ColourKeysSetGetAndClear) {
    SurfacePtr s = makeSurface(4, 4, PixelFormat::Rgb565);
    ColorKey k;
    EXPECT_EQ(s->getColorKey(kColorKeySrcBlt, &k), kErrNoColorKey);
    EXPECT_EQ(s->getColorKey(kColorKeyDestBlt, &k), kErrNoColorKey);

    // A key is a range of raw pixel values in the surface's own format, not a colour. Equal ends
    // make it a single value, here full red in Rgb565.
    const ColorKey red{0xF800, 0xF800};
    ASSERT_EQ(s->setColorKey(kColorKeySrcBlt, &red), kOk);
    ASSERT_EQ(s->getColorKey(kColorKeySrcBlt, &k), kOk);
    EXPECT_EQ(k.low, 0xF800u);
    EXPECT_EQ(k.high, 0xF800u);
    EXPECT_EQ(s->getColorKey(kColorKeyDestBlt, &k), kErrNoColorKey);  // the kinds are separate

    // Null removes the key of that kind. It is not an error.
    ASSERT_EQ(s->setColorKey(kColorKeySrcBlt, nullptr), kOk);
    EXPECT_EQ(s->getColorKey(kColorKeySrcBlt, &k), kErrNoColorKey);

    faults().setColorKey = true;
    EXPECT_EQ(s->setColorKey(kColorKeyDestBlt, &red), kErrGeneric);
    // No destination key was ever stored, so this also shows that the failed call left none
    // behind.
    EXPECT_EQ(s->getColorKey(kColorKeyDestBlt, &k), kErrNoColorKey);
}

TEST_F(SurfaceTest, LockGivesPixelsPitchAndBitCount) {
    struct Case {
        PixelFormat f;
        std::uint32_t bits;
    };
    for (const Case& c : {Case{PixelFormat::Indexed8, 8}, Case{PixelFormat::Rgb565, 16},
                          Case{PixelFormat::Xrgb8888, 32}}) {
        SurfacePtr s = makeSurface(5, 3, c.f);
        // Unlocking without a lock is an error, both before the first lock and after the matching
        // unlock.
        EXPECT_EQ(s->unlock(), kErrNotLocked);
        LockedSurface l;
        ASSERT_EQ(s->lock(&l), kOk);
        // The lock hands out the surface's own memory, not a copy, so writes through it take
        // effect directly.
        EXPECT_EQ(l.pixels, s->pixels());
        EXPECT_EQ(l.pitch, s->pitch());
        EXPECT_EQ(l.rgbBitCount, c.bits);
        EXPECT_EQ(s->unlock(), kOk);
        EXPECT_EQ(s->unlock(), kErrNotLocked);
    }
}

TEST_F(SurfaceTest, LockFaults) {
    SurfacePtr s = makeSurface(5, 3, PixelFormat::Rgb565);
    LockedSurface l;
    // This fault is a counter: each refused lock takes one off, so 2 means two refusals and then
    // success. A caller that tries again gets through.
    faults().lockStillDrawing = 2;
    EXPECT_EQ(s->lock(&l), kErrWasStillDrawing);
    EXPECT_EQ(s->lock(&l), kErrWasStillDrawing);
    EXPECT_EQ(s->lock(&l), kOk);
    EXPECT_EQ(faults().lockStillDrawing, 0);
    EXPECT_EQ(s->unlock(), kOk);
    faults().lock = true;
    EXPECT_EQ(s->lock(&l), kErrGeneric);
    // A failed lock leaves the surface unlocked, so the caller must not unlock after it.
    EXPECT_EQ(s->unlock(), kErrNotLocked);
}

TEST_F(SurfaceTest, ColourWrittenThroughADeviceContextReadsBackRawFromTheFirstWord) {
    // How the engine finds a surface's value for a colour: set pixel (0, 0), lock, read.
    struct Case {
        PixelFormat f;
        ColorRef colour;
        std::uint32_t value;
    };
    const Case cases[] = {{PixelFormat::Rgb565, rgb(255, 0, 255), 0xF81F},
                          {PixelFormat::Xrgb8888, rgb(1, 2, 3), 0x00010203},
                          {PixelFormat::Rgb565, rgb(0, 0, 0), 0}};
    for (const Case& c : cases) {
        SurfacePtr s = makeSurface(3, 2, c.f);
        // All bits start set, so black has to be really written to read back as 0.
        orvex::testing::fillRaw(*s, 0xFFFFFFFFu);
        DeviceContext* dc = nullptr;
        ASSERT_EQ(s->getDC(&dc), kOk);
        dc->setPixel(0, 0, c.colour);
        ASSERT_EQ(s->releaseDC(dc), kOk);
        LockedSurface l;
        ASSERT_EQ(s->lock(&l), kOk);
        std::uint32_t word;
        std::memcpy(&word, l.pixels, 4);
        // Four bytes are read whatever the format. At 16 bits the upper half is the next pixel,
        // still 0xFFFF, and the mask 0xFFFF leaves the 0xF81F of the first. A 32-bit word is left
        // alone, as shifting a 32-bit 1 by 32 is undefined.
        if (l.rgbBitCount < 32) word &= (1u << l.rgbBitCount) - 1;
        EXPECT_EQ(word, c.value);
        s->unlock();
    }
}

TEST_F(SurfaceTest, LossFollowsTheFaultsForPrimaryAndBackBufferOnly) {
    SurfacePtr plain = makeSurface(4, 4, PixelFormat::Rgb565);
    SurfacePtr front = makeSurface(4, 4, PixelFormat::Rgb565);
    SurfacePtr back = makeSurface(4, 4, PixelFormat::Rgb565);
    // The roles are set by hand because a surface's caps decide which fault applies to it.
    implOf(front.get())->caps = kCapsPrimarySurface | kCapsFlip | kCapsComplex;
    implOf(back.get())->caps = kCapsBackBuffer;
    EXPECT_EQ(front->isLost(), kOk);
    // These faults hold the result itself, so the front and back buffers can report different
    // errors at the same time.
    faults().primaryLost = kErrSurfaceLost;
    faults().backBufferLost = kErrGeneric;
    EXPECT_EQ(front->isLost(), kErrSurfaceLost);
    EXPECT_EQ(back->isLost(), kErrGeneric);
    EXPECT_EQ(plain->isLost(), kOk);
    EXPECT_EQ(plain->restore(), kOk);
}

TEST_F(SurfaceTest, DeviceContextsComeAndGo) {
    SurfacePtr s = makeSurface(4, 4, PixelFormat::Rgb565);
    DeviceContext *a = nullptr, *b = nullptr;
    ASSERT_EQ(s->getDC(&a), kOk);
    ASSERT_EQ(s->getDC(&b), kOk);  // several at once
    EXPECT_EQ(implOf(s.get())->dcCount, 2);
    EXPECT_EQ(s->releaseDC(nullptr), kErrInvalidParams);
    faults().releaseDC = true;
    EXPECT_NE(s->releaseDC(a), kOk);
    faults().releaseDC = false;
    EXPECT_EQ(s->releaseDC(b), kOk);
    // Only the release of b succeeded, yet the count falls from 2 to 0: a release refused by the
    // fault still gives the context up. The null one changed nothing.
    EXPECT_EQ(implOf(s.get())->dcCount, 0);

    faults().getDC = true;
    // Not null at the start, so the check below proves that the failed call cleared it.
    DeviceContext* c = reinterpret_cast<DeviceContext*>(1);
    EXPECT_NE(s->getDC(&c), kOk);
    EXPECT_EQ(c, nullptr);
}

TEST_F(SurfaceTest, ReleasingAFlippingChainInEitherOrder) {
    for (bool backFirst : {true, false}) {
        // Plain pointers are used instead of SurfacePtr, because the order of the releases is what
        // is tested.
        Surface* front = nullptr;
        Surface* back = nullptr;
        ASSERT_EQ(createSurfaceWithFormat(8, 8, PixelFormat::Rgb565, &front), kOk);
        ASSERT_EQ(createSurfaceWithFormat(8, 8, PixelFormat::Rgb565, &back), kOk);
        implOf(front)->caps = kCapsPrimarySurface;
        implOf(back)->caps = kCapsBackBuffer;
        implOf(front)->backBuffer = back;  // the chain's own reference
        // A link back that holds no reference. If it held one, the two surfaces would keep each
        // other alive.
        implOf(back)->primary = front;
        back->addRef();  // the caller's reference, as getAttachedSurface gives
        if (backFirst) {
            // The count goes from 2, the chain and the caller, to 1, so back may still be read on
            // the next line.
            back->release();
            EXPECT_EQ(implOf(back)->refCount, 1);  // still held by the chain
            front->release();                      // frees both
        } else {
            front->release();  // drops the chain's reference
            EXPECT_EQ(implOf(back)->refCount, 1);
            // The front is gone, so the link to it must be cleared or the surviving back buffer
            // would point at freed memory.
            EXPECT_EQ(implOf(back)->primary, nullptr);
            // This was the last reference, so the back buffer is freed here and must not be
            // touched again.
            back->release();
        }
    }
}
