// Drawing images on the back buffer: clipping to the screen, refused rectangles, alpha,
// and the direct and emulated destination-keyed blits.
#include <gtest/gtest.h>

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

// Every source pixel of a 64 x 64 picture has its own raw value, never 0.
std::uint32_t sourceValue(std::int32_t x, std::int32_t y) { return std::uint32_t(1 + x + 64 * y); }

void paintSource(Picture& p) {
    for (std::int32_t y = 0; y < p.getHeight(); ++y)
        for (std::int32_t x = 0; x < p.getWidth(); ++x)
            setRawPixel(*p.getSurface(), x, y, sourceValue(x, y));
}

struct ClipCase {
    std::int32_t x, y;
    // Expected visible screen area; empty when nothing is drawn.
    std::int32_t left, top, right, bottom;
};

class DrawImageClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(DrawImageClipping, CopiesExactlyTheVisiblePart) {
    const ClipCase c = GetParam();
    HeadlessGame g(800, 600, 16);
    Picture picture(64, 64);
    paintSource(picture);
    Image image(&picture, 0, 0, 64, 64);
    fillRaw(*backBuffer, 0);

    drawImage(&image, c.x, c.y, 0, false, false);

    int wrong = 0;
    for (std::int32_t sy = 0; sy < 600; ++sy)
        for (std::int32_t sx = 0; sx < 800; ++sx) {
            const bool inside = sx >= c.left && sx < c.right && sy >= c.top && sy < c.bottom;
            const std::uint32_t expected = inside ? sourceValue(sx - c.x, sy - c.y) : 0;
            if (rawPixel(*backBuffer, sx, sy) != expected) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screen800x600, DrawImageClipping,
    ::testing::Values(ClipCase{-10, 5, 0, 5, 54, 69},          // source columns 10..63
                      ClipCase{736, 536, 736, 536, 800, 600},  // whole, touching the edges
                      ClipCase{760, 580, 760, 580, 800, 600},  // cut to 40 x 20
                      ClipCase{800, 0, 0, 0, 0, 0},            // just past the right
                      ClipCase{-64, 0, 0, 0, 0, 0},            // just past the left
                      ClipCase{-63, 0, 0, 0, 1, 64},           // one column
                      ClipCase{10, -63, 10, 0, 74, 1}));       // one row

TEST(DrawImage, AlphaThrowsOnlyWhenSomethingWouldBeDrawn) {
    HeadlessGame g(800, 600, 16);
    Picture picture(64, 64);
    Image image(&picture, 0, 0, 64, 64);
    EXPECT_EQ(thrownMessage([&] { drawImage(&image, -100, -100, 1, true, false); }), "");
    EXPECT_EQ(thrownMessage([&] { drawImage(&image, 900, 10, 1, true, false); }), "");
    EXPECT_EQ(thrownMessage([&] { drawImage(&image, 10, 10, 1, true, false); }),
              "Alpha blending unsupported in this version.");
}

// An image's rectangle is not checked against its picture: what decides is the part left
// after clipping to the screen. If that part reaches outside the picture the blit refuses
// it; if clipping cut the bad part away, the rest is drawn; off the screen nothing happens.
TEST(DrawImage, RectanglesOutsideTheirPictureFailOnlyWhereTheVisiblePartIsOutside) {
    HeadlessGame g(800, 600, 16);
    Picture picture(64, 64);
    paintSource(picture);
    struct Case {
        std::int32_t left, top, right, bottom, x, y;
        bool refused;
        std::int32_t drawnColumns, drawnRows;
    };
    const Case cases[] = {
        {0, -5, 64, 59, 0, 10, true, 0, 0},     // above the picture
        {0, 0, 65, 64, 100, 100, true, 0, 0},   // one column too wide
        {0, 0, 64, 200, 100, 100, true, 0, 0},  // far too tall
        {40, 0, 10, 64, 100, 100, true, 0, 0},  // inverted
        {0, 50, 64, 10, 100, 100, true, 0, 0},  // inverted vertically
        {-20, 0, 44, 64, -20, 0, false, 44,
         64},  // the columns left of the picture are off the screen
        {0, 0, 64, 65, 0, 590, false, 64, 10},    // the row below the picture is off the screen
        {0, 0, 65, 64, 900, 100, false, 0, 0},    // wholly off the screen
        {40, 0, 10, 64, -100, 100, false, 0, 0},  // inverted and off the screen
    };
    for (const Case& c : cases) {
        fillRaw(*backBuffer, 0);
        Image image(&picture, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(thrownMessage([&] { drawImage(&image, c.x, c.y, 0, false, false); }),
                  c.refused ? "Unable to paint image (probably a sprite)" : "")
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        std::int32_t touched = 0, mismatched = 0;
        for (std::int32_t y = 0; y < 600; ++y)
            for (std::int32_t x = 0; x < 800; ++x) {
                const std::uint32_t v = rawPixel(*backBuffer, x, y);
                if (v == 0) continue;
                ++touched;
                mismatched +=
                    v != rawPixel(*picture.getSurface(), c.left + x - c.x, c.top + y - c.y);
            }
        EXPECT_EQ(touched, c.drawnColumns * c.drawnRows)
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        EXPECT_EQ(mismatched, 0);
    }
}

TEST(DrawImage, RejectedBlitBecomesAnException) {
    HeadlessGame g(800, 600, 16);
    Picture picture(64, 64);
    Image image(&picture, 0, 0, 64, 64);
    faults().bltFast = true;
    platform::Rect whole{0, 0, 64, 64};
    EXPECT_NE(picture.blit(0, 0, nullptr, &whole, platform::kBltFastWait), platform::kOk);
    EXPECT_EQ(thrownMessage([&] { drawImage(&image, 0, 0, 0, true, false); }),
              "Unable to paint image (probably a sprite)");
}

// A picture has no colour key until setTransparentColour gives it one: before that a
// keyed draw copies its black pixels like any other, after it they are left out.
TEST(DrawImage, BlackIsDrawnUntilTheTransparentColourIsSet) {
    HeadlessGame g(800, 600, 16);
    Picture picture(2, 1);
    const std::uint32_t red =
        platform::colourToPixel(backBuffer->format(), platform::rgb(255, 0, 0));
    const std::uint32_t grey =
        platform::colourToPixel(backBuffer->format(), platform::rgb(128, 128, 128));
    setRawPixel(*picture.getSurface(), 0, 0, 0);
    setRawPixel(*picture.getSurface(), 1, 0, red);
    Image image(&picture, 0, 0, 2, 1);

    fillRaw(*backBuffer, grey);
    drawImage(&image, 10, 10, 0, true, false);
    EXPECT_EQ(rawPixel(*backBuffer, 10, 10), 0u) << "black drawn before any transparent colour";
    EXPECT_EQ(rawPixel(*backBuffer, 11, 10), red);

    picture.setTransparentColour(0, 0, 0);
    fillRaw(*backBuffer, grey);
    drawImage(&image, 10, 10, 0, true, false);
    EXPECT_EQ(rawPixel(*backBuffer, 10, 10), grey) << "black left out once it is the key";
    EXPECT_EQ(rawPixel(*backBuffer, 11, 10), red);
}

// A key whose red and blue differ, in raw values worked out by hand (not by the engine's own
// conversion, which a swap of red and blue would turn the same way): the pure red of the key
// is left out, the pure blue beside it drawn.
TEST(DrawImage, TheKeyColourIsTheOneWhoseRedAndBlueAreGiven) {
    struct Depth {
        int bits;
        std::uint32_t red, blue, grey;
    };
    for (const Depth d :
         {Depth{16, 0xF800u, 0x001Fu, 0x8410u}, Depth{32, 0x00FF0000u, 0x000000FFu, 0x00808080u}}) {
        HeadlessGame g(800, 600, d.bits);
        Picture picture(2, 1);
        setRawPixel(*picture.getSurface(), 0, 0, d.red);
        setRawPixel(*picture.getSurface(), 1, 0, d.blue);
        picture.setTransparentColour(255, 0, 0);
        platform::ColorKey key;
        ASSERT_EQ(picture.getSurface()->getColorKey(platform::kColorKeySrcBlt, &key),
                  platform::kOk);
        EXPECT_EQ(key.low, d.red) << d.bits << " bits";
        Image image(&picture, 0, 0, 2, 1);
        fillRaw(*backBuffer, d.grey);
        drawImage(&image, 10, 10, 0, true, false);
        EXPECT_EQ(rawPixel(*backBuffer, 10, 10), d.grey) << d.bits << " bits: red is the key";
        EXPECT_EQ(rawPixel(*backBuffer, 11, 10), d.blue) << d.bits << " bits: blue is drawn";
    }
}

struct StillWorld : AbstractWorld {
    void draw() override {}
    std::uint32_t getPixelWidth() override { return 4000; }
    std::uint32_t getPixelHeight() override { return 3000; }
};

TEST(DrawImage, AtWorldUsesTheActiveWorldsView) {
    HeadlessGame g(800, 600, 16);
    Picture picture(64, 64);
    paintSource(picture);
    Image image(&picture, 0, 0, 64, 64);
    fillRaw(*backBuffer, 0);

    drawImageAtWorld(&image, 100.0f, 50.0f, 0, false, false);  // no world: positions as lengths
    EXPECT_EQ(rawPixel(*backBuffer, 100, 50), sourceValue(0, 0));

    activeWorld = new StillWorld;
    activeWorld->setSize(4000, 3000);
    activeWorld->setViewPosition(100, 50);
    fillRaw(*backBuffer, 0);
    drawImageAtWorld(&image, 100.0f, 50.0f, 0, false, false);
    EXPECT_EQ(rawPixel(*backBuffer, 0, 0), sourceValue(0, 0));
    EXPECT_EQ(rawPixel(*backBuffer, 63, 63), sourceValue(63, 63));
    EXPECT_EQ(rawPixel(*backBuffer, 64, 64), 0u);
}

// ---- destination-keyed blits ----

// A 64 x 64 source of one colour with a transparent (black) stripe, drawn behind a back
// buffer that is black (the key) left of column 40 and grey from there on.
struct DestKeyScene {
    std::uint32_t red, grey;
    explicit DestKeyScene(Picture& source) {
        red = platform::colourToPixel(backBuffer->format(), platform::rgb(255, 0, 0));
        grey = platform::colourToPixel(backBuffer->format(), platform::rgb(128, 128, 128));
        source.setTransparentColour(0, 0, 0);
        fillRaw(*source.getSurface(), red);
        for (std::int32_t y = 0; y < 64; ++y) setRawPixel(*source.getSurface(), 5, y, 0);
        for (std::int32_t y = 0; y < 600; ++y)
            for (std::int32_t x = 0; x < 800; ++x)
                setRawPixel(*backBuffer, x, y, x < 40 ? 0 : grey);
    }
    // Drawn at (10, 20): red only where the back buffer was black.
    void check() const {
        for (std::int32_t y : {19, 20, 50, 83, 84})
            for (std::int32_t x : {9, 10, 15, 39, 40, 73, 74}) {
                std::uint32_t expected = x < 40 ? 0 : grey;
                const bool inside = x >= 10 && x < 74 && y >= 20 && y < 84;
                if (inside && x < 40 && x != 15) expected = red;
                EXPECT_EQ(rawPixel(*backBuffer, x, y), expected) << x << "," << y;
            }
    }
};

TEST(DestinationKey, EmulatedWhenTheDriverLacksIt) {
    HeadlessGame g(800, 600, 16, false);
    {
        CapturedOutput quiet;
        faults().noDestColorKey = true;
        g->init();
    }
    ASSERT_EQ(driverCapabilities.colorKeyCaps & platform::kColorKeyCapsDestBlt, 0u);
    Picture source(64, 64);
    Image image(&source, 0, 0, 64, 64);
    DestKeyScene scene(source);
    const std::int32_t before = pictureRegistry.getCount();

    CapturedOutput out;
    drawImage(&image, 10, 20, 0, true, true);
    EXPECT_EQ(out.stderrText(), "Gonna be blitting rectangle: 10,20 to 74,84\n");
    ASSERT_NE(emulationPicture, nullptr);
    EXPECT_EQ(emulationPicture->getWidth(), 800);
    EXPECT_EQ(emulationPicture->getHeight(), 600);
    EXPECT_EQ(pictureRegistry.getCount(), before + 1);
    scene.check();

    // Made once: the next blit reuses it and logs its own line.
    Picture* scratch = emulationPicture;
    out.clear();
    drawImage(&image, 10, 20, 0, false, true);
    EXPECT_EQ(emulationPicture, scratch);
    EXPECT_EQ(pictureRegistry.getCount(), before + 1);
    EXPECT_EQ(out.stderrText(), "Gonna be blitting rectangle: 10,20 to 74,84\n");
    scene.check();

    // Clipped at the screen's left edge: the rectangle line shows the clipped destination.
    out.clear();
    drawImage(&image, -10, 0, 0, false, true);
    EXPECT_EQ(out.stderrText(), "Gonna be blitting rectangle: 0,0 to 54,64\n");
}

TEST(DestinationKey, DirectWhenTheDriverHasIt) {
    HeadlessGame g(800, 600, 16);
    ASSERT_NE(driverCapabilities.colorKeyCaps & platform::kColorKeyCapsDestBlt, 0u);
    Picture source(64, 64);
    Image image(&source, 0, 0, 64, 64);
    DestKeyScene scene(source);
    CapturedOutput out;
    drawImage(&image, 10, 20, 0, true, true);
    EXPECT_EQ(out.stderrText(), "");
    EXPECT_EQ(emulationPicture, nullptr);
    scene.check();
}

TEST(DestinationKey, NoDestinationFlagTakesTheDirectPathEvenWithoutDriverSupport) {
    HeadlessGame g(800, 600, 16, false);
    {
        CapturedOutput quiet;
        faults().noDestColorKey = true;
        g->init();
    }
    Picture source(64, 64);
    Image image(&source, 0, 0, 64, 64);
    CapturedOutput out;
    drawImage(&image, 10, 20, 0, true, false);
    EXPECT_EQ(out.stderrText(), "");
    EXPECT_EQ(emulationPicture, nullptr);
}

TEST(DestinationKey, FailureMessages) {
    {
        HeadlessGame g(800, 600, 16);
        Picture source(64, 64);
        platform::Rect r{0, 0, 64, 64};
        faults().setColorKey = true;
        EXPECT_EQ(
            thrownMessage([&] { source.blit(0, 0, nullptr, &r, platform::kBltFastDestColorKey); }),
            "Unable to set destination color key during nonemulated blit");
    }
    struct Case {
        bool platform::Faults::*fault;
        const char* message;
    };
    const Case cases[] = {
        {&platform::Faults::bltFast, "Problem with emulated blit stage 1"},
        {&platform::Faults::setColorKey,
         "Unable to set source color key during emulated blit stage 2"},
    };
    for (const Case& c : cases) {
        HeadlessGame g(800, 600, 16, false);
        {
            CapturedOutput quiet;
            faults().noDestColorKey = true;
            g->init();
        }
        Picture source(64, 64);
        platform::Rect r{0, 0, 64, 64};
        faults().*c.fault = true;
        CapturedOutput quiet;
        EXPECT_EQ(
            thrownMessage([&] { source.blit(0, 0, nullptr, &r, platform::kBltFastDestColorKey); }),
            c.message);
    }
    // The scratch picture cannot be made: its own failure passes through.
    HeadlessGame g(800, 600, 16, false);
    {
        CapturedOutput quiet;
        faults().noDestColorKey = true;
        g->init();
    }
    Picture source(64, 64);
    platform::Rect r{0, 0, 64, 64};
    faults().createSurfaceAfter = 0;
    EXPECT_EQ(
        thrownMessage([&] { source.blit(0, 0, nullptr, &r, platform::kBltFastDestColorKey); }),
        "Unable to create off-screen surface for empty picture object.");
    EXPECT_EQ(emulationPicture, nullptr);
}

}  // namespace
}  // namespace orvex
