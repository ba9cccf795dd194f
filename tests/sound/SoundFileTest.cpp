// Loading sound files: what is accepted and converted, and how a bad file ends a game.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Exception.h"
#include "core/Game.h"
#include "core/Registries.h"
#include "sound/Sound.h"
#include "support/SoundFiles.h"

namespace orvex::testing {
namespace {

struct FormatCase {
    const char* name;
    int channels, rate, bits, frames;
    // frames * 48000 / rate: 2205 frames at 22050 Hz last 0.1 s and become 4800. Channels do not
    // count, since a frame holds one sample of each.
    std::int64_t expectedFrames;  // at the output's 48 kHz
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, EveryPcmLayoutIsConvertedToTheOutputRate) {
    const FormatCase& k = GetParam();
    TempFolder temp;
    const std::string file = temp.file("sound.wav");
    // Samples are interleaved, so stereo needs two for every frame.
    std::vector<std::int16_t> samples(std::size_t(k.frames * k.channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::lround(8000 * std::sin(double(i) * 0.05)));
    ASSERT_TRUE(writeBytes(file, wavBytes(k.channels, k.rate, k.bits, samples)));
    HeadlessGame game;
    Sound sound(file.c_str());
    // The resampler may round the length at its ends, hence two frames of tolerance.
    EXPECT_NEAR(double(sound.frameCount()), double(k.expectedFrames), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormatTest,
                         ::testing::Values(FormatCase{"Mono16At48k", 1, 48000, 16, 4800, 4800},
                                           FormatCase{"Stereo16At48k", 2, 48000, 16, 4800, 4800},
                                           FormatCase{"Mono8At11k", 1, 11025, 8, 11025, 48000},
                                           FormatCase{"Stereo16At22k", 2, 22050, 16, 2205, 4800},
                                           FormatCase{"Mono16At96k", 1, 96000, 16, 9600, 4800}),
                         [](const auto& param) { return param.param.name; });

// A file the loader must refuse, and a word its reason must hold.

std::vector<std::uint8_t> truncatedWav() {
    std::vector<std::uint8_t> bytes = levelWav(1000, 100);
    // A plain WAV header takes 44 bytes, so 30 cut the file inside the header, before any sample.
    bytes.resize(30);
    return bytes;
}

std::vector<std::uint8_t> textFile() {
    const std::string words = "These are words, not a sound.\n";
    return std::vector<std::uint8_t>(words.begin(), words.end());
}

// Covers refusals at different depths: no file, a folder, data that SDL cannot parse, and a
// well-formed WAV whose channel count is not accepted. The exception's text is the same for all of
// them; the path and the reason appear only on standard error.
TEST(SoundFileTest, ABadFileIsNamedWithItsReasonAndRefused) {
    TempFolder temp;
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
        {"truncated.wav", truncatedWav()},
        {"words.wav", textFile()},
        {"empty.wav", {}},
        {"surround.wav", wavBytes(3, 48000, 16, std::vector<std::int16_t>(300, 5))},
    };
    for (const auto& [name, bytes] : files) ASSERT_TRUE(writeBytes(temp.file(name), bytes));
    const std::string folder = temp.path();

    HeadlessGame game;
    struct Case {
        std::string file, reason;
    };
    const std::vector<Case> cases = {
        {temp.path() + "/absent.wav", "not found"}, {folder, "not a regular file"},
        {temp.path() + "/truncated.wav", "SDL"},    {temp.path() + "/words.wav", "SDL"},
        {temp.path() + "/empty.wav", "SDL"},        {temp.path() + "/surround.wav", "3 channels"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the count of one line below concerns this file
        // alone.
        CapturedOutput output;
        try {
            Sound sound(c.file.c_str());
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.getMessage(), "Unable to load sound file");
        }
        const std::string line = output.stderrText();
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        // A constructor that throws gets no destructor call, so a failed load must leave no entry
        // in the registry by itself.
        EXPECT_EQ(soundRegistry.count, 0);
    }
}

TEST(SoundFileTest, AGameWhoseSoundWillNotLoadEndsWithMinusOne) {
    HeadlessGame game(800, 600, 16, false);
    // The exception leaves through the init callback uncaught here; runMain() has to turn it into
    // the message and the -1.
    game->onInit = [&] {
        game->OrvexGame::init();
        new Sound("no-such-sound.wav");
    };
    CapturedOutput output;
    EXPECT_EQ(runMain(), -1);
    const std::string err = output.stderrText();
    EXPECT_NE(err.find("no-such-sound.wav"), std::string::npos) << err;
    EXPECT_NE(err.find("Unhandled fatal exception during startup: Unable to load sound file\n"),
              std::string::npos)
        << err;
}

// Leaves two sounds undeleted, one looping and one never played, and expects the engine to destroy
// both before runMain() returns.
TEST(SoundFileTest, SoundsLeftAtTheEndAreDestroyedWithoutALineOfTheirOwn) {
    TempFolder temp;
    const std::string file = temp.file("left.wav");
    ASSERT_TRUE(writeBytes(file, levelWav(1000, 4800)));
    HeadlessGame game(800, 600, 16, false);
    game->onInit = [&] {
        game->OrvexGame::init();
        (new Sound(file.c_str()))->play(100, 0, true);
        new Sound(file.c_str());
    };
    game->onFrame = [&] { game->requestExit(); };
    CapturedOutput output;
    EXPECT_EQ(runMain(), 0);
    EXPECT_EQ(soundRegistry.count, 0);
    // "ound" without its first letter matches both "Sound" and "sound".
    EXPECT_EQ(output.stdoutText().find("ound"), std::string::npos) << output.stdoutText();
    EXPECT_EQ(output.stderrText().find("ound"), std::string::npos) << output.stderrText();
}

// Without a capture the mix still runs on the virtual clock, to nowhere: a game that
// waits for a sound to end behaves as it does when captured.
TEST(SoundFileTest, HeadlessWithoutACaptureOpensNoDeviceAndSoundsEndOnTheClock) {
    TempFolder temp;
    const std::string file = temp.file("beep.wav");
    ASSERT_TRUE(writeBytes(file, levelWav(1000, 480)));  // 10 ms
    // Other tests set these variables, and a leftover value would select a device or a capture
    // file; they are cleared before the game is made.
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("ORVEX_AUDIO_CAPTURE");
    HeadlessGame game;
    CapturedOutput output;
    Sound sound(file.c_str());
    SoundHandle beep = sound.play();
    // 480 frames at 48 kHz are 10 ms: after 9 the sound still plays, and the tenth millisecond
    // ends it exactly. No real time passes.
    platform::headless::advance(9);
    EXPECT_TRUE(beep.isPlaying());
    platform::headless::advance(1);
    EXPECT_FALSE(beep.isPlaying());
    // SDL_WasInit returns the mask of those subsystems asked about that are running; zero shows
    // that SDL audio was not started for the mix.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(output.stderrText(), "") << "a headless run is silent, not a machine without sound";
}

}  // namespace
}  // namespace orvex::testing
