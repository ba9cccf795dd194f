// The files a run writes, with the demo: an output that cannot take what the run writes is
// refused before the first frame, a disk that fills up ends the run with one line and a file
// of whole writes, and each output streams into a pipe exactly what it writes into a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/session/KeyScript.h"
#include "support/GameRun.h"
#include "support/ReadBack.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using orvex::testing::GameRun;
using orvex::testing::hasLine;
using orvex::testing::readBytes;
using orvex::testing::readFile;
using orvex::testing::TempFolder;

const char* const kOutputs[] = {"ORVEX_RECORD", "ORVEX_FRAME_HASHES", "ORVEX_AUDIO_CAPTURE"};

// A session whose keys change in every frame up to frame 1200, then Escape: each output
// writes several KiB of it.
std::string writeScript(const TempFolder& folder) {
    std::string text;
    for (int frame = 1; frame <= 1200; ++frame)
        text += std::to_string(frame) + (frame % 2 ? " UP\n" : " LEFT\n");
    text += "1300 ESCAPE\n";
    return folder.write("session.keys", std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> demoSettings(const std::string& script) {
    return {"ORVEX_DRIVER=headless", "ORVEX_LOG=quiet", "ORVEX_INPUT=" + script};
}

std::string describe(int status) { return orvex::testing::describeStatus(status); }

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

TEST(RefusedOutputs, AFifoNobodyReadsOrADeviceStopsTheStartAtOnce) {
    TempFolder folder;
    const std::string script = writeScript(folder);
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Target {
        std::string path;
        const char* reason;
    };
    const Target targets[] = {
        // Opening it to write would wait for a reader for ever.
        {fifo, "a FIFO that no program has open for reading"},
        // Takes nothing: every write fails, and the run would end without a file.
        {"/dev/full", "a device, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
    };
    for (const char* setting : kOutputs) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(setting) + "=" + target.path);
            std::vector<std::string> environment = demoSettings(script);
            environment.push_back(std::string(setting) + "=" + target.path);
            GameRun run(DEMO_PROGRAM, environment, DEMO_DIR);
            const int status = run.waitForEnd();
            ASSERT_TRUE(exitedWith(status, 1)) << describe(status) << "\n" << run.err();
            EXPECT_TRUE(hasLine(run.err(),
                                "Unable to start the engine: Error creating DirectDraw7 object (" +
                                    std::string(setting) + " " + target.path +
                                    ": the file cannot be written (" + target.reason + "))"))
                << run.err();
            EXPECT_FALSE(hasLine(run.err(), "Initialization finished")) << run.err();
        }
    }
}

// The first line of the text that starts with `start`, or "".
std::string lineStarting(const std::string& text, const std::string& start) {
    for (const std::string& line : orvex::testing::lines(text))
        if (line.rfind(start, 0) == 0) return line;
    return "";
}

std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// What is left of each output on a full disk must still be read as its format says.
void expectWholeWrites(const char* setting, const std::string& path) {
    const std::string text = readFile(path);
    const std::vector<std::uint8_t> bytes = readBytes(path);
    if (std::string(setting) == "ORVEX_RECORD") {
        orvex::platform::headless::KeyScript script;
        std::string error;
        EXPECT_TRUE(orvex::platform::headless::parseKeyScript(text, "recording", &script, &error))
            << error;
        EXPECT_EQ(text.back(), '\n');
    } else if (std::string(setting) == "ORVEX_FRAME_HASHES") {
        const std::vector<std::string> all = orvex::testing::lines(text);
        ASSERT_FALSE(all.empty());
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_TRUE(
                std::regex_match(all[i], std::regex(std::to_string(i + 1) + " [0-9a-f]{16}")))
                << "line " << i + 1 << ": " << all[i];
        EXPECT_EQ(text.back(), '\n');
    } else {
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(le32(bytes, 4), bytes.size() - 8) << "the RIFF size";
        EXPECT_EQ(le32(bytes, 40), bytes.size() - 44) << "the data size";
        EXPECT_EQ((bytes.size() - 44) % 4, 0u) << "a sample cut in two";
    }
}

