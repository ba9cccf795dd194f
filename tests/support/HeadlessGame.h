// Test support: a game on the headless driver with its display open, and a way to
// capture what the engine writes to standard output and standard error.
#pragma once

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Display.h"
#include "core/Game.h"
#include "core/Registries.h"
#include "platform/testing/Faults.h"
#include "platform/testing/HeadlessControls.h"
#include "world/AbstractWorld.h"

namespace orvex::testing {

// A game whose frame() runs a function the test gives.
struct TestGame : OrvexGame {
    std::function<void()> onFrame;
    std::function<void()> onInit;  // replaces the base init when set
    void init() override {
        if (onInit)
            onInit();
        else
            OrvexGame::init();
    }
    void frame() override {
        if (onFrame) onFrame();
    }
    void requestExit() override {
        ++exitRequests;
        OrvexGame::requestExit();
    }
    int exitRequests = 0;  // calls of requestExit, the game's own and the engine's
};

// Captures std::cout and std::cerr while it lives.
class CapturedOutput {
public:
    CapturedOutput() : oldOut(std::cout.rdbuf(out.rdbuf())), oldErr(std::cerr.rdbuf(err.rdbuf())) {}
    ~CapturedOutput() {
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
    }
    std::string stdoutText() const { return out.str(); }
    std::string stderrText() const { return err.str(); }
    void clear() {
        out.str("");
        err.str("");
    }

private:
    std::ostringstream out, err;
    std::streambuf* oldOut;
    std::streambuf* oldErr;
};

inline void useHeadlessDriver() {
    setenv("ORVEX_DRIVER", "headless", 1);
    platform::resetFaults();
    platform::headless::reset();
}

// A fresh headless game with its display set up at the given mode (base init done).
// On destruction: every remaining engine object and the active world are destroyed.
class HeadlessGame {
public:
    explicit HeadlessGame(int width = 800, int height = 600, int bits = 16, bool runInit = true) {
        useHeadlessDriver();
        quiet.reset(new CapturedOutput);
        game.reset(new TestGame);
        setScreenMode(width, height, bits);
        if (runInit) game->init();
        quiet.reset();
    }
    ~HeadlessGame() {
        CapturedOutput silence;
        try {
            destroyRemainingObjects();
        } catch (...) {}
        activeWorld = nullptr;
        game.reset();
        platform::resetFaults();
    }
    TestGame& operator*() { return *game; }
    TestGame* operator->() { return game.get(); }

private:
    std::unique_ptr<CapturedOutput> quiet;
    std::unique_ptr<TestGame> game;
};

}  // namespace orvex::testing
