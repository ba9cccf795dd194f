/*
 * Writes an Image through libpng as 8-bit RGB, one row at a time. False covers a file that won't
 * open, a libpng error in any call and a failed close, and a failure after the open can leave a
 * partial file behind.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace orvex::assetgen {

bool writePng(const std::string& path, const Image& image) {
    // Allocated before setjmp so that a libpng error jumps over no constructor.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width()) * 3);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp gives 0 on the first pass; a later libpng error lands here again with nonzero, so one
    // branch cleans up for both. The null tests must come first, as png_jmpbuf needs a live png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Rgb8 c = image.get(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace orvex::assetgen
