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

// A synthesised wave at `rate` as 16-bit samples, scaled so that its loudest sample is
// `peak` of full scale, its first and last few milliseconds faded so that it neither starts
// nor ends with a click.
Pcm finishedPcm(std::vector<double> wave, double peak, int rate);

}  // namespace orvex::assetgen
