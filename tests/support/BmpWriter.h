// BMP files written by the tests: every depth the loaders meet, RLE data, bit-field masks,
// top-down rows, and (patched into the bytes afterwards with platform::writeLe16 and writeLe32)
// header fields that lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/LittleEndian.h"
#include "platform/display/Colour.h"

namespace orvex::testing {

// Offsets of the header fields: a 14-byte file header, then the 40-byte info header.
namespace bmp {
constexpr std::size_t kFileSize = 2, kPixelOffset = 10, kInfoSize = 14, kWidth = 18, kHeight = 22,
                      kPlanes = 26, kBitCount = 28, kCompression = 30, kImageSize = 34,
                      kClrUsed = 46, kTable = 54;
}

struct BmpImage {
    BmpImage() = default;
    // A file of rows already packed (see packRows).
    BmpImage(std::int32_t w, std::int32_t h, std::uint16_t depth, std::uint32_t compressionMode,
             std::vector<platform::ColorRef> colours, std::vector<std::uint8_t> packed)
        : width(w),
          height(h),
          bits(depth),
          compression(compressionMode),
          table(std::move(colours)),
          data(std::move(packed)) {}

    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: the rows are stored top row first
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    // The colour table; the top byte of each entry is written as its reserved byte.
    std::vector<platform::ColorRef> table;
    // Pixel data as it goes into the file (see packRows); when empty, `pixels` is encoded.
    std::vector<std::uint8_t> data;
    // One value per pixel, top row first: palette indices up to 8 bits, raw little-endian
    // values at 16, 0x00BBGGRR colours at 24 and 32.
    std::vector<std::uint32_t> pixels;
    // The colour count the header claims; the table's size unless given.
    std::optional<std::uint32_t> clrUsed;
};

// The whole file. masks: red, green and blue bit fields, written after the info header.
std::vector<std::uint8_t> encodeBmp(const BmpImage& image,
                                    const std::vector<std::uint32_t>& masks = {});

// Rows of raw values (palette indices or little-endian pixels) in the order given, each
// padded to 4 bytes.
std::vector<std::uint8_t> packRows(const std::vector<std::vector<std::uint32_t>>& rows, int bits);

// `count` entries, entry i = (red i ^ 0x55, green 255 - i, blue i), reserved byte `reserved`.
std::vector<platform::ColorRef> rampTable(int count, std::uint8_t reserved = 0);

}  // namespace orvex::testing
