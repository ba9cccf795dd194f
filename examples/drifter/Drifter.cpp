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

        // Two starfield tiles of 64 x 64 in a 13 x 10 pattern that wraps around both ways,
        // laid as quarters of 32 x 32: a map of 26 x 20 blocks, 832 x 640 pixels. A wrapping
        // map needs a block more than the screen across and down, and with blocks this
        // small what the screen leaves out is narrower than an asteroid: wherever the view
        // is, all twelve show, at least in part.
        blocks = new BlockTable(kBlocks);
        for (int tile = 0; tile < 2; ++tile)
            for (int quarter = 0; quarter < 4; ++quarter) {
                const int left = 64 * tile + 32 * (quarter % 2), top = 32 * (quarter / 2);
                blocks->setBlock(4 * tile + quarter,
                                 new Block(new Image(tiles, left, top, left + 32, top + 32)));
            }
        layout = new MapLayout(kMapWidth, kMapHeight);
        for (int x = 0; x < kMapWidth; ++x)
            for (int y = 0; y < kMapHeight; ++y) {
                const int tile = (x / 2 * 7 + y / 2 * 3) % 5 == 0 ? 1 : 0;
                layout->setBlock(x, y, 4 * tile + 2 * (y % 2) + x % 2);
            }
        MapWorld* world = new MapWorld(blocks, layout);
        world->setBlockSize(32, 32);
        world->setWrap(true, true);
        activeWorld = world;  // the engine deletes it at the end

        // One animation, many sprites: each gets its own running instance.
        Animation* spin = new Animation();
        for (int i = 24; i >= 0; --i)
            spin->add(new Image(rocks, 81 * (i % 10), 61 * (i / 10), 81 * (i % 10) + 79,
                                61 * (i / 10) + 59));
        spin->frameDelay = 2;
        // Twelve of them, four by three across the screen, each on its own course.
        for (int k = 0; k < 12; ++k)
            new Drifter(spin, 40.0f + 190.0f * (k % 4), 40.0f + 190.0f * (k / 4), 1.0f + k % 3,
                        0.5f * (k % 4) - 0.75f);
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
    static constexpr int kBlocks = 8, kMapWidth = 26, kMapHeight = 20;  // blocks of 32 x 32
    BlockTable* blocks = nullptr;
    MapLayout* layout = nullptr;
};

static DrifterGame game;
