// Bitmap files: our own check of the headers (so that a broken or hostile file is refused
// with a reason before any decoder sees it), then the pixels: our own decoder for 16, 24
// and 32 bits per pixel, SDL's for the paletted (1, 2, 4 and 8 bits) and RLE forms
// (decodeIndexedBitmap, in platform/sdl/SdlBitmap.cpp). A file with a PNG signature goes
// to the PNG decoder instead (platform/drawing/PngImage.cpp).
#include "platform/drawing/Bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/LittleEndian.h"
#include "platform/PrintableText.h"
#include "platform/display/FreshMemory.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/PngImage.h"
#include "platform/system/Files.h"
#include "platform/testing/FaultPoints.h"

namespace orvex::platform {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kCoreHeaderBytes = 12;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kLargestHeaderBytes = 124;  // the version 5 header

bool refuse(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
    return false;
}

// 16- and 32-bit files are decoded here rather than by SDL: SDL widens 5- and 6-bit
// channels so that full intensity can come out as 254, and it refuses masks it has no
// format for (4-4-4, 10-10-10). Each channel is widened by repeating its bits, as the
// 16-bit display does, so a 5-6-5 file shows the same colours at every depth. 24-bit
// files, whose bytes are the channels, are read here too: SDL's path through two whole
// surfaces of its own made them the slowest part of loading a sprite sheet.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit ChannelMask(std::uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1u)) ++shift;
        for (std::uint32_t rest = m >> shift; rest & 1u; rest >>= 1) ++bits;
    }
    std::uint8_t widen(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        const std::uint32_t v = (pixel & mask) >> shift & ((bits >= 32 ? 0u : 1u << bits) - 1u);
        if (bits >= 8) return std::uint8_t(v >> (bits - 8));
        std::uint32_t out = 0;
        for (int filled = 0; filled < 8; filled += bits) out = (out << bits) | v;
        return std::uint8_t(out >> ((8 + bits - 1) / bits * bits - 8));
    }
};

// Rows are read a block at a time: the whole pixel data at once would be one more copy
// of a large sheet in memory, each page of it faulted in only to be read once.
constexpr std::size_t kReadBlockBytes = 64 * 1024;

Bitmap* decodeDirect(std::FILE* file, const char* name, const std::uint8_t* header) {
    const std::uint32_t offset = readLe32(header + 10);
    const std::uint8_t* info = header + kFileHeaderBytes;
    const std::int32_t width = std::int32_t(readLe32(info + 4));
    const std::int32_t signedHeight = std::int32_t(readLe32(info + 8));
    const std::uint32_t bits = readLe16(info + 14);
    const std::uint32_t compression = readLe32(info + 16);
    // Plain files have fixed masks; with bit fields a 40-byte header is followed by the
    // three masks, a longer one holds them.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits >= 24) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    if (compression == 3)
        for (int i = 0; i < 3; ++i)
            masks[i] = readLe32(info + kInfoHeaderBytes + 4 * std::size_t(i));
    const ChannelMask red(masks[0]), green(masks[1]), blue(masks[2]);
    // Whole bytes in the usual places: each channel is a byte of the pixel as it stands.
    const bool plainBytes =
        masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;

    const std::int64_t height = signedHeight < 0 ? -std::int64_t(signedHeight) : signedHeight;
    const std::size_t rowBytes = ((std::size_t(width) * bits + 31) / 32) * 4;
    const std::size_t blockRows = std::max<std::size_t>(1, kReadBlockBytes / rowBytes);
    std::vector<std::uint8_t> block;
    Bitmap* bitmap = nullptr;
    try {
        block.resize(rowBytes * std::min<std::size_t>(blockRows, std::size_t(height)));
        bitmap = new Bitmap;
        bitmap->width = width;
        bitmap->height = std::int32_t(height);
        resizeFresh(bitmap->colours, std::size_t(width) * std::size_t(height));
    } catch (const std::bad_alloc&) {
        delete bitmap;
        setErrorDetail(printable(name) + ": out of memory");
        return nullptr;
    }
    if (std::fseek(file, long(offset), SEEK_SET) != 0) {
        delete bitmap;
        setErrorDetail(printable(name) + ": cannot read pixel data");
        return nullptr;
    }
    const std::size_t pixelBytes = bits / 8;
    for (std::int64_t first = 0; first < height;) {
        const std::size_t rows = std::min<std::size_t>(blockRows, std::size_t(height - first));
        if (std::fread(block.data(), 1, rows * rowBytes, file) != rows * rowBytes) {
            delete bitmap;
            setErrorDetail(printable(name) + ": cannot read pixel data");
            return nullptr;
        }
        for (std::size_t r = 0; r < rows; ++r) {
            // Bottom row first unless the height is negative.
            const std::int64_t fileRow = first + std::int64_t(r);
            const std::int64_t y = signedHeight < 0 ? fileRow : height - 1 - fileRow;
            const std::uint8_t* in = block.data() + r * rowBytes;
            ColorRef* out = bitmap->colours.data() + std::size_t(y) * std::size_t(width);
            if (plainBytes) {
                for (std::int32_t x = 0; x < width; ++x, in += pixelBytes)
                    out[x] = rgb(in[2], in[1], in[0]);
                continue;
            }
            for (std::int32_t x = 0; x < width; ++x, in += pixelBytes) {
                const std::uint32_t pixel = pixelBytes == 2 ? readLe16(in) : readLe32(in);
                out[x] = rgb(red.widen(pixel), green.widen(pixel), blue.widen(pixel));
            }
        }
        first += std::int64_t(rows);
    }
    return bitmap;
}

