/*
 * Runs a program in a forked child and follows it by polling. The child redirects its streams to
 * files in a temporary folder, prepares its surroundings and then becomes the program; the parent
 * rereads those files and asks waitpid for the end. The waiting calls learn of the end through
 * ended(), which stores the status for later calls.
 */
#include "support/GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/ReadBack.h"

namespace orvex::testing {

GameRun::GameRun(const std::string& program, const std::vector<std::string>& environment,
                 const std::string& folder, const std::function<void()>& inChild) {
    const std::string outFile = folder_.file("out"), errFile = folder_.file("err");
    pid_ = fork();
    if (pid_ == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // Failures in the child leave through _exit, which skips the exit handlers and stream
        // buffers copied from the test process. Code 120 means the folder could not be entered,
        // 121 that the program could not be started.
        if (chdir(folder.c_str()) != 0) _exit(120);
        // Whoever started the tests may ignore the signals; the game must see them.
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(number, SIG_DFL);
        // putenv keeps the pointer it is given, so each setting needs a copy of its own.
        for (const std::string& setting : environment) putenv(strdup(setting.c_str()));
        if (inChild) inChild();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
}

GameRun::~GameRun() {
    // A child already reaped must not be signalled, as its process id may have been reused.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string GameRun::out() const { return readFile(folder_.file("out")); }
std::string GameRun::err() const { return readFile(folder_.file("err")); }

bool GameRun::waitForLine(const std::string& line, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (hasLine(err(), line)) return true;
        if (ended()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void GameRun::send(int number) { kill(pid_, number); }

int GameRun::waitForEnd(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ended_ ? status_ : -1;
}

bool GameRun::ended() {
    // A child can be reaped only once, so ended_ remembers it and waitpid is not called again.
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
}

std::string describeStatus(int status) {
    // Tested first because -1 is waitForEnd's own marker, not a status word to decode.
    if (status == -1) return "still running";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

}  // namespace orvex::testing
