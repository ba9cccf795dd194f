// Sounds as the headless capture hears them: kRate frames per second of the virtual
// clock, frame n of the file being the instant n / kRate s, so a sound started at clock t
// ms begins at frame t * kFramesPerMs exactly.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Exception.h"
#include "core/Game.h"
#include "sound/Sound.h"
#include "sound/Volumes.h"
#include "support/SoundFiles.h"

namespace orvex::testing {
namespace {

// What a level of a 16-bit source becomes in the 16-bit capture (float in between).
int captured(int level) { return int(std::lround(level / 32768.0 * 32767.0)); }

::testing::AssertionResult holds(const std::vector<std::int16_t>& channel, std::size_t from,
                                 std::size_t to, int expected, int tolerance = 1) {
    // The range is half-open, so `to` may equal the size. Without this check a capture that ended
    // early would be read past its end instead of failing with a message.
    if (to > channel.size()) return ::testing::AssertionFailure() << "capture too short";
    for (std::size_t i = from; i < to; ++i)
        if (std::abs(channel[i] - expected) > tolerance)
            return ::testing::AssertionFailure()
                   << "frame " << i << " holds " << channel[i] << ", expected " << expected;
    return ::testing::AssertionSuccess();
}

// The callbacks only play the sound and note the clock; nothing is checked while the game runs.
// The file is read after runMain() has returned and finish() has closed the capture, and the clock
// value noted in the frame is then turned into a frame index.
TEST(CaptureTest, ASoundStartedInAFrameBeginsInThatFramesSamples) {
    TempFolder temp;
    const std::string beep = temp.file("beep.wav");
    ASSERT_TRUE(writeBytes(beep, levelWav(4000, 480)));  // 10 ms
    CapturedGame captured(temp, false);
    TestGame& game = **captured;

    std::unique_ptr<Sound> sound;
    std::uint32_t startedAt = 0, frameStart = 0, period = 0;
    game.onInit = [&] {
        // The qualified name runs the base class's init itself, with no virtual dispatch. The
        // sound is made after it.
        game.OrvexGame::init();
        sound.reset(new Sound(beep.c_str()));
    };
    game.onFrame = [&] {
        if (frameCount == 5) {  // the sixth frame
            startedAt = platform::headless::now();
            sound->play();
        }
        // The run goes on for four more frames after the sound starts, so that the file holds
        // silence behind the 10 ms beep for the last checks.
        if (frameCount == 9) game.requestExit();
    };
    {
        CapturedOutput quiet;
        EXPECT_EQ(runMain(), 0);
    }
    period = framePeriod;
    // release() gives up the pointer without deleting it; a reset, or leaving it to the
    // unique_ptr, would delete the object a second time.
    sound.release();  // destroyed with the engine's other objects
    const Capture c = captured.finish();
    ASSERT_TRUE(c.valid) << c.problem;

    // The sixth frame ran on the pass that read start + 6 periods + 1 ms.
    const std::size_t at = std::size_t(startedAt) * kFramesPerMs;
    frameStart = startedAt - 1;
    EXPECT_GE(at, std::size_t(frameStart) * kFramesPerMs);
    EXPECT_LT(at, std::size_t(frameStart + period) * kFramesPerMs);
    EXPECT_TRUE(holds(c.left, 0, at, 0)) << "silence before";
    // The local CapturedGame hides the function of the same name, hence the full qualification.
    // 4000 / 32768 * 32767 is 3999.88, which rounds to 4000.
    EXPECT_TRUE(holds(c.left, at, at + 480, ::orvex::testing::captured(4000)));
    EXPECT_TRUE(holds(c.right, at, at + 480, ::orvex::testing::captured(4000)));
    EXPECT_TRUE(holds(c.left, at + 480, c.frames(), 0)) << "and silence after";
    EXPECT_GE(c.frames(), std::size_t(platform::headless::now()) * kFramesPerMs - 1)
        << "the capture keeps up with the clock";
}

// A sound's frames at one of the mix's settings, against its plain level.
struct LevelCase {
    const char* name;
    // Volumes count from 0 to 100 and pan from -100 (left) to 100 (right). Values outside are
    // expected to act as the nearest end: 250, -300 and 200 give the same result as 100, -100 and
    // 100.
    int volume, pan, master, effects;
    int left, right;  // expected, in parts of 4 of the plain level
};

// GoogleTest finds this by argument lookup and prints the case's name in failures, where it would
// otherwise dump the struct's bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTest, VolumesAndPanScaleTheAmplitude) {
    const LevelCase& k = GetParam();
    TempFolder temp;
    const std::string file = temp.file("level.wav");
    ASSERT_TRUE(writeBytes(file, levelWav(8000, 4800)));
    CapturedGame captured(temp);
    Sound sound(file.c_str());
    setMasterVolume(k.master);
    setEffectsVolume(k.effects);
    // The virtual clock does not move between this reading and play(), so the sound's first frame
    // is exactly this one. The 100 ms that follow are the file's whole 4800 frames.
    const std::size_t at = std::size_t(captured.now()) * kFramesPerMs;
    sound.play(k.volume, k.pan);
    captured.advanceMs(100);
    const Capture c = captured.finish();
    ASSERT_TRUE(c.valid) << c.problem;
    // Integer arithmetic is exact here, since 8000 divides by 4: HalfOfHalf expects 8000 * 1 / 4 =
    // 2000, own volume and master multiplied.
    EXPECT_TRUE(holds(c.left, at, at + 4800, ::orvex::testing::captured(8000 * k.left / 4)));
    EXPECT_TRUE(holds(c.right, at, at + 4800, ::orvex::testing::captured(8000 * k.right / 4)));
}

// Pan only lowers the side it moves away from: HalfRight keeps the right channel at 8000 and
// halves the left to 4000. At the centre both channels stay full.
INSTANTIATE_TEST_SUITE_P(Settings, LevelTest,
                         ::testing::Values(LevelCase{"Full", 100, 0, 100, 100, 4, 4},
                                           LevelCase{"Half", 50, 0, 100, 100, 2, 2},
                                           LevelCase{"Silent", 0, 0, 100, 100, 0, 0},
                                           LevelCase{"MasterHalf", 100, 0, 50, 100, 2, 2},
                                           LevelCase{"EffectsOff", 100, 0, 100, 0, 0, 0},
                                           LevelCase{"HalfOfHalf", 50, 0, 50, 100, 1, 1},
                                           LevelCase{"HardLeft", 100, -100, 100, 100, 4, 0},
                                           LevelCase{"HardRight", 100, 100, 100, 100, 0, 4},
                                           LevelCase{"HalfRight", 100, 50, 100, 100, 2, 4},
                                           LevelCase{"BeyondTheEnds", 250, -300, 200, 100, 4, 0}),
                         [](const auto& param) { return param.param.name; });

// The low sound lasts a full second and the high one loops, so neither can end by itself within
// the 90 ms run. Each change in the capture therefore comes from a stop().
TEST(CaptureTest, SoundsAtOnceSumAndStopWhereTheyAreStopped) {
    TempFolder temp;
    const std::string low = temp.file("low.wav");
    const std::string high = temp.file("high.wav");
    ASSERT_TRUE(writeBytes(low, levelWav(3000, 48000)));
    ASSERT_TRUE(writeBytes(high, levelWav(-7000, 960)));  // 20 ms, looped
    CapturedGame captured(temp);
    Sound a(low.c_str()), b(high.c_str());

    const std::size_t start = std::size_t(captured.now()) * kFramesPerMs;
    SoundHandle first = a.play();
    SoundHandle second = b.play(100, 0, true);
    captured.advanceMs(50);  // the loop has gone round twice and a half
    EXPECT_TRUE(second.isPlaying());
    second.stop();
    // Read right after stop() with no advance between, so this is the first frame without the
    // second sound.
    const std::size_t stopped = std::size_t(captured.now()) * kFramesPerMs;
    captured.advanceMs(30);
    first.stop();
    const std::size_t end = std::size_t(captured.now()) * kFramesPerMs;
    captured.advanceMs(10);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_FALSE(second.isPlaying());

    const Capture c = captured.finish();
    ASSERT_TRUE(c.valid) << c.problem;
    // 3000 - 7000 = -4000 must hold across the loop's seams too, as a gap there would let the
    // level jump to 3000. The wider tolerance leaves room for rounding in a sum of two.
    EXPECT_TRUE(holds(c.left, start, stopped, ::orvex::testing::captured(3000 - 7000), 2));
    EXPECT_TRUE(holds(c.left, stopped, end, ::orvex::testing::captured(3000)));
    EXPECT_TRUE(holds(c.left, end, c.frames(), 0));
}

// Every file has its own level, 100 for the first up to 1700 for the seventeenth, so the summed
// level tells which voice was dropped.
TEST(CaptureTest, WhenEveryVoiceIsBusyTheOldestGivesWay) {
    TempFolder temp;
    constexpr int kVoices = 16;
    // `<=` is meant: one file more than there are voices.
    for (int i = 0; i <= kVoices; ++i) {
        const std::string file = temp.file("voice" + std::to_string(i) + ".wav");
        ASSERT_TRUE(writeBytes(file, levelWav(std::int16_t(100 * (i + 1)), 480)));
    }
    CapturedGame captured(temp);
    std::vector<std::unique_ptr<Sound>> sounds;
    for (int i = 0; i <= kVoices; ++i)
        sounds.emplace_back(
            new Sound((temp.path() + "/voice" + std::to_string(i) + ".wav").c_str()));

    std::vector<SoundHandle> handles;
    for (int i = 0; i < kVoices; ++i) {
        handles.push_back(sounds[std::size_t(i)]->play(100, 0, true));
        // One millisecond between the starts gives each voice a different age; started at one
        // instant, none would be the oldest.
        captured.advanceMs(1);
    }
    const std::size_t allBusy = std::size_t(captured.now()) * kFramesPerMs;
    captured.advanceMs(10);
    handles.push_back(sounds[kVoices]->play(100, 0, true));
    const std::size_t replaced = std::size_t(captured.now()) * kFramesPerMs;
    captured.advanceMs(10);

    EXPECT_FALSE(handles.front().isPlaying()) << "the first started gave way";
    // Starts at 1 to skip the voice that gave way, and includes the newest at the end.
    for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_TRUE(handles[i].isPlaying()) << i;
    handles.front().stop();  // no longer its voice: the newest keeps playing
    EXPECT_TRUE(handles.back().isPlaying());

    const Capture c = captured.finish();
    ASSERT_TRUE(c.valid) << c.problem;
    int sumAll = 0;
    for (int i = 0; i < kVoices; ++i) sumAll += 100 * (i + 1);
    // 100 + 200 + ... + 1600 = 13600; the first leaves and the seventeenth joins, 13600 - 100 +
    // 1700 = 15200. Both stay below the -3 dBFS where the limiter begins to bend, so the sums can
    // be compared directly.
    const int sumAfter = sumAll - 100 + 100 * (kVoices + 1);
    EXPECT_TRUE(holds(c.left, allBusy, replaced, ::orvex::testing::captured(sumAll), 2));
    EXPECT_TRUE(holds(c.left, replaced, replaced + 480, ::orvex::testing::captured(sumAfter), 2));
}

TEST(CaptureTest, ManyLoudSoundsBendBelowFullScaleAndQuietOnesStayExact) {
    TempFolder temp;
    const std::string loud = temp.file("loud.wav");
    ASSERT_TRUE(writeBytes(loud, levelWav(30000, 4800)));
    CapturedGame captured(temp);
    Sound sound(loud.c_str());
    // Sixteen times 30000 is 480000, over fourteen times full scale, and fills all the voices with
    // one sound. The 50 ms advance stops well inside its 100 ms.
    for (int i = 0; i < 16; ++i) sound.play(100, 0);
    captured.advanceMs(50);
    const Capture c = captured.finish();
    ASSERT_TRUE(c.valid) << c.problem;
    const auto [low, high] = std::minmax_element(c.left.begin(), c.left.end());
    EXPECT_LT(*high, 32767) << "nothing clips";
    EXPECT_GT(*high, 32000) << "the sum is bent just below full scale";
    // The smallest value is the silence around the sound. A sum that wrapped round on conversion
    // to 16 bits would show up here as a negative level.
    EXPECT_EQ(*low, 0);
}

TEST(CaptureTest, AFileThatCannotBeWrittenStopsTheStartWithOneLine) {
    // Set before EXPECT_EXIT, whose statement runs in a child process that inherits the
    // environment. The exit with code 1 then ends the child and not the test program.
    setenv("ORVEX_AUDIO_CAPTURE", "/no-such-folder/capture.wav", 1);
    EXPECT_EXIT(
        {
            useHeadlessDriver();
            TestGame game;
        },
        ::testing::ExitedWithCode(1),
        "Unable to start the engine: .*ORVEX_AUDIO_CAPTURE /no-such-folder/capture.wav: the "
        "file cannot be written");
}

}  // namespace
}  // namespace orvex::testing
