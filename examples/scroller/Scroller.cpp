// A tile map that wraps around both ways: hold an arrow key and the view scrolls on for
// ever, 8 pixels a frame. A read-out shows where the view is. Escape ends.
#include <cstdio>

#include "orvex.h"

using namespace orvex;

class ScrollerGame : public OrvexGame {
public:
    void init() override {
        setScreenMode(800, 600, 16);
        OrvexGame::init();

        // Six 64 x 64 tiles side by side; a 20 x 15 map of them is 1280 x 960 pixels.
        Picture* tiles = new Picture("RainBlocks.bmp");
        blocks = new BlockTable(kTiles);
        for (int i = 0; i < kTiles; ++i)
            blocks->setBlock(i, new Block(new Image(tiles, 64 * i, 0, 64 * i + 64, 64)));
        layout = new MapLayout(20, 15);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 15; ++y) layout->setBlock(x, y, (x * x + 3 * y) % kTiles);
        MapWorld* world = new MapWorld(blocks, layout);
        world->setBlockSize(64, 64);
        world->setWrap(true, true);
        activeWorld = world;  // the engine draws it each frame and deletes it at the end

        Picture* canvas = new Picture(300, 40);
        canvas->setTransparentColour(0, 0, 0);
        readOut = new TextImage(canvas, 0, 0, text);
    }

    void frame() override {
        if (keyDown(keys::Escape)) requestExit();
        const float step = 8;
        const float dx = keyDown(keys::Right) ? step : keyDown(keys::Left) ? -step : 0;
        const float dy = keyDown(keys::Down) ? step : keyDown(keys::Up) ? -step : 0;
        activeWorld->scrollBy(dx, dy);

        // Drawn straight onto the screen, over the world the engine has just drawn.
        std::snprintf(text, sizeof text, "view at %d, %d", int(activeWorld->getViewX()),
                      int(activeWorld->getViewY()));
        readOut->setText(text);
        drawImage(readOut, 20, 20, 0, true, false);
    }

    void requestExit() override {
        OrvexGame::requestExit();
        // No world is drawn after this frame, so its blocks and layout can go; the
        // images and pictures belong to the engine. Forgotten once gone: nothing is
        // freed twice, however often the exit is asked for.
        if (blocks != nullptr) {
            for (int i = 0; i < kTiles; ++i) delete blocks->getBlock(i);
            delete blocks;
            blocks = nullptr;
        }
        delete layout;
        layout = nullptr;
    }

private:
    static constexpr int kTiles = 6;
    BlockTable* blocks = nullptr;
    MapLayout* layout = nullptr;
    TextImage* readOut = nullptr;
    char text[64] = "";
};

static ScrollerGame game;
