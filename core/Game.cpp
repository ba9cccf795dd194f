// The game object and the engine's module-level state.
#include "core/Game.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/BaseInit.h"
#include "core/Display.h"
#include "core/Exception.h"
#include "core/FailureReason.h"
#include "platform/system/LoopDriver.h"

namespace orvex {

// Constant-initialised: the game object's constructor runs during static initialisation
// and must find these ready whatever the order of the translation units.
OrvexGame* currentGame = nullptr;
// runFrame tests this after a frame has finished, so a request made in the middle of a frame still
// lets that frame run to its end.
bool exitRequested = false;
platform::Window* mainWindow = nullptr;
// The main loop moves its due time on by this much per frame, so 20 aims at 1000 / 20 = 50 frames
// per second.
std::uint32_t framePeriod = 20;
std::int32_t screenWidth = 640;
std::int32_t screenHeight = 480;
std::int32_t screenBitsPerPixel = 8;
std::uint32_t frameCount = 0;
void* collisionTestArea1 = nullptr;
void* collisionTestArea2 = nullptr;
std::int32_t collisionTestAreaSize = 0;

namespace {

constexpr std::int32_t kCollisionTestAreaBytes = 32000;
constexpr std::int32_t kDefaultStartupPauseMs = 2000;
// Longer than any display needs to settle: a larger value is a mistake, not a wish.
constexpr std::int32_t kMaxStartupPauseMs = 60000;

[[noreturn]] void refuseStartupPause(std::int32_t milliseconds, const std::string& why) {
    reportReason("setStartupPause(" + std::to_string(milliseconds) + "): " + why);
    throw Exception("Unable to set the start-up pause");
}

// The constructor runs before main, where no handler can catch: say what failed and end
// at once, without running the destructors of half-made static objects.
[[noreturn]] void failStartup(const Exception& e) {
    std::cerr << "Unable to start the engine: " << e.getMessage();
    const std::string& detail = platform::lastErrorDetail();
    if (!detail.empty()) std::cerr << " (" << detail << ")";
    std::cerr << std::endl;
    // std::_Exit does not flush C++ streams, so the whole message has to be out before this call.
    std::_Exit(1);
}

}  // namespace

OrvexGame::OrvexGame() : startupPauseMs(kDefaultStartupPauseMs), startupPauseTaken(false) {
    // Before anything is written: a wrong setting is refused before the engine says a word.
    platform::checkLogSetting();
    try {
        // A second one would take over the first one's display and window.
        if (currentGame != nullptr) {
            platform::clearErrorDetail();
            throw Exception(
                "a second game object was constructed (a game defines exactly one instance of "
                "its game class)");
        }
        collisionTestArea1 = std::malloc(kCollisionTestAreaBytes);
        collisionTestArea2 = std::malloc(kCollisionTestAreaBytes);
        collisionTestAreaSize = kCollisionTestAreaBytes;

        framePeriod = 20;
        currentGame = this;
        exitRequested = false;
        mainWindow = nullptr;
        resetScreenMode();
        backBuffer = nullptr;
        primarySurface = nullptr;
        directDraw = nullptr;
        directInput = nullptr;
        keyboardDevice = nullptr;

        if (platform::createDisplay(&directDraw) != platform::kOk) {
            directDraw = nullptr;
            throw Exception("Error creating DirectDraw7 object");
        }

        mainWindow = platform::createWindow("STATIC", "ORVEX Startup",
                                            platform::kWsPopup | platform::kWsVisible,
                                            platform::kCwUseDefault, platform::kCwUseDefault,
                                            platform::kCwUseDefault, platform::kCwUseDefault);
        platform::showWindow(mainWindow);
        platform::updateWindow(mainWindow);

        if (platform::createInput(&directInput) != platform::kOk) {
            directInput = nullptr;
            throw Exception("Error creating DirectInput7 object");
        }
    } catch (const Exception& e) {
        failStartup(e);
    }
}

OrvexGame::~OrvexGame() {
    platform::informational(std::cerr) << "OrvexGame base destructor called" << std::endl;
    if (keyboardDevice != nullptr) {
        keyboardDevice->unacquire();
        keyboardDevice->release();
        keyboardDevice = nullptr;
    }
    if (directInput != nullptr) {
        directInput->release();
        directInput = nullptr;
    }
    if (backBuffer != nullptr) {
        backBuffer->release();
        backBuffer = nullptr;
    }
    if (primarySurface != nullptr) {
        primarySurface->release();
        primarySurface = nullptr;
    }
    if (directDraw != nullptr) {
        directDraw->release();
        directDraw = nullptr;
    }
    if (mainWindow != nullptr) {
        platform::Window* window = mainWindow;
        mainWindow = nullptr;  // the destroy message must not find it again
        platform::destroyWindow(window);
    }
    if (currentGame == this) currentGame = nullptr;
    platform::informational(std::cerr) << "OrvexGame base destructor finished" << std::endl;
}

void OrvexGame::requestExit() { exitRequested = true; }

void OrvexGame::setStartupPause(std::int32_t milliseconds) {
    if (startupPauseTaken)
        refuseStartupPause(milliseconds, "must be called before OrvexGame::init()");
    // A value out of range is refused by the base init, not here: a game's constructor
    // runs before main, where nothing could catch the failure.
    startupPauseMs = milliseconds;
}

void OrvexGame::takeStartupPause() {
    startupPauseTaken = true;
    if (startupPauseMs < 0 || startupPauseMs > kMaxStartupPauseMs) {
        refuseStartupPause(startupPauseMs, "the pause must be from 0 to " +
                                               std::to_string(kMaxStartupPauseMs) + " ms");
    }
    platform::pauseBeforeLoop(static_cast<std::uint32_t>(startupPauseMs));
}

void setWindowTitle(const char* title) { platform::setWindowText(mainWindow, title); }

void setScreenMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    // The display is set already: a new mode here would only mislead the clipping.
    if (baseInitDone()) {
        reportReason("setScreenMode(" + std::to_string(width) + ", " + std::to_string(height) +
                     ", " + std::to_string(bitsPerPixel) +
                     "): must be called before OrvexGame::init() (the display is " +
                     std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x" +
                     std::to_string(screenBitsPerPixel) + ")");
        throw Exception("Unable to set the screen mode");
    }
    screenWidth = width;
    screenHeight = height;
    screenBitsPerPixel = bitsPerPixel;
}

}  // namespace orvex
