// A game program run as its own process in a folder of the test's choosing, its two streams
// going to files, watched from outside: the lines it writes, the signals sent to it, how it ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace orvex::testing {

class GameRun {
public:
    // Starts program in folder with the settings ("NAME=value") added to the environment;
    // SIGINT, SIGTERM, SIGHUP and SIGPIPE are at their defaults, whatever the tests run under.
    // inChild, when given, runs in the new process just before the program starts.
    GameRun(const std::string& program, const std::vector<std::string>& environment,
            const std::string& folder, const std::function<void()>& inChild = nullptr);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    std::string out() const;
    std::string err() const;

    // Waits until standard error holds the line; false if the program ended first or
    // took longer than the time given.
    bool waitForLine(const std::string& line,
                     std::chrono::milliseconds limit = std::chrono::seconds(60));

    void send(int number);
    pid_t pid() const { return pid_; }

    // The exit status of a program that ended within the time given (the status word of
    // waitpid); -1 if it did not end.
    int waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
    bool ended();

    TempFolder folder_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// "exit code 255", "killed by signal 7" or "still running" for a status from waitForEnd.
std::string describeStatus(int status);

}  // namespace orvex::testing
