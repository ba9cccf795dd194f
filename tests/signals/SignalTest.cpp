// SIGINT, SIGTERM and SIGHUP sent from outside to games that play music: the first ends the
// game as closing its window does, a second one during the shutdown ends the process at once.
// A reader of a piped output that goes away (SIGPIPE) makes the failing write say so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/GameRun.h"
#include "support/ReadBack.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

using orvex::testing::hasLine;
using orvex::testing::readFile;

// A game program running in the demo's folder.
class GameRun : public orvex::testing::GameRun {
public:
    GameRun(const std::string& program, const std::vector<std::string>& environment)
        : orvex::testing::GameRun(program, environment, DEMO_DIR) {}
};

struct Case {
    const char* name;
    const char* program;
    const char* readyLine;
    std::vector<std::string> environment;
    int signal;
};

std::string describe(int status) { return orvex::testing::describeStatus(status); }

const std::vector<std::string> kHeadless = {"ORVEX_DRIVER=headless"};
// The sdl driver without a display: SDL's offscreen video, named, and no sound device.
const std::vector<std::string> kSdlOffscreen = {"ORVEX_DRIVER=sdl", "SDL_VIDEODRIVER=offscreen",
                                                "SDL_AUDIODRIVER=dummy"};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FirstSignal : public ::testing::TestWithParam<Case> {};

TEST_P(FirstSignal, EndsTheGameAsClosingItsWindowDoes) {
    const Case& c = GetParam();
    GameRun run(c.program, c.environment);
    ASSERT_TRUE(run.waitForLine(c.readyLine)) << run.err();
    run.send(c.signal);
    const int status = run.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status) << "\n"
                                                               << run.err();
    const std::string err = run.err();
    for (const char* line : {"Sprite collision fields removed.", "Main function returning",
                             "OrvexGame base destructor finished"})
        EXPECT_TRUE(hasLine(err, line)) << line << "\n" << err;
    // The window closed: the game did not end itself.
    EXPECT_FALSE(hasLine(err, "Game exit detected - posting quit message")) << err;
    EXPECT_TRUE(hasLine(run.out(), "Automatic object destruction complete.")) << run.out();
}

INSTANTIATE_TEST_SUITE_P(
    MusicPlaying, FirstSignal,
    ::testing::Values(
        Case{"demo_headless_int", DEMO_PROGRAM, "Initialization finished", kHeadless, SIGINT},
        Case{"demo_headless_term", DEMO_PROGRAM, "Initialization finished", kHeadless, SIGTERM},
        Case{"demo_sdl_int", DEMO_PROGRAM, "Initialization finished", kSdlOffscreen, SIGINT},
        Case{"demo_sdl_term", DEMO_PROGRAM, "Initialization finished", kSdlOffscreen, SIGTERM},
        Case{"demo_headless_hup", DEMO_PROGRAM, "Initialization finished", kHeadless, SIGHUP},
        Case{"demo_sdl_hup", DEMO_PROGRAM, "Initialization finished", kSdlOffscreen, SIGHUP},
        Case{"game_headless_term", SIGNAL_GAME, "Playing", kHeadless, SIGTERM}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// `timeout` sends its signal to the game and at once to the game's process group: the two
// copies are one request, and the game ends in order.
TEST(FirstSignal, TwiceAtOnceIsOneRequest) {
    GameRun run(DEMO_PROGRAM, kHeadless);
    ASSERT_TRUE(run.waitForLine("Initialization finished")) << run.err();
    run.send(SIGTERM);
    run.send(SIGTERM);
    const int status = run.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status) << "\n"
                                                               << run.err();
    EXPECT_TRUE(hasLine(run.err(), "OrvexGame base destructor finished")) << run.err();
}

struct SecondCase {
    const char* name;
    std::vector<std::string> environment;
    int first;
    int second;
};

void PrintTo(const SecondCase& c, std::ostream* os) { *os << c.name; }

class SecondSignal : public ::testing::TestWithParam<SecondCase> {};

// The game's exit waits for ever: the second signal alone ends it, with 128 + its number.
TEST_P(SecondSignal, DuringTheShutdownEndsTheProcessAtOnce) {
    const SecondCase& c = GetParam();
    std::vector<std::string> environment = c.environment;
    environment.push_back("SIGNAL_GAME_SLOW_EXIT=1");
    GameRun run(SIGNAL_GAME, environment);
    ASSERT_TRUE(run.waitForLine("Playing")) << run.err();
    run.send(c.first);
    ASSERT_TRUE(run.waitForLine("Exit requested")) << run.err();
    // Asked again, not the same request delivered twice (that is a fraction of a second).
    std::this_thread::sleep_for(400ms);
    run.send(c.second);
    const int status = run.waitForEnd(30s);
    ASSERT_TRUE(WIFEXITED(status)) << describe(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.second);
    EXPECT_FALSE(hasLine(run.err(), "Main function returning"));
}

INSTANTIATE_TEST_SUITE_P(
    MusicPlaying, SecondSignal,
    ::testing::Values(SecondCase{"term_then_int_headless", kHeadless, SIGTERM, SIGINT},
                      SecondCase{"int_then_term_headless", kHeadless, SIGINT, SIGTERM},
                      SecondCase{"int_then_int_sdl", kSdlOffscreen, SIGINT, SIGINT}),
    [](const ::testing::TestParamInfo<SecondCase>& p) { return std::string(p.param.name); });

// A recording ends with the close the signal became, whichever of the three it was.
TEST(FirstSignal, LeavesARecordingThatEndsWithItsClose) {
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(number));
        orvex::testing::TempFolder folder;
        const std::string recording = folder.file("session.keys");
        std::vector<std::string> environment = kHeadless;
        environment.push_back("ORVEX_RECORD=" + recording);
        GameRun run(DEMO_PROGRAM, environment);
        ASSERT_TRUE(run.waitForLine("Initialization finished")) << run.err();
        run.send(number);
        const int status = run.waitForEnd();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status) << "\n"
                                                                   << run.err();
        const std::vector<std::string> written = orvex::testing::readLines(recording);
        ASSERT_FALSE(written.empty());
        const std::string& last = written.back();
        EXPECT_EQ(last.substr(last.find(' ') + 1), "close") << readFile(recording);
    }
}

