/// @file
/// The mouse, read like the keyboard: one snapshot per frame, taken with the keyboard's,
/// of where the pointer is (in screen pixels and in the active world's units), which
/// buttons are held, with their pressed and released edges, and the wheel's steps.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/input/Mouse.h"

namespace orvex {

/// @addtogroup mouse
/// @{

/// The mouse's buttons: mouse::Left, mouse::Middle, mouse::Right, and the two side
/// buttons mouse::Back and mouse::Forward.
namespace mouse {
using Button = platform::MouseButton;        ///< a button of the mouse
constexpr Button Left = Button::Left;        ///< the main button
constexpr Button Middle = Button::Middle;    ///< the wheel's button
constexpr Button Right = Button::Right;      ///< the second button
constexpr Button Back = Button::Back;        ///< the first side button
constexpr Button Forward = Button::Forward;  ///< the second side button
}  // namespace mouse

/// Reads this frame's mouse snapshot, keeping the last frame's for mousePressed and
/// mouseReleased. Called by the main loop once per frame, right after takeKeyboardSnapshot.
void takeMouseSnapshot();
/// Forgets this frame's snapshot and the last: the base init calls it, so that a game's
/// first frame compares with no button held and sees no pointer before the first snapshot.
void forgetMouseSnapshots();

/// The pointer's column on the screen in this frame's snapshot, in the game's pixels (0 to
/// getScreenWidth() - 1) however the window scales the picture. Always on the screen: over
/// the bars beside a scaled picture it is the nearest column of the picture, and off the
/// window it is where the pointer was last seen (mouseInside() tells).
std::int32_t mouseX();
/// The pointer's row on the screen, as mouseX.
std::int32_t mouseY();
/// True while the pointer is over the game's picture: false on the bars of a scaled
/// picture, outside the window, and before the pointer has been seen at all.
bool mouseInside();
/// The world position under the pointer across: the centre of the pointer's pixel in
/// world units with the active world's view added, and wrapped into a wrapping world as a
/// sprite's position is, so it compares with sprites' positions; drawn at (worldToScreenX)
/// it lands on the pointer's pixel. The view is the one at the time of asking: in frame(),
/// the one this frame's world was drawn with. In a ParallaxWorld it is the world's own
/// units, those of its primary layer and of its sprites, not those of a layer further
/// back. Without an active world: the pixel's centre in world units (pixel 0 of an 800
/// pixel wide screen is 0.5).
float mouseWorldX();
/// The world position under the pointer down, as mouseWorldX.
float mouseWorldY();

/// True while the button is held in this frame's snapshot. A click shorter than a frame
/// still shows in one snapshot.
bool mouseDown(mouse::Button button);
/// True in the frame the button goes down (held now, not in the last snapshot).
bool mousePressed(mouse::Button button);
/// True in the frame the button comes up (held in the last snapshot, not now).
bool mouseReleased(mouse::Button button);
/// The wheel's steps since the last frame: + away from the user (scrolling up), - toward.
std::int32_t mouseWheel();
/// A sideways wheel's (or tilting wheel's) steps since the last frame: + to the right.
std::int32_t mouseWheelX();

/// Shows the system's mouse pointer over the game's window (true), or hides it again. It
/// is hidden unless a game shows it; the headless driver has none to show.
void showPointer(bool shown);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
