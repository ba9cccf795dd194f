// The music in the engine's mix: the real plug-in renders into the engine's output, heard
// through the headless capture together with the sounds; a plug-in without the entry
// points for that still plays on a device of its own.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ComposedModule.h"
#include "music/ModPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/platform.h"
#include "platform/testing/TestHooks.h"
#include "sound/Sound.h"
#include "sound/Volumes.h"
#include "support/ReadBack.h"
#include "support/SoundFiles.h"

namespace orvex::testing {
namespace {

// Largest absolute sample in [from, to). The end is clamped to the channel's size, and an empty
// range or one past the end gives 0. Each sample is widened to int before abs, so -32768 counts as
// 32768.
int peak(const std::vector<std::int16_t>& channel, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, channel.size()); ++i)
        p = std::max(p, std::abs(int(channel[i])));
    return p;
}

// Writes a 16-row module into the caller's folder: 16 rows of 0.12 s last 1.92 s, longer than any
// test here plays it, so no check runs into the song's end. The constructor uses EXPECT because
// googletest's ASSERT macros return from the function, which a constructor does not allow.
struct Song {
    explicit Song(TempFolder& temp) : path(temp.file("tune.mod")) {
        EXPECT_TRUE(writeFile(path, composeModule(16)));
    }
    std::string path;
};

// The song played for a while from the clock's present at the volumes given; the capture.
Capture playSong(int musicVolume, int masterVolume) {
    TempFolder temp;
    Song song(temp);
    CapturedGame captured(temp);
    // Both volumes are set before play, so the whole capture is made at one level and can be
    // compared from its first frame.
    setMusicVolume(musicVolume);
    setMasterVolume(masterVolume);
    platform::setLibraryDirectoryForTesting(NPMOD32_DIR);
    Capture c;
    {
        // The capture is finished while the player still lives; the player is then destroyed
        // before the library directory is put back.
        ModPlayer music;
        music.load(song.path.c_str());
        music.play();
        captured.advanceMs(400);
        c = captured.finish();
    }
    platform::setLibraryDirectoryForTesting(nullptr);
    return c;
}

TEST(MixTest, TheMusicSoundsFromPlayUntilStop) {
    TempFolder temp;
    Song song(temp);
    CapturedGame captured(temp);
    platform::setLibraryDirectoryForTesting(NPMOD32_DIR);
    ModPlayer music;
    music.load(song.path.c_str());
    captured.advanceMs(30);
    // The clock's milliseconds times the frames per millisecond give an index into the capture, so
    // events can be located in it afterwards.
    const std::size_t start = std::size_t(captured.now()) * kFramesPerMs;
    music.play();
    captured.advanceMs(300);
    const std::size_t stopped = std::size_t(captured.now()) * kFramesPerMs;
    music.stop();
    captured.advanceMs(50);
    const Capture c = captured.finish();
    platform::setLibraryDirectoryForTesting(nullptr);
    ASSERT_TRUE(c.valid) << c.problem;
    EXPECT_EQ(peak(c.left, 0, start), 0) << "silence before play";
    EXPECT_GT(peak(c.left, start, start + kFramesPerMs * 20), 1000) << "the song from play on";
    EXPECT_EQ(peak(c.left, stopped, c.frames()), 0) << "and nothing after stop";
}

TEST(MixTest, HalfTheMusicVolumeOrHalfTheMasterHalvesTheSong) {
    const Capture full = playSong(100, 100);
    const Capture halfMusic = playSong(50, 100);
    const Capture halfMaster = playSong(100, 50);
    ASSERT_TRUE(full.valid && halfMusic.valid && halfMaster.valid);
    ASSERT_EQ(full.frames(), halfMusic.frames());
    ASSERT_EQ(full.frames(), halfMaster.frames());
    const int loudest = peak(full.left, 0, full.frames());
    ASSERT_GT(loudest, 1000);
    // A limiter does not scale evenly: if it held back the full-volume run, that run would be less
    // than twice the halved ones.
    ASSERT_LT(loudest, 23000) << "the song must stay below the limiter for this comparison";
    for (std::size_t i = 0; i < full.frames(); ++i) {
        // One step of tolerance covers rounding: a full sample of 1001 halves to 500.5, which may
        // come out as 500 or 501.
        ASSERT_NEAR(halfMusic.left[i], full.left[i] / 2.0, 1.0) << i;
        ASSERT_NEAR(halfMaster.right[i], full.right[i] / 2.0, 1.0) << i;
    }
}

TEST(MixTest, MutingTheMusicLeavesTheEffects) {
    TempFolder temp;
    Song song(temp);
    const std::string beep = temp.file("beep.wav");
    ASSERT_TRUE(writeBytes(beep, levelWav(6000, 48000)));
    CapturedGame captured(temp);
    platform::setLibraryDirectoryForTesting(NPMOD32_DIR);
    ModPlayer music;
    Sound sound(beep.c_str());
    music.load(song.path.c_str());
    music.play();
    sound.play();
    captured.advanceMs(200);
    const std::size_t muted = std::size_t(captured.now()) * kFramesPerMs;
    setMusicVolume(0);
    captured.advanceMs(200);
    const std::size_t back = std::size_t(captured.now()) * kFramesPerMs;
    setMusicVolume(100);
    captured.advanceMs(100);
    const Capture c = captured.finish();
    platform::setLibraryDirectoryForTesting(nullptr);
    ASSERT_TRUE(c.valid) << c.problem;

    // The level expected in the capture: 6000 / 32768 * 32767 is about 5999.8, which rounds to
    // 6000.
    const int level = int(std::lround(6000 / 32768.0 * 32767.0));
    // The sound holds one constant level, so the distance from it is the music's share. Unlike
    // peak, this does not clamp the end, so the ranges passed must lie inside the capture.
    auto musicHeard = [&](std::size_t from, std::size_t to) {
        int most = 0;
        for (std::size_t i = from; i < to; ++i) most = std::max(most, std::abs(c.left[i] - level));
        return most;
    };
    EXPECT_GT(musicHeard(kFramesPerMs, muted), 1000) << "music over the sound";
    EXPECT_LE(musicHeard(muted, back), 1) << "muted: the sound alone, exactly";
    EXPECT_GT(musicHeard(back, back + kFramesPerMs * 50), 1000) << "the song went on meanwhile";
}

