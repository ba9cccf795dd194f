// The mix through a real SDL device: SDL's disk driver, asked for under the headless
// driver, writes what the device plays (stereo float frames at 48 kHz, as it is opened)
// into a file, in real time.
#include <chrono>
#include <cmath>
#include <thread>

#include "sound/Sound.h"
#include "sound/Volumes.h"
#include "support/ReadBack.h"
#include "support/SoundFiles.h"

namespace orvex::testing {
namespace {

// Frames of the raw stream whose two channels both hold this value.
std::size_t framesAt(const std::vector<float>& samples, float left, float right) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
        if (std::fabs(samples[i] - left) < 1e-6f && std::fabs(samples[i + 1] - right) < 1e-6f) ++n;
    return n;
}

TEST(DiskAudioTest, TwoSoundsAndTheirVolumesReachTheDevice) {
    TempFolder temp;
    const std::string a = temp.file("a.wav");
    const std::string b = temp.file("b.wav");
    const std::string raw = temp.file("device.raw");
    ASSERT_TRUE(writeBytes(a, levelWav(4096, 480)));
    ASSERT_TRUE(writeBytes(b, levelWav(2048, 480)));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    HeadlessGame game;
    {
        CapturedOutput quiet;
        Sound first(a.c_str()), second(b.c_str());
        first.play(100, 0, true);
        second.play(50, 100, true);  // a quarter of the first's level, right only
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        setEffectsVolume(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        mixing::closeOutput();
        EXPECT_EQ(quiet.stderrText(), "");
    }
    const std::vector<float> samples = readFloats(raw);
    ASSERT_GT(samples.size(), std::size_t(kRate / 10 * 2)) << "the disk driver wrote too little";
    const float level = 4096.0f / 32768.0f;
    EXPECT_GT(framesAt(samples, level, level + level / 4), std::size_t(kRate / 10))
        << "both sounds, summed";
    EXPECT_GT(framesAt(samples, 0.0f, 0.0f), std::size_t(kRate / 20)) << "then effects muted";
    for (float s : samples) ASSERT_LE(std::fabs(s), level * 1.25f + 1e-6f);
}

}  // namespace
}  // namespace orvex::testing
