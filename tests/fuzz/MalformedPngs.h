// PNG files for robustness runs, all made here: small valid files of several forms, each
// cut at every length, with each chunk's CRC broken, with IHDR sizes of zero or far too
// large, a tiny IDAT that inflates far past its rows, a signature alone and an unknown
// critical chunk. Every file but the valid ones must be refused.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MalformedBitmaps.h"
#include "support/PngWriter.h"

namespace orvex::testing {

namespace png {

// Assembles PNG files chunk by chunk, so that a case can be wrong in one chosen place while its
// lengths and CRCs still hold. fileOf turns a list of chunks into file bytes and chunksOf takes a
// file apart again, dropping the CRCs, which fileOf computes afresh. validPngs supplies encoded
// pictures that malformedPngs cuts and corrupts, and the remaining cases are built from header,
// deflated and fileOf. Tests find some cases by name, so the names matter as much as the bytes.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

inline void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

inline std::vector<std::uint8_t> fileOf(const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        // The length counts the data alone, while the CRC below covers type and data. An empty
        // IEND therefore takes 12 bytes: length 0, type and CRC.
        putBe32(out, std::uint32_t(c.data.size()));
        std::vector<std::uint8_t> body(c.type.begin(), c.type.end());
        body.insert(body.end(), c.data.begin(), c.data.end());
        out.insert(out.end(), body.begin(), body.end());
        putBe32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
    }
    return out;
}

inline std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& file) {
    std::vector<Chunk> chunks;
    // Starts after the 8-byte signature; 12 bytes is the smallest chunk. The length field is taken
    // as it stands, so the file must be whole, as those from encodePng are.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t n = (std::uint32_t(file[at]) << 24) |
                                (std::uint32_t(file[at + 1]) << 16) |
                                (std::uint32_t(file[at + 2]) << 8) | file[at + 3];
        Chunk c;
        c.type.assign(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
        c.data.assign(file.begin() + std::ptrdiff_t(at + 8),
                      file.begin() + std::ptrdiff_t(at + 8 + n));
        chunks.push_back(c);
        at += 12 + n;
    }
    return chunks;
}

inline std::vector<std::uint8_t> header(std::uint32_t w, std::uint32_t h, int depth, int type) {
    std::vector<std::uint8_t> d;
    putBe32(d, w);
    putBe32(d, h);
    // The three zeros are compression, filter and interlace method, which bring IHDR to its
    // required 13 bytes.
    d.insert(d.end(), {std::uint8_t(depth), std::uint8_t(type), 0, 0, 0});
    return d;
}

inline std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& raw) {
    // compressBound gives the worst case; compress2 then lowers size to the bytes really written,
    // so the resize has to come after it.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

}  // namespace png

inline std::vector<NamedFile> validPngs() {
    std::vector<NamedFile> files;
    int i = 0;
    // Takes forms 0, 4, 8 and so on, which keeps the cut-at-every-length cases below affordable.
    // The loading test expects the width of 5.
    for (const PngImage& form : everyPngForm(5, 3))
        if (i++ % 4 == 0) files.push_back({"valid-" + pngFormName(form), encodePng(form)});
    return files;
}

inline std::vector<NamedFile> malformedPngs() {
    using png::Chunk;
    std::vector<NamedFile> out;
    for (const NamedFile& f : validPngs()) {
        for (std::size_t n = 0; n < f.bytes.size(); ++n)
            out.push_back(
                {f.name + "-cut" + std::to_string(n),
                 std::vector<std::uint8_t>(f.bytes.begin(), f.bytes.begin() + std::ptrdiff_t(n))});
        // A broken CRC in each chunk: the last byte of the chunk.
        std::size_t at = 8;
        for (const Chunk& c : png::chunksOf(f.bytes)) {
            // Moves past the chunk first, so at - 1 is its last CRC byte: an IHDR with 13 data
            // bytes ends at 8 + 25 = 33, and byte 32 changes. The XOR guarantees a different
            // value.
            at += 12 + c.data.size();
            std::vector<std::uint8_t> b = f.bytes;
            b[at - 1] ^= 0x40;
            out.push_back({f.name + "-crc-" + c.type, b});
        }
    }

    // Each row opens with filter byte 0, so 3 x 2 pixels take 2 * (1 + 3) = 8 bytes.
    const std::vector<std::uint8_t> rows = {0, 10, 20, 30, 0, 40, 50, 60};  // 3 x 2 grey
    const auto idat = png::deflated(rows);
    struct Size {
        const char* name;
        std::uint32_t w, h;
    };
    // The IDAT stays that of a 3 x 2 picture throughout. The reasons test looks up ihdr-width0 and
    // ihdr-over-pixels by name and passes over a name it doesn't find, so rename them in both
    // places.
    const Size sizes[] = {{"width0", 0, 2},
                          {"height0", 3, 0},
                          {"width-huge", 0x7FFFFFFF, 2},
                          {"height-huge", 3, 0x80000000},
                          {"over-side", 20000, 1},
                          {"over-pixels", 5000, 5000}};
    for (const Size& s : sizes)
        out.push_back(
            {std::string("ihdr-") + s.name,
             png::fileOf({{"IHDR", png::header(s.w, s.h, 8, 0)}, {"IDAT", idat}, {"IEND", {}}})});

    // A bomb: 3 x 2 pixels, and an IDAT of a few kilobytes that inflates to 16 MiB.
    std::vector<std::uint8_t> flood = rows;
    // The first 8 bytes still form the complete picture, so only the surplus behind them is wrong.
    flood.resize(16u << 20, 0);
    out.push_back({"bomb", png::fileOf({{"IHDR", png::header(3, 2, 8, 0)},
                                        {"IDAT", png::deflated(flood)},
                                        {"IEND", {}}})});
    out.push_back({"signature-only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}});
    // The capital first letter marks the chunk as critical; a lower-case one would make it
    // ancillary, which a decoder may skip.
    out.push_back({"unknown-critical-chunk", png::fileOf({{"IHDR", png::header(3, 2, 8, 0)},
                                                          {"QRST", {1, 2, 3}},
                                                          {"IDAT", idat},
                                                          {"IEND", {}}})});
    out.push_back({"no-idat", png::fileOf({{"IHDR", png::header(3, 2, 8, 0)}, {"IEND", {}}})});
    // Inflates to 3 bytes where 8 are needed, ending inside the first row.
    out.push_back({"short-idat", png::fileOf({{"IHDR", png::header(3, 2, 8, 0)},
                                              {"IDAT", png::deflated({0, 1, 2})},
                                              {"IEND", {}}})});
    out.push_back({"bad-depth",
                   png::fileOf({{"IHDR", png::header(3, 2, 3, 0)}, {"IDAT", idat}, {"IEND", {}}})});
    // Colour type 3 means palette indices, and no PLTE chunk supplies the colours.
    out.push_back({"palette-missing",
                   png::fileOf({{"IHDR", png::header(3, 2, 8, 3)}, {"IDAT", idat}, {"IEND", {}}})});
    return out;
}

}  // namespace orvex::testing
