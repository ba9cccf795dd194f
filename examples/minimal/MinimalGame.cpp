// The smallest Orvex game: a 640x480x8 display, no world, no sprites. It ends itself
// after a few frames, or at once on Escape.
#include "orvex.h"

class MinimalGame : public orvex::OrvexGame {
public:
    void init() override {
        orvex::setScreenMode(640, 480, 8);
        OrvexGame::init();
    }

    void frame() override {
        if (orvex::keyDown(orvex::keys::Escape) || ++framesShown == kFramesToShow) requestExit();
    }

private:
    static constexpr int kFramesToShow = 120;
    int framesShown = 0;
};

static MinimalGame game;
