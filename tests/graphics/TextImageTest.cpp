// Text images: the box they measure, what a repaint leaves in the picture, and every
// failure of the device-context calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "graphics/Picture.h"
#include "graphics/TextImage.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"
#include "support/ThrownMessage.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using platform::faults;
using platform::Rect;

// The size the device context gives a line of text.
Rect measured(Picture& picture, const char* text, std::int32_t x, std::int32_t y) {
    // Starts as an empty box at (x, y). When no context can be had it is returned as it is, so a
    // caller asking for right > x or bottom > y fails instead of going on with a made-up size.
    Rect r{x, y, x, y};
    platform::DeviceContext* dc = nullptr;
    if (picture.getSurface()->getDC(&dc) != platform::kOk) return r;
    // With the measuring flag the call works out the box and writes it into r. Both corners start
    // at (x, y), so the result is in picture coordinates and can be compared directly with an
    // image's rect.
    dc->drawText(text, -1, &r, platform::kDtCalcRect | platform::kDtSingleLine);
    picture.getSurface()->releaseDC(dc);
    return r;
}

// The two rectangle types differ, so the edges are compared one by one. EXPECT rather than ASSERT
// lets a failure show all the edges that are wrong, not just the first.
void expectRect(const ImageRect& got, const Rect& expected) {
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.top, expected.top);
    EXPECT_EQ(got.right, expected.right);
    EXPECT_EQ(got.bottom, expected.bottom);
}

// Compares raw pixel values, so the colour is first converted to the surface's format. No palette
// is passed here, and the callers use 16 and 32-bit games only.
int countColour(Picture& picture, const Rect& area, platform::ColorRef colour) {
    const std::uint32_t raw = platform::colourToPixel(picture.getSurface()->format(), colour);
    int n = 0;
    // Right and bottom are exclusive: {10, 10, 40, 25} covers x 10 to 39 and y 10 to 24. The area
    // is not clipped, so it has to lie within the picture.
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x)
            n += rawPixel(*picture.getSurface(), x, y) == raw;
    return n;
}

TEST(TextImage, MeasuresItsBoxWithTheShadow) {
    HeadlessGame g(800, 600, 16);
    Picture picture(400, 300);
    picture.setTransparentColour(0, 0, 0);
    // Measured on the same picture before the image exists, so the expected box comes from the
    // platform's own text measure and not from the code under test.
    const Rect text = measured(picture, "World Y", 30, 200);
    ASSERT_GT(text.right, 30);
    ASSERT_GT(text.bottom, 200);
    const std::int32_t before = imageRegistry.getCount();

    // The constructor already paints: the colour counts below find letters and shadow without any
    // call of setText.
    TextImage image(&picture, 30, 200, "World Y");
    EXPECT_EQ(imageRegistry.getCount(), before + 1);
    EXPECT_EQ(image.getImage(), &image);
    // The origin stays at (30, 200). Only right and bottom grow, by the 5 pixels the shadow is
    // moved.
    expectRect(*image.rect, Rect{30, 200, text.right + 5, text.bottom + 5});
    // White letters and their dark shadow, on the transparent colour.
    const Rect box{30, 200, text.right + 5, text.bottom + 5};
    EXPECT_GT(countColour(picture, box, 0x00FFFFFF), 0);
    EXPECT_GT(countColour(picture, box, 0x00111111), 0);
    EXPECT_GT(countColour(picture, box, 0), 0);

    // A shorter text shrinks the box; the older letters outside it stay in the picture.
    const Rect shorter = measured(picture, "Y", 30, 200);
    image.setText("Y");
    EXPECT_STREQ(image.getText(), "Y");
    expectRect(*image.rect, Rect{30, 200, shorter.right + 5, shorter.bottom + 5});
    // The strip begins where the new box ends, at shorter.right + 5, so white found there can only
    // be left over from the first text.
    EXPECT_GT(countColour(picture, Rect{shorter.right + 5, 200, text.right + 5, text.bottom + 5},
                          0x00FFFFFF),
              0);
}

TEST(TextImage, WithoutShadowTheBoxIsTheText) {
    HeadlessGame g(800, 600, 32);
    Picture picture(300, 100);
    const Rect text = measured(picture, "Hello", 10, 10);
    // Built with an empty text so that no letters are painted while the shadow is still on. Shadow
    // and colour are then set before setText paints the first real text; otherwise grey pixels
    // from the constructor could spoil the count of zero.
    TextImage image(&picture, 10, 10, "");
    image.shadow = false;
    image.textColour = platform::rgb(0, 255, 0);
    image.setText("Hello");
    expectRect(*image.rect, text);
    EXPECT_GT(countColour(picture, text, platform::rgb(0, 255, 0)), 0);
    EXPECT_EQ(countColour(picture, text, 0x00111111), 0);
}

