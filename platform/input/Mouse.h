/// @file
/// The mouse: one snapshot per read of where the pointer is on the game's picture, which
/// buttons are held and how far the wheel turned since the last read. Positions are in the
/// game's own pixels whatever the window's size or scaling.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/Result.h"

namespace orvex::platform {

/// @addtogroup mouse
/// @{

/// The mouse's buttons: bit numbers of MouseState::buttons.
enum class MouseButton : std::uint8_t {
    Left,     ///< the main button
    Middle,   ///< the wheel's button
    Right,    ///< the second button
    Back,     ///< the first side button (SDL's X1)
    Forward,  ///< the second side button (SDL's X2)
};
constexpr int kMouseButtons = 5;  ///< how many buttons there are

/// One snapshot of the mouse.
struct MouseState {
    /// The pointer's column and row in the game's picture, always on it (0 to width - 1,
    /// 0 to height - 1): off the picture, the nearest point of it, and outside the
    /// window, where it was last seen.
    std::int32_t x = 0;
    std::int32_t y = 0;        ///< see x
    bool over = false;         ///< true while the pointer is over the picture itself
    std::uint8_t buttons = 0;  ///< bit b set while MouseButton b is held
    std::int32_t wheel = 0;    ///< the wheel's steps since the last read; + away from the user
    std::int32_t wheelX = 0;   ///< a sideways wheel's steps; + to the right

    /// True while the button is held.
    bool held(MouseButton button) const { return (buttons >> unsigned(button)) & 1u; }
};

/// Reads the mouse's snapshot into *out (the engine does, with each keyboard snapshot). It
/// is recorded with the keys under ORVEX_RECORD.
Result readMouse(MouseState* out);
/// Shows the mouse pointer over the display window, or hides it again (hidden unless shown).
void showPointer(bool shown);
/// True when the game has asked for the pointer to be shown.
bool pointerShown();

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
