// Animation and direction: a ship made of 30 pictures, one per direction, turns steadily
// (Left and Right turn it faster either way) and flies in a circle, while a sparkle loops
// through its six frames beside it. Escape ends.
#include "orvex.h"

using namespace orvex;

// A directional sprite shows the picture of its facing and moves along it at its speed.
class CirclingShip : public DirectionalSprite {
public:
    using DirectionalSprite::DirectionalSprite;

    void update(OrvexGame* game) override {
        const float turn = keyDown(keys::Left) ? -12.0f : keyDown(keys::Right) ? 12.0f : 3.0f;
        setAngle(getAngle() + turn);      // degrees, clockwise from up
        DirectionalSprite::update(game);  // moves it by its speed, draws it
    }
};

class TurningGame : public OrvexGame {
public:
    void init() override {
        setScreenMode(800, 600, 16);
        OrvexGame::init();

        // VornShip.bmp: 30 cells of 120 x 90 in rows of five, facing 0, 12, 24 ... degrees.
        // Lists keep their items front first, so the cells go in from the last one.
        Picture* ships = new Picture("VornShip.bmp");
        ships->setTransparentColour(0, 0, 0);
        DirectionalImage* facings = new DirectionalImage();
        for (int i = 29; i >= 0; --i)
            facings->add(new Image(ships, 120 * (i % 5), 90 * (i / 5), 120 * (i % 5) + 120,
                                   90 * (i / 5) + 90));
        ship = new CirclingShip(facings, 340, 255, 0);
        ship->speed = 4;  // world units per frame

        // Sparkle64.bmp: six 64 x 64 frames, five to a row, shown two frames each.
        Picture* sparkles = new Picture("Sparkle64.bmp");
        sparkles->setTransparentColour(0, 0, 0);
        Animation* sparkle = new Animation();
        for (int i = 5; i >= 0; --i)
            sparkle->add(new Image(sparkles, 64 * (i % 5), 64 * (i / 5), 64 * (i % 5) + 64,
                                   64 * (i / 5) + 64));
        sparkle->frameDelay = 2;
        new Sprite(sparkle, 40, 40, 0);  // the sprite gets its own running instance
    }

    void frame() override {
        if (keyDown(keys::Escape)) requestExit();
    }

private:
    CirclingShip* ship = nullptr;
};

static TurningGame game;
