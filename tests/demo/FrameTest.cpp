#include <cstring>
#include <sstream>
#include <string>

#include "DemoFixture.h"

namespace asteroids::testing {
namespace {

using orvex::keys::Escape;
using orvex::keys::RightControl;

class FrameTest : public DemoTest {
protected:
    static std::uint16_t pixelAt(orvex::platform::Surface* surface, int x, int y) {
        std::uint16_t value;
        std::memcpy(&value, surface->pixels() + y * surface->pitch() + 2 * x, 2);
        return value;
    }

    // Every solid pixel of the image shows on the screen at (x, y).
    void expectShownAt(orvex::Image* image, int x, int y) {
        orvex::platform::Surface* sheet = image->getPicture()->getSurface();
        orvex::platform::Surface* screen = orvex::primarySurface;
        int solid = 0, mismatched = 0;
        for (int dy = 0; dy < image->getHeight(); ++dy)
            for (int dx = 0; dx < image->getWidth(); ++dx) {
                const std::uint16_t source =
                    pixelAt(sheet, image->rect->left + dx, image->rect->top + dy);
                if (source == 0) continue;
                ++solid;
                mismatched += pixelAt(screen, x + dx, y + dy) != source;
            }
        EXPECT_GT(solid, 0);
        EXPECT_EQ(mismatched, 0) << "of " << solid << " solid pixels";
    }
};

TEST_F(FrameTest, EscapeLogsTheFinalStateOnce) {
    session->output().clear();
    runFrame({Escape});
    // View centred on the ship's centre (65, 125): x wraps from -335 to 4785, y clamps to 0.
    EXPECT_EQ(session->output().stderrText(),
              "Program terminated with escape key.\n"
              "Final ship worldcoords: 5,80\n"
              "(Ship world size: 120,90)\n"
              "World size: 5120,3840\n"
              "World position: 4785,0\n"
              "World position (ScrRight): 5585,600\n");
    EXPECT_TRUE(orvex::exitRequested);
    EXPECT_EQ(game->modPlayer, nullptr);
    EXPECT_EQ(game->mainLayout, nullptr);
    EXPECT_EQ(game->blockTable, nullptr);
}

TEST_F(FrameTest, ShipDestroysEveryAsteroidItTouches) {
    clearTheSky();
    auto& floaters = game->floaters;
    floaters.getAt(0)->setPosition(25, 95);
    floaters.getAt(1)->setPosition(30, 100);
    const int before = floaters.getCount();
    runFrame();
    EXPECT_EQ(floaters.getCount(), before - 2);
    EXPECT_EQ(countSprites<Explosion>(), 2);
    EXPECT_EQ(countSprites<Floater>(), before - 2);
}

TEST_F(FrameTest, RightControlSetsOffOneExplosionPerFrame) {
    clearTheSky();
    runFrame({RightControl});
    runFrame({RightControl});
    EXPECT_EQ(countSprites<Explosion>(), 2);
}

TEST_F(FrameTest, ShownFrameHasTheShipAtTheCentreAndTheReadout) {
    clearTheSky();
    game->ship->setPosition(2000, 2000);
    runFrame();
    runFrame();
    // The view trails the ship by one frame; the ship has not moved, so it is centred.
    EXPECT_FLOAT_EQ(orvex::activeWorld->getViewX(), 1660);
    EXPECT_FLOAT_EQ(orvex::activeWorld->getViewY(), 1745);
    expectShownAt(game->ship->getImage(), 340, 255);
    // The read-out shows the view's y as a whole number at screen (600, 10).
    EXPECT_STREQ(game->worldYText->getText(), "1745");
    expectShownAt(game->worldYText, 600, 10);
}

}  // namespace
}  // namespace asteroids::testing
