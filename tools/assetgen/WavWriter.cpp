/*
 * Builds a WAV in memory, a 44-byte header and then the samples, with each number low byte first
 * whatever the host's byte order.
 */
#include "WavWriter.h"

#include <fstream>

namespace orvex::assetgen {

namespace {

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool writeWav(const std::string& path, const Pcm& sound) {
    const std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
    std::string out = "RIFF";
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
    // header, so 100 samples give 236.
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, std::uint32_t(sound.rate), 4);
    put(out, std::uint32_t(sound.rate) * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, dataBytes, 4);
    for (std::int16_t s : sound.samples) put(out, std::uint16_t(s), 2);
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

}  // namespace orvex::assetgen
