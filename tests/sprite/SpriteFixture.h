// Shared pieces of the sprite tests: a headless game with a plain world, pictures drawn
// pixel by pixel, and optical objects that count what the sprite does with them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/Display.h"
#include "core/Registries.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "optical/Optical.h"
#include "platform/platform.h"
#include "sprite/Sprite.h"
#include "support/HeadlessGame.h"
#include "support/ShapeImages.h"
#include "world/AbstractWorld.h"

namespace sprite_test {

using orvex::Image;
using orvex::IOptical;
using orvex::Picture;
using orvex::Sprite;

// A world that draws nothing; its pixel size is its size (800 x 600 mode).
class TestWorld : public orvex::AbstractWorld {
public:
    TestWorld(float w, float h, bool wrapsX, bool wrapsY) {
        setSize(w, h);
        setWrap(wrapsX, wrapsY);
    }
    void draw() override {}
    std::uint32_t getPixelWidth() override { return width > 0 ? std::uint32_t(width) : 0; }
    std::uint32_t getPixelHeight() override { return height > 0 ? std::uint32_t(height) : 0; }
};

using orvex::testing::kSolid;
using orvex::testing::makeImage;
using orvex::testing::makePicture;
using orvex::testing::roundImage;
using orvex::testing::solidImage;

// Shows whatever image it is given; counts the sprite's questions and frames.
class CountingOptical : public IOptical {
public:
    explicit CountingOptical(Image* shown, int* destroyedCounter = nullptr)
        : image(shown), destroyed(destroyedCounter) {}
    ~CountingOptical() override {
        if (destroyed != nullptr) ++*destroyed;
    }
    Image* getImage() override {
        ++imageRequests;
        return image;
    }
    void advance() override { ++advances; }

    Image* image;
    int imageRequests = 0;
    int advances = 0;
    int* destroyed;
};

// A template that makes counting instances and remembers the last one.
class CountingTemplate final : public orvex::TInstantiable<IOptical> {
public:
    explicit CountingTemplate(Image* shown) : image(shown) {}
    IOptical* createInstance() override {
        last = new CountingOptical(image, &destroyed);
        return last;
    }
    Image* image;
    CountingOptical* last = nullptr;
    int destroyed = 0;
};

// A headless 800 x 600 game with a world of the given shape made active. The game's
// destructor deletes every remaining engine object and the world.
class SpriteTest : public ::testing::Test {
protected:
    void useWorld(float w, float h, bool wrapsX, bool wrapsY) {
        delete orvex::activeWorld;
        orvex::activeWorld = new TestWorld(w, h, wrapsX, wrapsY);
    }
    void SetUp() override { useWorld(800, 600, false, false); }

    // The colour on the back buffer at a screen pixel.
    static orvex::platform::ColorRef backBufferPixel(int x, int y) {
        orvex::platform::DeviceContext* dc = nullptr;
        if (orvex::backBuffer->getDC(&dc) != orvex::platform::kOk)
            return orvex::platform::kInvalidColor;
        const orvex::platform::ColorRef colour = dc->getPixel(x, y);
        orvex::backBuffer->releaseDC(dc);
        return colour;
    }
    static void clearBackBuffer() {
        orvex::platform::DeviceContext* dc = nullptr;
        ASSERT_EQ(orvex::backBuffer->getDC(&dc), orvex::platform::kOk);
        orvex::platform::Brush* black = orvex::platform::createSolidBrush(0);
        dc->fillRect(orvex::platform::Rect{0, 0, 800, 600}, black);
        orvex::platform::deleteBrush(black);
        orvex::backBuffer->releaseDC(dc);
    }

    orvex::testing::HeadlessGame game{800, 600, 16};
};

}  // namespace sprite_test
