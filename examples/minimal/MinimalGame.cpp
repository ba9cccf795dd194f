// The smallest Orvex game that shows something: a line of text gliding across the screen
// again and again, and a frame counter. Escape ends it.
#include <cstdio>

#include "orvex.h"

using namespace orvex;

class MinimalGame : public OrvexGame {
public:
    void init() override {
        setScreenMode(kScreenWidth, 600, 16);
        OrvexGame::init();  // opens the display; without a world, each frame starts black

        // Text is painted into a picture (black is its transparent colour) and drawn like
        // any other image, here through two sprites.
        Picture* canvas = new Picture(kCanvasWidth, 100);
        canvas->setTransparentColour(0, 0, 0);
        TextImage* hello = new TextImage(canvas, 0, 0, "Hello from Orvex");
        hello->textColour = 0x0000FFFF;  // 0x00BBGGRR: yellow
        hello->repaint();
        glider = new Sprite(hello, 0, 280, 0);
        counter = new TextImage(canvas, 0, 50, counterText);
        new Sprite(counter, 20, 20, 0);
    }

    void frame() override {
        if (keyDown(keys::Escape)) {
            requestExit();
            return;  // the last frame shows what the one before it showed
        }
        ++framesShown;
        // 5 pixels a frame, left to right; once past the right edge, from the left again.
        glider->setX(float(5 * framesShown % (kScreenWidth + kCanvasWidth)));
        std::snprintf(counterText, sizeof counterText, "frame %d", framesShown);
        counter->setText(counterText);
    }

private:
    static constexpr int kScreenWidth = 800, kCanvasWidth = 400;
    int framesShown = 0;
    char counterText[32] = "frame 0";
    Sprite* glider = nullptr;
    TextImage* counter = nullptr;
};

static MinimalGame game;
