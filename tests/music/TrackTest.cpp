// A music track streamed into the mix, as the headless capture hears it: from the instant
// it is played, under the music volume, looping back to its start or to its loop point.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Exception.h"
#include "music/MusicTrack.h"
#include "sound/Volumes.h"
#include "support/OggWriter.h"
#include "support/SoundFiles.h"
#include "support/ThrownMessage.h"

namespace orvex::testing {
namespace {

// At 48 frames per millisecond the click starts 25 ms into the track and lasts 2 ms. The rest is
// silence, so the position of each click in a capture shows where playback began and where it
// jumped back. The periods expected below are derived from these values, so changing one moves
// them too.
constexpr int kTrackFrames = 4800;  // 100 ms at the output's rate: no conversion
constexpr int kClickAt = 1200;
constexpr int kClickFrames = 96;

// Silence but for a click: a short loud burst at kClickAt.
std::vector<std::uint8_t> clickTrack() {
    // Samples are interleaved stereo: frame f has its left sample at 2f and its right at 2f + 1.
    std::vector<float> samples(std::size_t(kTrackFrames) * 2, 0.0f);
    for (int i = 0; i < kClickFrames; ++i) {
        // At 48000 frames per second a 2000 Hz period is 24 frames, so the 96 frames hold four
        // whole periods and the burst starts from zero.
        const float s = 0.6f * float(std::sin(2.0 * M_PI * 2000.0 * i / kRate));
        samples[std::size_t(2 * (kClickAt + i))] = s;
        samples[std::size_t(2 * (kClickAt + i) + 1)] = s;
    }
    return oggBytes(2, kRate, samples);
}

// Where each click begins in the capture from frame from on: the first frame above a
// third of the click's height, the next looked for past the click.
std::vector<std::size_t> clicks(const Capture& c, std::size_t from) {
    // Only the left channel is searched, which is enough because the click is written equally to
    // both.
    std::vector<std::size_t> found;
    for (std::size_t i = from; i < c.frames(); ++i) {
        if (std::abs(int(c.left[i])) > 0.2 * 32767) {
            found.push_back(i);
            // Together with the loop's own increment this resumes 193 frames on, past the 96-frame
            // click and its smear. Without the skip, the later peaks of one burst would count as
            // further clicks.
            i += 2 * kClickFrames;
        }
    }
    return found;
}

struct LoopCase {
    const char* name;
    bool loop;
    std::int64_t loopPoint;  // -1: none set
    int period;              // frames between clicks; 0: one click only
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TrackLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TrackLoopTest, TheClickComesBackEveryLoop) {
    const LoopCase& k = GetParam();
    TempFolder temp;
    const std::string file = temp.file("click.ogg");
    ASSERT_TRUE(writeBytes(file, clickTrack()));
    CapturedGame captured(temp);
    Capture c;
    {
        MusicTrack track(file.c_str());
        EXPECT_EQ(track.frameCount(), kTrackFrames);
        // Zero is a valid loop point, so only a negative value means that none is set.
        if (k.loopPoint >= 0) track.setLoopPoint(k.loopPoint);
        // Starting 7 ms in puts the click 336 frames later than a track heard from the clock's
        // start would, far outside the tolerance of 8 checked below.
        captured.advanceMs(7);
        const std::size_t at = std::size_t(captured.now()) * kFramesPerMs;
        track.play(k.loop);
        // 450 ms is 21600 frames. With the longest period, 4800, clicks fall at 1200, 6000, 10800,
        // 15600 and 20400 after the start, which satisfies the minimum of four. A track played
        // once ends after 100 ms and is no longer playing.
        captured.advanceMs(450);
        EXPECT_EQ(track.isPlaying(), k.loop);
        c = captured.finish();
        ASSERT_TRUE(c.valid) << c.problem;
        const std::vector<std::size_t> heard = clicks(c, 0);
        ASSERT_FALSE(heard.empty());
        // Vorbis smears a click by a few frames at most.
        EXPECT_NEAR(double(heard[0]), double(at + kClickAt), 8.0);
        if (k.period == 0) {
            EXPECT_EQ(heard.size(), 1u);
        } else {
            ASSERT_GE(heard.size(), 4u);
            // The spacing is compared exactly, unlike the first click: any smear shifts every
            // repeat of the same samples alike and cancels out in the difference.
            for (std::size_t i = 1; i < heard.size(); ++i)
                EXPECT_EQ(heard[i] - heard[i - 1], std::size_t(k.period)) << "loop " << i;
        }
    }
}

// From one click to the next, playback covers the 3600 frames to the track's end, then those from
// the loop point L to frame 1200, so the period is 4800 - L: 4200 for L = 600. With L at the
// click, the jump must land exactly on its first frame. In the last case a loop point alone must
// not cause looping.
INSTANTIATE_TEST_SUITE_P(
    Loops, TrackLoopTest,
    ::testing::Values(LoopCase{"ToTheStart", true, -1, kTrackFrames},
                      LoopCase{"ToALoopPoint", true, 600, kTrackFrames - 600},
                      LoopCase{"ToALoopPointAtTheClick", true, kClickAt, kTrackFrames - kClickAt},
                      LoopCase{"Once", false, -1, 0}, LoopCase{"OnceDespiteAPoint", false, 600, 0}),
    [](const auto& param) { return param.param.name; });

// Half a second is frame 11025 at the file's 22050 Hz. Converted at the output's 48000 it would be
// frame 24000, beyond the track, and the first call would throw.
TEST(TrackTest, TheLoopPointInSecondsIsInTheFilesOwnFrames) {
    TempFolder temp;
    const std::string file = temp.file("sine.ogg");
    ASSERT_TRUE(writeBytes(file, oggBytes(1, 22050, sineSamples(1, 22050, 440.0, 0.5f, 22050))));
    HeadlessGame game;
    MusicTrack track(file.c_str());
    EXPECT_EQ(track.sampleRate(), 22050);
    EXPECT_EQ(track.frameCount(), 22050);
    EXPECT_EQ(thrownMessage([&] { track.setLoopPointSeconds(0.5); }), "");
    // Frames run from 0 to 22049, so a loop point equal to the frame count is already refused.
    EXPECT_EQ(thrownMessage([&] { track.setLoopPoint(22050); }),
              "Music track loop point beyond the track");
    EXPECT_EQ(thrownMessage([&] { track.setLoopPointSeconds(-0.1); }),
              "Music track loop point beyond the track");
}

// In these cases the share is the product of both percentages: 50 and 100 give 0.5.
struct VolumeCase {
    const char* name;
    int music, master;
    double share;  // of the track's own peak
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class TrackVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(TrackVolumeTest, TheMusicVolumeScalesTheTrack) {
    const VolumeCase& k = GetParam();
    TempFolder temp;
    const std::string file = temp.file("sine.ogg");
    ASSERT_TRUE(writeBytes(file, oggBytes(2, kRate, sineSamples(2, kRate, 440.0, 0.5f, 9600))));
    CapturedGame captured(temp);
    setMusicVolume(k.music);
    setMasterVolume(k.master);
    MusicTrack track(file.c_str());
    const std::size_t at = std::size_t(captured.now()) * kFramesPerMs;
    track.play();
    // The 9600-frame sine lasts 200 ms, so it is captured whole.
    captured.advanceMs(300);
    const Capture c = captured.finish();
    ASSERT_TRUE(c.valid) << c.problem;
    int peak = 0;
    for (std::size_t i = at; i < c.frames(); ++i)
        peak = std::max({peak, std::abs(int(c.left[i])), std::abs(int(c.right[i]))});
    // The sine's peak, 0.5 of full scale, within Vorbis's error.
    EXPECT_NEAR(peak, k.share * 0.5 * 32767, 0.03 * 0.5 * 32767 + 1) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Volumes, TrackVolumeTest,
                         ::testing::Values(VolumeCase{"Full", 100, 100, 1.0},
                                           VolumeCase{"HalfMusic", 50, 100, 0.5},
                                           VolumeCase{"HalfMaster", 100, 50, 0.5},
                                           VolumeCase{"Muted", 0, 100, 0.0}),
                         [](const auto& param) { return param.param.name; });

TEST(TrackTest, PlayingATrackStopsTheOneThatPlayed) {
    TempFolder temp;
    const std::string file = temp.file("click.ogg");
    ASSERT_TRUE(writeBytes(file, clickTrack()));
    CapturedGame captured(temp);
    MusicTrack first(file.c_str()), second(file.c_str());
    first.play();
    // The first track is only halfway through its 100 ms, so it can't have stopped by reaching its
    // end.
    captured.advanceMs(50);
    second.play();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    second.stop();
    EXPECT_FALSE(second.isPlaying());
}

TEST(TrackTest, ATrackThatWillNotOpenIsNamedWithItsReasonAndRefused) {
    TempFolder temp;
    ASSERT_TRUE(writeBytes(temp.file("a-wav.ogg"), levelWav(1000, 480)));
    std::vector<std::uint8_t> cut = clickTrack();
    cut.resize(100);  // the first header whole, the second begun
    ASSERT_TRUE(writeBytes(temp.file("cut.ogg"), cut));
    // This file is encoded whole, so its channel count is what gets it refused.
    ASSERT_TRUE(writeBytes(temp.file("surround.ogg"),
                           oggBytes(3, kRate, std::vector<float>(3 * 4800, 0.0f))));
    HeadlessGame game;
    struct Case {
        std::string file, reason;
    };
    const std::vector<Case> cases = {
        {temp.file("absent.ogg"), "not found"},
        {temp.file("a-wav.ogg"), "no Vorbis headers"},
        {temp.file("cut.ogg"), "no Vorbis headers"},
        {temp.file("surround.ogg"), "3 channels"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each file keeps the count of exactly one line from including the
        // previous file's message.
        CapturedOutput output;
        EXPECT_EQ(thrownMessage([&] { MusicTrack track(c.file.c_str()); }),
                  "Unable to load music track");
        const std::string line = output.stderrText();
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

}  // namespace
}  // namespace orvex::testing
