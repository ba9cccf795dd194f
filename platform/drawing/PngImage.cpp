// PNG files through libpng. libpng reports an error by longjmp out of whatever it was
// doing, so everything it touches lives in a plain struct (PngRead) and the functions that
// call it (readInto, readPlte) hold no object with a destructor: the longjmp skips
// nothing. The decoded rows are turned into a Bitmap only once libpng has read the whole
// file, so a broken file never gives half a picture.
#include "platform/drawing/PngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/display/FreshMemory.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/Bitmap.h"

namespace orvex::platform {

namespace {

// Largest chunk libpng may hold in memory (text, colour profiles): the chunks the pixels
// need are far smaller, and a compressed chunk must not inflate to hundreds of megabytes.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;

// Chunks nothing here reads: libpng skips them (checking their CRC) instead of parsing
// them, which keeps their decompression and their faults out of the way.
constexpr png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0"
    "pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int kIgnoredChunkCount = int(sizeof kIgnoredChunks / 5);

struct PngRead {
    std::FILE* file = nullptr;
    bool paletteOnly = false;
    char error[200] = {};
    char warning[200] = {};
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;
    png_bytep rgba = nullptr;   // width * height * 4 bytes, malloc'd
    png_bytepp rows = nullptr;  // height row pointers into rgba, malloc'd
    int paletteSize = 0;
    png_color palette[PNG_MAX_PALETTE_LENGTH] = {};
};

void onError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->error, sizeof read->error, "%s", message);
    png_longjmp(png, 1);
}

// The first warning is kept: libpng says why it refuses a header in a warning, then
// fails with a general message.
void onWarning(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    if (!read->warning[0]) std::snprintf(read->warning, sizeof read->warning, "%s", message);
}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (std::fread(out, 1, count, read->file) != count) png_error(png, "truncated");
}

void keepPalette(png_structp png, png_infop info, PngRead* read) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == 0 || !colours) return;
    if (count > PNG_MAX_PALETTE_LENGTH) count = PNG_MAX_PALETTE_LENGTH;
    std::memcpy(read->palette, colours, sizeof(png_color) * std::size_t(count));
    read->paletteSize = count;
}

// Reads the file into read->rgba as 8-bit RGBA rows (only its palette, with paletteOnly);
// false with read->error set when libpng refuses it.
bool readInto(PngRead* read) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, read, onError, onWarning);
    if (!png) {
        std::snprintf(read->error, sizeof read->error, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(read->error, sizeof read->error, "libpng could not start");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        if (read->paletteOnly) keepPalette(png, info, read);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, read, readBytes);
    png_set_user_limits(png, png_uint_32(kMaxSurfaceSide), png_uint_32(kMaxSurfaceSide));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    // A damaged chunk of any kind refuses the file, as a damaged BMP header does: a
    // dropped tRNS would show transparent pixels.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);

    png_read_info(png, info);
    keepPalette(png, info, read);
    if (read->paletteOnly) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    read->width = png_get_image_width(png, info);
    read->height = png_get_image_height(png, info);
    if (std::uint64_t(read->width) * read->height > kMaxBitmapPixels)
        png_error(png, "picture too large");
    const int colourType = png_get_color_type(png, info);
    read->hasAlpha =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    png_set_expand(png);  // palette and grey below 8 bits to 8, tRNS to an alpha channel
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(read->width) * 4)
        png_error(png, "unexpected row layout");

    const std::size_t rowBytes = std::size_t(read->width) * 4;
    read->rgba = static_cast<png_bytep>(std::malloc(rowBytes * read->height));
    read->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * read->height));
    if (!read->rgba || !read->rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < read->height; ++y) read->rows[y] = read->rgba + y * rowBytes;
    png_read_image(png, read->rows);
    // The chunks after the pixels are read too: a file cut or damaged there is refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void freeRows(PngRead& read) {
    std::free(read.rgba);
    std::free(read.rows);
    read.rgba = nullptr;
    read.rows = nullptr;
}

std::string reasonOf(const PngRead& read) {
    std::string reason = read.error;
    if (read.warning[0] && reason != read.warning) reason += std::string(" (") + read.warning + ")";
    return printable(reason.c_str());
}

}  // namespace

bool isPngSignature(const std::uint8_t* bytes, std::size_t count) {
    return bytes && count >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

void readPngPalette(std::FILE* file, PaletteEntries& entries) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) return;
    PngRead read;
    read.file = file;
    read.paletteOnly = true;
    readInto(&read);
    for (int i = 0; i < read.paletteSize && i < int(entries.size()); ++i) {
        const png_color& c = read.palette[i];
        entries[std::size_t(i)] = PaletteEntry{c.red, c.green, c.blue, 0};
    }
}

Bitmap* decodePngBitmap(std::FILE* file, const char* name) {
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        setErrorDetail(printable(name) + ": cannot read file");
        return nullptr;
    }
    PngRead read;
    read.file = file;
    if (!readInto(&read)) {
        freeRows(read);
        setErrorDetail(printable(name) + ": " + reasonOf(read));
        return nullptr;
    }

    const std::size_t count = std::size_t(read.width) * read.height;
    Bitmap* bitmap = nullptr;
    try {
        bitmap = new Bitmap;
        bitmap->width = std::int32_t(read.width);
        bitmap->height = std::int32_t(read.height);
        resizeFresh(bitmap->colours, count);
        if (read.hasAlpha) bitmap->alpha.resize(count);
    } catch (const std::bad_alloc&) {
        delete bitmap;
        freeRows(read);
        setErrorDetail(printable(name) + ": out of memory");
        return nullptr;
    }
    bool anyTranslucent = false;
    for (std::size_t i = 0; i < count; ++i) {
        const png_bytep p = read.rgba + 4 * i;
        bitmap->colours[i] = rgb(p[0], p[1], p[2]);
        if (read.hasAlpha) {
            bitmap->alpha[i] = p[3];
            anyTranslucent = anyTranslucent || p[3] != 0xFF;
        }
    }
    freeRows(read);
    // A picture whose every pixel is opaque is one without transparency.
    if (!anyTranslucent) std::vector<std::uint8_t>().swap(bitmap->alpha);
    return bitmap;
}

}  // namespace orvex::platform
