#include "core/BaseInit.h"

#include "core/Display.h"
#include "core/FailureReason.h"
#include "core/Game.h"

namespace orvex {

// The back buffer is the base init's last surface and the game object's destructor gives
// it back: it stands for the whole of the base init.
bool baseInitDone() { return backBuffer != nullptr; }

void resetScreenMode() {
    screenWidth = 640;
    screenHeight = 480;
    screenBitsPerPixel = 8;
}

void reportNeedsBaseInit(const std::string& call) {
    reportReason(call + ": call OrvexGame::init() first");
}

}  // namespace orvex
