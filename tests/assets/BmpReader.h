// Just enough of a BMP reader to check the generated sheets: uncompressed 8- and
// 24-bit files with a 40-byte info header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ReadBack.h"

namespace assettest {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0;
    bool black() const { return r == 0 && g == 0 && b == 0; }
    int level() const { return r + g + b; }
};

struct Bitmap {
    int width = 0, height = 0, bits = 0;
    std::uint32_t infoSize = 0, coloursUsed = 0;
    std::vector<Pixel> palette;  // 8-bit files only
    std::vector<Pixel> pixels;   // top row first
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Empty result (width 0) and a reason in `error` when the file is not such a BMP.
Bitmap readBmp(const std::string& path, std::string& error);

using orvex::testing::readBytes;

// The folder the build generated the assets into.
const std::string& generatedFolder();
std::string runGenerator(const std::string& arguments);  // returns "exit=<code>"

// A fresh, empty temporary path for a test of its own (not created).
std::string scratchFolder(const std::string& name);

}  // namespace assettest
