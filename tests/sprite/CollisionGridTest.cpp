// The broad phase gives what testing every sprite of the list gives: for moving sprites
// dropped near, on and touching a field of still ones (solid blocks, so that the rectangles
// decide), in worlds that wrap and do not, with the view moved, the candidates hold every
// sprite the moving one collidesWith, in the list's order, and the first touched is the
// first of the list; sprites removed from the grid, far out or without an image as well.
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "SpriteFixture.h"
#include "sprite/CollisionGrid.h"

namespace sprite_test {
namespace {

using orvex::CollisionGrid;

class ImageOptical : public IOptical {
public:
    explicit ImageOptical(Image* shown) : image(shown) {}
    Image* getImage() override { return image; }
    Image* image;
};

class CollisionGridTest : public SpriteTest {
protected:
    std::mt19937 random{7u};
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    Sprite* make(Image* image, float x, float y) {
        opticals.push_back(std::make_unique<ImageOptical>(image));
        return new Sprite(opticals.back().get(), x, y, 0);  // the game deletes what is left
    }
    std::vector<std::unique_ptr<ImageOptical>> opticals;
};

TEST_F(CollisionGridTest, CandidatesHoldEveryTouchedSpriteInOrder) {
    // Mixed sizes, small blocks alone (cells of a few pixels, where a pixel at an edge
    // decides), asteroid-sized ones.
    struct World {
        float w, h;
        bool wrapsX, wrapsY;
        std::vector<int> sides;  // of the field's blocks, width then height
    };
    const World worlds[] = {{1000, 700, true, true, {79, 59, 7, 5, 200, 30}},
                            {3200, 600, true, false, {7, 5, 3, 9}},
                            {800, 600, false, false, {79, 59}}};
    for (const World& world : worlds) {
        SCOPED_TRACE(std::to_string(world.w) + (world.wrapsX ? " wrapping" : " flat"));
        useWorld(world.w, world.h, world.wrapsX, world.wrapsY);
        std::vector<Image*> stills;
        for (std::size_t i = 0; i + 1 < world.sides.size(); i += 2)
            stills.push_back(solidImage(world.sides[i], world.sides[i + 1]));
        const std::vector<Image*> movers = {solidImage(120, 90), solidImage(1, 1),
                                            solidImage(32, 24)};
        std::vector<Sprite*> field;
        for (int i = 0; i < 120; ++i)
            field.push_back(make(stills[std::size_t(between(0, int(stills.size()) - 1))],
                                 float(between(-240, 4 * int(world.w) + 240)) / 4,
                                 float(between(-240, 4 * int(world.h) + 240)) / 4));
        field.push_back(make(nullptr, 10, 10));     // no image: never touched
        field.push_back(make(stills[0], 4e7f, 0));  // far beyond any cell
        CollisionGrid grid;
        grid.rebuild(field);
        // Some leave, as asteroids do when they break.
        std::vector<bool> gone(field.size(), false);
        for (int i = 0; i < 10; ++i) {
            const std::size_t k = std::size_t(between(0, int(field.size()) - 1));
            grid.remove(field[k]);
            gone[k] = true;
        }
        Sprite* mover = make(movers[0], 0, 0);
        int touched = 0;
        for (int round = 0; round < 3000; ++round) {
            orvex::activeWorld->setViewPosition(float(between(0, 4 * int(world.w))) / 4,
                                                float(between(0, 4 * int(world.h))) / 4);
            opticals.back()->image = movers[std::size_t(round % 3)];
            // Near a sprite of the field, often exactly touching one of its edges.
            const Sprite& near = *field[std::size_t(between(0, 119))];
            float x = near.getX() + float(between(-125, near.getImage()->getWidth() + 4)),
                  y = near.getY() + float(between(-95, near.getImage()->getHeight() + 4));
            if (round % 4 == 0) x = near.getX() - float(mover->getWidth());
            if (round % 4 == 1) y = near.getY() + float(near.getHeight());
            // Off whole pixels, where the conversions truncate.
            mover->setPosition(x + 0.25f * float(between(0, 3)), y + 0.25f * float(between(0, 3)));

            std::vector<Sprite*> expected;
            for (std::size_t i = 0; i < field.size(); ++i)
                if (!gone[i] && mover->collidesWith(field[i])) expected.push_back(field[i]);
            const std::vector<Sprite*>& candidates = grid.candidates(*mover);
            std::vector<Sprite*> found;
            for (Sprite* s : candidates)
                if (mover->collidesWith(s)) found.push_back(s);
            ASSERT_EQ(found, expected) << "round " << round << " at " << x << "," << y;
            for (std::size_t i = 0; i < field.size(); ++i) {
                if (!gone[i]) continue;
                for (Sprite* s : candidates) ASSERT_NE(s, field[i]) << "round " << round;
            }
            ASSERT_EQ(grid.firstTouched(*mover), expected.empty() ? nullptr : expected.front());
            touched += !expected.empty();
        }
        // The rounds must touch often, and not always, for the comparison to show much.
        EXPECT_GT(touched, 300);
        EXPECT_LT(touched, 2700);
        EXPECT_EQ(grid.size(),
                  field.size() - std::size_t(std::count(gone.begin(), gone.end(), true)));
    }
}

// Off whole pixels the conversions truncate toward zero, so a pair whose rectangles are a
// fraction of a pixel apart can share a pixel on the screen: left of the view's origin a
// sprite moves right, right of it the other moves left. Swept over the fractions, with the
// grid's cells starting at every quarter pixel (set by where its leftmost sprite lies), the
// first touched is always the one collidesWith finds.
TEST_F(CollisionGridTest, SpritesAPixelApartThatMeetOnTheScreenAreStillFound) {
    useWorld(2000, 600, false, false);
    orvex::activeWorld->setViewPosition(400, 0);
    ASSERT_EQ(orvex::activeWorld->getViewX(), 400);
    Image* block = solidImage(8, 5);
    for (int anchor = 0; anchor < 64; ++anchor) {
        Sprite* first = make(solidImage(7, 5), 100 + 0.25f * float(anchor), 300);
        for (int f1 = 0; f1 < 10; ++f1) {
            Sprite* still = make(block, 407 + 0.1f * float(f1), 300);
            CollisionGrid grid;
            grid.rebuild(std::vector<Sprite*>{first, still});
            Sprite* mover = make(block, 400, 300);
            for (int f2 = 1; f2 < 10; ++f2) {
                mover->setPosition(400 - 0.1f * float(f2), 300);
                ASSERT_EQ(grid.firstTouched(*mover), mover->collidesWith(still) ? still : nullptr)
                    << "cells from " << 100 + 0.25 * anchor << ", still at " << still->getX()
                    << ", mover at " << mover->getX();
            }
            delete mover;
            delete still;
        }
        delete first;
    }
}

// Far fewer candidates than sprites: what the grid is for.
TEST_F(CollisionGridTest, ASpriteInAFieldIsTestedOnlyAgainstItsNeighbours) {
    useWorld(4000, 4000, true, true);
    std::vector<Sprite*> field;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            field.push_back(make(solidImage(79, 59), x * 100.0f, y * 100.0f));
    CollisionGrid grid;
    grid.rebuild(field);
    Sprite* mover = make(solidImage(32, 24), 1234, 2345);
    EXPECT_LE(grid.candidates(*mover).size(), 16u);
    EXPECT_NE(grid.firstTouched(*mover), nullptr);
    mover->setPosition(3990, 3990);  // its wrap copies meet the field's first corner
    EXPECT_EQ(grid.firstTouched(*mover), field[0]);
}

}  // namespace
}  // namespace sprite_test
