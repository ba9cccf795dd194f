/// @file
/// Internal to platform/sdl: the game controllers connected to the sdl driver, opened as SDL
/// announces them and closed when they go, and read into the keyboard snapshot through the gamepad
/// mapping.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace orvex::platform {

class SdlGamepads {
public:
    // Starts SDL's game-controller subsystem; without it (one line says why) the game has
    // the keyboard only.
    void open();
    void close();
    // Controllers added and removed (SDL announces those present at start as added).
    void onEvent(const SDL_Event& event);
    // Sets the mapped key of every input held on any controller.
    void addKeys(std::uint8_t keys[256]) const;

private:
    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace orvex::platform
