/*
 * Turns an image into the bytes of a BMP file, with 24-bit colour or with 8-bit palette indices.
 * Both writers work out the padded row size, put the headers, then the rows from the bottom up,
 * into one buffer. The file is opened only once that buffer is complete, and the result tells
 * whether all of it was written.
 */
#include "BmpWriter.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/LittleEndian.h"

namespace orvex::assetgen {
namespace {

using platform::appendLe16;
using platform::appendLe32;

void putHeaders(std::vector<std::uint8_t>& out, int width, int height, int bits,
                std::uint32_t tableBytes, std::uint32_t imageBytes) {
    // Pixels start after both headers and the palette: at 54 without one, at 54 + 1024 = 1078 with
    // 256 entries.
    const std::uint32_t offset = 14 + 40 + tableBytes;
    out.push_back('B');
    out.push_back('M');
    appendLe32(out, offset + imageBytes);  // bfSize
    appendLe32(out, 0);                    // bfReserved1, bfReserved2
    appendLe32(out, offset);               // bfOffBits
    appendLe32(out, 40);                   // biSize
    appendLe32(out, static_cast<std::uint32_t>(width));
    appendLe32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
    appendLe16(out, 1);                                   // biPlanes
    appendLe16(out, static_cast<std::uint16_t>(bits));
    appendLe32(out, 0);  // BI_RGB
    appendLe32(out, imageBytes);
    appendLe32(out, 2835);  // 72 dpi
    appendLe32(out, 2835);
    appendLe32(out, bits == 8 ? 256 : 0);  // biClrUsed
    appendLe32(out, 0);                    // biClrImportant
}

bool save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors of the last buffered bytes, such as a full disk; the
    // destructor would drop them silently.
    return static_cast<bool>(file.flush());
}

// Rounds a row up to a multiple of four: 5 pixels of 3 bytes are 15, and (15 + 3) & ~3 gives 16.
std::uint32_t stride(int width, int bytesPerPixel) {
    return (static_cast<std::uint32_t>(width * bytesPerPixel) + 3u) & ~3u;
}

}  // namespace

bool writeBmp24(const std::string& path, const Image& image) {
    const std::uint32_t rowBytes = stride(image.width(), 3);
    std::vector<std::uint8_t> out;
    out.reserve(54 + rowBytes * image.height());
    putHeaders(out, image.width(), image.height(), 24, 0, rowBytes * image.height());
    for (int y = image.height() - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < image.width(); ++x, written += 3) {
            Rgb8 c = image.get(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        // Pads up to the size the headers were given; a 5-pixel row has 15 bytes written and gets
        // one zero.
        for (; written < rowBytes; ++written) out.push_back(0);
    }
    return save(path, out);
}

bool writeBmp8(const std::string& path, const IndexedImage& image) {
    const std::uint32_t rowBytes = stride(image.width, 1);
    std::vector<std::uint8_t> out;
    out.reserve(54 + 1024 + rowBytes * image.height);
    putHeaders(out, image.width, image.height, 8, 1024, rowBytes * image.height);
    // Four bytes an entry, blue first and the last one reserved; the palette needs 256 entries to
    // fill the 1024 bytes announced above.
    for (const Rgb8& c : image.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        // Indices are stored top row first without padding, so row y starts at y * width.
        const std::uint8_t* row = &image.index[static_cast<std::size_t>(y) * image.width];
        out.insert(out.end(), row, row + image.width);
        for (std::uint32_t written = image.width; written < rowBytes; ++written) out.push_back(0);
    }
    return save(path, out);
}

}  // namespace orvex::assetgen
