// Text images: the box they measure, what a repaint leaves in the picture, and every
// failure of the device-context calls.
#include <gtest/gtest.h>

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
    Rect r{x, y, x, y};
    platform::DeviceContext* dc = nullptr;
    if (picture.getSurface()->getDC(&dc) != platform::kOk) return r;
    dc->drawText(text, -1, &r, platform::kDtCalcRect | platform::kDtSingleLine);
    picture.getSurface()->releaseDC(dc);
    return r;
}

void expectRect(const ImageRect& got, const Rect& expected) {
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.top, expected.top);
    EXPECT_EQ(got.right, expected.right);
    EXPECT_EQ(got.bottom, expected.bottom);
}

int countColour(Picture& picture, const Rect& area, platform::ColorRef colour) {
    const std::uint32_t raw = platform::colourToPixel(picture.getSurface()->format(), colour);
    int n = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x)
            n += rawPixel(*picture.getSurface(), x, y) == raw;
    return n;
}

TEST(TextImage, MeasuresItsBoxWithTheShadow) {
    HeadlessGame g(800, 600, 16);
    Picture picture(400, 300);
    picture.setTransparentColour(0, 0, 0);
    const Rect text = measured(picture, "World Y", 30, 200);
    ASSERT_GT(text.right, 30);
    ASSERT_GT(text.bottom, 200);
    const std::int32_t before = imageRegistry.getCount();

    TextImage image(&picture, 30, 200, "World Y");
    EXPECT_EQ(imageRegistry.getCount(), before + 1);
    EXPECT_EQ(image.getImage(), &image);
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
    EXPECT_GT(countColour(picture, Rect{shorter.right + 5, 200, text.right + 5, text.bottom + 5},
                          0x00FFFFFF),
              0);
}

TEST(TextImage, WithoutShadowTheBoxIsTheText) {
    HeadlessGame g(800, 600, 32);
    Picture picture(300, 100);
    const Rect text = measured(picture, "Hello", 10, 10);
    TextImage image(&picture, 10, 10, "");
    image.shadow = false;
    image.textColour = platform::rgb(0, 255, 0);
    image.setText("Hello");
    expectRect(*image.rect, text);
    EXPECT_GT(countColour(picture, text, platform::rgb(0, 255, 0)), 0);
    EXPECT_EQ(countColour(picture, text, 0x00111111), 0);
}

TEST(TextImage, FixedSizeKeepsTheRectangleAndPaintsOnlyInsideIt) {
    HeadlessGame g(800, 600, 16);
    Picture picture(300, 100);
    picture.setTransparentColour(0, 0, 0);
    const std::uint32_t canary = 0x1234;
    fillRaw(*picture.getSurface(), canary);
    TextImage image(&picture, 10, 10, "");  // the empty text measures as an empty box
    fillRaw(*picture.getSurface(), canary);
    *image.rect = ImageRect{10, 10, 40, 25};
    image.fixedSize = true;
    image.setText("A much longer line of text than fits");
    expectRect(*image.rect, Rect{10, 10, 40, 25});

    int outsideChanged = 0, insideCanary = 0;
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < 300; ++x) {
            const bool inside = x >= 10 && x < 40 && y >= 10 && y < 25;
            const bool isCanary = rawPixel(*picture.getSurface(), x, y) == canary;
            outsideChanged += !inside && !isCanary;
            insideCanary += inside && isCanary;
        }
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_EQ(insideCanary, 0);  // the whole box was filled
    EXPECT_GT(countColour(picture, Rect{10, 10, 40, 25}, 0x00FFFFFF), 0);
}

TEST(TextImage, DrawTextWithAGivenContextLeavesItHeld) {
    HeadlessGame g(800, 600, 16);
    Picture picture(200, 50);
    platform::DeviceContext* dc = nullptr;
    ASSERT_EQ(picture.getSurface()->getDC(&dc), platform::kOk);
    Rect r{0, 0, 0, 0};
    picture.drawText("Hi", &r, true, 0x00FFFFFF, dc);
    EXPECT_GT(r.right, 0);
    // Still ours to release.
    EXPECT_EQ(picture.getSurface()->releaseDC(dc), platform::kOk);
}

TEST(TextImage, EachFailureHasItsMessage) {
    struct Case {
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
        EXPECT_EQ(imageRegistry.getCount(), before);
        // The surface is usable again once the fault is gone.
        faults().*c.fault = false;
        TextImage image(&picture, 5, 5, "Score");
        EXPECT_GT(image.rect->right, 5);
    }
}

}  // namespace
}  // namespace orvex
