// The engine's pixel stage against the plain bit-at-a-time procedure on generated cases:
// masks of many widths (across and on word boundaries), touching and overlapping
// positions, negative screen positions (the view moved, sprites shifted by a placement),
// every placement, and sprites whose current image is larger than at construction.
#include <memory>
#include <random>
#include <vector>

#include "SpriteFixture.h"
#include "support/LiteralCollision.h"

namespace sprite_test {
namespace {

class SwitchingOptical : public IOptical {
public:
    explicit SwitchingOptical(Image* shown) : image(shown) {}
    Image* getImage() override { return image; }
    Image* image;
};

class CollisionEquivalence : public SpriteTest {
protected:
    std::mt19937 random{20240611u};

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Noise, rings, solid blocks, empty, single columns: shapes whose edges fall on and
    // off word boundaries.
    Image* randomImage(int w, int h) {
        const int kind = between(0, 4);
        const unsigned seed = unsigned(random());
        return makeImage(w, h, [kind, seed, w, h](int x, int y) {
            switch (kind) {
                case 0:
                    return ((unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ seed) % 5u == 0;
                case 1: {
                    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0),
                                 dy = (y + 0.5 - h / 2.0) / (h / 2.0);
                    const double r = dx * dx + dy * dy;
                    return r <= 1.0 && r >= 0.5;
                }
                case 2:
                    return true;
                case 3:
                    return x == w - 1 || y == int(seed % unsigned(h));
                default:
                    return false;
            }
        });
    }
};

TEST_F(CollisionEquivalence, EngineAnswersAsTheBitByBitProcedure) {
    useWorld(1000, 700, true, true);
    const int widths[] = {1, 5, 31, 32, 33, 47, 63, 64, 65, 79, 96, 120, 150};
    std::vector<Image*> images;
    for (int w : widths) images.push_back(randomImage(w, between(1, 90)));
    for (int i = 0; i < 6; ++i) images.push_back(randomImage(between(1, 140), between(1, 100)));

    std::vector<std::unique_ptr<SwitchingOptical>> opticals;
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (Image* image : images) {
        opticals.push_back(std::make_unique<SwitchingOptical>(image));
        sprites.push_back(std::make_unique<Sprite>(opticals.back().get(), 0.0f, 0.0f, 0));
    }

    literal::Area area1, area2;
    const std::uint32_t placements[] = {16, 8, 2, 1, 4, 9, 3, 12, 6};
    int hits = 0, boundsPassed = 0, compared = 0;
    for (int round = 0; round < 4000; ++round) {
        orvex::activeWorld->setViewPosition(float(between(0, 1000)), float(between(0, 700)));
        const std::size_t which = std::size_t(between(0, int(sprites.size()) - 1));
        Sprite& sprite = *sprites[which];
        // Now and then the sprite shows another image than the one it was made with.
        opticals[which]->image = between(0, 4) == 0
                                     ? images[std::size_t(between(0, int(images.size()) - 1))]
                                     : images[which];
        sprite.setPosition(float(between(-40, 1040)), float(between(-40, 740)));
        Image* other = images[std::size_t(between(0, int(images.size()) - 1))];
        const std::uint32_t placement = placements[between(0, 8)];

        // The other image near this placement of the sprite, often exactly touching.
        const literal::Placed a = literal::placeSprite(sprite, placement);
        int dx = between(-other->getWidth() - 4, int(sprite.getWidth()) + 4);
        int dy = between(-other->getHeight() - 4, int(sprite.getHeight()) + 4);
        if (between(0, 5) == 0) dx = between(0, 1) ? int(sprite.getWidth()) : -other->getWidth();
        if (between(0, 5) == 0) dy = between(0, 1) ? int(sprite.getHeight()) : -other->getHeight();
        const float ox = orvex::screenToWorldX(std::int32_t(a.left + dx), false);
        const float oy = orvex::screenToWorldY(std::int32_t(a.top + dy), false);

        const literal::Placed b = literal::placeImage(other, ox, oy);
        const bool expectedBounds = literal::boundsOverlap(a, b);
        const bool expectedPixels = literal::pixelsOverlap(a, b, area1, area2);
        ASSERT_EQ(sprite.boundsOverlap(other, ox, oy, placement), expectedBounds)
            << "round " << round;
        ASSERT_EQ(sprite.pixelsOverlap(other, ox, oy, placement), expectedPixels)
            << "round " << round << " placement " << placement << " at " << a.left << "," << a.top
            << " size " << sprite.getWidth() << "x" << sprite.getHeight() << " showing "
            << sprite.getImage()->getWidth() << "x" << sprite.getImage()->getHeight() << " against "
            << b.left << "," << b.top << " " << other->getWidth() << "x" << other->getHeight();
        ASSERT_EQ(sprite.collidesWithImage(other, ox, oy),
                  literal::collides(sprite, other, ox, oy, area1, area2))
            << "round " << round;
        boundsPassed += expectedBounds;
        hits += expectedPixels;
        ++compared;
    }
    // The generator must reach both answers often, or the comparison proves little.
    EXPECT_GT(hits, compared / 10);
    EXPECT_GT(boundsPassed - hits, compared / 10);
    sprites.clear();
}

}  // namespace
}  // namespace sprite_test