// The shadow is the letters themselves, 5 pixels right and 5 down, in its dark grey, under
// the letters: pixel by pixel against the same text painted without it.
TEST(TextImage, TheShadowIsTheLettersMovedFivePixelsRightAndDown) {
    HeadlessGame g(800, 600, 32);
    Picture shadowed(200, 60), plain(200, 60);
    shadowed.setTransparentColour(0, 0, 0);
    plain.setTransparentColour(0, 0, 0);
    TextImage withShadow(&shadowed, 10, 10, "Wy#");
    TextImage without(&plain, 10, 10, "");
    without.shadow = false;
    without.setText("Wy#");
    const platform::PixelFormat format = shadowed.getSurface()->format();
    const std::uint32_t white = platform::colourToPixel(format, 0x00FFFFFF);
    const std::uint32_t grey = platform::colourToPixel(format, 0x00111111);
    // The test for negative coordinates matters because the shadow lookup goes 5 pixels left and
    // up: at x = 3 it asks for x = -2, which has to count as no letter rather than be read from
    // the surface.
    const auto letter = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && rawPixel(*plain.getSurface(), x, y) == white;
    };
    int letters = 0, shadows = 0, wrong = 0;
    for (std::int32_t y = 0; y < 60; ++y)
        for (std::int32_t x = 0; x < 200; ++x) {
            // The letter is tested first because it covers the shadow. If the plain picture has a
            // letter pixel at (20, 20), the shadowed one must be grey at (25, 25), unless (25, 25)
            // is a letter pixel too, when it must be white.
            const std::uint32_t want = letter(x, y) ? white : letter(x - 5, y - 5) ? grey : 0;
            letters += want == white;
            shadows += want == grey;
            // wrong goes up only for a pixel that differs, and for each of those, but no more than
            // the first five are reported by position.
            if (rawPixel(*shadowed.getSurface(), x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y;
        }
    // Two blank pictures would agree at every pixel, so the comparison means something only if
    // enough letter and shadow pixels were seen.
    EXPECT_GT(letters, 20);
    EXPECT_GT(shadows, 20);
    EXPECT_EQ(wrong, 0);
}

TEST(TextImage, FixedSizeKeepsTheRectangleAndPaintsOnlyInsideIt) {
    HeadlessGame g(800, 600, 16);
    Picture picture(300, 100);
    picture.setTransparentColour(0, 0, 0);
    const std::uint32_t canary = 0x1234;
    fillRaw(*picture.getSurface(), canary);
    TextImage image(&picture, 10, 10, "");  // the empty text measures as an empty box
    // Filled again after the constructor, so that whatever it wrote cannot be taken for something
    // setText painted.
    fillRaw(*picture.getSurface(), canary);
    *image.rect = ImageRect{10, 10, 40, 25};
    // Has to be set before setText, which would otherwise measure the long text and replace the 30
    // x 15 rectangle given above.
    image.fixedSize = true;
    image.setText("A much longer line of text than fits");
    expectRect(*image.rect, Rect{10, 10, 40, 25});

    int outsideChanged = 0, insideCanary = 0;
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < 300; ++x) {
            const bool inside = x >= 10 && x < 40 && y >= 10 && y < 25;
            const bool isCanary = rawPixel(*picture.getSurface(), x, y) == canary;
            // Counts pixels outside the rectangle that lost the marker value; the next line counts
            // those inside that kept it. Both must be zero: nothing spilled over, and no pixel of
            // the box was skipped.
            outsideChanged += !inside && !isCanary;
            insideCanary += inside && isCanary;
        }
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_EQ(insideCanary, 0);  // the whole box was filled
    EXPECT_GT(countColour(picture, Rect{10, 10, 40, 25}, 0x00FFFFFF), 0);
}

