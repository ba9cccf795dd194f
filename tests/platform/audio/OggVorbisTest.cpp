// OGG Vorbis decoding: what comes out against the signal that went into the encoder, loaded
// whole and streamed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "support/OggWriter.h"
#include "support/SoundFiles.h"

namespace orvex::testing {
namespace {

constexpr double kHertz = 440.0;
constexpr float kAmplitude = 0.5f;

// The relative RMS error of left and right against the sine at the output's rate, at the
// best alignment within a few frames (a resampler may shift by a fraction), away from the
// ends where a filter has nothing on one side.
double errorAgainstSine(const std::vector<float>& frames) {
    const std::size_t count = frames.size() / 2;
    const std::size_t margin = 512;
    double best = 1e9;
    for (int lag = -4; lag <= 4; ++lag) {
        double error = 0, signal = 0;
        for (std::size_t i = margin; i + margin < count; ++i) {
            const double t = (double(i) + lag) / platform::kAudioRate;
            const double expected = kAmplitude * std::sin(2.0 * M_PI * kHertz * t);
            for (int c = 0; c < 2; ++c) {
                const double d = frames[2 * i + std::size_t(c)] - expected;
                error += d * d;
                signal += expected * expected;
            }
        }
        best = std::min(best, std::sqrt(error / signal));
    }
    return best;
}

struct Layout {
    const char* name;
    int channels, rate, frames;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class OggLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(OggLayoutTest, DecodesToTheEncodedSineAtTheOutputsRate) {
    const Layout& k = GetParam();
    TempFolder temp;
    const std::string file = temp.file("sine.ogg");
    ASSERT_TRUE(
        writeBytes(file, oggBytes(k.channels, k.rate,
                                  sineSamples(k.channels, k.rate, kHertz, kAmplitude, k.frames))));
    std::vector<float> frames;
    std::string why;
    ASSERT_TRUE(platform::loadOgg(file.c_str(), &frames, &why)) << why;
    const double expected = double(k.frames) * platform::kAudioRate / k.rate;
    EXPECT_NEAR(double(frames.size() / 2), expected, 4.0);
    EXPECT_LT(errorAgainstSine(frames), 0.05);

    // Streamed in pieces of an awkward size, the same signal comes out.
    platform::OggStream* stream = platform::openOggStream(file.c_str(), &why);
    ASSERT_NE(stream, nullptr) << why;
    EXPECT_EQ(platform::oggStreamFrames(stream), k.frames);
    EXPECT_EQ(platform::oggStreamRate(stream), k.rate);
    std::vector<float> streamed, piece(2 * 333);
    for (int n; (n = platform::readOggStream(stream, piece.data(), 333)) > 0;)
        streamed.insert(streamed.end(), piece.begin(), piece.begin() + 2 * n);
    platform::closeOggStream(stream);
    EXPECT_NEAR(double(streamed.size() / 2), expected, 4.0);
    EXPECT_LT(errorAgainstSine(streamed), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Layouts, OggLayoutTest,
                         ::testing::Values(Layout{"Stereo48k", 2, 48000, 24000},
                                           Layout{"Mono48k", 1, 48000, 24000},
                                           Layout{"Mono44k", 1, 44100, 22050},
                                           Layout{"Stereo22k", 2, 22050, 11025}),
                         [](const auto& param) { return param.param.name; });

TEST(OggStreamTest, ALoopGoesOnFromItsPointWithoutASeam) {
    TempFolder temp;
    const std::string file = temp.file("loop.ogg");
    // Ten whole periods of 480 Hz at 48 kHz: looping from the start continues the sine.
    ASSERT_TRUE(writeBytes(file, oggBytes(2, 48000, sineSamples(2, 48000, 480.0, 0.5f, 1000))));
    std::string why;
    platform::OggStream* stream = platform::openOggStream(file.c_str(), &why);
    ASSERT_NE(stream, nullptr) << why;
    std::vector<float> once(2 * 1000), again(2 * 1000);
    ASSERT_EQ(platform::readOggStream(stream, once.data(), 1000), 1000);
    EXPECT_EQ(platform::readOggStream(stream, again.data(), 10), 0) << "ends without a loop";

    platform::rewindOggStream(stream);
    platform::setOggStreamLoop(stream, 100);
    std::vector<float> looped(2 * 2800);
    ASSERT_EQ(platform::readOggStream(stream, looped.data(), 2800), 2800);
    platform::closeOggStream(stream);
    // The file, then frames 100 on twice over.
    for (std::size_t i = 0; i < 2800; ++i) {
        const std::size_t source = i < 1000 ? i : 100 + (i - 1000) % 900;
        ASSERT_NEAR(looped[2 * i], once[2 * source], 1e-6) << "frame " << i;
    }
}

}  // namespace
}  // namespace orvex::testing
