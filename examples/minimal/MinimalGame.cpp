// The smallest Orvex game that shows something: a line of text gliding across the screen
// and a frame counter. It ends itself after 120 frames, or at once on Escape.
#include <cstdio>

#include "orvex.h"

using namespace orvex;

class MinimalGame : public OrvexGame {
public:
    void init() override {
        setScreenMode(800, 600, 16);
        OrvexGame::init();  // opens the display; without a world, each frame starts black

        // Text is painted into a picture (black is its transparent colour) and drawn like
        // any other image, here through two sprites.
        Picture* canvas = new Picture(400, 100);
        canvas->setTransparentColour(0, 0, 0);
        TextImage* hello = new TextImage(canvas, 0, 0, "Hello from Orvex");
        hello->textColour = 0x0000FFFF;  // 0x00BBGGRR: yellow
        hello->repaint();
        glider = new Sprite(hello, 0, 280, 0);
        counter = new TextImage(canvas, 0, 50, counterText);
        new Sprite(counter, 20, 20, 0);
    }

    void frame() override {
        if (keyDown(keys::Escape) || ++framesShown == kFramesToShow) requestExit();
        glider->setX(float(5 * framesShown));  // 5 pixels a frame, left to right
        std::snprintf(counterText, sizeof counterText, "frame %d", framesShown);
        counter->setText(counterText);
    }

private:
    static constexpr int kFramesToShow = 120;
    int framesShown = 0;
    char counterText[32] = "frame 0";
    Sprite* glider = nullptr;
    TextImage* counter = nullptr;
};

static MinimalGame game;
