/// @file
/// Orvex platform layer: the operating-system services the engine is written against.
///
/// The engine above this folder never talks to SDL or the OS directly; it uses only what
/// these headers declare, one service each: a display object with surfaces, fast blits
/// with colour keys and one palette (Display.h, Surface.h, Colour.h); device contexts for
/// single pixels, solid fills, bitmaps and text (DeviceContext.h) in fonts (Font.h); a
/// keyboard snapshot (Keyboard.h) and a mouse snapshot (Mouse.h); windows with a message
/// queue (Window.h); a millisecond clock (Clock.h); run-time library loading (Library.h); and
/// what the layer says about itself (Diagnostics.h). This header gathers them all.
///
/// Results are 32-bit codes, 0 meaning success (Result.h). Colours are 0x00BBGGRR (red in
/// the low byte). Rectangles are left, top, right, bottom with right and bottom exclusive
/// (Geometry.h).
///
/// Two backends implement the parts that differ between a real machine and a test run
/// (see Driver.h): "sdl" (a real window and keyboard) and "headless" (virtual clock,
/// scripted keys, PNG capture). The choice is made at run time by ORVEX_DRIVER.
///
/// All state of this layer lives in function-local statics or constant-initialised globals,
/// so it is safe to use from the constructor of a game object with static storage.
#pragma once
#pragma GCC visibility push(default)

#include "platform/Diagnostics.h"
#include "platform/Geometry.h"
#include "platform/Result.h"
#include "platform/display/Colour.h"
#include "platform/display/Display.h"
#include "platform/display/Surface.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/system/Clock.h"
#include "platform/system/Library.h"
#include "platform/system/Window.h"
#pragma GCC visibility pop
