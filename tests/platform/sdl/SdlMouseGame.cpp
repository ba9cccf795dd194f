// A game on the sdl backend that moves, clicks and turns its own mouse: each frame it
// pushes mouse events into SDL's queue as the system would deliver them, writes one line
// of its mouse snapshot, and paints the pointer's place, so every snapshot shows in the
// picture. The screen is 512 x 256 in SDL's offscreen 1024 x 768 desktop: the picture is
// scaled by 2 into rows 128 to 639 of the window, with bars above and below. It pushes only
// where SDL's events run, so the same program replays a recording of itself headless.
#include <SDL.h>

#include <iostream>

#include "orvex.h"

namespace {

void push(SDL_Event event) {
    if (SDL_PushEvent(&event) != 1) throw orvex::Exception("An SDL event could not be pushed");
}

void pushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
}

void pushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

void pushWheel(int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = direction;
    push(event);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    push(event);
}

// Events pushed in a frame show in the next frame's snapshot.
void pushFor(int frame) {
    switch (frame) {
        case 1:
            pushMotion(100, 228);  // picture pixel (50, 50)
            break;
        case 2:
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 103, 231);  // (51, 51)
            pushWheel(-1, 2);
            pushWheel(0, 1, SDL_MOUSEWHEEL_FLIPPED);  // one step toward the user
            break;
        case 3:
            pushMotion(600, 50);  // on the bar above: the top row, off the picture
            pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 600, 50);
            // A click shorter than a frame still shows in one snapshot.
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 600, 50);
            pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 600, 50);
            break;
        case 4:
            pushMotion(1023, 639);  // the last window pixel of the picture
            break;
        case 5:
            pushWindowEvent(SDL_WINDOWEVENT_LEAVE);  // where it was, off the window
            break;
        case 6:
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1023, 639);
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1023, 639);
            pushMotion(-40, 2000);  // dragged beyond the window: the nearest corner
            break;
        case 7:
            pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, -40, 2000);
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, -40, 2000);
            break;
        case 8:
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // lets go of every button
            break;
        case 9:
            pushMotion(512, 384);  // the middle of the window: (256, 128)
            break;
        case 10: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            push(quit);
            break;
        }
        default:
            break;
    }
}

class SdlMouseGame : public orvex::OrvexGame {
public:
    void init() override {
        orvex::setScreenMode(512, 256, 16);
        OrvexGame::init();
        orvex::framePeriod = 4;
    }

    void frame() override {
        ++frameNumber;
        writeSnapshot();
        paint();
        if (SDL_WasInit(SDL_INIT_EVENTS)) {
            if (frameNumber == 1) checkPointerShown();
            pushFor(frameNumber);
        }
        if (frameNumber > 20) requestExit();  // the close went unseen: the lines tell
    }

private:
    void writeSnapshot() {
        using namespace orvex;
        std::cerr << "frame " << frameNumber << ": " << mouseX() << "," << mouseY()
                  << (mouseInside() ? " inside" : " outside");
        const char* names[] = {"left", "middle", "right", "back", "forward"};
        const mouse::Button buttons[] = {mouse::Left, mouse::Middle, mouse::Right, mouse::Back,
                                         mouse::Forward};
        for (int b = 0; b < 5; ++b) {
            if (mousePressed(buttons[b])) std::cerr << " +" << names[b];
            if (mouseReleased(buttons[b])) std::cerr << " -" << names[b];
            if (mouseDown(buttons[b]) && !mousePressed(buttons[b])) std::cerr << " " << names[b];
        }
        if (mouseWheel() || mouseWheelX())
            std::cerr << " wheel " << mouseWheel() << "," << mouseWheelX();
        std::cerr << std::endl;
    }

    // The game's choice rules the system's pointer; hidden unless shown.
    void checkPointerShown() {
        std::cerr << "pointer " << (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? "shown" : "hidden");
        orvex::showPointer(true);
        std::cerr << ", " << (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? "shown" : "hidden");
        orvex::showPointer(false);
        std::cerr << ", " << (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? "shown" : "hidden")
                  << std::endl;
    }

    // A square at the pointer, its colour from the buttons held and its size from the
    // wheel, and a dot that marks the frame.
    void paint() {
        using namespace orvex;
        size += mouseWheel() + mouseWheelX();
        const int s = size < 1 ? 1 : size;
        std::uint8_t buttons = 0;
        for (int b = 0; b < 5; ++b) buttons |= mouseDown(mouse::Button(b)) ? 1u << b : 0u;
        fillRect(nullptr, platform::Rect{mouseX() - s, mouseY() - s, mouseX() + s, mouseY() + s},
                 platform::rgb(40 * buttons, mouseInside() ? 255 : 80, 128));
        fillRect(nullptr, platform::Rect{frameNumber, 250, frameNumber + 1, 251},
                 platform::rgb(255, 255, 255));
    }

    int frameNumber = 0;
    int size = 3;
};

SdlMouseGame game;

}  // namespace
