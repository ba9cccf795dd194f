#include "WavWriter.h"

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

}  // namespace orvex::assetgen
