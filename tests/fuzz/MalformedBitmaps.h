// Bitmap files for robustness runs, all made here: small valid files of every depth, each
// cut at every length, randomly damaged, and with header fields that lie.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/BmpWriter.h"

namespace orvex::testing {

// The name labels the case in failure messages, and the bytes are the whole file as written to
// disk.
struct NamedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// These files are also the seeds of malformedBitmaps, so one more here adds a cut for each of its
// bytes, every header lie and 150 damaged copies. ValidFilesLoadAtTheirSize expects a width of 5
// from all but valid-8bit-16colours.
inline std::vector<NamedFile> validBitmaps() {
    std::vector<NamedFile> files;
    for (int bits : {1, 4, 8, 24, 32}) {
        BmpImage d;
        d.bits = bits;
        // Five pixels do not fill a row to a multiple of 4 bytes, so rows need padding: at 24
        // bits, 15 bytes become 16.
        d.width = 5;
        d.height = 3;
        if (bits <= 8) d.table = rampTable(1 << bits);
        for (int i = 0; i < d.width * d.height; ++i)
            d.pixels.push_back(bits <= 8 ? std::uint32_t(i % (1 << bits))
                                         : platform::rgb(std::uint8_t(i * 17), 0x80, 0x33));
        files.push_back({"valid-" + std::to_string(bits) + "bit", encodeBmp(d)});
    }
    BmpImage few;
    few.bits = 8;
    few.width = 4;
    few.height = 2;
    few.table = rampTable(16);
    // The table is shorter than the 256 entries 8 bits could address; the pixels reach 15, its
    // last entry.
    few.clrUsed = 16;
    few.pixels = {0, 1, 2, 3, 15, 14, 13, 12};
    files.push_back({"valid-8bit-16colours", encodeBmp(few)});

    // Forms other readers take: 2 bits a pixel with a grey and with a coloured table, and
    // 8 bits with a table of 300 entries, of which the first 256 count.
    for (bool grey : {true, false}) {
        BmpImage two;
        two.bits = 2;
        two.width = 5;
        two.height = 3;
        for (int i = 0; i < 4; ++i) {
            const auto level = std::uint8_t(i * 85);
            two.table.push_back(
                grey ? platform::rgb(level, level, level)
                     : platform::rgb(level, std::uint8_t(i * 40), std::uint8_t(255 - level)));
        }
        for (int i = 0; i < two.width * two.height; ++i) two.pixels.push_back(std::uint32_t(i % 4));
        files.push_back({grey ? "valid-2bit-grey" : "valid-2bit-colour", encodeBmp(two)});
    }
    BmpImage oversized;
    oversized.bits = 8;
    oversized.width = 5;
    oversized.height = 3;
    oversized.table = rampTable(256);
    for (int i = 0; i < 44; ++i) oversized.table.push_back(platform::rgb(3, 2, 1));
    oversized.clrUsed = 300;
    // The indexes run from 0 to 14 * 17 = 238, so no pixel uses one of the 44 extra entries.
    for (int i = 0; i < oversized.width * oversized.height; ++i)
        oversized.pixels.push_back(std::uint32_t(i * 17 % 256));
    files.push_back({"valid-8bit-300colours", encodeBmp(oversized)});
    return files;
}

inline std::vector<NamedFile> malformedBitmaps() {
    std::vector<NamedFile> out;
    const std::vector<NamedFile> valid = validBitmaps();

    // Cut at every length: every header field boundary, the table and the pixels.
    for (const NamedFile& f : valid)
        for (std::size_t n = 0; n < f.bytes.size(); ++n)
            out.push_back(
                {f.name + "-cut" + std::to_string(n),
                 std::vector<std::uint8_t>(f.bytes.begin(), f.bytes.begin() + std::ptrdiff_t(n))});

    // Header fields that lie.
    struct Lie {
        // One header field: its byte offset, its size in bytes (2, or else written as 4) and the
        // values to put there.
        const char* field;
        std::size_t at;
        int width;
        std::vector<std::uint32_t> values;
    };
    // Signed fields read 0xFFFFFFFF as -1 and 0xFFFFFFFD as -3, a height that means rows stored
    // top down; 0x80000000 has no positive counterpart in 32 bits. A value can equal the true one,
    // such as bit count 2 in the 2-bit files, so a case here may still load.
    const Lie lies[] = {
        {"width", bmp::kWidth, 4, {0, 0xFFFFFFFF, 1, 6, 1000, 65536, 0x7FFFFFFF, 0x80000000}},
        {"height", bmp::kHeight, 4, {0, 0xFFFFFFFD, 1, 4, 1000, 65536, 0x7FFFFFFF, 0x80000000}},
        {"offset", bmp::kPixelOffset, 4, {0, 1, 13, 53, 54, 1000, 0x7FFFFFFF, 0xFFFFFFFF}},
        {"infosize", bmp::kInfoSize, 4, {0, 12, 16, 39, 41, 64, 108, 124, 1000, 0xFFFFFFFF}},
        {"bitcount", bmp::kBitCount, 2, {0, 2, 3, 5, 16, 48, 64, 0xFFFF}},
        {"compression", bmp::kCompression, 4, {1, 2, 3, 4, 5, 6, 99, 0xFFFFFFFF}},
        {"clrused", bmp::kClrUsed, 4, {1, 3, 17, 256, 257, 100000, 0xFFFFFFFF}},
        {"filesize", bmp::kFileSize, 4, {0, 1, 0xFFFFFFFF}},
        {"imagesize", bmp::kImageSize, 4, {1, 0x7FFFFFFF, 0xFFFFFFFF}},
        {"planes", bmp::kPlanes, 2, {0, 2, 0xFFFF}},
    };
    for (const NamedFile& f : valid)
        for (const Lie& lie : lies)
            for (std::uint32_t v : lie.values) {
                // A fresh copy for each value, so that a file holds one lie at a time.
                std::vector<std::uint8_t> b = f.bytes;
                if (lie.width == 2)
                    platform::writeLe16(&b[lie.at], std::uint16_t(v));
                else
                    platform::writeLe32(&b[lie.at], v);
                // The value appears in decimal: height 0xFFFFFFFD is named height=4294967293.
                out.push_back({f.name + "-" + lie.field + "=" + std::to_string(v), b});
            }

    // Random damage: a few bytes changed anywhere, from a fixed seed.
    std::mt19937 random(20240601u);
    // All files draw from one generator in turn, so a change to the list or to the number of draws
    // alters the damage of every later case.
    for (const NamedFile& f : valid)
        for (int k = 0; k < 150; ++k) {
            std::vector<std::uint8_t> b = f.bytes;
            const int changes = 1 + int(random() % 4);
            for (int c = 0; c < changes; ++c) {
                // Even k damages only the first 54 bytes, the two headers, where a change matters
                // most; odd k may hit any byte. The same byte can be picked twice.
                const std::size_t at = random() % (k % 2 ? b.size() : std::size_t(54));
                // About one change in three flips a single bit, which keeps the value near the
                // true one; the others replace the whole byte.
                b[at] = (random() % 3 == 0) ? std::uint8_t(b[at] ^ (1u << (random() % 8)))
                                            : std::uint8_t(random());
            }
            out.push_back({f.name + "-damaged" + std::to_string(k), b});
        }

    // Long enough for both headers but with the wrong magic; the next case has the right magic and
    // nothing after it.
    out.push_back({"not-a-bitmap", std::vector<std::uint8_t>(300, 0x41)});
    out.push_back({"magic-only", {'B', 'M'}});
    return out;
}

}  // namespace orvex::testing
