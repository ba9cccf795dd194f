// Pixel-exact collision: two tumbling rocks drift towards each other and through, and
// once both are off the screen they come again. Their boxes overlap some frames before
// their pixels touch; the read-out says which, in green while they are apart and red once
// pixels touch. Each change is also logged. Escape ends.
#include <iostream>

#include "orvex.h"

using namespace orvex;

class CollisionGame : public OrvexGame {
public:
    void init() override {
        setScreenMode(800, 600, 16);
        OrvexGame::init();

        // One 79 x 59 cell of the asteroid sheet; black is transparent and not solid.
        Picture* rocks = new Picture("Asteroids.bmp");
        rocks->setTransparentColour(0, 0, 0);
        Image* rock = new Image(rocks, 0, 0, 79, 59);
        rock->buildCollisionMask();
        left = new Sprite(rock, kLeftStart, 260, 0);
        right = new Sprite(rock, kRightStart, 280, 0);

        Picture* canvas = new Picture(400, 40);
        canvas->setTransparentColour(0, 0, 0);
        readOut = new TextImage(canvas, 0, 0, "apart");
        readOut->textColour = kGreen;
        readOut->repaint();
    }

    void frame() override {
        ++frames;
        if (keyDown(keys::Escape)) requestExit();
        // Each pass starts again where the first did, once both are off the screen.
        const float moved = kStep * float(frames % kPassFrames);
        left->setX(kLeftStart + moved);
        right->setX(kRightStart - moved);

        const bool touching = left->collidesWith(right);
        // Placement 16: the other image where it is, not one of its wrap copies.
        const bool boxes = left->boundsOverlap(right->getImage(), right->getX(), right->getY(), 16);
        const char* state = touching ? "pixels touch" : boxes ? "boxes overlap" : "apart";
        if (state != shown) {
            std::cerr << "frame " << frames << ": " << state << std::endl;
            shown = state;
            readOut->textColour = touching ? kRed : kGreen;
            readOut->setText(state);
        }
        drawImage(readOut, 20, 20, 0, true, false);
    }

private:
    // 2 pixels a frame: after 360 frames the left rock is past the right edge and the
    // right one past the left.
    static constexpr float kLeftStart = 100, kRightStart = 620, kStep = 2;
    static constexpr int kPassFrames = 360;
    static constexpr std::uint32_t kRed = 0x000000FF, kGreen = 0x0000FF00;  // 0x00BBGGRR
    Sprite* left = nullptr;
    Sprite* right = nullptr;
    TextImage* readOut = nullptr;
    const char* shown = "apart";
    int frames = 0;
};

static CollisionGame game;
