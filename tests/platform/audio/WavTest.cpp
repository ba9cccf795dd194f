// WAV files whose headers lie or whose samples cannot be played: each loads as what it
// really holds, or is refused, and never makes the loader reach past the file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "support/SoundFiles.h"

namespace orvex::testing {
namespace {

// Found by fuzzing: a 16-bit mono file whose data chunk is empty (SDL hands back no data at
// all), and an 84-byte one whose data chunk claims 2 GiB.
const std::vector<std::uint8_t> kEmptyData = {
    'R', 'I',  'F', 'F', 0x24, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
    ' ', 0x10, 0,   0,   0,    1, 0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xac,
    0,   0,    2,   0,   0x10, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
const std::vector<std::uint8_t> kClaims2GiB = {
    'R',  'I',  'F',  'F',  0x4c, 0,    0,    0,    'W',  'A',  'V',  'E',  'f',  'm',
    't',  ' ',  0x10, 0,    0,    0,    1,    0,    1,    0,    0xe8, 0x03, 0,    0,
    0xd0, 0x07, 0,    0,    2,    0,    0x10, 0,    'd',  'a',  't',  'a',  0x02, 0x08,
    0x08, 0x80, 0x08, 0x80, 0x80, 0x08, 0x08, 0x80, 0x08, 0x80, 0x80, 0x08, 0xe5, 0x50,
    0xa2, 0xbe, 0xe7, 0x27, 0xcf, 0xf7, 0xc7, 0xe6, 0x99, 0x37, 0x5f, 0xb1, 0x16, 0x5b,
    0xc4, 0xa4, 0x17, 0x4f, 0x8d, 0xc7, 0x9b, 0x1a, 0x0a, 0x06, 0x74, 0xdb, 0xd2, 0x3b};

// A WAV of 32-bit float samples (format 3), interleaved.
std::vector<std::uint8_t> floatWavBytes(int channels, int rate, const std::vector<float>& samples) {
    std::vector<std::uint8_t> out;
    const auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(s[i]));
    };
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 4);
    text("RIFF");
    platform::appendLe32(out, 36 + dataBytes);
    text("WAVE");
    text("fmt ");
    platform::appendLe32(out, 16);
    platform::appendLe16(out, 3);
    platform::appendLe16(out, std::uint16_t(channels));
    platform::appendLe32(out, std::uint32_t(rate));
    platform::appendLe32(out, std::uint32_t(rate * channels * 4));
    platform::appendLe16(out, std::uint16_t(channels * 4));
    platform::appendLe16(out, 32);
    text("data");
    platform::appendLe32(out, dataBytes);
    for (float s : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, 4);
        platform::appendLe32(out, bits);
    }
    return out;
}

// The largest block SDL asks for while installed; SDL's own functions are put back after.
class LargestSdlRequest {
public:
    LargestSdlRequest() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest = 0;
        SDL_SetMemoryFunctions(
            [](size_t n) { return note(n), malloc_(n); },
            [](size_t count, size_t n) { return note(count * n), calloc_(count, n); },
            [](void* p, size_t n) { return note(n), realloc_(p, n); }, free_);
    }
    ~LargestSdlRequest() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    static std::size_t bytes() { return largest; }

private:
    static void note(std::size_t n) { largest = std::max(largest, n); }
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::size_t largest = 0;
};

TEST(WavTest, SizesInTheHeaderAreHeldToTheFilesOwn) {
    TempFolder temp;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t frames;  // at the output's rate
    };
    const Case cases[] = {
        {"empty-data.wav", kEmptyData, 0},
        // 40 bytes of 16-bit mono at 1000 Hz: 20 frames, 960 at 48 kHz.
        {"claims-2GiB.wav", kClaims2GiB, 960},
    };
    for (const Case& c : cases) {
        const std::string file = temp.file(c.name);
        ASSERT_TRUE(writeBytes(file, c.bytes));
        std::vector<float> frames;
        std::string why;
        {
            LargestSdlRequest sdl;
            ASSERT_TRUE(platform::loadWav(file.c_str(), &frames, &why)) << c.name << ": " << why;
            EXPECT_LT(LargestSdlRequest::bytes(), std::size_t(64) << 10) << c.name;
        }
        EXPECT_NEAR(double(frames.size() / 2), double(c.frames), 8.0) << c.name;
    }
}

TEST(WavTest, NonFiniteFloatSamplesAreClearedToSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    TempFolder temp;

    // At the output's own rate and layout the samples arrive untouched, but for those.
    const std::string exact = temp.file("exact.wav");
    ASSERT_TRUE(writeBytes(exact, floatWavBytes(2, kRate, {0.5f, nan, inf, -0.25f, -inf, 0.75f})));
    std::vector<float> frames;
    std::string why;
    ASSERT_TRUE(platform::loadWav(exact.c_str(), &frames, &why)) << why;
    EXPECT_EQ(frames, (std::vector<float>{0.5f, 0.0f, 0.0f, -0.25f, 0.0f, 0.75f}));

    // Resampled, not one of them spreads into its neighbours.
    std::vector<float> samples(4410, 0.25f);
    samples[1000] = nan;
    samples[2000] = inf;
    samples[3000] = -inf;
    const std::string resampled = temp.file("resampled.wav");
    ASSERT_TRUE(writeBytes(resampled, floatWavBytes(1, 44100, samples)));
    frames.clear();
    ASSERT_TRUE(platform::loadWav(resampled.c_str(), &frames, &why)) << why;
    ASSERT_GT(frames.size(), 8000u);
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end(),
                            [](float s) { return std::isfinite(s) && std::fabs(s) <= 1.0f; }));
}

}  // namespace
}  // namespace orvex::testing
