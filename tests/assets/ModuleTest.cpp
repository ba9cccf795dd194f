// PX.mod as the music player will see it: a valid four-channel ProTracker module
// that plays for over a minute and sounds right up to the moment it loops.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <vector>

#include "BmpReader.h"

using namespace assettest;

namespace {

// Owns one module handle for the length of a test. The handle stays null when the library refuses
// the bytes, so tests assert on it before use.
struct Loaded {
    openmpt_module* module = nullptr;
    explicit Loaded(const std::vector<std::uint8_t>& bytes) {
        module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ~Loaded() {
        if (module) openmpt_module_destroy(module);
    }
};

TEST(TuneModule, IsAFourChannelProTrackerModuleOfOverAMinute) {
    const std::vector<std::uint8_t> bytes = readBytes(generatedFolder() + "/PX.mod");
    // The header takes 1084 bytes and one pattern 64 rows * 4 channels * 4 bytes = 1024. Stopping
    // here on a shorter file keeps the reads at 950 and 1080 in range.
    ASSERT_GT(bytes.size(), 1084u + 1024u);
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
    const int positions = bytes[950];
    EXPECT_GE(positions, 8);

    Loaded mod(bytes);
    ASSERT_NE(mod.module, nullptr);
    EXPECT_EQ(openmpt_module_get_num_channels(mod.module), 4);
    EXPECT_EQ(openmpt_module_get_num_orders(mod.module), positions);
    EXPECT_GT(openmpt_module_get_num_samples(mod.module), 3) << "bass, lead, chords and drums";
    EXPECT_GT(openmpt_module_get_duration_seconds(mod.module), 60.0);
}

TEST(TuneModule, PlaysWithoutSilentStretchesUpToItsLoop) {
    Loaded mod(readBytes(generatedFolder() + "/PX.mod"));
    ASSERT_NE(mod.module, nullptr);
    const int rate = 8000;
    std::vector<float> block(rate / 2);
    int blocks = 0, quiet = 0;
    double lastLevel = 0;
    // The library plays a module once by default, so the read returns 0 at the song's end and the
    // loop finishes.
    for (;;) {
        std::size_t n =
            openmpt_module_read_float_mono(mod.module, rate, block.size(), block.data());
        if (n == 0) break;
        double energy = 0;
        for (std::size_t i = 0; i < n; ++i) energy += block[i] * block[i];
        // Root mean square of the frames read; dividing by n keeps a short last block from seeming
        // quieter. After the loop lastLevel holds the level of the final block.
        lastLevel = std::sqrt(energy / n);
        quiet += lastLevel < 0.01;
        ++blocks;
    }
    // 120 blocks of 4000 frames at 8000 Hz make 60 seconds.
    EXPECT_GT(blocks, 120) << "over a minute of half-second blocks";
    EXPECT_EQ(quiet, 0) << "half-second stretches of near silence";
    EXPECT_GT(lastLevel, 0.01) << "the song must run on right up to where it loops";
}

}  // namespace
