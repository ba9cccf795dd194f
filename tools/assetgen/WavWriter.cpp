/*
 * Turns a synthesised wave into 16-bit samples and stores them as a mono WAV file. finishedPcm
 * fades, then measures, then scales; writeWav gathers header and samples in one byte vector and
 * writes it in a single call.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/LittleEndian.h"

namespace orvex::assetgen {

namespace {

using platform::appendLe16;
using platform::appendLe32;

void appendTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (; *tag; ++tag) out.push_back(std::uint8_t(*tag));
}

}  // namespace

bool writeWav(const std::string& path, const Pcm& sound) {
    const std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
    std::vector<std::uint8_t> out;
    appendTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36.
    appendLe32(out, 36 + dataBytes);
    appendTag(out, "WAVEfmt ");
    appendLe32(out, 16);
    appendLe16(out, 1);  // PCM
    appendLe16(out, 1);  // mono
    appendLe32(out, std::uint32_t(sound.rate));
    appendLe32(out, std::uint32_t(sound.rate) * 2);
    appendLe16(out, 2);
    appendLe16(out, 16);
    appendTag(out, "data");
    appendLe32(out, dataBytes);
    for (std::int16_t s : sound.samples) appendLe16(out, std::uint16_t(s));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

Pcm finishedPcm(std::vector<double> wave, double peak, int rate) {
    // At 48000 Hz this is 240 samples, or 5 ms; the cap at a quarter of the length keeps the two
    // ramps of a short wave from overlapping.
    const std::size_t fade = std::min<std::size_t>(wave.size() / 4, std::size_t(rate) / 200);
    for (std::size_t i = 0; i < fade; ++i) {
        const double f = double(i) / double(fade);
        wave[i] *= f;
        wave[wave.size() - 1 - i] *= f;
    }
    // Measured after the fade, so a maximum that lay inside a ramp does not leave the result too
    // quiet.
    double loudest = 0;
    for (double s : wave) loudest = std::max(loudest, std::fabs(s));
    Pcm pcm;
    pcm.rate = rate;
    for (double s : wave)
        pcm.samples.push_back(std::int16_t(std::lround(s / loudest * peak * 32767.0)));
    return pcm;
}

}  // namespace orvex::assetgen
