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
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ComposedModule.h"
#include "core/Exception.h"
#include "music/ModPlayer.h"
#include "music/ModPlugInterface.h"
#include "platform/platform.h"
#include "platform/testing/TestHooks.h"
#include "support/HeadlessGame.h"

namespace orvex {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;

// A fresh folder under /tmp, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/orvex-music-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempFolder() {
        for (const std::string& f : files) unlink(f.c_str());
        rmdir(path.c_str());
    }
    std::string file(const std::string& name) {
        files.push_back(path + "/" + name);
        return files.back();
    }
    std::string path;

private:
    std::vector<std::string> files;
};

void useDiskAudio(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

std::vector<float> readSamples(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

float peakOf(std::vector<float>::const_iterator begin, std::vector<float>::const_iterator end) {
    float peak = 0.0f;
    for (auto it = begin; it != end; ++it) peak = std::max(peak, std::fabs(*it));
    return peak;
}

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
    useDiskAudio(audio);

    testing::HeadlessGame game;
    platform::setLibraryDirectoryForTesting(NPMOD32_DIR);
    {
        testing::CapturedOutput output;
        ModPlayer player;
        player.load(song.c_str());
        player.play();
        waitSeconds(1.0);
        player.stop();
        EXPECT_EQ(output.stderrText(), "");
        EXPECT_EQ(output.stdoutText(), "");
    }
    platform::setLibraryDirectoryForTesting(nullptr);

    const std::vector<float> samples = readSamples(audio);
    ASSERT_GT(samples.size(), std::size_t(kRate / 4 * kChannels))
        << "the disk driver wrote too little";
    EXPECT_GT(peakOf(samples.begin(), samples.end()), 0.05f);
}

// A song of four rows (about half a second): after one and a half seconds a looping one
// still sounds and a single pass has long gone quiet.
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
    useDiskAudio(audio);

    RealPlugin plugin;
    ASSERT_TRUE(plugin.ready()) << dlerror();
    NpmodPlayer* player = plugin.createEx(GetParam().params);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(plugin.load(player, song.c_str()), 0);
    ASSERT_NE(plugin.play(player), 0);
    waitSeconds(1.5);
    const std::vector<float> samples =
        readSamples(audio);  // before stopping: a paused device writes silence
    plugin.destroy(player);

    const std::size_t tail = std::size_t(kRate * 0.25) * kChannels;
    ASSERT_GT(samples.size(), std::size_t(kRate) * kChannels) << "the disk driver wrote too little";
    EXPECT_GT(peakOf(samples.begin(), samples.begin() + kRate / 4 * kChannels), 0.05f)
        << "the song's start";
    const float tailPeak = peakOf(samples.end() - tail, samples.end());
    if (GetParam().soundsAfterTheEnd)
        EXPECT_GT(tailPeak, 0.05f);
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
    useDiskAudio(audio);

    RealPlugin plugin;
    ASSERT_TRUE(plugin.ready()) << dlerror();
    NpmodPlayer* player = plugin.createEx("loop|false");
    ASSERT_NE(plugin.load(player, song.c_str()), 0);
    ASSERT_NE(plugin.play(player), 0);
    waitSeconds(1.2);
    const std::size_t beforeRewind = readSamples(audio).size();
    const std::size_t quietTail = std::size_t(kRate * 0.25) * kChannels;
    ASSERT_GT(beforeRewind, quietTail);
    plugin.setPosition(player, 0);
    waitSeconds(0.4);
    const std::vector<float> samples = readSamples(audio);
    plugin.destroy(player);

    const auto rewound = samples.begin() + std::ptrdiff_t(beforeRewind);
    EXPECT_EQ(peakOf(rewound - std::ptrdiff_t(quietTail), rewound), 0.0f) << "the song had ended";
    EXPECT_GT(peakOf(rewound, samples.end()), 0.05f) << "and sounds again from its start";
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
    for (const std::string& bad : {text, empty, truncated, temp.path, temp.path + "/absent.mod"})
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
