/// @file
/// Internal to platform/drawing: a decoded picture in memory, one 0x00BBGGRR colour per pixel,
/// rows top to bottom, with the opacity of each pixel when its file gave one (a PNG's alpha
/// channel or tRNS chunk).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/Colour.h"

namespace orvex::platform {

class Bitmap {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<ColorRef> colours;  // width * height, row after row
    // Empty when every pixel is opaque; otherwise width * height opacities, 0 (transparent)
    // to 255 (opaque), row after row.
    std::vector<std::uint8_t> alpha;

    ColorRef at(std::int32_t x, std::int32_t y) const {
        return colours[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Most pixels a picture file may hold: 4096 x 4096, far beyond any sprite sheet. A
// compressed file of a few bytes can claim any size, and decoding a huge one would take
// seconds and hundreds of megabytes.
constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t(4096) * 4096;

// Decodes a paletted or RLE bitmap file whose headers checkBitmapHeaders passed, from its
// first byte; nullptr, with the reason in setErrorDetail, when it cannot be decoded. The
// file stays open. Decoded by SDL (platform/sdl/SdlBitmap.cpp), as every backend does.
Bitmap* decodeIndexedBitmap(std::FILE* stream, const char* name);

// Decodes a PNG file (platform/drawing/PngImage.cpp) from its first byte; nullptr, with the
// reason in setErrorDetail, when it is malformed or too large. The file stays open.
Bitmap* decodePngBitmap(std::FILE* stream, const char* name);

// Validates a BMP file's headers; false (with a reason) when the file must not be decoded.
bool checkBitmapHeaders(const std::uint8_t* data, std::size_t headerBytes, std::uint64_t fileSize,
                        std::string* reason);

}  // namespace orvex::platform
