// A game that breaks the rule replays rely on: its picture depends on something outside
// the keyboard and the frame count (the process id), so no two runs look alike.
#include <unistd.h>

#include "orvex.h"

namespace {

class Unrepeatable : public orvex::OrvexGame {
public:
    void init() override {
        orvex::setScreenMode(16, 8, 16);
        OrvexGame::init();
    }

    void frame() override {
        orvex::platform::LockedSurface locked;
        if (orvex::getBackBuffer()->lock(&locked) == orvex::platform::kOk) {
            const auto id = std::uint32_t(getpid());
            locked.pixels[0] = std::uint8_t(id);
            locked.pixels[1] = std::uint8_t(id >> 8);
            orvex::getBackBuffer()->unlock();
        }
        if (++frames == 5) requestExit();
    }

private:
    int frames = 0;
};

Unrepeatable game;

}  // namespace
