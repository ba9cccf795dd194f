// The real npmod32 plug-in, decoding a module composed by the test. Sound goes to SDL's
// disk driver (a raw file of stereo 32-bit floats at 48 kHz, the format the plug-in asks
// for), so the tests can listen to what was played. Each test sets the audio driver before
// the plug-in starts SDL's audio, so each needs a process of its own (as ctest runs them).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ComposedModule.h"
#include "core/Exception.h"
#include "music/ModPlayer.h"
#include "music/ModPlugInterface.h"
#include "platform/platform.h"
#include "platform/testing/TestHooks.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace orvex {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;

using testing::TempFolder;

// SDL's disk driver writes each buffer of samples to its file, then waits
// SDL_DISKAUDIODELAY milliseconds; a wait of 1 ms plays a song many times faster than it
// sounds. The tests count the frames in the file and never wait on the clock: where a song
// starts depends on when the device starts, so times are taken from its first sound.
class DiskAudio {
public:
    explicit DiskAudio(std::string file) : file_(std::move(file)) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }

    // Whole frames written so far, as interleaved samples (the driver may be writing the
    // next buffer as we read). Each call reads only what was added since the last one.
    const std::vector<float>& samples() const {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(std::streamoff(samples_.size() * sizeof(float)));
        std::vector<char> bytes(1 << 20);
        while (in.read(bytes.data(), std::streamsize(bytes.size())) || in.gcount() > 0) {
            pending_.insert(pending_.end(), bytes.data(), bytes.data() + in.gcount());
            const std::size_t whole = pending_.size() / kFrameBytes * kFrameBytes;
            const std::size_t at = samples_.size();
            samples_.resize(at + whole / sizeof(float));
            if (whole > 0) std::memcpy(samples_.data() + at, pending_.data(), whole);
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(whole));
            if (!in) break;
        }
        return samples_;
    }
    std::size_t frames() const { return samples().size() / kChannels; }

    // The samples once at least `count` frames are written. Fewer only if the driver
    // stops writing altogether (the tests' size checks then fail).
    const std::vector<float>& waitForFrames(std::size_t count) const {
        const auto giveUp = std::chrono::steady_clock::now() + kStalled;
        while (frames() < count && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return samples();
    }

    // The first frame at or after `from` that sounds, waiting for it while the file grows
    // up to `limit` frames; nullopt if none does by then.
    std::optional<std::size_t> waitForSound(std::size_t from, std::size_t limit) const {
        const auto giveUp = std::chrono::steady_clock::now() + kStalled;
        std::size_t looked = from;
        while (looked < limit && std::chrono::steady_clock::now() < giveUp) {
            const std::vector<float>& s = samples();
            const std::size_t end = std::min(s.size() / kChannels, limit);
            for (; looked < end; ++looked)
                if (peakOf(s, looked, looked + 1) > kLoud) return looked;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

    static constexpr float kLoud = 0.05f;

    // The loudest sample of frames [first, last).
    static float peakOf(const std::vector<float>& s, std::size_t first, std::size_t last) {
        float peak = 0.0f;
        for (std::size_t i = first * kChannels; i < last * kChannels && i < s.size(); ++i)
            peak = std::max(peak, std::fabs(s[i]));
        return peak;
    }

private:
    static constexpr std::size_t kFrameBytes = kChannels * sizeof(float);
    // Only for a driver that stops writing: never reached while the frames keep coming.
    static constexpr std::chrono::seconds kStalled{60};
    std::string file_;
    mutable std::vector<float> samples_;  // read so far
    mutable std::vector<char> pending_;   // the start of a frame not yet whole
};

constexpr std::size_t framesOf(double seconds) { return std::size_t(seconds * kRate); }

// The plug-in's silent clock (no device at all) runs on the system's clock: only the
// test of that waits on it.
void waitSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The real plug-in, opened directly.
struct RealPlugin {
    RealPlugin() {
        handle = dlopen(NPMOD32_PATH, RTLD_NOW);
        if (!handle) return;
        createEx = reinterpret_cast<ModPlugCreateExFn>(dlsym(handle, "ModPlug_CreateEx"));
        destroy = reinterpret_cast<ModPlugDestroyFn>(dlsym(handle, "ModPlug_Destroy"));
        setWindow = reinterpret_cast<ModPlugSetWindowFn>(dlsym(handle, "ModPlug_SetWindow"));
        load = reinterpret_cast<ModPlugLoadFn>(dlsym(handle, "ModPlug_Load"));
        play = reinterpret_cast<ModPlugPlayFn>(dlsym(handle, "ModPlug_Play"));
        stop = reinterpret_cast<ModPlugStopFn>(dlsym(handle, "ModPlug_Stop"));
        setPosition = reinterpret_cast<ModPlugSetCurrentPositionFn>(
            dlsym(handle, "ModPlug_SetCurrentPosition"));
    }
    ~RealPlugin() {
        if (handle) dlclose(handle);
    }
    bool ready() const {
        return createEx && destroy && setWindow && load && play && stop && setPosition;
    }

    void* handle = nullptr;
    ModPlugCreateExFn createEx = nullptr;
    ModPlugDestroyFn destroy = nullptr;
    ModPlugSetWindowFn setWindow = nullptr;
    ModPlugLoadFn load = nullptr;
    ModPlugPlayFn play = nullptr;
    ModPlugStopFn stop = nullptr;
    ModPlugSetCurrentPositionFn setPosition = nullptr;
};

TEST(PlaybackTest, ModPlayerPlaysAComposedModuleAloudAndQuietly) {
    TempFolder temp;
    const std::string song = temp.file("tune.mod");
    const std::string audio = temp.file("audio.raw");
    ASSERT_TRUE(testing::writeFile(song, testing::composeModule(16)));
    const DiskAudio disk(audio);

    testing::HeadlessGame game;
    platform::setLibraryDirectoryForTesting(NPMOD32_DIR);
    std::optional<std::size_t> heard;
    {
        testing::CapturedOutput output;
        ModPlayer player;
        player.load(song.c_str());
        player.play();
        heard = disk.waitForSound(0, framesOf(10));
        player.stop();
        EXPECT_EQ(output.stderrText(), "");
        EXPECT_EQ(output.stdoutText(), "");
    }
    platform::setLibraryDirectoryForTesting(nullptr);

    EXPECT_TRUE(heard.has_value()) << "the song never sounded";
}

// A song of four rows (about half a second): one and a half seconds after its start a
// looping one still sounds and a single pass has long gone quiet.
struct LoopCase {
    const char* params;
    bool soundsAfterTheEnd;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << '"' << c.params << '"'; }

class LoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopTest, LoopingDecidesWhetherTheSongGoesOnPastItsEnd) {
    TempFolder temp;
    const std::string song = temp.file("short.mod");
    const std::string audio = temp.file("audio.raw");
    ASSERT_TRUE(testing::writeFile(song, testing::composeModule(4)));
    const DiskAudio disk(audio);

    RealPlugin plugin;
    ASSERT_TRUE(plugin.ready()) << dlerror();
    NpmodPlayer* player = plugin.createEx(GetParam().params);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(plugin.load(player, song.c_str()), 0);
    ASSERT_NE(plugin.play(player), 0);
    const std::optional<std::size_t> start = disk.waitForSound(0, framesOf(10));
    ASSERT_TRUE(start.has_value()) << "the song's start";
    const std::size_t end = *start + framesOf(1.5);
    const std::vector<float> samples = disk.waitForFrames(end);
    plugin.destroy(player);

    ASSERT_GE(samples.size(), end * kChannels) << "the disk driver wrote too little";
    const float tailPeak = DiskAudio::peakOf(samples, end - framesOf(0.25), end);
    if (GetParam().soundsAfterTheEnd)
        EXPECT_GT(tailPeak, DiskAudio::kLoud);
    else
        EXPECT_EQ(tailPeak, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopTest,
                         ::testing::Values(LoopCase{"hidden|true|controls|none|loop|true", true},
                                           LoopCase{"hidden|true|loop|false", false}),
                         [](const auto& param) {
                             return param.param.soundsAfterTheEnd ? "Loop" : "Once";
                         });

TEST(PlaybackTest, PositionZeroStartsAFinishedSongAgain) {
    TempFolder temp;
    const std::string song = temp.file("short.mod");
    const std::string audio = temp.file("audio.raw");
    ASSERT_TRUE(testing::writeFile(song, testing::composeModule(4)));
    const DiskAudio disk(audio);

    RealPlugin plugin;
    ASSERT_TRUE(plugin.ready()) << dlerror();
    NpmodPlayer* player = plugin.createEx("loop|false");
    ASSERT_NE(plugin.load(player, song.c_str()), 0);
    ASSERT_NE(plugin.play(player), 0);
    const std::optional<std::size_t> start = disk.waitForSound(0, framesOf(10));
    ASSERT_TRUE(start.has_value()) << "the song's start";
    disk.waitForFrames(*start + framesOf(1.2));
    const std::size_t beforeRewind = disk.frames();
    plugin.setPosition(player, 0);
    // Silence goes on being written until the rewind takes: however much, the song must
    // come back (the limit only keeps a failure from waiting for ever).
    const std::optional<std::size_t> again =
        disk.waitForSound(beforeRewind, beforeRewind + framesOf(60));
    const std::vector<float> samples = disk.samples();
    plugin.destroy(player);

    EXPECT_EQ(DiskAudio::peakOf(samples, beforeRewind - framesOf(0.25), beforeRewind), 0.0f)
        << "the song had ended";
    EXPECT_TRUE(again.has_value()) << "and sounds again from its start";
}

TEST(PluginTest, RefusedFilesKeepThePreviousModule) {
    TempFolder temp;
    const std::string song = temp.file("tune.mod");
    const std::string text = temp.file("notes.txt");
    const std::string empty = temp.file("empty.mod");
    const std::string truncated = temp.file("truncated.mod");
    ASSERT_TRUE(testing::writeFile(song, testing::composeModule(8)));
    const std::string words = "These are words, not a tracker module.\n";
    ASSERT_TRUE(testing::writeFile(text, std::vector<std::uint8_t>(words.begin(), words.end())));
    ASSERT_TRUE(testing::writeFile(empty, {}));
    std::vector<std::uint8_t> cut = testing::composeModule(8);
    cut.resize(100);
    ASSERT_TRUE(testing::writeFile(truncated, cut));
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    RealPlugin plugin;
    ASSERT_TRUE(plugin.ready()) << dlerror();
    NpmodPlayer* player = plugin.createEx("loop|true");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(plugin.play(player), 0) << "nothing loaded yet";
    EXPECT_EQ(plugin.load(player, text.c_str()), 0);
    EXPECT_EQ(plugin.play(player), 0) << "a refused file must not count as loaded";

    ASSERT_NE(plugin.load(player, song.c_str()), 0);
    for (const std::string& bad :
         {text, empty, truncated, temp.path(), temp.path() + "/absent.mod"})
        EXPECT_EQ(plugin.load(player, bad.c_str()), 0) << bad;
    EXPECT_EQ(plugin.load(player, nullptr), 0);
    EXPECT_NE(plugin.play(player), 0) << "the module loaded before must still be there";
    plugin.setPosition(player, 0);
    plugin.stop(player);
    plugin.destroy(player);
}

TEST(PluginTest, NullPlayersAreIgnored) {
    RealPlugin plugin;
    ASSERT_TRUE(plugin.ready()) << dlerror();
    plugin.setWindow(nullptr, nullptr);
    EXPECT_EQ(plugin.load(nullptr, "tune.mod"), 0);
    EXPECT_EQ(plugin.play(nullptr), 0);
    plugin.stop(nullptr);
    plugin.setPosition(nullptr, 0);
    plugin.destroy(nullptr);
}

TEST(PluginTest, WithoutAnAudioDeviceTheSongPlaysSilentlyAndSaysSoOnce) {
    TempFolder temp;
    const std::string song = temp.file("tune.mod");
    ASSERT_TRUE(testing::writeFile(song, testing::composeModule(4)));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    RealPlugin plugin;
    ASSERT_TRUE(plugin.ready()) << dlerror();
    testing::CapturedOutput output;
    NpmodPlayer* player = plugin.createEx("loop|false");
    ASSERT_NE(plugin.load(player, song.c_str()), 0);
    EXPECT_NE(plugin.play(player), 0);
    waitSeconds(0.2);
    plugin.stop(player);
    plugin.setPosition(player, 0);
    EXPECT_NE(plugin.play(player), 0);
    waitSeconds(0.7);  // past the end of this one-pass song
    EXPECT_NE(plugin.play(player), 0) << "a song that has ended plays again";
    plugin.destroy(player);
    EXPECT_EQ(output.stderrText(), "npmod32: no audio device, playing silently\n");
    EXPECT_EQ(output.stdoutText(), "");
}

}  // namespace
}  // namespace orvex
