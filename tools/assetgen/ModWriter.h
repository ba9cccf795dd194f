// Four-channel ProTracker modules ("M.K."): 31 sample headers, an order list of up to
// 128 positions, patterns of 64 rows, 8-bit signed sample data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::assetgen {

constexpr int kModChannels = 4, kModRows = 64, kModSamples = 31;

struct ModSample {
    std::string name;
    std::vector<std::int8_t> data;  // even length, at most 131070 bytes
    std::uint8_t volume = 64;
    std::uint32_t loopStart = 0;   // bytes, even
    std::uint32_t loopLength = 0;  // bytes, even; 0 for a sample that plays once
};

struct ModCell {
    std::uint16_t period = 0;  // 0: no new note
    std::uint8_t sample = 0;   // 1..31, 0: keep the channel's sample
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

struct ModPattern {
    std::array<std::array<ModCell, kModChannels>, kModRows> rows{};
};

struct Module {
    std::string title;
    std::vector<ModSample> samples;  // at most 31; the rest are written empty
    std::vector<ModPattern> patterns;
    std::vector<std::uint8_t> order;  // 1..128 pattern numbers
};

// Amiga period of a note such as "C-2", "F#1" (octaves 1 to 3, finetune 0); 0 if unknown.
std::uint16_t notePeriod(const std::string& note);

std::vector<std::uint8_t> serializeModule(const Module& module);
bool writeModule(const std::string& path, const Module& module);

}  // namespace orvex::assetgen
