// A game on the sdl backend that plays itself. Each frame pushes events into SDL's queue
// as the system would deliver them, and writes one line naming the keys held in its own
// keyboard snapshot; the events of one frame must show in the next one's snapshot.
#include <SDL.h>

#include <iostream>

#include "orvex.h"

namespace {

void push(SDL_Event event) {
    if (SDL_PushEvent(&event) != 1) throw orvex::Exception("An SDL event could not be pushed");
}

void pushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    push(event);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    push(event);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
}

void writeHeldKeys(int frame) {
    std::cerr << "frame " << frame << ":";
    bool any = false;
    for (int code = 0; code < 256; ++code) {
        if (!orvex::keyDown(std::uint32_t(code))) continue;
        std::cerr << ' ' << code;
        any = true;
    }
    std::cerr << (any ? "" : " no key") << std::endl;
}

class SdlSmokeGame : public orvex::OrvexGame {
public:
    void init() override {
        orvex::setScreenMode(640, 480, 16);
        OrvexGame::init();
    }

    void frame() override {
        ++frameNumber;
        writeHeldKeys(frameNumber);
        switch (frameNumber) {
            case 1:
                pushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
                pushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
                break;
            case 2:
                pushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
                pushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, true);  // auto-repeat: still held
                break;
            case 3:
                pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case 4:
                pushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);  // also saves a screenshot
                break;
            case 5:
                pushQuit();
                break;
            default:
                // The close went unseen: end all the same, the extra line tells.
                requestExit();
                break;
        }
    }

private:
    int frameNumber = 0;
};

SdlSmokeGame game;

}  // namespace
