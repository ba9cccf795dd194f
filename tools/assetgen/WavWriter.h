// 16-bit PCM WAV files for the demo's sound effects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::assetgen {

struct Pcm {
    int rate = 48000;                   // frames per second
    std::vector<std::int16_t> samples;  // mono
};

bool writeWav(const std::string& path, const Pcm& sound);

}  // namespace orvex::assetgen
