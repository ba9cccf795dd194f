// The engine's main function: init, the fixed-period main loop, shutdown and the
// frame-rate report; and the window procedure of the main window. The loop is written as
// one turn, which the platform calls until the loop is done: natively in a loop of its
// own, in a browser once per animation frame (platform/system/LoopDriver.h).
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "core/BaseInit.h"
#include "core/Display.h"
#include "core/Exception.h"
#include "core/Game.h"
#include "core/Mouse.h"
#include "core/Registries.h"
#include "platform/system/LoopDriver.h"

namespace orvex {

namespace {

// One frame: keyboard and mouse snapshots, world, game, sprites and flip.
void runFrame() {
    takeKeyboardSnapshot();
    takeMouseSnapshot();
    beginFrame();
    currentGame->frame();
    endFrame();
    ++frameCount;
    if (exitRequested) {
        platform::informational(std::cerr)
            << "Game exit detected - posting quit message" << std::endl;
        platform::postQuitMessage(0);
    }
}

// Frames per second from the average whole-millisecond frame time; 0 when no frame ran.
// Frames shorter than the clock's millisecond (a period of 0) count as 1 ms each.
float averageFrameRate(std::uint32_t elapsedMs, std::uint32_t frames) {
    if (frames == 0) return 0.0f;
    std::uint32_t averageMs = elapsedMs / frames;
    if (averageMs == 0) averageMs = 1;
    return static_cast<float>(1000.0 / averageMs);
}

// The words of the exception being handled: the engine's fixed message, or what a
// standard one says, so that a game's own exception ends the run like the engine's do
// instead of aborting it.
std::string currentExceptionText() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.getMessage() ? e.getMessage() : "";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of a type the engine does not know";
    }
}

// The loop's state between turns.
struct Loop {
    std::uint32_t startTime = 0;
    std::uint32_t lastFrameTime = 0;
    int exitCode = 0;
};

Loop& loop() {
    static Loop l;
    return l;
}

// The clock starts when the loop begins: in a browser page after the start-up pause, which
// the frames must not catch up with.
void begin() {
    loop() = Loop{};
    loop().startTime = platform::timeMs();
    loop().lastFrameTime = loop().startTime;
}

// One turn: a message handled, a frame run, or (Idle) neither was due.
platform::LoopTurn turn() {
    Loop& l = loop();
    try {
        const std::uint32_t now = platform::timeMs();
        // The first tick at which the rule below runs the next frame: waiting for a
        // message may last until then, never past it.
        platform::setWakeTime(l.lastFrameTime + framePeriod + 1);
        platform::Message message;
        if (platform::peekMessage(&message)) {
            if (message.id == platform::kMsgQuit) {
                l.exitCode = static_cast<int>(message.wParam);
                return platform::LoopTurn::Done;
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
            return platform::LoopTurn::Busy;
        }
        // Elapsed time as an unsigned difference, so the rule holds across the
        // 32-bit wrap of the clock. A frame is due strictly after its time.
        if (now - l.lastFrameTime > framePeriod) {
            runFrame();
            l.lastFrameTime += framePeriod;  // one period per frame: late frames catch up
            return platform::LoopTurn::Busy;
        }
        return platform::LoopTurn::Idle;
    } catch (...) {
        std::cerr << "Unhandled fatal exception: " << currentExceptionText() << std::endl;
        l.exitCode = -1;
        return platform::LoopTurn::Done;
    }
}

// Shutdown and the frame-rate report, once the loop is done.
int finish() {
    const std::uint32_t endTime = platform::timeMs();

    try {
        destroyRemainingObjects();
    } catch (...) {
        std::cerr << "Unhandled fatal exception during cleanup: " << currentExceptionText()
                  << std::endl;
        return -1;
    }

    const float fps = averageFrameRate(endTime - loop().startTime, frameCount);
    platform::endTimerPeriod(1);
    std::ostream& log = platform::informational(std::cerr);
    log << "Calculated average framerate as: " << fps << "fps" << std::endl;
    log << "Main function returning" << std::endl;
    return loop().exitCode;
}

}  // namespace

int runMain() {
    resetScreenMode();
    frameCount = 0;

    if (currentGame == nullptr) {
        std::cerr << "No game object: a game defines one static instance of its game class"
                  << std::endl;
        return -1;
    }

    try {
        currentGame->init();
    } catch (...) {
        std::cerr << "Unhandled fatal exception during startup: " << currentExceptionText()
                  << std::endl;
        return -1;
    }

    platform::setWindowProcedure(mainWindow, windowProcedure);
    platform::beginTimerPeriod(1);
    return platform::runLoop(begin, turn, finish);
}

std::intptr_t windowProcedure(platform::Window* window, std::uint32_t message,
                              std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case platform::kMsgDestroy:
            if (window == mainWindow) mainWindow = nullptr;  // gone: never destroyed twice
            platform::postQuitMessage(0);
            return 0;
        case platform::kMsgActivate:
            return 0;
        case platform::kMsgClose:
            // A close after the game's own exit request (its Escape, then the window's
            // close) must not ask again: a game's requestExit frees what its frames used.
            if (currentGame != nullptr && !exitRequested) currentGame->requestExit();
            return platform::defaultWindowProcedure(window, message, wParam, lParam);
        case platform::kMsgSetCursor:
            platform::showPointer(platform::pointerShown());  // as the game last chose
            return 1;
        default:
            return platform::defaultWindowProcedure(window, message, wParam, lParam);
    }
}

}  // namespace orvex
