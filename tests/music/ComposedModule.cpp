#include "ComposedModule.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace orvex::testing {

namespace {

constexpr int kChannels = 4;
constexpr int kRows = 64;
constexpr int kSampleBytes = 64;  // two cycles of a 32-byte square wave

void putText(std::vector<std::uint8_t>& out, const char* text, std::size_t width) {
    const std::size_t length = std::min(std::strlen(text), width);
    out.insert(out.end(), text, text + length);
    out.insert(out.end(), width - length, 0);
}

void putWordBigEndian(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value & 0xFF));
}

struct Cell {
    int sample = 0;  // 0: none
    int period = 0;  // 0: no note
    int effect = 0;
    int param = 0;
};

void putCell(std::vector<std::uint8_t>& out, const Cell& c) {
    out.push_back(std::uint8_t((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
    out.push_back(std::uint8_t(c.period & 0xFF));
    out.push_back(std::uint8_t(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
    out.push_back(std::uint8_t(c.param));
}

}  // namespace

std::vector<std::uint8_t> composeModule(int songRows) {
    songRows = std::clamp(songRows, 1, kRows);
    std::vector<std::uint8_t> out;
    putText(out, "orvex test tune", 20);

    // Sample 1: looped square wave at full volume; samples 2 to 31 empty.
    putText(out, "square", 22);
    putWordBigEndian(out, kSampleBytes / 2);  // length in words
    out.push_back(0);                         // finetune
    out.push_back(64);                        // volume
    putWordBigEndian(out, 0);                 // loop start in words
    putWordBigEndian(out, kSampleBytes / 2);  // loop length in words
    for (int i = 1; i < 31; ++i) {
        putText(out, "", 22);
        putWordBigEndian(out, 0);
        out.push_back(0);
        out.push_back(0);
        putWordBigEndian(out, 0);
        putWordBigEndian(out, 1);
    }

    out.push_back(1);    // song length: one order
    out.push_back(127);  // restart byte
    out.push_back(0);    // order 0 plays pattern 0
    out.insert(out.end(), 127, 0);
    putText(out, "M.K.", 4);

    // Pattern 0: a C major chord built up over the first rows, then a break to the
    // (absent) next order, which ends the song.
    const int periods[kChannels] = {428, 339, 285, 214};  // C-2, E-2, G-2, C-3
    for (int row = 0; row < kRows; ++row) {
        for (int channel = 0; channel < kChannels; ++channel) {
            Cell cell;
            if (row == channel && row < songRows) cell = Cell{1, periods[channel], 0, 0};
            if (row == songRows - 1 && channel == kChannels - 1 && songRows < kRows) {
                cell.effect = 0xD;  // pattern break
                cell.param = 0;
            }
            putCell(out, cell);
        }
    }

    for (int i = 0; i < kSampleBytes; ++i) out.push_back(std::uint8_t((i % 32) < 16 ? 48 : -48));
    return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace orvex::testing
