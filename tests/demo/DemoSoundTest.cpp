// The real AsteroidAnim heard through the headless audio capture: the game played twice
// with the same keys, once with the music muted by M in frame 5, so the second run holds
// the effects alone. On the headless clock script frame k runs at 2000 + 16 k + 2 ms (after
// init's pause). And the demo's tune alone, as the music example plays it.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/SoundFiles.h"

namespace asteroids::testing {
namespace {

using orvex::testing::Capture;
using orvex::testing::kFramesPerMs;

constexpr int kLimiterStart = 23197;  // -3 dBFS of the 16-bit capture

const char* const kEffects =
    "30 SPACE\n"          // a laser shot
    "60 W\n"              // switch to the flamethrower
    "90-120 SPACE\n"      // burn (the flames break asteroids on their way)
    "250-300 RCONTROL\n"  // explosions, one a frame
    "360 ESCAPE\n";

// The first capture frame of script frame k, and the first after it.
std::size_t frameStart(int k) { return std::size_t(2000 + 16 * k + 1) * kFramesPerMs; }

class DemoSoundTest : public ::testing::Test {
protected:
    // Runs the demo with this script and returns its capture.
    Capture run(const std::string& name, const std::string& script) {
        const std::string keys = temp.file(name + ".keys");
        const std::string wav = temp.file(name + ".wav");
        std::ofstream(keys) << script;
        const std::string command =
            "cd '" ORVEX_DEMO_DIR "' && ORVEX_DRIVER=headless ORVEX_INPUT='" + keys +
            "' ORVEX_AUDIO_CAPTURE='" + wav + "' '" DEMO_PROGRAM "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Capture c = orvex::testing::readCapture(wav);
        EXPECT_TRUE(c.valid) << name << ": " << c.problem;
        return c;
    }

    orvex::testing::TempFolder temp;
};

// The first frame at or after `from` that is not silent.
std::size_t onset(const Capture& c, std::size_t from) {
    for (std::size_t i = from; i < c.frames(); ++i)
        if (c.left[i] != 0 || c.right[i] != 0) return i;
    return c.frames();
}

TEST_F(DemoSoundTest, EachEffectStartsInItsFrameOverTheMusicAndMutingSilencesOnlyTheMusic) {
    const Capture effects = run("effects", std::string("5 M\n") + kEffects);
    const Capture both = run("both", kEffects);
    ASSERT_EQ(effects.frames(), both.frames());

    struct Effect {
        const char* name;
        int frame, silentFrom;  // nothing but the music from this frame until the effect
    };
    for (const Effect& e : {Effect{"laser", 30, 6}, Effect{"weapon switch", 60, 50},
                            Effect{"flamethrower", 90, 80}, Effect{"explosion", 250, 200}}) {
        const std::size_t start = onset(effects, frameStart(e.silentFrom));
        EXPECT_GE(start, frameStart(e.frame)) << e.name;
        EXPECT_LT(start, frameStart(e.frame + 1)) << e.name << " starts within its frame";
        const std::size_t before = frameStart(e.frame) - frameStart(e.frame - 1);
        EXPECT_GT(onset(both, frameStart(e.frame) - before), 0u);
        EXPECT_LT(onset(both, frameStart(e.frame) - before), frameStart(e.frame))
            << "the music is heard before the " << e.name;
    }

    // What the muted run lacks is the music: it goes on under every effect, in each frame.
    for (int k = 30; k < 300; ++k) {
        int most = 0;
        for (std::size_t i = frameStart(k); i < frameStart(k + 1); ++i)
            if (std::abs(both.left[i]) < kLimiterStart)
                most = std::max(most, std::abs(both.left[i] - effects.left[i]));
        EXPECT_GT(most, 100) << "no music in frame " << k;
    }
}

TEST_F(DemoSoundTest, FullTiltNeverClipsAndEveryRunWritesTheSameBytes) {
    const std::string tilt =
        "10 W\n"
        "20-300 SPACE UP\n"
        "20-300 RCONTROL\n"
        "320 ESCAPE\n";
    const Capture first = run("tilt", tilt);
    const Capture second = run("again", tilt);
    int loudest = 0;
    for (std::size_t i = 0; i < first.frames(); ++i)
        loudest = std::max({loudest, std::abs(int(first.left[i])), std::abs(int(first.right[i]))});
    EXPECT_LT(loudest, 32767) << "nothing clips";
    EXPECT_GT(loudest, kLimiterStart) << "the limiter had work to do";
    EXPECT_TRUE(first.left == second.left && first.right == second.right);
}

TEST_F(DemoSoundTest, TheVolumeKeysStepTheMasterVolume) {
    const Capture full = run("full", "5 M\n30 SPACE\n100 ESCAPE\n");
    const Capture half = run("half",
                             "5 M\n6 MINUS\n8 MINUS\n10 SUBTRACT\n12 MINUS\n14 MINUS\n"
                             "16 MINUS\n18 EQUALS\n30 SPACE\n100 ESCAPE\n");
    ASSERT_EQ(full.frames(), half.frames());
    int loudest = 0;
    for (std::size_t i = frameStart(30); i < full.frames(); ++i) {
        ASSERT_NEAR(half.left[i], full.left[i] / 2.0, 1.0) << "frame " << i;
        loudest = std::max(loudest, std::abs(int(full.left[i])));
    }
    EXPECT_GT(loudest, 1000);
}

#ifdef MUSIC_EXAMPLE
// The tune alone, as examples/music plays it (the demo's own runs add effects of their
// own accord), over one whole pass: neither side louder than the other by 1 dB.
TEST(DemoTune, LeftAndRightAreWithinOneDecibelOverTheWholeTune) {
    std::ifstream file(ORVEX_DEMO_DIR "/PX.mod", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    openmpt_module* tune = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(tune, nullptr);
    const double seconds = openmpt_module_get_duration_seconds(tune);
    openmpt_module_destroy(tune);
    ASSERT_GT(seconds, 60.0);

    // Frames of 20 ms: the start-up pause of 2 s, the tune, and a second to spare.
    orvex::testing::TempFolder temp;
    const std::string keys = temp.file("tune.keys"), wav = temp.file("tune.wav");
    std::ofstream(keys) << int((seconds + 3) * 50) << " ESCAPE\n";
    const std::string command =
        "cd '" MUSIC_EXAMPLE_DIR "' && ORVEX_DRIVER=headless ORVEX_INPUT='" + keys +
        "' ORVEX_AUDIO_CAPTURE='" + wav + "' '" MUSIC_EXAMPLE "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Capture c = orvex::testing::readCapture(wav);
    ASSERT_TRUE(c.valid) << c.problem;

    const std::size_t start = onset(c, 0);
    const std::size_t end = start + std::size_t(seconds * orvex::testing::kRate);
    ASSERT_LE(end, c.frames());
    double left = 0, right = 0;
    for (std::size_t i = start; i < end; ++i) {
        left += double(c.left[i]) * c.left[i];
        right += double(c.right[i]) * c.right[i];
    }
    ASSERT_GT(right, 0.0);
    const double decibels = 10 * std::log10(left / right);  // of the power: RMS squared
    EXPECT_LT(std::fabs(decibels), 1.0) << "left louder by " << decibels << " dB";
}
#endif

}  // namespace
}  // namespace asteroids::testing
