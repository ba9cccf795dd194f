/*
 * Turns a layer's data text into tile ids in two stages: the parsers map attribute strings to enum
 * values, and decodeGids picks its path by those values. CSV goes straight from digits to ids,
 * while base64 becomes bytes, decompressed if need be, that are joined four at a time into ids.
 * The decoders explain a refusal in *reason; the two parsers only return false and leave their
 * output as it was.
 */
#include "world/tiled/LayerData.h"

#include "world/tiled/Base64.h"

namespace orvex::tiled {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string countReason(const char* format, std::size_t found, std::size_t count) {
    return std::string(format) + " data holds " + (found > count ? "more than " : "") +
           std::to_string(found) + " tile ids, not " + std::to_string(count);
}

bool decodeCsv(const std::string& text, std::size_t count, std::vector<std::uint32_t>* gids,
               std::string* reason) {
    gids->clear();
    gids->reserve(count);
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Each pass takes one id and the comma after it, so the text may end before an id (empty text,
    // a trailing comma) or right after one. "1,,2" is refused because the second comma stands
    // where a digit must.
    for (;;) {
        while (i < n && isSpace(text[i])) ++i;
        if (i == n) break;
        if (text[i] < '0' || text[i] > '9') {
            *reason = "CSV data has '" + std::string(1, text[i]) +
                      "' where a tile id belongs (at " + std::to_string(i) + ")";
            return false;
        }
        std::uint64_t value = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + std::uint64_t(text[i] - '0');
            // Tested after every digit, so value is at most 4294967295 before the next
            // multiplication and the 64-bit sum cannot overflow, however long the digit run is.
            if (value > 0xFFFFFFFFu) {
                *reason = "CSV data has a tile id past 32 bits (at " + std::to_string(i) + ")";
                return false;
            }
            ++i;
        }
        // Tested before the push, so gids never outgrows count and a surplus id ends the scan at
        // once.
        if (gids->size() == count) {
            *reason = countReason("CSV", count + 1, count);
            return false;
        }
        gids->push_back(std::uint32_t(value));
        while (i < n && isSpace(text[i])) ++i;
        if (i == n) break;
        if (text[i] != ',') {
            *reason = "CSV data has '" + std::string(1, text[i]) + "' where a comma belongs (at " +
                      std::to_string(i) + ")";
            return false;
        }
        ++i;  // a comma after the last id is allowed: Tiled ends its rows with one
    }
    // Catches too few ids; empty text passes only when count is 0.
    if (gids->size() != count) {
        *reason = countReason("CSV", gids->size(), count);
        return false;
    }
    return true;
}

}  // namespace

bool parseEncoding(const std::string& name, Encoding* encoding) {
    if (name.empty())
        *encoding = Encoding::Elements;
    else if (name == "csv")
        *encoding = Encoding::Csv;
    else if (name == "base64")
        *encoding = Encoding::Base64;
    else
        return false;
    return true;
}

bool parseCompression(const std::string& name, Compression* compression) {
    if (name.empty())
        *compression = Compression::None;
    else if (name == "zlib")
        *compression = Compression::Zlib;
    else if (name == "gzip")
        *compression = Compression::Gzip;
    else if (name == "zstd")
        *compression = Compression::Zstd;
    else
        return false;
    return true;
}

bool decodeGids(Encoding encoding, Compression compression, const std::string& text,
                std::size_t count, std::vector<std::uint32_t>* gids, std::string* reason) {
    if (encoding == Encoding::Csv) {
        if (compression != Compression::None) {
            *reason = "CSV data cannot be compressed";
            return false;
        }
        return decodeCsv(text, count, gids, reason);
    }
    // Elements has no text to decode, so only Base64 goes on from here.
    if (encoding != Encoding::Base64) {
        *reason = "tile elements are not text data";
        return false;
    }
    const std::size_t expected = count * 4;
    std::string packed, bytes;
    // Uncompressed, the base64 must come to the layer's bytes; compressed, it cannot be
    // longer than its text.
    const std::size_t limit = compression == Compression::None ? expected + 3 : text.size();
    if (!decodeBase64(text, limit, &packed, reason)) return false;
    if (compression == Compression::None) {
        // The loop at the end reads four bytes per id without a bounds check, so the size must
        // match exactly: 48 ids need 192 bytes.
        if (packed.size() != expected) {
            *reason = "base64 data holds " + std::to_string(packed.size()) + " bytes, not the " +
                      std::to_string(expected) + " of " + std::to_string(count) + " tile ids";
            return false;
        }
        bytes.swap(packed);
    } else if (!decompress(packed, compression, expected, &bytes, reason)) {
        return false;
    }
    gids->resize(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Shifting unsigned bytes gives the same ids on a host of either byte order. The bytes 01 00
    // 00 80 become 0x80000001, with the top bit kept.
    for (std::size_t k = 0; k < count; ++k, p += 4)
        (*gids)[k] = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    return true;
}

}  // namespace orvex::tiled
