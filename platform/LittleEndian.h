/// @file
/// Little-endian fields of the file formats the engine reads and writes (BMP and WAV headers,
/// the 16- and 32-bit pixels of its surfaces), read from and written to bytes one at a time,
/// so that neither the machine's own byte order nor a field's alignment matters. The writers of
/// whole files (the tests', the asset generator's) append fields with the same rule.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::platform {

inline std::uint16_t readLe16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

inline std::uint32_t readLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline void writeLe16(std::uint8_t* p, std::uint16_t value) {
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
}

inline void writeLe32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(value >> (8 * i));
}

inline void appendLe16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.resize(bytes.size() + 2);
    writeLe16(bytes.data() + bytes.size() - 2, value);
}

inline void appendLe32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.resize(bytes.size() + 4);
    writeLe32(bytes.data() + bytes.size() - 4, value);
}

}  // namespace orvex::platform