// setText with the characters already shown leaves the picture as it is, unless something
// has changed since the paint: then the picture must come out as a repaint makes it. Each
// case does the same to two pictures; one is set through the same buffer (as the demo's
// readout is), the other is made to repaint.
TEST(TextImage, SettingTheSameTextAgainShowsWhatARepaintWould) {
    using Change = std::function<void(Picture&, TextImage&)>;
    // Declared outside the table because the last case's change captures it by reference. It is
    // null while the table is built and gets its value in the loop, before the change runs.
    platform::Palette* palette = nullptr;  // the display's, in the 8-bit cases
    struct Case {
        const char* what;
        std::int32_t bits;
        const char* newText;
        Change change;
    };
    const Case cases[] = {
        {"a fill over the box through a device context", 16, "1234",
         [](Picture& p, TextImage&) {
             platform::DeviceContext* dc = nullptr;
             ASSERT_EQ(p.getSurface()->getDC(&dc), platform::kOk);
             platform::Brush* brush = platform::createSolidBrush(platform::rgb(0, 0, 255));
             // Covers the whole 200 x 60 picture, so letters and shadow are gone although text,
             // colours and rectangle are unchanged.
             dc->fillRect(Rect{0, 0, 200, 60}, brush);
             platform::deleteBrush(brush);
             p.getSurface()->releaseDC(dc);
         }},
        {"one pixel set in the box", 32, "1234",
         [](Picture& p, TextImage&) {
             platform::DeviceContext* dc = nullptr;
             ASSERT_EQ(p.getSurface()->getDC(&dc), platform::kOk);
             // The box starts at (10, 10), so this single pixel falls inside it, the smallest
             // change a skipped repaint could miss.
             dc->setPixel(12, 12, platform::rgb(0, 0, 255));
             p.getSurface()->releaseDC(dc);
         }},
        {"a blit over the box", 16, "1234",
         [](Picture& p, TextImage&) {
             Picture other(40, 20);
             fillRaw(*other.getSurface(), 0x1234);
             // The 40 x 20 block lands on x 8 to 47 and y 8 to 27, overlapping the upper left of
             // the box.
             ASSERT_EQ(p.getSurface()->bltFast(8, 8, other.getSurface(), nullptr, 0),
                       platform::kOk);
         }},
        {"written under a lock", 16, "1234",
         [](Picture& p, TextImage&) {
             platform::LockedSurface locked;
             ASSERT_EQ(p.getSurface()->lock(&locked), platform::kOk);
             // Row 12, 40 bytes: at 16 bits that is x 0 to 19, of which 10 onwards lie in the box.
             std::memset(static_cast<std::uint8_t*>(locked.pixels) + 12 * locked.pitch, 0x5A, 40);
             p.getSurface()->unlock();
         }},
        {"written through the pixels", 32, "1234",
         [](Picture& p, TextImage&) { setRawPixel(*p.getSurface(), 14, 13, 0x00ABCDEF); }},
        {"the text colour", 16, "1234",
         [](Picture&, TextImage& t) { t.textColour = platform::rgb(255, 0, 0); }},
        {"the shadow", 16, "1234", [](Picture&, TextImage& t) { t.shadow = false; }},
        {"the picture's transparent colour", 32, "1234",
         [](Picture& p, TextImage&) { p.setTransparentColour(0, 0, 255); }},
        {"the rectangle moved", 16, "1234",
         [](Picture&, TextImage& t) {
             *t.rect = ImageRect{60, 30, 60, 30};
         }},
        {"a fixed, smaller rectangle", 16, "1234",
         [](Picture&, TextImage& t) {
             t.fixedSize = true;
             *t.rect = ImageRect{10, 10, 28, 20};
         }},
        {"a fixed size given up", 16, "1234",
         [](Picture&, TextImage& t) {
             t.fixedSize = true;
             *t.rect = ImageRect{10, 10, 28, 20};
             // Paints the text once inside the small rectangle. When the fixed size is then given
             // up, the same characters need a newly measured box, so equal text alone is no reason
             // to skip the paint.
             t.repaint();
             t.fixedSize = false;
         }},
        {"other characters in the same buffer", 16, "1243", [](Picture&, TextImage&) {}},
        {"the display palette's colours", 8, "1234",
         [&palette](Picture&, TextImage&) {
             // White and the shadow's grey move to other entries.
             platform::PaletteEntries entries{};
             entries[200] = {255, 255, 255, 0};
             entries[201] = {0x11, 0x11, 0x11, 0};
             // Entries 1 and 2 held white and grey when the text was painted. Pixels that still
             // hold 1 and 2 would now show red and green, so the text has to be painted again with
             // the new entries.
             entries[1] = {255, 0, 0, 0};
             entries[2] = {0, 255, 0, 0};
             ASSERT_EQ(palette->setEntries(entries), platform::kOk);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame g(800, 600, c.bits);
        if (c.bits == 8) {
            platform::PaletteEntries entries{};
            entries[1] = {255, 255, 255, 0};
            entries[2] = {0x11, 0x11, 0x11, 0};
            entries[3] = {0, 0, 255, 0};
            ASSERT_EQ(directDraw->createPalette(platform::kPaletteCaps8Bit, entries, &palette),
                      platform::kOk);
            // Set before the pictures are made, so the first paint already uses these entries and
            // the later change has something to move.
            ASSERT_EQ(primarySurface->setPalette(palette), platform::kOk);
        }
        Picture set(200, 60), repainted(200, 60);
        // The same array is handed over both times. In the "1243" case its address is equal while
        // its characters differ, so comparing addresses would not notice the new text.
        char buffer[16] = "1234";
        TextImage setImage(&set, 10, 10, buffer);
        TextImage repaintedImage(&repainted, 10, 10, "1234");
        c.change(set, setImage);
        c.change(repainted, repaintedImage);
        std::snprintf(buffer, sizeof buffer, "%s", c.newText);
        setImage.setText(buffer);
        repaintedImage.setText(c.newText);
        // Asked for outright, since setText may leave the picture alone when the characters are
        // the same. This makes the second picture the reference.
        repaintedImage.repaint();
        expectRect(*setImage.rect, Rect{repaintedImage.rect->left, repaintedImage.rect->top,
                                        repaintedImage.rect->right, repaintedImage.rect->bottom});
        // Whole surfaces are compared, so what lies outside the box, such as letters left behind
        // when the rectangle moved, must agree as well.
        EXPECT_EQ(rawPixels(*set.getSurface()), rawPixels(*repainted.getSurface()));
        if (palette) {
            // Taken off the primary surface before the reference is released, while this case's
            // game still exists. The pointer then goes back to null, so the next case does not
            // release it again.
            primarySurface->setPalette(nullptr);
            palette->release();
            palette = nullptr;
        }
    }

    // With nothing changed, the picture is not written at all.
    HeadlessGame g(800, 600, 16);
    Picture picture(200, 60);
    char buffer[16] = "1234";
    TextImage image(&picture, 10, 10, buffer);
    // The surface's change counter catches a repaint that writes identical pixels, which a
    // comparison of the pixels would not.
    const std::uint64_t before = picture.getSurface()->changeCount();
    std::snprintf(buffer, sizeof buffer, "%d", 1234);
    image.setText(buffer);
    EXPECT_EQ(picture.getSurface()->changeCount(), before);
    image.repaint();  // asked for, it paints
    EXPECT_GT(picture.getSurface()->changeCount(), before);
}

TEST(TextImage, DrawTextWithAGivenContextLeavesItHeld) {
    HeadlessGame g(800, 600, 16);
    Picture picture(200, 50);
    platform::DeviceContext* dc = nullptr;
    ASSERT_EQ(picture.getSurface()->getDC(&dc), platform::kOk);
    Rect r{0, 0, 0, 0};
    // The rectangle goes in empty, so a right edge above 0 shows that the call worked out the size
    // through the context it was given.
    picture.drawText("Hi", &r, true, 0x00FFFFFF, dc);
    EXPECT_GT(r.right, 0);
    // Still ours to release.
    EXPECT_EQ(picture.getSurface()->releaseDC(dc), platform::kOk);
}

TEST(TextImage, EachFailureHasItsMessage) {
    struct Case {
        // A pointer to member lets the table name the fault flag, and the loop sets and clears it
        // without a branch for each case.
        bool platform::Faults::*fault;
        const char* message;
    };
    const Case cases[] = {
        {&platform::Faults::getDC, "Unable to obtain device context to draw text."},
        {&platform::Faults::setTextColor, "Unable to set text color."},
        {&platform::Faults::setBkMode, "Unable to set background text drawing mode."},
        {&platform::Faults::drawTextMeasure,
         "Unable to work out size of text on the device context."},
        {&platform::Faults::drawText, "Unable to paint text onto device context."},
        {&platform::Faults::createBrush, "Unable to create solid brush to prepare text painting."},
        {&platform::Faults::fillRect, "Unable to fill region ready for text painting."},
        {&platform::Faults::releaseDC, "Unable to release device context after drawing text."},
    };
    for (const Case& c : cases) {
        HeadlessGame g(800, 600, 16);
        Picture picture(200, 50);
        const std::int32_t before = imageRegistry.getCount();
        faults().*c.fault = true;
        EXPECT_EQ(thrownMessage([&] { TextImage image(&picture, 5, 5, "Score"); }), c.message);
        // A constructor that throws never gets its own destructor run, so this checks that the
        // failed image does not stay counted in the registry.
        EXPECT_EQ(imageRegistry.getCount(), before);
        // The surface is usable again once the fault is gone.
        faults().*c.fault = false;
        // Uses the same picture again: a context left held or a surface left unusable by the
        // failed attempt would make this second construction fail.
        TextImage image(&picture, 5, 5, "Score");
        EXPECT_GT(image.rect->right, 5);
    }
}

}  // namespace
}  // namespace orvex