// A FIFO the test holds open for reading, as the reader of a game's piped output.
class Reader {
public:
    explicit Reader(const std::string& path) : path_(path) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd_, 0);
    }
    ~Reader() { stop(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Waits until the game's first bytes come through (false if none came in a minute).
    bool readSome() {
        const auto until = std::chrono::steady_clock::now() + 60s;
        char buffer[4096];
        while (std::chrono::steady_clock::now() < until) {
            if (read(fd_, buffer, sizeof buffer) > 0) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // The reader goes away: the game's next write to the pipe fails.
    void stop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    std::string path_;
    int fd_ = -1;
};

struct PipeCase {
    const char* setting;
    const char* failureStart;  // the failure line up to its place in the output
};

const PipeCase kPipedOutputs[] = {
    {"ORVEX_RECORD", ": writing failed at frame "},
    {"ORVEX_FRAME_HASHES", ": writing failed at flip "},
    {"ORVEX_AUDIO_CAPTURE", ": writing failed at sound frame "},
};

bool hasLineLike(const std::string& text, const std::string& start, const std::string& part) {
    for (const std::string& line : orvex::testing::lines(text))
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
}

// SIGPIPE does not kill the game: the write that fails says so, and the run ends as failed.
TEST(PipedOutput, AReaderThatGoesAwayFailsTheRunWithOneLine) {
    for (const PipeCase& c : kPipedOutputs) {
        SCOPED_TRACE(c.setting);
        orvex::testing::TempFolder folder;
        const std::string pipe = folder.file("pipe");
        Reader reader(pipe);
        std::vector<std::string> environment = kHeadless;
        environment.push_back(std::string(c.setting) + "=" + pipe);
        // Keys that change every frame, so that the recording writes a line in each.
        const std::string script = folder.file("keys");
        std::string keys;
        for (int frame = 1; frame <= 100000; frame += 2) keys += std::to_string(frame) + " UP\n";
        std::FILE* file = std::fopen(script.c_str(), "w");
        std::fputs(keys.c_str(), file);
        std::fclose(file);
        environment.push_back("ORVEX_INPUT=" + script);
        GameRun run(DEMO_PROGRAM, environment);
        ASSERT_TRUE(reader.readSome()) << run.err();
        reader.stop();
        const int status = run.waitForEnd();
        ASSERT_TRUE(WIFEXITED(status)) << describe(status) << "\n" << run.err();
        EXPECT_EQ(WEXITSTATUS(status), 255) << run.err();
        EXPECT_TRUE(
            hasLineLike(run.err(), c.setting + (" " + pipe) + c.failureStart, "(Broken pipe)"))
            << run.err();
    }
}

// Whether the process comes to wait in a write to a full pipe, as the kernel tells.
bool waitingInPipeWrite(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        if (readFile("/proc/" + std::to_string(pid) + "/wchan").find("pipe_write") !=
            std::string::npos)
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// A reader that stops reading leaves the game waiting in a write: a stop signal ends that
// wait (no call restarted after it), and the run with it, at once.
TEST(PipedOutput, AStopSignalEndsAWriteThatWaitsForItsReader) {
    for (const PipeCase& c : {kPipedOutputs[1], kPipedOutputs[2]}) {
        SCOPED_TRACE(c.setting);
        orvex::testing::TempFolder folder;
        const std::string pipe = folder.file("pipe");
        Reader reader(pipe);
        std::vector<std::string> environment = kHeadless;
        environment.push_back(std::string(c.setting) + "=" + pipe);
        GameRun run(DEMO_PROGRAM, environment);
        // The pipe holds 64 KiB: a headless run fills it within its first seconds (the sound
        // before its first frame alone is more).
        ASSERT_TRUE(waitingInPipeWrite(run.pid())) << run.err();
        run.send(SIGTERM);
        const int status = run.waitForEnd(30s);
        ASSERT_TRUE(WIFEXITED(status)) << describe(status) << "\n" << run.err();
        EXPECT_EQ(WEXITSTATUS(status), 255) << run.err();
        EXPECT_TRUE(hasLineLike(run.err(), c.setting + (" " + pipe) + c.failureStart,
                                "(interrupted by SIGTERM)"))
            << run.err();
    }
}

}  // namespace
