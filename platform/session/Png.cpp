/*
 * Turns a surface into an RGB PNG file. writeSurfacePng converts the whole picture to rows of
 * bytes, then creates the file and hands the row pointers to writeRows, which drives libpng. A
 * libpng error comes back by longjmp, its message kept in the caller's error string. On a failure
 * after the file was created, the file is closed and then removed.
 */
#include "platform/session/Png.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/Display.h"
#include "platform/session/RgbRows.h"
#include "platform/system/Files.h"

namespace orvex::platform {

namespace {

// libpng requires that its error handler never returns, so the message is stored first and the
// jump ends the call.
void pngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Kept apart from writeSurfacePng so that no object with a destructor lives across setjmp.
bool writeRows(std::FILE* file, const std::vector<png_bytep>& rows, std::int32_t width,
               std::int32_t height, std::string* error) {
    *error = "libpng could not start";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 at first and nonzero when pngError jumps back. png and info are set before this
    // point, so both can be destroyed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The fastest deflate: a capture or a screenshot of a large map took longer to
    // compress at the default level than to load and draw; files grow by about 7%.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    error->clear();
    return true;
}

}  // namespace

bool writeSurfacePng(const Surface::Impl& surface, const Palette* palette, const std::string& path,
                     std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0) {
        *error = "the surface holds no picture";
        return false;
    }
    if (!palette) palette = screenPalette();

    const std::size_t rowBytes = std::size_t(surface.width) * 3;
    // Sized once, since rows points into it and a later growth would leave those pointers
    // dangling. A 100 by 50 picture takes 300 bytes a row, 15000 in all.
    std::vector<png_byte> rgb(rowBytes * std::size_t(surface.height));
    std::vector<png_bytep> rows(std::size_t(surface.height));
    for (std::int32_t y = 0; y < surface.height; ++y) {
        png_bytep out = rgb.data() + std::size_t(y) * rowBytes;
        rows[std::size_t(y)] = out;
        surfaceRowRgb(surface, palette, y, out);
    }

    std::FILE* file = createRegularFile(path, error);
    if (!file) return false;
    bool ok = writeRows(file, rows, surface.width, surface.height, error);
    // fclose writes out what stdio still buffers, so a full disk may show only here. An earlier
    // libpng message is kept.
    if (std::fclose(file) != 0 && ok) {
        *error = std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace orvex::platform
