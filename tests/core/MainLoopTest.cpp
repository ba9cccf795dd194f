// The main function: timing rule on the virtual clock, the ways a game ends, failure
// paths and the frame-rate line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/Display.h"
#include "core/Game.h"
#include "platform/testing/Faults.h"
#include "platform/testing/HeadlessControls.h"

namespace orvex {
namespace {

using coretest::countOf;
using coretest::runCaptured;
using coretest::RunResult;
using testing::HeadlessGame;
namespace headless = platform::headless;

const std::string kExitLine = "Game exit detected - posting quit message";

// A headless game that records, for each frame, the virtual time at which frame() runs,
// relative to the loop's start (the clock right after init).
struct TimedGame {
    HeadlessGame g{800, 600, 16, false};
    std::uint32_t start = 0;
    std::vector<std::uint32_t> seen;  // seen[k - 1]: time inside frame k
    std::function<void(int)> each;    // called with the frame number

    explicit TimedGame(std::uint32_t period = 20) {
        g->onInit = [this, period] {
            g->OrvexGame::init();
            framePeriod = period;
            start = headless::now();
        };
        g->onFrame = [this] {
            seen.push_back(headless::now() - start);
            if (each) each(static_cast<int>(seen.size()));
        };
    }
};

// A frame is due strictly after start + k periods; each empty poll of the queue costs the
// headless clock one millisecond, so frame k runs at the pass that reads due + 1 and sees
// due + 2 inside frame().
TEST(MainLoop, FramesRunAtTheFirstPassStrictlyAfterTheirDueTime) {
    TimedGame t;
    t.each = [&](int k) {
        if (k == 1) headless::advance(40 - t.seen[0]);  // the next pass reads exactly due(2)
        if (k == 4) currentGame->requestExit();
    };
    RunResult r = runCaptured();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(t.seen, (std::vector<std::uint32_t>{22, 42, 62, 82}));
}

TEST(MainLoop, LateFramesAreCaughtUpBackToBackNeverSkipped) {
    TimedGame t;
    t.each = [&](int k) {
        if (k == 3) headless::advance(100);  // frame 3 takes five periods
        if (k == 9) currentGame->requestExit();
    };
    runCaptured();
    // Frames 4 to 8 were due during frame 3: they follow at once, one message check
    // (one millisecond) apart; frame 9 is on time again.
    EXPECT_EQ(t.seen, (std::vector<std::uint32_t>{22, 42, 62, 163, 164, 165, 166, 167, 182}));
}

TEST(MainLoop, FramesOverAStretchEqualTheWholePeriodsElapsed) {
    TimedGame t(16);
    std::uint32_t jitter = 7;
    t.each = [&](int k) {
        if (k <= 200) {
            jitter = (jitter * 37 + 11) % 53;  // slow frames of 0 to 52 ms
            headless::advance(jitter);
        } else if (t.seen.back() >= 12000) {  // long after the slow frames
            currentGame->requestExit();
        }
    };
    runCaptured();
    const auto frames = static_cast<std::uint32_t>(t.seen.size());
    ASSERT_GT(frames, 200u);
    // The last frame ran on time, one pass after its due time.
    EXPECT_EQ(t.seen.back(), 16 * frames + 2);
    for (std::uint32_t k = 1; k <= frames; ++k) EXPECT_GT(t.seen[k - 1], 16 * k) << "frame " << k;
}

TEST(MainLoop, TimingHoldsAcrossTheClockWrap) {
    TimedGame t;
    headless::advance(0xFFFFFFFFu - 2000u - 50u);  // init's 2000 ms pause brings it near the end
    t.each = [&](int k) {
        if (k == 6) currentGame->requestExit();
    };
    RunResult r = runCaptured();
    EXPECT_EQ(t.seen, (std::vector<std::uint32_t>{22, 42, 62, 82, 102, 122}));
    EXPECT_EQ(r.err.at(r.err.size() - 2), "Calculated average framerate as: 50fps");
}

TEST(MainLoop, RequestExitInFrameEndsAfterThatFrameWithOneLine) {
    TimedGame t;
    t.each = [&](int k) {
        if (k == 3) currentGame->requestExit();
    };
    RunResult r = runCaptured();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(t.seen.size(), 3u);
    EXPECT_EQ(countOf(r.err, kExitLine), 1);
    EXPECT_EQ(r.err, (std::vector<std::string>{kExitLine, "Sprite collision fields removed.",
                                               "Calculated average framerate as: 50fps",
                                               "Main function returning"}));
}

// SIGINT and SIGTERM close the window too, before the next frame.
TEST(MainLoop, ClosingTheWindowEndsWithoutTheExitLine) {
    struct Case {
        const char* how;
        bool fromScript;
        int signal;  // 0: a close message posted by the game
    };
    for (const Case& c : {Case{"script close", true, 0}, Case{"posted close", false, 0},
                          Case{"SIGINT", false, SIGINT}, Case{"SIGTERM", false, SIGTERM}}) {
        SCOPED_TRACE(c.how);
        if (c.signal != 0) std::signal(c.signal, SIG_DFL);  // not ignored by whoever started us
        TimedGame t;
        if (c.fromScript) {
            ASSERT_TRUE(headless::setScript("2 close\n"));
        } else {
            t.each = [&c](int k) {
                if (k != 2) return;
                if (c.signal != 0)
                    std::raise(c.signal);
                else
                    platform::postMessage(mainWindow, platform::kMsgClose, 0, 0);
            };
        }
        RunResult r = runCaptured();
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(t.seen.size(), 2u);  // the closing frame still runs, no frame after it
        EXPECT_TRUE(exitRequested);    // the close reached requestExit
        EXPECT_EQ(countOf(r.err, kExitLine), 0);
        EXPECT_EQ(r.err.back(), "Main function returning");
        EXPECT_TRUE(mainWindow == nullptr);  // destroyed by the close
    }
}

// A close that arrives after the game has asked to exit, in the same frame, ends the run
// as the game's request does and never calls requestExit a second time: a game's
// requestExit frees what its frames used, and a second call would free it again.
TEST(MainLoop, ACloseAfterTheGamesOwnExitRequestDoesNotRequestAgain) {
    struct Case {
        const char* how;
        bool fromScript;
        int signal;  // 0: a close message posted by the game
    };
    for (const Case& c : {Case{"script close", true, 0}, Case{"posted close", false, 0},
                          Case{"SIGINT", false, SIGINT}, Case{"SIGTERM", false, SIGTERM}}) {
        SCOPED_TRACE(c.how);
        if (c.signal != 0) std::signal(c.signal, SIG_DFL);
        TimedGame t;
        if (c.fromScript) {
            ASSERT_TRUE(headless::setScript("3 close\n"));
        }
        t.each = [&c](int k) {
            if (k != 3) return;
            currentGame->requestExit();
            if (c.signal != 0)
                std::raise(c.signal);
            else if (!c.fromScript)
                platform::postMessage(mainWindow, platform::kMsgClose, 0, 0);
        };
        RunResult r = runCaptured();
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(t.seen.size(), 3u);
        EXPECT_EQ(t.g->exitRequests, 1);
        EXPECT_EQ(countOf(r.err, kExitLine), 1);
        EXPECT_EQ(r.err.back(), "Main function returning");
    }
}

// A signal ignored by whoever started the game (nohup, a background job) stays ignored.
TEST(MainLoop, AnIgnoredSignalStaysIgnored) {
    std::signal(SIGINT, SIG_IGN);
    TimedGame t;
    t.each = [](int k) {
        if (k == 2) std::raise(SIGINT);
        if (k == 4) currentGame->requestExit();
    };
    RunResult r = runCaptured();
    std::signal(SIGINT, SIG_DFL);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(t.seen.size(), 4u);
    EXPECT_EQ(countOf(r.err, kExitLine), 1);
}

TEST(MainLoop, FrameRateLineFromTheAverageWholeMillisecondFrameTime) {
    struct Case {
        std::uint32_t period;
        int frames;
        const char* line;
    };
    const Case cases[] = {
        {16, 10, "Calculated average framerate as: 62.5fps"},
        {20, 50, "Calculated average framerate as: 50fps"},
        {30, 3, "Calculated average framerate as: 33.3333fps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TimedGame t(c.period);
        t.each = [&](int k) {
            if (k == c.frames) currentGame->requestExit();
        };
        RunResult r = runCaptured();
        ASSERT_GE(r.err.size(), 2u);
        EXPECT_EQ(r.err[r.err.size() - 2], c.line);
        EXPECT_EQ(frameCount, static_cast<std::uint32_t>(c.frames));
    }
}

TEST(MainLoop, FailureInsideTheLoopRunsTheShutdownAndReturnsMinusOne) {
    struct Case {
        bool platform::Faults::*fault;
        const char* line;
    };
    const Case cases[] = {
        {&platform::Faults::keyboardState,
         "Unhandled fatal exception: DirectInput Failure: Unable to get state of keyboard device"},
        {&platform::Faults::flip,
         "Unhandled fatal exception: Unable to flip primary and back buffers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TimedGame t;
        platform::faults().*c.fault = true;
        RunResult r = runCaptured();
        EXPECT_EQ(r.exitCode, -1);
        EXPECT_EQ(frameCount, 0u);
        EXPECT_EQ(r.err, (std::vector<std::string>{c.line, "Sprite collision fields removed.",
                                                   "Calculated average framerate as: 0fps",
                                                   "Main function returning"}));
        EXPECT_EQ(r.out.back(), "Automatic object destruction complete.");
    }
}

// A run asked to capture that cannot write its captures has failed: the flip of the first
// capture that fails ends it, with the reason before the loop's line.
TEST(MainLoop, ACaptureThatFailsEndsTheRunWithMinusOne) {
    char pattern[] = "/tmp/orvex-capture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/shots";
    TimedGame t;
    headless::setCapture("all", folder);
    t.each = [&](int k) {
        if (k != 2) return;
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "no longer a folder";
    };
    RunResult r = runCaptured();
    std::filesystem::remove_all(pattern);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(t.seen.size(), 2u);
    ASSERT_EQ(r.err.size(), 5u);
    EXPECT_EQ(r.err[0].rfind("Capture of flip 2 to " + folder + "/frame-000002.png failed: ", 0),
              0u)
        << r.err[0];
    EXPECT_EQ(r.err[1], "Unhandled fatal exception: Unable to flip primary and back buffers");
    EXPECT_EQ(r.err.back(), "Main function returning");
}

// The platform's reason comes first, naming what was asked for where that helps, then
// the fixed message.
TEST(MainLoop, FailingInitReturnsMinusOneWithTheReasonThenTheMessage) {
    struct Case {
        bool platform::Faults::*fault;
        const char* reason;
        const char* message;
    };
    const Case cases[] = {
        {&platform::Faults::getCaps, "capabilities refused (fault injected)",
         "Unable to retrieve driver capabilities."},
        {&platform::Faults::cooperativeLevel, "cooperative level refused (fault injected)",
         "Error setting exclusive mode."},
        {&platform::Faults::displayMode,
         "display mode 640x480x8: display mode refused (fault injected)",
         "Error setting screen mode. Maybe it isn't supported on this system?"},
        {&platform::Faults::createPrimary, "primary surface refused (fault injected)",
         "Unable to create the primary surface"},
        {&platform::Faults::attachedBackBuffer, "back buffer refused (fault injected)",
         "Unable to create a pointer to the back buffer"},
        {&platform::Faults::createKeyboard, "keyboard device could not be created (fault injected)",
         "Unable to create DirectInput device for keyboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        HeadlessGame g(800, 600, 16, false);
        bool framed = false;
        g->onFrame = [&] { framed = true; };
        platform::faults().*c.fault = true;
        RunResult r = runCaptured();
        EXPECT_EQ(r.exitCode, -1);
        EXPECT_FALSE(framed);
        EXPECT_EQ(r.err, (std::vector<std::string>{
                             c.reason, std::string("Unhandled fatal exception during startup: ") +
                                           c.message}));
        EXPECT_EQ(r.out.size(), 2u);  // the banner only: no shutdown lines
    }

    // A mode the display cannot take is named with the platform's reason.
    HeadlessGame g(800, 600, 16, false);
    g->onInit = [] {
        setScreenMode(800, 600, 24);
        currentGame->OrvexGame::init();
    };
    RunResult r = runCaptured();
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(r.err, (std::vector<std::string>{
                         "display mode 800x600x24: only 8, 16 and 32 bits per pixel",
                         "Unhandled fatal exception during startup: Error setting screen mode. "
                         "Maybe it isn't supported on this system?"}));
}

TEST(MainLoop, TheGameObjectStillLogsItsDestructionAfterAFailedInit) {
    testing::useHeadlessDriver();
    auto game = std::make_unique<testing::TestGame>();
    platform::faults().displayMode = true;
    ASSERT_EQ(runCaptured().exitCode, -1);
    testing::CapturedOutput captured;
    game.reset();
    EXPECT_EQ(coretest::lines(captured.stderrText()),
              (std::vector<std::string>{"OrvexGame base destructor called",
                                        "OrvexGame base destructor finished"}));
    platform::resetFaults();
}

TEST(MainLoop, CleanupFailureReturnsMinusOneWithoutTheFrameRateLines) {
    // A sprite that leaves the registry twice: its second leave throws during shutdown.
    struct LeavesTwice : coretest::ProbeSprite {
        LeavesTwice() : ProbeSprite("twice", nullptr) {}
        ~LeavesTwice() override { spriteRegistry.remove(this); }
    };
    TimedGame t;
    t.each = [&](int k) {
        if (k == 1) {
            new LeavesTwice;
            currentGame->requestExit();
        }
    };
    RunResult r = runCaptured();
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(
        r.err,
        (std::vector<std::string>{
            kExitLine,
            "Unhandled fatal exception during cleanup: Item to delete not present in teabag."}));
    EXPECT_EQ(r.out.back(), "Removing remaining sprites");
    EXPECT_EQ(spriteRegistry.getCount(), 0);
}

TEST(MainLoop, KeysHeldInTheScriptAreSeenForExactlyThoseFrames) {
    TimedGame t;
    std::vector<int> escape, space;
    ASSERT_TRUE(headless::setScript("2-3 ESCAPE\n3 57\n5 space\n"));
    t.each = [&](int k) {
        if (keyDown(keys::Escape)) escape.push_back(k);
        if (keyDown(keys::Space)) space.push_back(k);
        if (k == 6) currentGame->requestExit();
    };
    runCaptured();
    EXPECT_EQ(escape, (std::vector<int>{2, 3}));
    EXPECT_EQ(space, (std::vector<int>{3, 5}));
    EXPECT_FALSE(keyDown(keys::Space));
    EXPECT_FALSE(keyDown(256));  // out of the table: never down
}

// The game object is made before main: its failure ends the process with one line.
TEST(MainLoopDeathTest, ConstructorFailureEndsWithOneLineAndExitCodeOne) {
    struct Case {
        bool platform::Faults::*fault;
        const char* pattern;
    };
    const Case cases[] = {
        {&platform::Faults::createDisplay,
         "^Unable to start the engine: Error creating DirectDraw7 object( \\(.+\\))?\n$"},
        {&platform::Faults::createInput,
         "^Unable to start the engine: Error creating DirectInput7 object( \\(.+\\))?\n$"},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EXIT(
            {
                testing::useHeadlessDriver();
                platform::faults().*c.fault = true;
                testing::TestGame game;
            },
            ::testing::ExitedWithCode(1), c.pattern);
    }
}

}  // namespace
}  // namespace orvex
