// The display and the keyboard: the base init's set-up, the per-frame steps around the
// game's frame(), and the key query.
#pragma once

#include <cstdint>

#include "platform/KeyNames.h"
#include "platform/platform.h"

namespace orvex {

// Key codes of the standard keyboard (DirectInput numbering), by their names in the
// keyboard's list of keys.
namespace keys {
constexpr std::uint8_t Escape = platform::keyCode("ESCAPE");
constexpr std::uint8_t W = platform::keyCode("W");
constexpr std::uint8_t Return = platform::keyCode("RETURN");
constexpr std::uint8_t LeftControl = platform::keyCode("LCONTROL");
constexpr std::uint8_t Space = platform::keyCode("SPACE");
constexpr std::uint8_t RightControl = platform::keyCode("RCONTROL");
constexpr std::uint8_t Up = platform::keyCode("UP");
constexpr std::uint8_t Left = platform::keyCode("LEFT");
constexpr std::uint8_t Right = platform::keyCode("RIGHT");
constexpr std::uint8_t Down = platform::keyCode("DOWN");
}  // namespace keys

extern platform::Display* directDraw;
extern platform::Input* directInput;
extern platform::Caps driverCapabilities;
extern platform::Surface* primarySurface;
extern platform::Surface* backBuffer;
extern platform::KeyboardDevice* keyboardDevice;
extern std::uint8_t keyboardState[256];

// The active world's step (without a world: a black back buffer), then the lost-surface
// warnings. Called by the main loop.
void beginFrame();
// Every active sprite's step, then the flip. Called by the main loop.
void endFrame();
// True while the key with that code is held in this frame's snapshot.
bool keyDown(std::uint32_t keyCode);

platform::Display* getDirectDraw();
platform::Surface* getBackBuffer();
std::int32_t getScreenWidth();
std::int32_t getScreenHeight();

}  // namespace orvex
