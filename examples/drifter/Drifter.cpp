// A small game of one's own: tumbling asteroids drift over a tile map that wraps around
// both ways; the arrow keys scroll the view, Escape ends. It borrows two of the demo's
// pictures, which the build places beside it.
#include "orvex.h"

using namespace orvex;

// An asteroid that moves a little every frame; the world's wrap keeps it inside.
class Drifter : public Sprite {
public:
    Drifter(Animation* spin, float startX, float startY, float stepX, float stepY)
        : Sprite(spin, startX, startY, 0), dx(stepX), dy(stepY) {}

    void update(OrvexGame* game) override {
        setPosition(getX() + dx, getY() + dy);
        Sprite::update(game);  // draws it and advances its animation
    }

private:
    float dx, dy;
};

class DrifterGame : public OrvexGame {
public:
    void init() override {
        setScreenMode(800, 600, 16);
        OrvexGame::init();
        framePeriod = 16;

        Picture* tiles = new Picture("RainBlocks.bmp");
        tiles->setTransparentColour(0, 0, 0);
        Picture* rocks = new Picture("Asteroids.bmp");
        rocks->setTransparentColour(0, 0, 0);

        // Two starfield tiles in a 32 x 32 map that wraps around both ways.
        blocks = new BlockTable(2);
        for (int i = 0; i < 2; ++i)
            blocks->setBlock(i, new Block(new Image(tiles, 64 * i, 0, 64 * i + 64, 64)));
        layout = new MapLayout(32, 32);
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) layout->setBlock(x, y, (x * 7 + y * 3) % 5 == 0 ? 1 : 0);
        MapWorld* world = new MapWorld(blocks, layout);
        world->setBlockSize(64, 64);
        world->setWrap(true, true);
        activeWorld = world;  // the engine deletes it at the end

        // One animation, many sprites: each gets its own running instance.
        Animation* spin = new Animation();
        for (int i = 24; i >= 0; --i)
            spin->add(new Image(rocks, 81 * (i % 10), 61 * (i / 10), 81 * (i % 10) + 79,
                                61 * (i / 10) + 59));
        spin->frameDelay = 2;
        for (int k = 0; k < 12; ++k)
            new Drifter(spin, 170.0f * k, 110.0f * k, 1.0f + k % 3, 0.5f * (k % 4) - 0.75f);
    }

    void frame() override {
        if (keyDown(keys::Escape)) requestExit();
        const float step = 8;
        activeWorld->scrollBy(keyDown(keys::Right)  ? step
                              : keyDown(keys::Left) ? -step
                                                    : 0,
                              keyDown(keys::Down) ? step
                              : keyDown(keys::Up) ? -step
                                                  : 0);
    }

    void requestExit() override {
        OrvexGame::requestExit();
        // The world is not drawn again after this frame: what it refers to can go. The
        // images, pictures, animation and sprites belong to the engine's registries.
        if (blocks != nullptr) {
            for (unsigned i = 0; i < blocks->getCount(); ++i) delete blocks->getBlock(i);
            delete blocks;
            blocks = nullptr;
        }
        delete layout;
        layout = nullptr;
    }

private:
    BlockTable* blocks = nullptr;
    MapLayout* layout = nullptr;
};

static DrifterGame game;
