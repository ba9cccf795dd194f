// Test bitmaps written from code: a small BMP encoder and a temporary folder for files.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace orvex::testing {

// One uncompressed BMP. Pixels are palette indices for 1, 2, 4 and 8 bits, 0x00BBGGRR colours
// for 24 and 32 bits, row by row from the top.
struct BmpDescription {
    int bits = 24;
    std::int32_t width = 1;
    std::int32_t height = 1;
    // Colour table entries as stored: blue, green, red, reserved.
    std::vector<std::array<std::uint8_t, 4>> table;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> pixels;  // width * height, top row first
};

inline void putLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}
inline void putLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Offsets of the fields inside a BMP file.
namespace bmp {
constexpr std::size_t kFileSize = 2, kPixelOffset = 10, kInfoSize = 14, kWidth = 18, kHeight = 22,
                      kPlanes = 26, kBitCount = 28, kCompression = 30, kImageSize = 34,
                      kClrUsed = 46, kTable = 54;
}

inline std::vector<std::uint8_t> encodeBmp(const BmpDescription& d) {
    const std::size_t rowBytes = ((std::size_t(d.width) * std::size_t(d.bits) + 31) / 32) * 4;
    const std::size_t tableBytes = d.table.size() * 4;
    const std::size_t offset = 54 + tableBytes;
    const std::size_t imageBytes = rowBytes * std::size_t(d.height);
    std::vector<std::uint8_t> out(offset + imageBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    putLe32(out, bmp::kFileSize, std::uint32_t(out.size()));
    putLe32(out, bmp::kPixelOffset, std::uint32_t(offset));
    putLe32(out, bmp::kInfoSize, 40);
    putLe32(out, bmp::kWidth, std::uint32_t(d.width));
    putLe32(out, bmp::kHeight, std::uint32_t(d.height));  // positive: bottom row first
    putLe16(out, bmp::kPlanes, 1);
    putLe16(out, bmp::kBitCount, std::uint32_t(d.bits));
    putLe32(out, bmp::kImageSize, std::uint32_t(imageBytes));
    putLe32(out, bmp::kClrUsed, d.clrUsed);
    for (std::size_t i = 0; i < d.table.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) out[54 + 4 * i + k] = d.table[i][k];

    for (std::int32_t y = 0; y < d.height; ++y) {
        std::uint8_t* row = out.data() + offset + std::size_t(d.height - 1 - y) * rowBytes;
        for (std::int32_t x = 0; x < d.width; ++x) {
            const std::uint32_t p =
                d.pixels[std::size_t(y) * std::size_t(d.width) + std::size_t(x)];
            switch (d.bits) {
                case 1:
                    row[x / 8] |= std::uint8_t((p & 1) << (7 - x % 8));
                    break;
                case 2:
                    row[x / 4] |= std::uint8_t((p & 3) << (6 - 2 * (x % 4)));
                    break;
                case 4:
                    row[x / 2] |= std::uint8_t((p & 15) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[x] = std::uint8_t(p);
                    break;
                case 24:
                    row[3 * x] = std::uint8_t(p >> 16);
                    row[3 * x + 1] = std::uint8_t(p >> 8);
                    row[3 * x + 2] = std::uint8_t(p);
                    break;
                case 32:
                    row[4 * x] = std::uint8_t(p >> 16);
                    row[4 * x + 1] = std::uint8_t(p >> 8);
                    row[4 * x + 2] = std::uint8_t(p);
                    break;
            }
        }
    }
    return out;
}

// A table of `count` entries, entry i = (blue i, green 255 - i, red i ^ 0x55, reserved r).
inline std::vector<std::array<std::uint8_t, 4>> rampTable(int count, std::uint8_t reserved = 0) {
    std::vector<std::array<std::uint8_t, 4>> t;
    for (int i = 0; i < count; ++i)
        t.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i ^ 0x55), reserved});
    return t;
}

// A folder of its own under the system's temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = "/tmp/orvex-graphics-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) path_ = buffer.data();
    }
    ~TempFolder() {
        for (const std::string& f : files_) std::remove(f.c_str());
        if (!path_.empty()) rmdir(path_.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string full = path_ + "/" + name;
        if (std::FILE* f = std::fopen(full.c_str(), "wb")) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        files_.push_back(full);
        return full;
    }
    std::string pathOf(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::vector<std::string> files_;
};

}  // namespace orvex::testing
