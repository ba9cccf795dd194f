// PNG files written by the tests with libpng, in every colour type, bit depth and interlace
// method, with or without a tRNS chunk, and libpng's own reading of such a file, which the
// engine's pictures are checked against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Colour.h"

namespace orvex::testing {

struct PngImage {
    std::int32_t width = 1;
    std::int32_t height = 1;
    int colourType = 2;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // width * height * channels samples, row after row, each below 1 << bitDepth (palette
    // images: one index a pixel).
    std::vector<std::uint16_t> samples;
    std::vector<platform::ColorRef> palette;  // PLTE
    // tRNS: palette images give an alpha per entry; grey and RGB images one colour (one or
    // three samples) that is transparent.
    std::vector<std::uint16_t> transparency;
};

// The channels a pixel of this colour type has.
int pngChannels(int colourType);
std::vector<std::uint8_t> encodePng(const PngImage& image);
// A name that says the form ("rgb16-adam7-trns").
std::string pngFormName(const PngImage& image);

// libpng's own decode of a PNG file widened to 16-bit RGBA (which keeps every form whole),
// each sample then rounded to 8 bits; empty when libpng refuses the file. (Its simplified
// API takes 16-bit samples as linear light, and so shows them brighter.)
struct Rgba {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bytes;  // width * height * 4
};
Rgba libpngRgba(const std::vector<std::uint8_t>& file);

// Every form a PNG file can take (colour type x bit depth x interlace x tRNS), filled with
// a pattern over the whole range of its samples, alphas 0, 127, 128 and 255 among them.
std::vector<PngImage> everyPngForm(std::int32_t width, std::int32_t height);

}  // namespace orvex::testing
