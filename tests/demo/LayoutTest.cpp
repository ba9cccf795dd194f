/*
 * Checks the tile layers, the asteroids' starting settings and the world's dimensions as the demo
 * builds them, without running a frame. Layers are flattened into vectors of block numbers and
 * asteroids into pairs of numbers, so the values of one build outlive its game and can be compared
 * with the next. The tests reach the demo through the fixture's game pointer, which changes
 * whenever SetUp runs.
 */
#include <vector>

#include "DemoFixture.h"

namespace asteroids::testing {
namespace {

using orvex::AnimInstance;
using orvex::MapLayout;

// Row by row from the top: in a layer 40 wide, cell (3, 2) lands at index 83.
std::vector<int> cellsOf(const MapLayout* layout) {
    std::vector<int> cells;
    for (int y = 0; y < int(layout->getHeight()); ++y)
        for (int x = 0; x < int(layout->getWidth()); ++x) cells.push_back(layout->getBlock(x, y));
    return cells;
}

// Each asteroid's position in the frame order and its delay, front of `floaters` first.
std::vector<std::pair<int, unsigned>> asteroidSettings(AsteroidAnim& game) {
    // The position is found by walking the shared asteroid animation until the node that the
    // instance currently shows, counting from 1. This relies on each floater drawing an
    // AnimInstance over that same animation.
    std::vector<std::pair<int, unsigned>> settings;
    for (auto* node = game.floaters.first(); node != game.floaters.getRoot(); node = node->next) {
        auto* instance = dynamic_cast<AnimInstance*>(node->item->getOptical());
        int index = 1;
        for (auto* f = game.asteroidAnimation->first(); f != instance->currentFrame; f = f->next)
            ++index;
        settings.emplace_back(index, instance->delay);
    }
    return settings;
}

class LayoutTest : public DemoTest {};

TEST_F(LayoutTest, FixedRulesOverrideTheDraws) {
    const MapLayout* middle = game->middleLayout;
    ASSERT_EQ(middle->getWidth(), 40u);
    ASSERT_EQ(middle->getHeight(), 30u);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y) {
            // The top row, the left column and the diagonal are fixed: (7, 7) must be 3, while (8,
            // 7) may be 2 or 3. With 30 rows the diagonal ends at (29, 29).
            const int block = middle->getBlock(x, y);
            if (x == 0 || y == 0 || x == y)
                EXPECT_EQ(block, 3) << x << "," << y;
            else
                EXPECT_TRUE(block == 2 || block == 3) << x << "," << y;
        }

    const MapLayout* back = game->backLayout;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 15; ++y) {
            // Here all four edges are fixed, so only the inner 18 by 13 cells can hold a 1.
            const int block = back->getBlock(x, y);
            if (x == 0 || y == 0 || x == 19 || y == 14)
                EXPECT_EQ(block, 0) << x << "," << y;
            else
                EXPECT_TRUE(block == 0 || block == 1) << x << "," << y;
        }

    int features = 0;
    const std::vector<int> front = cellsOf(game->mainLayout);
    for (int block : front) {
        EXPECT_TRUE(block == 4 || block == 5);
        features += block == 4;
    }
    // About one cell in ten of the 4800 is a feature.
    EXPECT_GT(features, 300);
    // The expected number is 480, so the bounds leave 180 either way. They catch a wrong share of
    // features, not a slightly different sequence of draws.
    EXPECT_LT(features, 660);
}

TEST_F(LayoutTest, TwoBuildsAreIdentical) {
    const auto front = cellsOf(game->mainLayout);
    const auto middle = cellsOf(game->middleLayout);
    const auto back = cellsOf(game->backLayout);
    const auto asteroids = asteroidSettings(*game);
    ASSERT_EQ(asteroids.size(), 30u);
    for (auto [frame, delay] : asteroids) {
        EXPECT_GE(frame, 1);
        EXPECT_LE(frame, 5);
        EXPECT_GE(delay, 1u);
        EXPECT_LE(delay, 5u);
    }

    // Ends the first session and builds a second one in the same process. The vectors above are
    // copies and stay valid, but game now points to the new demo. The comparison fails if random
    // state carries over from one build to the next.
    TearDown();
    SetUp();
    EXPECT_EQ(cellsOf(game->mainLayout), front);
    EXPECT_EQ(cellsOf(game->middleLayout), middle);
    EXPECT_EQ(cellsOf(game->backLayout), back);
    EXPECT_EQ(asteroidSettings(*game), asteroids);
}

TEST_F(LayoutTest, WorldHasTheDemoShape) {
    EXPECT_FLOAT_EQ(orvex::activeWorld->getWidth(), 5120);
    EXPECT_FLOAT_EQ(orvex::activeWorld->getHeight(), 3840);
    EXPECT_TRUE(orvex::activeWorld->isWrapX());
    EXPECT_FALSE(orvex::activeWorld->isWrapY());
    EXPECT_EQ(game->asteroidAnimation->getCount(), 25);
    EXPECT_EQ(game->explosionAnimation->getCount(), 44);
    EXPECT_EQ(game->shipImage->getCount(), 30);
    EXPECT_EQ(torpedoAnimation->getCount(), 20);
    // The ship's first view (angle 0) is sheet cell 16: column 1, row 3.
    orvex::Image* up = game->ship->getImage();
    // Cells are 120 by 90 pixels, so column 1 starts at 120 and row 3 at 270.
    EXPECT_EQ(up->rect->left, 120);
    EXPECT_EQ(up->rect->top, 270);
    // The asteroid animation plays from cell 24 (row 2, column 4) towards cell 0.
    EXPECT_EQ(game->asteroidAnimation->getAt(0)->rect->left, 81 * 4);
    // Cells lie 81 pixels apart across and 61 down, which puts this one at (324, 122).
    EXPECT_EQ(game->asteroidAnimation->getAt(0)->rect->top, 61 * 2);
    EXPECT_EQ(game->explosionAnimation->getAt(1)->rect->left, 160);
}

}  // namespace
}  // namespace asteroids::testing
