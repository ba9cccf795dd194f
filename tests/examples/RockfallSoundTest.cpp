// Rockfall heard through the headless audio capture: with its music turned off by M, what
// is left are the effects, each starting in the frame of what it sounds for. On the
// headless clock script frame k runs at 2000 + 20 k + 2 ms (after init's pause).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/SoundFiles.h"
#include "support/TempFolder.h"

namespace {

using orvex::testing::Capture;
using orvex::testing::kFramesPerMs;

std::size_t frameStart(int k) { return std::size_t(2000 + 20 * k + 1) * kFramesPerMs; }

struct Played {
    Capture sound;
    std::string log;  // standard error
};

Played play(const orvex::testing::TempFolder& temp, const std::string& name,
            const std::string& script) {
    const std::string keys = temp.file(name + ".keys"), wav = temp.file(name + ".wav"),
                      err = temp.file(name + ".err");
    std::ofstream(keys) << script;
    const std::string command = "cd '" ROCKFALL_DIR "' && XDG_DATA_HOME='" + temp.file("data") +
                                "' ORVEX_DRIVER=headless ORVEX_INPUT='" + keys +
                                "' ORVEX_AUDIO_CAPTURE='" + wav +
                                "' '" ROCKFALL "' >/dev/null 2>'" + err + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Played run{orvex::testing::readCapture(wav), ""};
    EXPECT_TRUE(run.sound.valid) << name << ": " << run.sound.problem;
    std::ostringstream log;
    log << std::ifstream(err).rdbuf();
    run.log = log.str();
    return run;
}

// The first frame at or after `from` that is not silent.
std::size_t onset(const Capture& c, std::size_t from) {
    for (std::size_t i = from; i < c.frames(); ++i)
        if (c.left[i] != 0 || c.right[i] != 0) return i;
    return c.frames();
}

TEST(RockfallSound, EachEffectStartsInItsFrameOnceTheMusicIsOff) {
    orvex::testing::TempFolder temp;
    const Played run = play(temp, "muted", "5 M\n30 SPACE\n40 LEFT\n400 ESCAPE\n");
    std::smatch hit;
    ASSERT_TRUE(std::regex_search(run.log, hit, std::regex("Hit at frame ([0-9]+)"))) << run.log;
    const int hitFrame = std::stoi(hit[1]);

    // The title and the start of the game are quiet; the move a lane to the left of the
    // middle is heard in its frame, more on the left.
    const std::size_t step = onset(run.sound, frameStart(6));
    EXPECT_GE(step, frameStart(40));
    EXPECT_LT(step, frameStart(41));
    double left = 0, right = 0;
    for (std::size_t i = step; i < frameStart(43); ++i) {
        left += std::abs(run.sound.left[i]);
        right += std::abs(run.sound.right[i]);
    }
    EXPECT_GT(left, 1.2 * right) << "the ship is left of the middle";

    // Then nothing until the rock hits: the crash starts in that frame.
    const std::size_t crash = onset(run.sound, frameStart(45));
    EXPECT_GE(crash, frameStart(hitFrame)) << "hit in frame " << hitFrame;
    EXPECT_LT(crash, frameStart(hitFrame + 1)) << "hit in frame " << hitFrame;
}

TEST(RockfallSound, TheMusicPlaysUntilMTurnsItOff) {
    orvex::testing::TempFolder temp;
    const Played run = play(temp, "music", "30 M\n60 ESCAPE\n");
    for (int k = 1; k < 30; ++k) {
        bool heard = false;
        for (std::size_t i = frameStart(k); i < frameStart(k + 1) && !heard; ++i)
            heard = run.sound.left[i] != 0 || run.sound.right[i] != 0;
        EXPECT_TRUE(heard) << "no music in frame " << k;
    }
    EXPECT_GE(onset(run.sound, frameStart(31)), frameStart(60)) << "music after M";
}

}  // namespace
