/*
 * Writes PNG images to memory with libpng, decodes PNG bytes back to 8-bit RGBA with the same
 * library, and generates sample images across the PNG forms. On the way out, samples are packed
 * into rows, libpng compresses them, and a callback appends its output to a vector. On the way in,
 * another callback serves the bytes, libpng widens the pixels to 16-bit RGBA, and the result is
 * rounded down to 8 bits a sample. libpng reports errors by longjmp, so each direction has a
 * function that sets the jump point and turns a failure into false; its callers turn that into an
 * empty result.
 */
#include "support/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace orvex::testing {

namespace {

void onWrite(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Nothing is buffered here, but a function must still be given: with a null one libpng falls back
// to its own flush, which treats the io pointer as a FILE.
void onFlush(png_structp) {}

// Packed rows as libpng takes them: samples below 8 bits filled from the high bit, 16-bit
// ones big-endian.
std::vector<std::uint8_t> packedRows(const PngImage& image, std::size_t* rowBytes) {
    // Rows are rounded up to whole bytes: ten 1-bit grey pixels take (10 + 7) / 8 = 2 bytes.
    const std::size_t perRow =
        std::size_t(image.width) * std::size_t(pngChannels(image.colourType));
    *rowBytes = (perRow * std::size_t(image.bitDepth) + 7) / 8;
    // The zero fill matters below 8 bits, where samples are ORed into place.
    std::vector<std::uint8_t> rows(*rowBytes * std::size_t(image.height), 0);
    for (std::int32_t y = 0; y < image.height; ++y) {
        std::uint8_t* row = rows.data() + std::size_t(y) * *rowBytes;
        for (std::size_t i = 0; i < perRow; ++i) {
            const std::uint16_t v = image.samples[std::size_t(y) * perRow + i];
            if (image.bitDepth == 16) {
                row[2 * i] = std::uint8_t(v >> 8);
                row[2 * i + 1] = std::uint8_t(v);
            } else if (image.bitDepth == 8) {
                row[i] = std::uint8_t(v);
            } else {
                const std::size_t bit = i * std::size_t(image.bitDepth);
                // At depth 2, sample 1 starts at bit 2 and is shifted by 8 - 2 - 2 = 4, so a value
                // of 3 becomes 0x30. A value of 1 << bitDepth or more would spill into its
                // neighbour's bits.
                row[bit / 8] |= std::uint8_t(v << (8 - image.bitDepth - int(bit % 8)));
            }
        }
    }
    return rows;
}

bool writeInto(const PngImage& image, std::vector<std::uint8_t>* out, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in any later libpng call returns to this setjmp. A longjmp runs no destructors, so
    // objects that own memory, such as the output and the rows, belong to the caller and not to
    // this function.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, onWrite, onFlush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), image.bitDepth,
                 image.colourType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Has room for 256 entries, the most a PNG palette can have; image.palette must not be longer.
    png_color palette[256];
    if (!image.palette.empty()) {
        for (std::size_t i = 0; i < image.palette.size(); ++i)
            palette[i] =
                png_color{platform::redOf(image.palette[i]), platform::greenOf(image.palette[i]),
                          platform::blueOf(image.palette[i])};
        png_set_PLTE(png, info, palette, int(image.palette.size()));
    }
    png_byte alphas[256];
    png_color_16 colour{};
    if (!image.transparency.empty()) {
        // A palette image passes an array of alphas, one per leading entry; the other types pass a
        // single colour and no array.
        if (image.colourType == PNG_COLOR_TYPE_PALETTE) {
            for (std::size_t i = 0; i < image.transparency.size(); ++i)
                alphas[i] = png_byte(image.transparency[i]);
            png_set_tRNS(png, info, alphas, int(image.transparency.size()), nullptr);
        } else {
            // A grey image has one sample and uses gray; an RGB image has three, and libpng then
            // goes by red, green and blue.
            colour.gray = image.transparency[0];
            if (image.transparency.size() == 3) {
                colour.red = image.transparency[0];
                colour.green = image.transparency[1];
                colour.blue = image.transparency[2];
            }
            png_set_tRNS(png, info, nullptr, 0, &colour);
        }
    }
    // The palette and transparency must be set by now, since their chunks come before the image
    // data.
    png_write_info(png, info);
    if (image.interlaced) png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int pngChannels(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

std::vector<std::uint8_t> encodePng(const PngImage& image) {
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> packed = packedRows(image, &rowBytes);
    // These pointers lead into packed, which must stay alive and unresized until writeInto
    // returns.
    std::vector<png_bytep> rows;
    for (std::int32_t y = 0; y < image.height; ++y)
        rows.push_back(packed.data() + std::size_t(y) * rowBytes);
    std::vector<std::uint8_t> out;
    // A failure may come after some bytes were written, so the partial output is dropped and the
    // caller sees an empty vector.
    if (!writeInto(image, &out, rows.data())) out.clear();
    return out;
}

std::string pngFormName(const PngImage& image) {
    // Indexed by colour type, which must be 0 to 6; 1 and 5 are not PNG colour types and only hold
    // their places.
    static const char* const kinds[] = {"grey", "?", "rgb", "palette", "greyalpha", "?", "rgba"};
    return std::string(kinds[image.colourType]) + std::to_string(image.bitDepth) +
           (image.interlaced ? "-adam7" : "") + (image.transparency.empty() ? "" : "-trns");
}

namespace {

struct MemoryReader {
    const std::vector<std::uint8_t>* file;
    std::size_t at;
};

void onRead(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in readWide, so a truncated file makes
    // that function return false and the copy below never runs.
    if (r->at + count > r->file->size()) png_error(png, "end of file");
    std::memcpy(out, r->file->data() + r->at, count);
    r->at += count;
}

// Everything widened to 16-bit RGBA, which loses nothing of any form.
bool readWide(const std::vector<std::uint8_t>& file, png_uint_32* w, png_uint_32* h,
              std::vector<std::uint8_t>* wide, std::vector<png_bytep>* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{&file, 0};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, onRead);
    png_read_info(png, info);
    // Turns palette indices into RGB, grey below 8 bits into 8, and a tRNS chunk into an alpha
    // channel.
    png_set_expand(png);
    png_set_expand_16(png);
    png_set_gray_to_rgb(png);
    // Adds opaque alpha only where there is none yet; alpha from the file or from tRNS is kept.
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transformations asked for above to info, so it has to follow them and come
    // before the rows are read.
    png_read_update_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    // Four channels of two bytes make 8 bytes a pixel.
    wide->assign(std::size_t(*w) * *h * 8, 0);
    rows->clear();
    for (png_uint_32 y = 0; y < *h; ++y) rows->push_back(wide->data() + std::size_t(y) * *w * 8);
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Rgba libpngRgba(const std::vector<std::uint8_t>& file) {
    Rgba result;
    png_uint_32 w = 0, h = 0;
    std::vector<std::uint8_t> wide;
    std::vector<png_bytep> rows;
    if (!readWide(file, &w, &h, &wide, &rows)) return result;
    result.width = std::int32_t(w);
    result.height = std::int32_t(h);
    // Each 16-bit sample rounded to the nearest 8-bit one.
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2) {
        // libpng delivers 16-bit samples high byte first. In the rounding, 128 gives (32640 +
        // 32767) / 65535 = 0 and 129 gives 1, while 65535 gives 255; the largest product still
        // fits 32 bits.
        const std::uint32_t v = (std::uint32_t(wide[i]) << 8) | wide[i + 1];
        result.bytes.push_back(std::uint8_t((v * 255 + 32767) / 65535));
    }
    return result;
}

// Yields 52 images: 20 grey, 8 RGB, 16 palette, and 4 for each type with alpha. width * height
// must be at least 2, because the tRNS colour is taken from the second pixel.
std::vector<PngImage> everyPngForm(std::int32_t width, std::int32_t height) {
    struct Form {
        int colourType;
        std::vector<int> depths;
    };
    const Form forms[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                          {PNG_COLOR_TYPE_RGB, {8, 16}},
                          {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                          {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
    std::vector<PngImage> images;
    for (const Form& form : forms)
        for (int depth : form.depths)
            for (bool interlaced : {false, true})
                for (bool trns : {false, true}) {
                    const bool hasAlpha = (form.colourType & PNG_COLOR_MASK_ALPHA) != 0;
                    if (trns && hasAlpha) continue;  // tRNS is for images without alpha
                    PngImage image;
                    image.width = width;
                    image.height = height;
                    image.colourType = form.colourType;
                    image.bitDepth = depth;
                    image.interlaced = interlaced;
                    const std::uint32_t top = (1u << depth) - 1u;
                    const int channels = pngChannels(form.colourType);
                    // The seed depends only on colour type and depth, so runs repeat exactly, and
                    // the interlaced and tRNS variants of a form share the same samples.
                    std::uint32_t seed = 2166136261u ^ std::uint32_t(form.colourType * 97 + depth);
                    auto next = [&seed] {
                        seed = seed * 1103515245u + 12345u;
                        // The low bits of such a generator repeat after short periods, so they are
                        // dropped.
                        return seed >> 8;
                    };
                    const std::uint16_t alphaTop = std::uint16_t(top);
                    for (std::int32_t i = 0; i < width * height; ++i)
                        for (int c = 0; c < channels; ++c) {
                            std::uint32_t v = next() % (top + 1);
                            if (i < 4) v = i % 2 ? top : 0;  // both ends of the range
                            if (hasAlpha && c == channels - 1) {
                                // Fully transparent, just below and at the half, opaque.
                                const std::uint32_t half = (top + 1) / 2;
                                // At depth 8 the alphas run 0, 127, 128, 255 and then the random
                                // sample, replacing the range ends set above.
                                const std::uint32_t pick[] = {0, half - 1, half, alphaTop, v};
                                v = pick[i % 5];
                            }
                            image.samples.push_back(std::uint16_t(v));
                        }
                    if (form.colourType == PNG_COLOR_TYPE_PALETTE) {
                        // There are top + 1 entries, so each index a sample can hold is valid.
                        // Blue climbs evenly and keeps the entries distinct: at depth 2 it is 0,
                        // 85, 170, 255.
                        for (std::uint32_t e = 0; e <= top; ++e)
                            image.palette.push_back(
                                platform::rgb(std::uint8_t(next()), std::uint8_t(next()),
                                              std::uint8_t(e * 255 / (top ? top : 1))));
                        if (trns) {
                            const std::uint16_t pick[] = {0, 127, 128, 255, 40};
                            // A 1-bit palette takes only 0 and 127. Entries beyond the end of a
                            // tRNS list count as opaque.
                            for (std::uint32_t e = 0; e <= top && e < 5; ++e)
                                image.transparency.push_back(pick[e]);
                        }
                    } else if (trns) {
                        // The colour of the second pixel is the transparent one.
                        for (int c = 0; c < channels; ++c)
                            image.transparency.push_back(image.samples[std::size_t(channels + c)]);
                    }
                    images.push_back(image);
                }
    return images;
}

}  // namespace orvex::testing