Bitmap* resized(Bitmap* original, std::int32_t w, std::int32_t h) {
    Bitmap* result = nullptr;
    try {
        result = new Bitmap;
        result->width = w;
        result->height = h;
        result->colours.resize(std::size_t(w) * std::size_t(h));
        if (!original->alpha.empty()) result->alpha.resize(result->colours.size());
    } catch (const std::bad_alloc&) {
        delete result;
        return nullptr;
    }
    for (std::int32_t y = 0; y < h; ++y) {
        const std::int32_t sy = std::int32_t(std::int64_t(y) * original->height / h);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t sx = std::int32_t(std::int64_t(x) * original->width / w);
            const std::size_t to = std::size_t(y) * std::size_t(w) + std::size_t(x);
            result->colours[to] = original->at(sx, sy);
            if (!result->alpha.empty())
                result->alpha[to] =
                    original
                        ->alpha[std::size_t(sy) * std::size_t(original->width) + std::size_t(sx)];
        }
    }
    return result;
}

}  // namespace

bool checkBitmapHeaders(const std::uint8_t* data, std::size_t headerBytes, std::uint64_t fileSize,
                        std::string* reason) {
    if (headerBytes < kFileHeaderBytes + 4 || fileSize < kFileHeaderBytes + 4)
        return refuse(reason, "file shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M')
        return refuse(reason, "not a BMP file (no \"BM\" signature)");
    const std::uint32_t offset = readLe32(data + 10);
    const std::uint32_t infoSize = readLe32(data + 14);
    if (infoSize != kCoreHeaderBytes && infoSize < kInfoHeaderBytes)
        return refuse(reason, "unknown bitmap header size");
    if (infoSize > kLargestHeaderBytes) return refuse(reason, "unknown bitmap header size");
    if (fileSize < kFileHeaderBytes + infoSize || headerBytes < kFileHeaderBytes + infoSize)
        return refuse(reason, "file shorter than its headers");

    const std::uint8_t* info = data + kFileHeaderBytes;
    std::int64_t width, height;
    std::uint32_t bits, compression = 0, imageSize = 0;
    if (infoSize == kCoreHeaderBytes) {
        width = readLe16(info + 4);
        height = readLe16(info + 6);
        bits = readLe16(info + 10);
    } else {
        width = std::int32_t(readLe32(info + 4));
        height = std::int32_t(readLe32(info + 8));
        bits = readLe16(info + 14);
        compression = readLe32(info + 16);
        imageSize = readLe32(info + 20);
    }
    if (width <= 0) return refuse(reason, "bitmap width is zero or negative");
    if (height == 0) return refuse(reason, "bitmap height is zero");
    if (height < 0) height = -height;  // top-down rows
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return refuse(reason, "bitmap too large");
    if (std::uint64_t(width) * std::uint64_t(height) > kMaxBitmapPixels)
        return refuse(reason, "bitmap too large");

    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return refuse(reason, "unsupported bits per pixel");
    const bool rle8 = compression == 1, rle4 = compression == 2, fields = compression == 3;
    if (!(compression == 0 || (rle8 && bits == 8) || (rle4 && bits == 4) ||
          (fields && (bits == 16 || bits == 32))))
        return refuse(reason, "unsupported bitmap compression");
    // The decoders skip to the pixels whatever the colour table claims, so a header that
    // lies about its colours would still give a picture: a table running into the pixels
    // or past the end is refused instead. A table longer than the depth can index is no
    // lie when it is all there: only its first entries are used, as other readers do.
    if (infoSize >= kInfoHeaderBytes && bits <= 8) {
        const std::uint32_t clrUsed = readLe32(info + 32);
        const std::uint64_t most = std::uint64_t(1) << bits;
        const std::uint64_t tableEnd =
            kFileHeaderBytes + std::uint64_t(infoSize) + 4 * (clrUsed != 0 ? clrUsed : most);
        if (tableEnd > offset || tableEnd > fileSize)
            return refuse(reason, "colour table runs into the pixels or past the end");
    }

    if (offset < kFileHeaderBytes + infoSize || offset >= fileSize)
        return refuse(reason, "pixel data offset outside the file");
    // The three masks of a 40-byte header follow it, before the pixels.
    if (fields && infoSize < kInfoHeaderBytes + 12 &&
        offset < kFileHeaderBytes + kInfoHeaderBytes + 12)
        return refuse(reason, "bit field masks missing");
    if (imageSize != 0 && std::uint64_t(offset) + imageSize > fileSize)
        return refuse(reason, "truncated: " + std::to_string(fileSize) + " of " +
                                  std::to_string(std::uint64_t(offset) + imageSize) + " bytes");
    if (!rle8 && !rle4) {
        const std::uint64_t rowBytes = ((std::uint64_t(width) * bits + 31) / 32) * 4;
        const std::uint64_t needed = std::uint64_t(offset) + rowBytes * std::uint64_t(height);
        if (needed > fileSize)
            return refuse(reason, "truncated: " + std::to_string(fileSize) + " of " +
                                      std::to_string(needed) + " bytes");
    }
    return true;
}

Bitmap* loadImage(const char* name, std::uint32_t type, std::int32_t width, std::int32_t height,
                  std::uint32_t flags) {
    if (ORVEX_FAULT(loadImage)) {
        setErrorDetail("bitmap loading failed (injected fault)");
        return nullptr;
    }
    if (!name || type != kImageBitmap) return nullptr;
    // There are no bitmap resources on this system: only files can be loaded.
    if (!(flags & kLrLoadFromFile)) {
        setErrorDetail(printable(name) + ": no such resource");
        return nullptr;
    }
    if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        setErrorDetail(printable(name) + ": requested size out of range");
        return nullptr;
    }

    // Only a regular file is opened, without blocking on a FIFO or reading a device, and
    // the one file opened is the one decoded.
    std::string why;
    std::FILE* file = openRegularFile(name, &why);
    if (!file) {
        setErrorDetail(printable(name) + ": " + why);
        return nullptr;
    }
    std::uint8_t header[kFileHeaderBytes + kLargestHeaderBytes] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::string reason;
    Bitmap* bitmap = nullptr;
    // The file's first bytes say what it is, whatever its name says.
    if (isPngSignature(header, got)) {
        bitmap = decodePngBitmap(file, name);
    } else if (size < 0 || !checkBitmapHeaders(header, got, std::uint64_t(size), &reason)) {
        std::fclose(file);
        setErrorDetail(printable(name) + ": " +
                       (size < 0 ? std::string("cannot read file") : reason));
        return nullptr;
    } else {
        const bool coreHeader = readLe32(header + kFileHeaderBytes) == kCoreHeaderBytes;
        const std::uint32_t bits = readLe16(header + kFileHeaderBytes + 14);
        bitmap = !coreHeader && (bits == 16 || bits == 24 || bits == 32)
                     ? decodeDirect(file, name, header)
                     : decodeIndexedBitmap(file, name);
    }
    std::fclose(file);
    if (!bitmap) return nullptr;
    const std::int32_t w = width ? width : bitmap->width;
    const std::int32_t h = height ? height : bitmap->height;
    if (w == bitmap->width && h == bitmap->height) return bitmap;
    if (std::uint64_t(w) * std::uint64_t(h) * 4 > kMaxSurfaceBytes) {
        delete bitmap;
        setErrorDetail(printable(name) + ": requested size too large");
        return nullptr;
    }
    Bitmap* stretched = resized(bitmap, w, h);
    delete bitmap;
    if (!stretched) setErrorDetail(printable(name) + ": out of memory");
    return stretched;
}

bool getBitmapInfo(const Bitmap* bitmap, BitmapInfo* out) {
    if (!bitmap || !out) return false;
    out->width = bitmap->width;
    out->height = bitmap->height;
    return true;
}

bool deleteBitmap(Bitmap* bitmap) {
    if (!bitmap) return false;
    delete bitmap;
    return true;
}

}  // namespace orvex::platform
