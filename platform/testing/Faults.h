/// @file
/// Failure injection for tests: makes platform calls fail on purpose so that every error
/// path of the engine can be reached. Only the orvex_testing library reads these; in the
/// shipped orvex every check is a constant and compiles away (see FaultPoints.h).
#pragma once

#include <cstdint>

#include "platform/Result.h"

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
    // Replacing a file (replaceFile): writing the temporary, flushing it, renaming it over.
    bool fileWrite = false;
    bool fileSync = false;
    bool fileRename = false;
};

// The one set of faults in force; resetFaults() clears them all.
Faults& faults();
void resetFaults();

}  // namespace orvex::platform
