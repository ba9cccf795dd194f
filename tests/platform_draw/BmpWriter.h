// Writes small BMP files for the loading tests: every depth the engine meets, RLE8,
// bit-field masks, top-down rows, and deliberately broken headers.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvex::testing {

struct BmpLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: top-down
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;            // 0 plain, 1 RLE8, 3 bit fields
    std::vector<platform::ColorRef> palette;  // for 1, 4 and 8 bits
    std::vector<std::uint8_t> pixelData;  // already encoded rows (bottom row first unless top-down)
};

inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// masks: red, green, blue bit fields, written after the 40-byte header.
inline std::vector<std::uint8_t> encodeBmp(const BmpLayout& layout,
                                           const std::vector<std::uint32_t>& masks = {}) {
    std::vector<std::uint8_t> out;
    const std::uint32_t tableBytes = std::uint32_t(layout.palette.size() * 4);
    const std::uint32_t offset = 14 + 40 + std::uint32_t(masks.size() * 4) + tableBytes;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + std::uint32_t(layout.pixelData.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(layout.width));
    put32(out, std::uint32_t(layout.height));
    put16(out, 1);
    put16(out, layout.bits);
    put32(out, layout.compression);
    put32(out, std::uint32_t(layout.pixelData.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, std::uint32_t(layout.palette.size()));
    put32(out, 0);
    for (std::uint32_t m : masks) put32(out, m);
    for (platform::ColorRef c : layout.palette) {
        out.push_back(platform::blueOf(c));
        out.push_back(platform::greenOf(c));
        out.push_back(platform::redOf(c));
        out.push_back(0);
    }
    out.insert(out.end(), layout.pixelData.begin(), layout.pixelData.end());
    return out;
}

// Rows of packed pixel values (indices or raw little-endian pixels), padded to 4 bytes.
inline std::vector<std::uint8_t> packRows(const std::vector<std::vector<std::uint32_t>>& rows,
                                          int bits) {
    std::vector<std::uint8_t> out;
    for (const auto& row : rows) {
        std::vector<std::uint8_t> bytes;
        if (bits < 8) {
            const int perByte = 8 / bits;
            bytes.assign((row.size() + perByte - 1) / perByte, 0);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int shift = 8 - bits * int(i % perByte + 1);
                bytes[i / perByte] |= std::uint8_t(row[i] << shift);
            }
        } else {
            for (std::uint32_t v : row)
                for (int b = 0; b < bits / 8; ++b) bytes.push_back(std::uint8_t(v >> (8 * b)));
        }
        while (bytes.size() % 4) bytes.push_back(0);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace orvex::testing
