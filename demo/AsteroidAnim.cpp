#include "AsteroidAnim.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "Random.h"
#include "SoundEffects.h"

using namespace orvex;

namespace asteroids {

AsteroidAnim* theGame = nullptr;
Animation* torpedoAnimation = nullptr;
Animation* flameAnimation = nullptr;
Animation* sparkleAnimation = nullptr;

namespace {

// Black becomes the transparent colour of each sheet. The caller need not delete the picture: the
// engine deletes the remaining ones at shutdown.
Picture* loadPicture(const char* fileName) {
    Picture* picture = new Picture(fileName);
    picture->setTransparentColour(0, 0, 0);
    return picture;
}

// Adds one cell of a sheet to a frame list, optionally building its collision mask.
template <class List>
void addCell(List* list, Picture* sheet, std::int32_t left, std::int32_t top, std::int32_t width,
             std::int32_t height, bool mask) {
    // Image takes edges, not sizes: a 79 by 59 cell at 81, 61 is passed as 81, 61, 160, 120.
    Image* image = new Image(sheet, left, top, left + width, top + height);
    list->add(image);
    if (mask) image->buildCollisionMask();
}

// Fills a layout column by column, one draw per cell, then lets the fixed rules override.
template <class CellRule>
MapLayout* fillLayout(std::uint32_t width, std::uint32_t height, CellRule rule) {
    MapLayout* layout = new MapLayout(width, height);
    // The loop order decides which random number lands in which cell; swapping the loops would
    // give a different map from the same sequence.
    for (std::int32_t x = 0; x < std::int32_t(width); ++x)
        for (std::int32_t y = 0; y < std::int32_t(height); ++y) layout->setBlock(x, y, rule(x, y));
    return layout;
}

}  // namespace

void AsteroidAnim::init() {
    theGame = this;

    modPlayer = new ModPlayer();
    modPlayer->load("PX.mod");

    // Must come before the base init, which sets the stored mode; otherwise the 640 by 480 by 8
    // from runMain would be used.
    setScreenMode(800, 600, 16);
    OrvexGame::init();
    // Replaces the constructor's 20: 1000 / 16 gives a target of 62.5 frames per second.
    framePeriod = 16;
    setPaletteFromBitmap("Asteroids.bmp");

    loadPictures();
    effects::load();

    asteroidAnimation = new Animation();
    explosionAnimation = new Animation();
    torpedoAnimation = new Animation();
    flameAnimation = new Animation();
    sparkleAnimation = new Animation();
    shipImage = new DirectionalImage();

    // Needs blockPicture from loadPictures, and sets activeWorld, which the lines below use.
    // cutFrames in turn needs the empty animations and directional image made above.
    buildLayers();
    cutFrames();

    // The delays are set before placeAsteroids creates the first sprites from these animations.
    asteroidAnimation->frameDelay = 3;
    explosionAnimation->frameDelay = 3;
    torpedoAnimation->frameDelay = 1;
    flameAnimation->frameDelay = 5;
    sparkleAnimation->frameDelay = 1;

    placeAsteroids();

    ship = new PlayerShip(shipImage, 5, 80);

    worldYText = new TextImage(asteroidPicture, 30, 200, "World Y");
    worldYSprite = new Sprite(worldYText, 400, 10, 0);

    activeWorld->followSprite(ship);

    std::cerr << "Initialization finished" << std::endl;
    modPlayer->play();
}

void AsteroidAnim::loadPictures() {
    asteroidPicture = loadPicture("Asteroids.bmp");
    blockPicture = loadPicture("RainBlocks.bmp");
    explosionPicture = loadPicture("BigExplosion.bmp");
    sparklePicture = loadPicture("Sparkle64.bmp");
    shipPicture = loadPicture("VornShip.bmp");
    torpedoPicture = loadPicture("Torpedo.bmp");
    flamerPicture = loadPicture("Flamer.bmp");
}

// One set of six tiles serves all three layers, so the blocks are freed once, in requestExit, and
// not per layer. With 64-pixel tiles the layers measure 5120 by 3840, 2560 by 1920 and 1280 by
// 960, each half the size of the one in front.
void AsteroidAnim::buildLayers() {
    blockTable = new BlockTable(kBlockCount);
    for (std::int32_t i = 0; i < kBlockCount; ++i) {
        Image* tile = new Image(blockPicture, 64 * i, 0, 64 * i + 64, 64);
        blockTable->setBlock(std::uint32_t(i), new Block(tile));
    }

    // Front layer: mostly empty space, one cell in ten a feature.
    mainLayout =
        fillLayout(80, 60, [](std::int32_t, std::int32_t) { return randomBelow(10) == 9 ? 4 : 5; });
    mainMapWorld = new MapWorld(blockTable, mainLayout);
    mainMapWorld->transparent = true;
    mainMapWorld->setBlockSize(64, 64);
    mainMapWorld->setWrap(true, false);

    ParallaxWorld* world = new ParallaxWorld(mainMapWorld, nullptr);
    // From here on the engine's shutdown deletes the parallax world through this pointer.
    activeWorld = world;

    // Middle layer: structures along the first row, the first column and the diagonal.
    middleLayout = fillLayout(40, 30, [](std::int32_t x, std::int32_t y) {
        // Drawn even for cells the rules below override, so that every cell uses up one random
        // number.
        std::int32_t block = 2 + randomBelow(2);
        if (x == 0 || y == 0) block = 3;
        if (x == y) block = 3;
        return block;
    });
    MapWorld* middle = new MapWorld(blockTable, middleLayout);
    middle->transparent = true;
    middle->setBlockSize(64, 64);
    world->addLayer(middle, nullptr);

    // Back layer: opaque starfield with a plain border.
    backLayout = fillLayout(20, 15, [](std::int32_t x, std::int32_t y) {
        std::int32_t block = randomBelow(2);
        if (x == 0 || y == 0) block = 0;
        // 19 and 14 are the last column and row of the 20 by 15 layout and must change with its
        // size.
        if (x == 19 || y == 14) block = 0;
        return block;
    });
    MapWorld* back = new MapWorld(blockTable, backLayout);
    back->setBlockSize(64, 64);
    world->addLayer(back, nullptr);
}

void AsteroidAnim::cutFrames() {
    // Lists keep their frames front-first, so cells are added in reverse of the order
    // they play in (or index, for the ship).
    for (std::int32_t i = 0; i <= 24; ++i)
        addCell(asteroidAnimation, asteroidPicture, 81 * (i % 10), 61 * (i / 10), 79, 59, true);
    // Counting down puts cell 0 in front, so the blast plays in sheet order. With four columns,
    // cell 43 lies at 480, 1200. The asteroid loop above counts up instead, so its cell 24 plays
    // first.
    for (std::int32_t i = 43; i >= 0; --i)
        addCell(explosionAnimation, explosionPicture, 160 * (i % 4), 120 * (i / 4), 160, 120,
                false);
    // The two ship loops rotate the sheet. The second one puts cells 16 to 29 in front of cells 0
    // to 15, so index 0 shows cell 16, index 14 shows cell 0 and index 29 shows cell 15.
    for (std::int32_t i = 15; i >= 0; --i)
        addCell(shipImage, shipPicture, 120 * (i % 5), 90 * (i / 5), 120, 90, true);
    for (std::int32_t i = 29; i >= 16; --i)
        addCell(shipImage, shipPicture, 120 * (i % 5), 90 * (i / 5), 120, 90, true);
    for (std::int32_t i = 0; i <= 19; ++i)
        addCell(torpedoAnimation, torpedoPicture, 32 * i, 0, 32, 24, true);
    for (std::int32_t i = 5; i >= 0; --i)
        addCell(flameAnimation, flamerPicture, 32 * i, 0, 32, 32, true);
    for (std::int32_t i = 5; i >= 0; --i)
        addCell(sparkleAnimation, sparklePicture, 64 * (i % 5), 64 * (i / 5), 64, 64, false);
}

void AsteroidAnim::placeAsteroids() {
    for (std::int32_t k = 0; k < 30; ++k) {
        // Asteroids start along a diagonal 63 pixels apart; the last, at 1827, 1827, lies well
        // outside the 800 by 600 screen. The flag is false for a screen position and true for a
        // length, as in the other calls.
        Floater* floater = new Floater(asteroidAnimation, screenToWorldX(63 * k, false),
                                       screenToWorldY(63 * k, false), 0);
        // Relies on the floater having been made from an Animation; with another kind of source
        // the cast could give null.
        AnimInstance* instance = dynamic_cast<AnimInstance*>(floater->getOptical());
        // A random start frame and speed keep the asteroids from turning in step.
        instance->skipTo(std::uint32_t(randomBelow(5) + 1));
        instance->delay = std::uint32_t(randomBelow(5) + 1);
        floaters.add(floater);
    }
}

// Both the Escape key and the window's close message lead here, so each pointer is nulled after
// its delete and a second call finds nothing left to free.
void AsteroidAnim::requestExit() {
    if (modPlayer != nullptr) {
        delete modPlayer;
        modPlayer = nullptr;
    }
    OrvexGame::requestExit();

    // The worlds still point at these, but no world is drawn again: the loop ends after
    // this frame, and destroying a map world leaves its layout and blocks alone.
    for (MapLayout** layout : {&middleLayout, &backLayout, &mainLayout}) {
        delete *layout;
        *layout = nullptr;
    }
    if (blockTable != nullptr) {
        for (std::uint32_t i = 0; i < std::uint32_t(kBlockCount); ++i) {
            delete blockTable->getBlock(i);
            blockTable->setBlock(i, nullptr);
        }
        delete blockTable;
        blockTable = nullptr;
    }
}

void AsteroidAnim::frame() {
    if (keyDown(keys::Escape)) {
        // Logged before requestExit deletes the layouts. The rest of this frame still runs
        // afterwards.
        logFinalState();
        requestExit();
    }

    // Tests whether the key is held, not newly pressed, so holding it adds an explosion every
    // frame.
    if (keyDown(keys::RightControl)) {
        const std::int32_t y = randomBelow(600);
        const std::int32_t x = randomBelow(800);
        spawnExplosion(screenToWorldX(x, false), screenToWorldY(y, false));
    }
    effects::handleVolumeKeys();

    std::snprintf(readoutText, sizeof readoutText, "%d",
                  static_cast<std::int32_t>(activeWorld->getViewY()));
    worldYText->setText(readoutText);
    // Sprites live in world coordinates, so the readout is moved each frame to stay at 600, 10 on
    // the screen while the view follows the ship.
    worldYSprite->setPosition(screenToWorldX(600, false), screenToWorldY(10, false));

    destroyTouchedAsteroids();
}

void AsteroidAnim::logFinalState() {
    std::cerr << "Program terminated with escape key." << std::endl;
    std::cerr << "Final ship worldcoords: " << ship->getX() << "," << ship->getY() << std::endl;
    std::cerr << "(Ship world size: " << screenToWorldX(std::int32_t(ship->getWidth()), true) << ","
              << screenToWorldY(std::int32_t(ship->getHeight()), true) << ")" << std::endl;
    std::cerr << "World size: " << activeWorld->getWidth() << "," << activeWorld->getHeight()
              << std::endl;
    std::cerr << "World position: " << activeWorld->getViewX() << "," << activeWorld->getViewY()
              << std::endl;
    // 800 and 600 repeat the mode set in init and must change with it.
    std::cerr << "World position (ScrRight): " << double(activeWorld->getViewX()) + 800.0 << ","
              << double(activeWorld->getViewY()) + 600.0 << std::endl;
}

void AsteroidAnim::destroyTouchedAsteroids() {
    // The asteroids never move nor change size, and each one that leaves play leaves the
    // grid as well: the grid is sorted again only when the field holds asteroids it does
    // not know (the first frame, or after a game adds some), before the ship's test and the
    // shots' (the sprites' updates come after the game's frame). Sorting 3000 of them in
    // every frame cost a fifth of the frame.
    if (asteroidGrid.size() != std::size_t(floaters.getCount())) asteroidGrid.rebuild(floaters);
    // A copy: the grid's list is remade by the next question asked of it.
    const std::vector<Sprite*> near = asteroidGrid.candidates(*ship);
    for (Sprite* candidate : near) {
        auto* asteroid = static_cast<Floater*>(candidate);
        if (ship->collidesWith(asteroid)) {
            spawnExplosion(float(double(asteroid->getCentreX()) - 80.0),
                           float(double(asteroid->getCentreY()) - 60.0));
            effects::asteroidBreaks();
            asteroidGrid.remove(asteroid);
            floaters.remove(asteroid);
            delete asteroid;
        }
    }
}

}  // namespace asteroids