// The counterpart of peak for the float samples of a device's raw file; its indices count single
// samples, not stereo frames.
float loudest(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float most = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        most = std::max(most, std::fabs(samples[i]));
    return most;
}

// A plug-in built without the entry points for rendering into the engine's mix.
// Modules that cost many times what they play (found by fuzzing): the music stops with one
// line naming the file and the cost, and the game's sounds play on.
TEST(MixTest, AModuleThatCostsMoreThanItPlaysStopsWithALine) {
    for (const char* name : {"slow-min.xm", "slow-43ch-8136orders.xm"}) {
        TempFolder temp;
        const std::string beep = temp.file("beep.wav");
        ASSERT_TRUE(writeBytes(beep, levelWav(8000, kRate)));
        const std::string module = std::string(MUSIC_FIXTURES) + "/" + name;
        CapturedGame captured(temp);
        platform::setLibraryDirectoryForTesting(NPMOD32_DIR);
        // Capturing starts before the player exists and is read after its destruction, so a line
        // printed at either end would also count against the single one allowed.
        CapturedOutput output;
        Capture c;
        std::size_t beepStart = 0;
        {
            ModPlayer music;
            music.load(module.c_str());
            music.play();
            captured.advanceMs(1000);
            Sound sound(beep.c_str());
            beepStart = std::size_t(captured.now()) * kFramesPerMs;
            sound.play();
            captured.advanceMs(100);
            music.play();  // once over, it stays silent: no second line
            captured.advanceMs(100);
            c = captured.finish();
        }
        platform::setLibraryDirectoryForTesting(nullptr);
        const std::string err = output.stderrText();
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the output begins with the text. The figures that follow are not compared, since
        // processor time varies between runs.
        EXPECT_EQ(err.rfind("npmod32: " + module + ": the music stops: it took ", 0), 0u) << err;
        EXPECT_NE(err.find(" s of processor time to render "), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        ASSERT_TRUE(c.valid) << c.problem;
        EXPECT_GT(peak(c.left, beepStart, beepStart + kFramesPerMs * 90), 1000)
            << name << ": the sound after it";
    }
}

// One plug-in build and the result expected of it; the name labels the test and its failures.
struct OwnDeviceCase {
    const char* name;
    const char* folder;
    float quarterVolumeGives;  // the song's level after the music volume drops to 25
};

// googletest finds this overload by argument type and uses it instead of dumping the struct's
// bytes.
void PrintTo(const OwnDeviceCase& c, std::ostream* os) { *os << c.name; }

class OwnDeviceTest : public ::testing::TestWithParam<OwnDeviceCase> {};

TEST_P(OwnDeviceTest, APlugInThatCannotRenderForTheEnginePlaysOnADeviceOfItsOwn) {
    TempFolder temp;
    Song song(temp);
    const std::string raw = temp.file("device.raw");
    // SDL reads these when its audio starts, so they must be set before the plug-in opens its
    // device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    HeadlessGame game;
    platform::setLibraryDirectoryForTesting(GetParam().folder);
    std::size_t changed = 0;
    {
        CapturedOutput quiet;
        ModPlayer music;
        music.load(song.path.c_str());
        music.play();
        // The plug-in's device runs in real time, not on a captured clock, so the test has to
        // wait. The song's last note enters at row 3, 0.36 s in, so the full chord sounds before
        // the volume changes.
        SDL_Delay(500);
        changed = readFloats(raw).size();
        setMusicVolume(25);
        SDL_Delay(500);
        // Checked before stop, while the song is still meant to be playing.
        EXPECT_FALSE(platform::audioIsOpen()) << "the engine opened no output of its own";
        music.stop();
        EXPECT_EQ(quiet.stderrText(), "");
    }
    platform::setLibraryDirectoryForTesting(nullptr);
    const std::vector<float> samples = readFloats(raw);
    // A tenth of a second in interleaved stereo samples: at 48000 frames a second, 4800 frames or
    // 9600 samples. Buffers filled before the change still carry the old volume, so the second
    // measurement skips this much.
    const std::size_t settle = kRate / 10 * 2;  // the device's buffers, played out
    ASSERT_GT(changed, settle) << "the plug-in's device wrote too little";
    ASSERT_GT(samples.size(), changed + 2 * settle) << "the plug-in's device wrote too little";
    const float before = loudest(samples, 0, changed);
    const float after = loudest(samples, changed + settle, samples.size());
    // This also keeps the ratio below from dividing by silence.
    EXPECT_GT(before, 0.05f);
    EXPECT_NEAR(after / before, GetParam().quarterVolumeGives, 0.05f);
}

// The first build is expected to keep its level (ratio 1.0), the second to follow the music volume
// down to 25 of 100 (ratio 0.25).
INSTANTIATE_TEST_SUITE_P(
    PlugIns, OwnDeviceTest,
    ::testing::Values(OwnDeviceCase{"SevenEntryPoints", NPMOD32_CLASSIC_DIR, 1.0f},
                      OwnDeviceCase{"AndSetVolume", NPMOD32_CLASSIC_VOLUME_DIR, 0.25f}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace orvex::testing