// A file size limit stands for the full disk: writes past it fail (EFBIG) as they would
// with ENOSPC, at a point the test chooses.
TEST(FullDisk, EndsTheRunWithOneLineAndLeavesWholeWrites) {
    constexpr rlim_t kLimit = 4096;
    for (const char* setting : kOutputs) {
        SCOPED_TRACE(setting);
        TempFolder folder;
        const std::string script = writeScript(folder);
        const std::string output = folder.file("output");
        std::vector<std::string> environment = demoSettings(script);
        environment.push_back(std::string(setting) + "=" + output);
        GameRun run(DEMO_PROGRAM, environment, DEMO_DIR, [] {
            signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the signal killing
            const rlimit limit{kLimit, kLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        const int status = run.waitForEnd();
        ASSERT_TRUE(exitedWith(status, 255)) << describe(status) << "\n" << run.err();
        const std::string line =
            lineStarting(run.err(), std::string(setting) + " " + output + ": writing failed at ");
        EXPECT_NE(line.find(" (File too large); "), std::string::npos) << run.err();
        EXPECT_LE(readBytes(output).size(), kLimit);
        expectWholeWrites(setting, output);
    }
}

// Reads a FIFO as a game writes into it, until the game has ended and the pipe is empty.
std::string readWhileRunning(int fd, GameRun& run, int* status) {
    std::string got;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, std::size_t(n));
            continue;
        }
        if (*status != -1) return got;  // ended, and all it wrote is read
        *status = run.waitForEnd(0ms);
        if (*status == -1) std::this_thread::sleep_for(1ms);
    }
}

std::string afterLine(const std::string& text, int lines) {
    std::size_t at = 0;
    for (int i = 0; i < lines && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
    return text.substr(at);
}

TEST(PipedOutputs, StreamWhatAFileHolds) {
    for (const char* setting : kOutputs) {
        SCOPED_TRACE(setting);
        TempFolder folder;
        const std::string script = writeScript(folder);
        const std::string file = folder.file("output"), fifo = folder.file("fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

        std::vector<std::string> environment = demoSettings(script);
        environment.push_back(std::string(setting) + "=" + file);
        GameRun toFile(DEMO_PROGRAM, environment, DEMO_DIR);
        const int fileStatus = toFile.waitForEnd();
        ASSERT_TRUE(exitedWith(fileStatus, 0)) << describe(fileStatus) << "\n" << toFile.err();
        const std::string written = readFile(file);

        const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        environment.back() = std::string(setting) + "=" + fifo;
        GameRun toPipe(DEMO_PROGRAM, environment, DEMO_DIR);
        int pipeStatus = -1;
        const std::string streamed = readWhileRunning(fd, toPipe, &pipeStatus);
        close(fd);
        ASSERT_TRUE(exitedWith(pipeStatus, 0)) << describe(pipeStatus) << "\n" << toPipe.err();

        if (std::string(setting) == "ORVEX_AUDIO_CAPTURE") {
            // One header, of a stream whose length is not known, then the same samples.
            ASSERT_GE(streamed.size(), 44u);
            EXPECT_EQ(streamed.substr(4, 4), std::string(4, '\xff'));
            EXPECT_EQ(streamed.substr(40, 4), std::string(4, '\xff'));
            EXPECT_EQ(streamed.substr(0, 4), written.substr(0, 4));
            EXPECT_EQ(streamed.substr(8, 32), written.substr(8, 32));
            EXPECT_EQ(streamed.find("RIFF", 4), std::string::npos) << "a second header";
            EXPECT_TRUE(streamed.substr(44) == written.substr(44)) << "the samples differ";
        } else if (std::string(setting) == "ORVEX_RECORD") {
            // The two comment lines name the file; the script itself is the same.
            EXPECT_EQ(afterLine(streamed, 2), afterLine(written, 2));
            EXPECT_GT(afterLine(written, 2).size(), 4096u);
        } else {
            EXPECT_EQ(streamed, written);
        }
    }
}

}  // namespace
