// The demo on the sdl driver, played by key events pushed into SDL's queue as the system
// would deliver them: a real session without a player. On any other driver it pushes
// nothing, so the same program replays a recording of itself headless.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "AsteroidAnim.h"

namespace {

struct Press {
    int frame;  // pushed in this frame, held from the next one
    Uint32 type;
    SDL_Scancode scancode;
};

// Turn towards the asteroids, thrust, fire, switch to the flamethrower, explosions,
// then Escape.
constexpr Press kPresses[] = {
    {1, SDL_KEYDOWN, SDL_SCANCODE_RIGHT},    {13, SDL_KEYUP, SDL_SCANCODE_RIGHT},
    {13, SDL_KEYDOWN, SDL_SCANCODE_UP},      {20, SDL_KEYUP, SDL_SCANCODE_UP},
    {20, SDL_KEYDOWN, SDL_SCANCODE_SPACE},   {60, SDL_KEYUP, SDL_SCANCODE_SPACE},
    {61, SDL_KEYDOWN, SDL_SCANCODE_W},       {62, SDL_KEYUP, SDL_SCANCODE_W},
    {63, SDL_KEYDOWN, SDL_SCANCODE_SPACE},   {63, SDL_KEYDOWN, SDL_SCANCODE_LEFT},
    {80, SDL_KEYUP, SDL_SCANCODE_LEFT},      {85, SDL_KEYDOWN, SDL_SCANCODE_RCTRL},
    {95, SDL_KEYUP, SDL_SCANCODE_RCTRL},     {95, SDL_KEYUP, SDL_SCANCODE_SPACE},
    {110, SDL_KEYDOWN, SDL_SCANCODE_ESCAPE},
};

void pushKey(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

class PushedDemo : public asteroids::AsteroidAnim {
public:
    void frame() override {
        AsteroidAnim::frame();
        ++frameNumber;
        const char* driver = std::getenv("ORVEX_DRIVER");
        if (!driver || std::strcmp(driver, "sdl") != 0) return;
        for (const Press& p : kPresses)
            if (p.frame == frameNumber) pushKey(p.type, p.scancode);
    }

private:
    int frameNumber = 0;
};

PushedDemo game;

}  // namespace
