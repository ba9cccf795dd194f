// Small games, worlds and sprites for the core tests, and a way to run the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "platform/testing/Faults.h"
#include "sprite/Sprite.h"
#include "support/HeadlessGame.h"
#include "support/ReadBack.h"
#include "world/AbstractWorld.h"

namespace orvex::coretest {

using testing::countOf;
using testing::lines;

struct RunResult {
    int exitCode;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

// Runs the engine's main function on the current game and captures both streams.
inline RunResult runCaptured() {
    testing::CapturedOutput captured;
    const int code = runMain();
    return {code, lines(captured.stdoutText()), lines(captured.stderrText())};
}

// A world that draws nothing and counts its frames.
struct TestWorld : AbstractWorld {
    int* deletions = nullptr;
    int frames = 0;
    void draw() override {}
    void frame() override { ++frames; }
    ~TestWorld() override {
        if (deletions != nullptr) ++*deletions;
    }
};

// A sprite with no picture that logs its name and runs a test's action each frame.
struct ProbeSprite : Sprite {
    ProbeSprite(std::string spriteName, std::vector<std::string>* frameLog,
                std::uint32_t placement = 0)
        : Sprite(static_cast<IOptical*>(nullptr), 0.0f, 0.0f, placement),
          name(std::move(spriteName)),
          log(frameLog) {}
    void update(OrvexGame*) override {
        if (log != nullptr) log->push_back(name);
        if (onFrame) onFrame();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onFrame;
};

}  // namespace orvex::coretest
