// The base init's pause before the display is set: its length on the virtual clock, and
// the calls of setStartupPause the engine refuses, with their reasons.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Display.h"
#include "core/Game.h"
#include "platform/testing/HeadlessControls.h"
#include "support/ThrownMessage.h"

namespace orvex {
namespace {

using coretest::lines;
using coretest::runCaptured;
using coretest::RunResult;
using testing::CapturedOutput;
using testing::HeadlessGame;
using testing::thrownMessage;
namespace headless = platform::headless;

const std::string kRefused = "Unable to set the start-up pause";

// Nothing else in the base init moves the headless clock: the time it takes is the pause.
TEST(StartupPause, IsTheTimeTheBaseInitTakes) {
    struct Case {
        const char* name;
        bool set;
        std::int32_t milliseconds;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"not set", false, 0, 2000},
        {"none", true, 0, 0},
        {"a quarter second", true, 250, 250},
        {"the longest", true, 60000, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g(800, 600, 16, false);
        if (c.set) g->setStartupPause(c.milliseconds);
        CapturedOutput banner;
        const std::uint32_t before = headless::now();
        g->init();
        EXPECT_EQ(headless::now() - before, c.expected);
        EXPECT_NE(getBackBuffer(), nullptr);
        EXPECT_EQ(banner.stderrText(), "");
    }
}

// A late call is refused where it is made; a value out of range by the base init, before
// the display is set (a game's constructor runs before main, where nothing could catch).
TEST(StartupPause, RefusedLateOrOutOfRangeWithTheReasonBeforeTheFailure) {
    struct Case {
        const char* name;
        std::int32_t milliseconds;
        bool afterInit;
        const char* reason;
    };
    const Case cases[] = {
        {"after the base init", 500, true,
         "setStartupPause(500): must be called before OrvexGame::init()"},
        {"none, after the base init", 0, true,
         "setStartupPause(0): must be called before OrvexGame::init()"},
        {"negative", -1, false, "setStartupPause(-1): the pause must be from 0 to 60000 ms"},
        {"over a minute", 60001, false,
         "setStartupPause(60001): the pause must be from 0 to 60000 ms"},
        {"the lowest there is", std::numeric_limits<std::int32_t>::min(), false,
         "setStartupPause(-2147483648): the pause must be from 0 to 60000 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g(800, 600, 16, c.afterInit);
        const std::uint32_t before = headless::now();
        CapturedOutput captured;
        const std::string thrown = thrownMessage([&] {
            g->setStartupPause(c.milliseconds);
            if (!c.afterInit) g->init();
        });
        EXPECT_EQ(thrown, kRefused);
        EXPECT_EQ(lines(captured.stderrText()), std::vector<std::string>{c.reason});
        EXPECT_EQ(headless::now(), before);  // no pause taken
        if (!c.afterInit) {
            EXPECT_EQ(getBackBuffer(), nullptr);
        }
    }
}

// Through the engine's main: the reason, then the failure in the engine's words.
TEST(StartupPause, RefusalsEndTheGameThroughTheMainFunction) {
    struct Case {
        const char* name;
        std::int32_t milliseconds;
        bool fromFrame;
        std::vector<std::string> firstErrorLines;
    };
    const Case cases[] = {
        {"out of range, set before main",
         70000,
         false,
         {"setStartupPause(70000): the pause must be from 0 to 60000 ms",
          "Unhandled fatal exception during startup: " + kRefused}},
        {"set in a frame",
         100,
         true,
         {"setStartupPause(100): must be called before OrvexGame::init()",
          "Unhandled fatal exception: " + kRefused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g(800, 600, 16, false);
        if (c.fromFrame)
            g->onFrame = [&c] { currentGame->setStartupPause(c.milliseconds); };
        else
            g->setStartupPause(c.milliseconds);
        RunResult r = runCaptured();
        EXPECT_EQ(r.exitCode, -1);
        ASSERT_GE(r.err.size(), c.firstErrorLines.size());
        r.err.resize(c.firstErrorLines.size());
        EXPECT_EQ(r.err, c.firstErrorLines);
    }
}

}  // namespace
}  // namespace orvex
