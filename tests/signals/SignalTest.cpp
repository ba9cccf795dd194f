// SIGINT and SIGTERM sent from outside to games that play music: the first ends the game
// as closing its window does, a second one during the shutdown ends the process at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ReadBack.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

using orvex::testing::hasLine;
using orvex::testing::readFile;

// A game program running in the demo's folder, its two streams going to files.
class GameRun {
public:
    GameRun(const std::string& program, const std::vector<std::string>& environment) {
        const std::string outFile = folder_.file("out"), errFile = folder_.file("err");
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            if (chdir(DEMO_DIR) != 0) _exit(120);
            // Whoever started the tests may ignore the signals; the game must see them.
            signal(SIGINT, SIG_DFL);
            signal(SIGTERM, SIG_DFL);
            for (const std::string& setting : environment) putenv(strdup(setting.c_str()));
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(121);
        }
    }
    ~GameRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    std::string out() const { return readFile(folder_.file("out")); }
    std::string err() const { return readFile(folder_.file("err")); }

    // Waits until standard error holds the line; false if the program ended first or
    // took longer than the time given.
    bool waitForLine(const std::string& line, std::chrono::milliseconds limit = 60s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (hasLine(err(), line)) return true;
            if (ended()) return false;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    void send(int number) { kill(pid_, number); }

    // The exit status of a program that ended within the time given (the status word of
    // waitpid); -1 if it did not end.
    int waitForEnd(std::chrono::milliseconds limit = 60s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!ended() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        return ended_ ? status_ : -1;
    }

private:
    bool ended() {
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }

    orvex::testing::TempFolder folder_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

struct Case {
    const char* name;
    const char* program;
    const char* readyLine;
    std::vector<std::string> environment;
    int signal;
};

std::string describe(int status) {
    if (status == -1) return "still running";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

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

}  // namespace
