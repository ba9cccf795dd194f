// The display and the keyboard: the base init's set-up, the per-frame steps around the
// game's frame(), and the key query.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace orvex {

// Key codes of the standard keyboard (DirectInput numbering).
namespace keys {
constexpr std::uint8_t Escape = 1;
constexpr std::uint8_t W = 17;
constexpr std::uint8_t Return = 28;
constexpr std::uint8_t LeftControl = 29;
constexpr std::uint8_t Space = 57;
constexpr std::uint8_t RightControl = 157;
constexpr std::uint8_t Up = 200;
constexpr std::uint8_t Left = 203;
constexpr std::uint8_t Right = 205;
constexpr std::uint8_t Down = 208;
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
