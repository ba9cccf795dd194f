// A game that presses its own keys on the sdl driver: each frame it pushes key events
// into SDL's queue as the system would deliver them, and it paints the keys of its
// snapshot, so every snapshot shows in the picture. It pushes only where SDL's events
// run, so the same program replays a recording of itself on the headless driver.
#include <SDL.h>

#include <iostream>

#include "orvex.h"

namespace {

void push(SDL_Event event) {
    if (SDL_PushEvent(&event) != 1) throw orvex::Exception("An SDL event could not be pushed");
}

void pushKey(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    push(event);
}

// Events pushed in a frame show in the next frame's snapshot.
void pushFor(int frame) {
    switch (frame) {
        case 1:
            pushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
            pushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
            break;
        case 3:
            pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
            break;
        case 4:
            pushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
            break;
        case 6:
            pushKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
            pushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
            break;
        case 7:
            pushKey(SDL_KEYUP, SDL_SCANCODE_W);
            break;
        case 9:
            pushKey(SDL_KEYUP, SDL_SCANCODE_UP);
            pushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
            break;
        case 11: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            push(quit);
            break;
        }
        default:
            break;
    }
}

class KeyPainter : public orvex::OrvexGame {
public:
    void init() override {
        orvex::setScreenMode(64, 48, 16);
        OrvexGame::init();
        orvex::framePeriod = 4;
    }

    void frame() override {
        ++frameNumber;
        std::cerr << "frame " << frameNumber << ":";
        for (int code = 0; code < 256; ++code)
            if (orvex::keyDown(std::uint32_t(code))) std::cerr << ' ' << code;
        std::cerr << std::endl;
        paint();
        if (SDL_WasInit(SDL_INIT_EVENTS)) pushFor(frameNumber);
        if (frameNumber > 20) requestExit();  // the close went unseen: the lines tell
    }

private:
    // A column per held key (x = code mod 64, its colour from the code) and a dot that
    // marks the frame.
    void paint() {
        orvex::platform::LockedSurface locked;
        if (orvex::getBackBuffer()->lock(&locked) != orvex::platform::kOk) return;
        auto put = [&](int x, int y, std::uint16_t value) {
            auto* p = locked.pixels + y * locked.pitch + 2 * x;
            p[0] = std::uint8_t(value);
            p[1] = std::uint8_t(value >> 8);
        };
        for (int code = 0; code < 256; ++code)
            if (orvex::keyDown(std::uint32_t(code)))
                for (int y = 0; y < 40; ++y) put(code % 64, y, std::uint16_t(code * 257 + 1));
        put(frameNumber % 64, 45, 0xFFFF);
        orvex::getBackBuffer()->unlock();
    }

    int frameNumber = 0;
};

KeyPainter game;

}  // namespace
