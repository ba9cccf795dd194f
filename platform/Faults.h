// Failure injection for tests: makes platform calls fail on purpose so that every error
// path of the engine can be reached. Production code never sets any of this.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace orvex::platform {

struct Faults {
    // Display object
    bool createDisplay = false;   // createDisplay fails
    bool getCaps = false;         // getCaps fails
    bool noDestColorKey = false;  // the driver reports no destination colour keying
    bool cooperativeLevel = false;
    bool displayMode = false;
    bool createPrimary = false;
    bool attachedBackBuffer = false;
    bool createPalette = false;
    Result createPaletteResult = kErrOutOfMemory;  // what a failing createPalette answers
    // Off-screen surface creation fails once this many more have succeeded (-1: never).
    int createSurfaceAfter = -1;
    bool setColorKey = false;
    bool lock = false;
    int lockStillDrawing = 0;  // lock answers "still drawing" this many times first
    bool flip = false;
    // What isLost answers for the primary surface and the back buffer (kOk: not lost).
    Result primaryLost = kOk;
    Result backBufferLost = kOk;
    // Blits onto or from surfaces fail.
    bool bltFast = false;

    // Device contexts and drawing
    bool getDC = false;
    bool releaseDC = false;
    bool setTextColor = false;
    bool setBkMode = false;
    bool drawTextMeasure = false;
    bool drawText = false;
    bool createBrush = false;
    bool fillRect = false;
    bool loadImage = false;

    // Input
    bool createInput = false;
    bool createKeyboard = false;
    bool keyboardState = false;

    // Libraries
    bool loadLibrary = false;
};

// The one set of faults in force. reset() clears them all.
Faults& faults();
void resetFaults();

// Headless driver controls for tests (no effect under the sdl driver).
namespace headless {
// Replaces the keyboard script (same syntax as the ORVEX_INPUT file). Returns false and
// sets lastErrorDetail() on a bad line.
bool setScript(const std::string& text);
// Sets which flips are captured, as in ORVEX_CAPTURE_FRAMES, and the folder.
void setCapture(const std::string& frames, const std::string& folder);
// The virtual clock: read and move it.
std::uint32_t now();
void advance(std::uint32_t ms);
// Counters that tests read.
std::uint32_t flipCount();
std::uint32_t keyboardReads();
// Back to the state of a fresh process (clock, script, counters, windows, queue).
void reset();
}  // namespace headless

}  // namespace orvex::platform
