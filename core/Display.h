/// @file
/// The display and the keyboard: the base init's set-up, the per-frame steps around the
/// game's frame(), and the key query.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/input/KeyNames.h"
#include "platform/platform.h"

namespace orvex {

/// @addtogroup keys
/// @{

/// Key codes of the standard keyboard (DirectInput numbering), one constant for every key
/// the keyboard script names: keys::Escape, keys::Digit1, keys::A, keys::F12, keys::Left,
/// keys::NumpadEnter... Each name and code comes from the one list of keys,
/// ORVEX_KEY_TABLE in platform/input/KeyNames.h, which lists every key (C++ name, script
/// name, code) and says how the C++ names follow the script names (LCONTROL is LeftControl,
/// PRIOR PageUp, SUBTRACT NumpadMinus...).
namespace keys {
/// @cond
// A constant per entry of the list: constexpr std::uint8_t Escape = 1; and so on. The
// reference shows the list itself, at ORVEX_KEY_TABLE.
#define ORVEX_KEY_CONSTANT(cppName, scriptName, code) constexpr std::uint8_t cppName = code;
ORVEX_KEY_TABLE(ORVEX_KEY_CONSTANT)
#undef ORVEX_KEY_CONSTANT
/// @endcond
}  // namespace keys

/// @}

/// @addtogroup loop
/// @{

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

/// @}

/// @addtogroup keys
/// @{

/// This frame's keyboard snapshot: bit 7 of byte k set while key k is held.
extern std::uint8_t keyboardState[256];

/// @}

/// @addtogroup loop
/// @{

/// The active world's step (without a world: a black back buffer), then the lost-surface
/// warnings. Called by the main loop.
void beginFrame();
/// Every active sprite's step, then the flip. Called by the main loop.
void endFrame();

/// @}

/// @addtogroup keys
/// @{

/// Reads this frame's keyboard snapshot into keyboardState (gamepads' keys included),
/// keeping the last frame's for keyPressed and keyReleased. Called by the main loop once
/// per frame, before beginFrame.
void takeKeyboardSnapshot();
/// True while the key with that code is held in this frame's snapshot.
bool keyDown(std::uint32_t keyCode);
/// True when the key is held in this frame's snapshot and was not in the last frame's: the
/// frame it goes down (in a game's first frame, every key held). A press shorter than a
/// frame never shows, as with keyDown: edges follow the snapshots, so a replay repeats them.
bool keyPressed(std::uint32_t keyCode);
/// True when the key was held in the last frame's snapshot and is not in this frame's: the
/// frame it comes up.
bool keyReleased(std::uint32_t keyCode);

/// @}

/// @addtogroup loop
/// @{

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

/// @}

}  // namespace orvex
#pragma GCC visibility pop
