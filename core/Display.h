/// @file
/// The display and the keyboard: the base init's set-up, the per-frame steps around the
/// game's frame(), and the key query.
#pragma once

#include <cstdint>

#include "platform/input/KeyNames.h"
#include "platform/platform.h"

namespace orvex {

/// Key codes of the standard keyboard (DirectInput numbering), by their names in the
/// keyboard's list of keys.
namespace keys {
constexpr std::uint8_t Escape = platform::keyCode("ESCAPE");  ///< Escape (code 1).
constexpr std::uint8_t W = platform::keyCode("W");            ///< The W key (17).
constexpr std::uint8_t Return = platform::keyCode("RETURN");  ///< Return, the main Enter key (28).
constexpr std::uint8_t LeftControl = platform::keyCode("LCONTROL");   ///< Left Control (29).
constexpr std::uint8_t Space = platform::keyCode("SPACE");            ///< Space bar (57).
constexpr std::uint8_t RightControl = platform::keyCode("RCONTROL");  ///< Right Control (157).
constexpr std::uint8_t Up = platform::keyCode("UP");                  ///< Up arrow (200).
constexpr std::uint8_t Left = platform::keyCode("LEFT");              ///< Left arrow (203).
constexpr std::uint8_t Right = platform::keyCode("RIGHT");            ///< Right arrow (205).
constexpr std::uint8_t Down = platform::keyCode("DOWN");              ///< Down arrow (208).
}  // namespace keys

/// The display object, made by the game object's constructor; the engine owns it.
extern platform::Display* directDraw;
/// The input object; the engine owns it.
extern platform::Input* directInput;
/// What the display driver can do, read by the base init.
extern platform::Caps driverCapabilities;
/// The shown surface, made by the base init; the engine owns it.
extern platform::Surface* primarySurface;
/// The surface each frame is drawn into before the flip; the engine owns it.
extern platform::Surface* backBuffer;
/// The keyboard, acquired by the base init; the engine owns it.
extern platform::KeyboardDevice* keyboardDevice;
/// This frame's keyboard snapshot: bit 7 of byte k set while key k is held.
extern std::uint8_t keyboardState[256];

/// The active world's step (without a world: a black back buffer), then the lost-surface
/// warnings. Called by the main loop.
void beginFrame();
/// Every active sprite's step, then the flip. Called by the main loop.
void endFrame();
/// True while the key with that code is held in this frame's snapshot.
bool keyDown(std::uint32_t keyCode);

/// The display object (directDraw); null before the game object exists. The engine owns
/// it: a game never releases it.
platform::Display* getDirectDraw();
/// The back buffer (backBuffer); null before the base init. The engine owns it: a game
/// never releases it.
platform::Surface* getBackBuffer();
/// The display width in pixels (screenWidth).
std::int32_t getScreenWidth();
/// The display height in pixels (screenHeight).
std::int32_t getScreenHeight();

}  // namespace orvex
