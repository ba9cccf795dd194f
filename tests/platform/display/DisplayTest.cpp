// The display object: caps, the mode rules, surfaces and their faults, flip, palette.
#include <iostream>
#include <sstream>

#include "platform/Driver.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/testing/Faults.h"
#include "platform/testing/HeadlessControls.h"
#include "support/HeadlessPlatform.h"

namespace orvex::platform::testing {
namespace {

// The window has no size of its own. The tests take their sizes from the display mode and the
// surfaces.
Window* newWindow() {
    return createWindow("STATIC", "ORVEX Startup", kWsPopup | kWsVisible, 0, 0, 0, 0);
}

// The flags name the fields that are filled in. No pixel format is given, so the surface takes the
// display's current one.
SurfaceDesc offscreen(int w, int h) {
    SurfaceDesc d;
    d.flags = kSdCaps | kSdWidth | kSdHeight;
    d.caps = kCapsOffscreenPlain;
    d.width = w;
    d.height = h;
    return d;
}

// No width or height is given, because the primary takes its size from the display mode. One back
// buffer makes a flipping pair.
SurfaceDesc primaryDesc() {
    SurfaceDesc d;
    d.flags = kSdCaps | kSdBackBufferCount;
    d.caps = kCapsPrimarySurface | kCapsFlip | kCapsComplex;
    d.backBufferCount = 1;
    return d;
}

class DisplayObject : public HeadlessPlatform {
protected:
    // The base class goes first, since the window and display are made on the platform it
    // prepares. If the ASSERT fails, the test body is skipped but TearDown still runs.
    void SetUp() override {
        HeadlessPlatform::SetUp();
        window = newWindow();
        ASSERT_EQ(createDisplay(&display), kOk);
    }
    // Undone in the reverse order of SetUp. The null check covers a display that was never made
    // and tests that release it themselves, which must then set the pointer to null or it would be
    // released twice.
    void TearDown() override {
        if (display) display->release();
        destroyWindow(window);
        HeadlessPlatform::TearDown();
    }
    Display* display = nullptr;
    Window* window = nullptr;
};

// Both records must carry their size before the call. Filling in the driver's alone is still
// refused, so neither record is optional here.
TEST_F(DisplayObject, CapsNeedSizedRecordsAndReportTheColourKeys) {
    Caps driver, emulation;
    EXPECT_EQ(display->getCaps(&driver, &emulation), kErrInvalidParams);
    driver.sizeBytes = kCapsRecordSize;
    EXPECT_EQ(display->getCaps(&driver, &emulation), kErrInvalidParams);
    emulation.sizeBytes = kCapsRecordSize;

    ASSERT_EQ(display->getCaps(&driver, &emulation), kOk);
    EXPECT_EQ(driver.colorKeyCaps, kColorKeyCapsSrcBlt | kColorKeyCapsDestBlt);

    // This fault takes away one capability bit and the call still succeeds, unlike the getCaps
    // fault below, which fails the call even with well-formed records.
    faults().noDestColorKey = true;
    ASSERT_EQ(display->getCaps(&driver, &emulation), kOk);
    EXPECT_EQ(driver.colorKeyCaps, kColorKeyCapsSrcBlt);

    faults().getCaps = true;
    EXPECT_EQ(display->getCaps(&driver, &emulation), kErrGeneric);
}

// A cooperative level must be set before a mode, and the exclusive level needs a window.
TEST_F(DisplayObject, DisplayModeRules) {
    EXPECT_EQ(display->setDisplayMode(800, 600, 16, 0, 0), kErrNoCooperativeLevelSet);
    EXPECT_EQ(display->setCooperativeLevel(nullptr, kCoopFullscreen | kCoopExclusive),
              kErrInvalidParams);
    ASSERT_EQ(display->setCooperativeLevel(window, kCoopFullscreen | kCoopExclusive), kOk);

    struct Case {
        int w, h, bits;
        Result expected;
    };
    // Bad depths and bad sizes give different errors. The widths 8192 and 8193 stand on either
    // side of the limit. The order of the rows matters: the last accepted one is 16-bit, and the
    // format check after the loop relies on it.
    const Case cases[] = {
        {800, 600, 24, kErrUnsupported},
        {800, 600, 15, kErrUnsupported},
        {0, 600, 16, kErrInvalidParams},
        {800, -1, 16, kErrInvalidParams},
        {8193, 600, 16, kErrInvalidParams},
        {1, 1, 8, kOk},
        {8192, 16, 32, kOk},
        {800, 600, 16, kOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display->setDisplayMode(c.w, c.h, c.bits, 0, 0), c.expected)
            << c.w << "x" << c.h << "x" << c.bits;
    EXPECT_EQ(displayFormat(), PixelFormat::Rgb565);

    faults().displayMode = true;
    // The refused mode is 32-bit on purpose. Had it taken effect, the format would have become
    // Xrgb8888.
    EXPECT_EQ(display->setDisplayMode(640, 480, 32, 0, 0), kErrGeneric);
    EXPECT_EQ(displayFormat(), PixelFormat::Rgb565) << "a refused mode changes nothing";
}

TEST_F(DisplayObject, CooperativeLevelFault) {
    faults().cooperativeLevel = true;
    EXPECT_NE(display->setCooperativeLevel(window, kCoopFullscreen | kCoopExclusive), kOk);
}

// The primary is asked for three times before it may succeed: with no cooperative level, with a
// level but no mode, and with both but a fault set.
TEST_F(DisplayObject, PrimaryNeedsAModeAndCarriesABackBufferOfItsSize) {
    Surface* primary = nullptr;
    EXPECT_NE(display->createSurface(primaryDesc(), &primary), kOk);
    ASSERT_EQ(display->setCooperativeLevel(window, kCoopFullscreen | kCoopExclusive), kOk);
    EXPECT_NE(display->createSurface(primaryDesc(), &primary), kOk);
    ASSERT_EQ(display->setDisplayMode(320, 200, 32, 0, 0), kOk);

    faults().createPrimary = true;
    EXPECT_NE(display->createSurface(primaryDesc(), &primary), kOk);
    EXPECT_EQ(primary, nullptr);
    faults().createPrimary = false;

    ASSERT_EQ(display->createSurface(primaryDesc(), &primary), kOk);
    EXPECT_EQ(primary->width(), 320);
    EXPECT_EQ(primary->height(), 200);
    EXPECT_EQ(primary->format(), PixelFormat::Xrgb8888);

    Surface* back = nullptr;
    faults().attachedBackBuffer = true;
    // The fault refuses the back buffer although the primary already has one, so a caller must
    // handle this failure after a successful createSurface.
    EXPECT_NE(primary->getAttachedSurface(kCapsBackBuffer, &back), kOk);
    faults().attachedBackBuffer = false;
    ASSERT_EQ(primary->getAttachedSurface(kCapsBackBuffer, &back), kOk);
    SurfaceDesc desc;
    ASSERT_EQ(back->getSurfaceDesc(&desc), kOk);
    EXPECT_EQ(desc.caps & kCapsBackBuffer, kCapsBackBuffer);
    EXPECT_EQ(back->width(), 320);
    EXPECT_EQ(back->format(), PixelFormat::Xrgb8888);

    Surface* second = nullptr;
    EXPECT_NE(display->createSurface(primaryDesc(), &second), kOk) << "one primary at a time";
    // getAttachedSurface gave the caller a reference of its own, so the back buffer is released as
    // well as the primary. A reference kept here would outlive the chain.
    back->release();
    primary->release();
    EXPECT_EQ(display->createSurface(primaryDesc(), &second), kOk)
        << "a released primary may be replaced";
    second->release();
}

TEST_F(DisplayObject, OffscreenSurfacesTakeTheDisplayFormatAndTheCountedFault) {
    Surface* s = nullptr;
    ASSERT_EQ(display->createSurface(offscreen(7, 3), &s), kOk);
    EXPECT_EQ(s->format(), PixelFormat::Indexed8) << "8-bit before any mode";
    s->release();

    // Level 0, without the fullscreen and exclusive flags, is enough to allow a mode.
    ASSERT_EQ(display->setCooperativeLevel(window, 0), kOk);
    ASSERT_EQ(display->setDisplayMode(64, 64, 32, 0, 0), kOk);
    ASSERT_EQ(display->createSurface(offscreen(7, 3), &s), kOk);
    EXPECT_EQ(s->width(), 7);
    EXPECT_EQ(s->height(), 3);
    EXPECT_EQ(s->format(), PixelFormat::Xrgb8888);
    s->release();

    EXPECT_EQ(display->createSurface(offscreen(0, 3), &s), kErrInvalidParams);
    EXPECT_EQ(display->createSurface(offscreen(kMaxSurfaceSide + 1, 1), &s), kErrInvalidParams);
    // Each side is within the limit, but at four bytes a pixel the product is too large, so the
    // error is lack of memory and not a bad parameter.
    EXPECT_EQ(display->createSurface(offscreen(kMaxSurfaceSide, kMaxSurfaceSide), &s),
              kErrOutOfMemory);
    // Before these calls s still held the address of the released surface, so null shows that a
    // failed create clears the pointer it was given.
    EXPECT_EQ(s, nullptr);

    // The fault lets two creations through and then refuses the later ones too, not just the
    // third. Each surface is released at once, so the refusals do not come from surfaces piling
    // up.
    faults().createSurfaceAfter = 2;
    Result results[4];
    for (Result& r : results) {
        Surface* made = nullptr;
        r = display->createSurface(offscreen(4, 4), &made);
        if (made) made->release();
    }
    EXPECT_EQ(results[0], kOk);
    EXPECT_EQ(results[1], kOk);
    EXPECT_NE(results[2], kOk);
    EXPECT_NE(results[3], kOk);
}

TEST_F(DisplayObject, FlipTradesThePicturesAndCountsOnlySuccessfulFlips) {
    OpenDisplay open(16, 8, 16);
    ASSERT_TRUE(open.ready());
    // The addresses are taken before the flip, to be compared after it. A pixel pointer kept
    // across a flip belongs to the other surface from then on.
    const std::uint8_t* frontMemory = open.primary->pixels();
    const std::uint8_t* backMemory = open.back->pixels();
    // A different mark in each buffer tells a swap from a copy: after the flip 0xAB is in front
    // and 0x12 behind, where a copy would leave 0xAB in both.
    open.back->write().row(0)[0] = 0xAB;
    open.primary->write().row(0)[0] = 0x12;

    ASSERT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
    EXPECT_EQ(open.primary->pixels(), backMemory) << "no copy: the memory changes hands";
    EXPECT_EQ(open.back->pixels(), frontMemory);
    EXPECT_EQ(open.primary->pixels()[0], 0xAB);
    EXPECT_EQ(open.back->pixels()[0], 0x12);
    EXPECT_EQ(headless::flipCount(), 1u);

    // A failed flip must neither swap nor count, so the front still shows 0xAB and the count stays
    // at 1.
    faults().flip = true;
    EXPECT_EQ(open.primary->flip(nullptr, kFlipWait), kErrGeneric);
    EXPECT_EQ(headless::flipCount(), 1u);
    EXPECT_EQ(open.primary->pixels()[0], 0xAB);
    faults().flip = false;

    EXPECT_NE(open.back->flip(nullptr, kFlipWait), kOk) << "only the primary flips";
}

TEST_F(DisplayObject, DisplayPaletteIsTheColourCubeUntilOneIsSet) {
    display->release();  // the fixture's display: each OpenDisplay below starts afresh
    display = nullptr;
    // This reference is into the start-up palette and is read before the displays below are
    // opened.
    const PaletteEntries& cube = screenPalette()->entries();
    EXPECT_EQ(cube[0].red + cube[0].green + cube[0].blue, 0);
    EXPECT_EQ(cube[255].red, 255);
    EXPECT_EQ(cube[255].green, 255);
    EXPECT_EQ(cube[255].blue, 255);
    // 0b101'011'10: red 5/7, green 3/7, blue 2/3.
    EXPECT_EQ(cube[0xAE].red, 5 * 255 / 7);
    // The divisions are whole-number ones: 182 for red, 109 for green and 170 for blue.
    EXPECT_EQ(cube[0xAE].green, 3 * 255 / 7);
    EXPECT_EQ(cube[0xAE].blue, 2 * 255 / 3);

    // In the grey ramp entry i has the value i in all three channels, so entry 0xAE has red 174
    // where the cube has 182, and one entry is enough to tell the two apart.
    PaletteEntries grey{};
    for (int i = 0; i < 256; ++i)
        grey[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
    Palette* palette = nullptr;
    {
        OpenDisplay open(8, 8, 8);
        ASSERT_TRUE(open.ready());
        faults().createPalette = true;
        // The error code is chosen apart from the switch above, and createPalette must hand back
        // just that code.
        faults().createPaletteResult = kErrInvalidObject;
        EXPECT_EQ(open.display->createPalette(kPaletteCaps8Bit, grey, &palette), kErrInvalidObject);
        EXPECT_EQ(palette, nullptr);
        faults().createPalette = false;
        ASSERT_EQ(open.display->createPalette(kPaletteCaps8Bit, grey, &palette), kOk);
        open.primary->setPalette(palette);
        EXPECT_EQ(screenPalette(), palette);
        EXPECT_EQ(screenPalette()->entries()[0xAE].red, 0xAE);
    }
    {
        OpenDisplay reopened(8, 8, 8);
        // The test still holds its reference to the grey palette, so that address cannot have been
        // reused and comparing pointers is sound. That reference is given up at the end.
        EXPECT_NE(screenPalette(), palette) << "a reopened display starts with the cube again";
    }
    palette->release();
}

TEST_F(DisplayObject, ReopensManyTimes) {
    // The pointer is cleared as well, so that TearDown does not release the display again.
    display->release();
    display = nullptr;
    for (int i = 0; i < 3; ++i) {
        OpenDisplay open(32, 16, 32);
        ASSERT_TRUE(open.ready()) << "round " << i;
        EXPECT_EQ(open.primary->flip(nullptr, kFlipWait), kOk);
    }
    // The rounds ran at 32 bits, so Indexed8 here shows that closing a display also drops its
    // mode.
    EXPECT_EQ(displayFormat(), PixelFormat::Indexed8);
    faults().createDisplay = true;
    Display* refused = nullptr;
    EXPECT_NE(createDisplay(&refused), kOk);
    EXPECT_EQ(refused, nullptr);
}

// No fixture is used, so the test sets the environment itself. The choice of driver is made inside
// createDisplay.
TEST(DriverChoice, AnUnknownNameFailsTheDisplayAndSaysWhy) {
    setenv("ORVEX_DRIVER", "directx", 1);
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    Display* display = nullptr;
    const Result r = createDisplay(&display);
    // The stream's buffer and the driver name are put back before anything is checked, so a failed
    // check cannot leave later tests with the wrong driver, or cerr writing to a destroyed string
    // stream.
    std::cerr.rdbuf(old);
    setenv("ORVEX_DRIVER", "headless", 1);
    EXPECT_NE(r, kOk);
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(err.str(), "") << "the engine's start-up line carries the reason";
    EXPECT_EQ(lastErrorDetail(),
              "ORVEX_DRIVER names no driver of this engine: 'directx' (use sdl or headless)");
    // The same process now succeeds, so a refused name is not remembered and the variable is read
    // again.
    Display* again = nullptr;
    ASSERT_EQ(createDisplay(&again), kOk);
    EXPECT_STREQ(driverName(), "headless");
    again->release();
}

}  // namespace
}  // namespace orvex::platform::testing
