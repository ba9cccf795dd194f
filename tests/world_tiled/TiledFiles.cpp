/*
 * Builds the bytes and text of small Tiled inputs in memory and writes them to disk. Layer data
 * passes through a chain: ids become little-endian words, the words are optionally compressed, the
 * result is turned into base64, and xmlData or jsonData wraps it in its format's syntax. CSV and
 * per-tile elements skip that chain and print the ids as decimal numbers. Failures to write or
 * compress are thrown as std::runtime_error.
 */
#include "TiledFiles.h"

#include <zlib.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace orvex::testing {

const std::vector<std::string> kXmlEncodings = {"csv",  "base64", "zlib",
                                                "gzip", "zstd",   "elements"};
const std::vector<std::string> kJsonEncodings = {"csv", "base64", "zlib", "gzip", "zstd"};

std::string writeText(const TempFolder& folder, const std::string& name, const std::string& text) {
    const std::string path = folder.file(name);
    // An output stream does not create missing folders, so they must exist before it opens;
    // folders already there are no error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open also leaves the stream in a failed state, so it is caught here too.
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string writePngHeader(const TempFolder& folder, const std::string& name, std::uint32_t width,
                           std::uint32_t height) {
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. The 16 bytes are the 8-byte signature, the chunk length 13 and the chunk type.
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    // PNG stores numbers high byte first: a width of 258 becomes 00 00 01 02.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char(v >> shift));
    bytes += std::string("\x08\x06\0\0\0", 5);
    return writeText(folder, name, bytes);
}

std::string littleEndian(const std::vector<std::uint32_t>& gids) {
    std::string bytes;
    for (std::uint32_t g : gids)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char(g >> shift));
    return bytes;
}

std::string base64(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Going through uint8_t keeps bytes of 0x80 and above from sign-extending into the other
        // bits. A lone final byte 01 gives bits 0x010000, hence "AQ==".
        std::uint32_t bits = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) bits |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) bits |= std::uint8_t(bytes[i + 2]);
        text += kAlphabet[(bits >> 18) & 63];
        text += kAlphabet[(bits >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(bits >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[bits & 63] : '=';
    }
    return text;
}

namespace {

// windowBits also picks the wrapper: 15 gives a zlib stream, and adding 16 gives a gzip one.
std::string deflated(const std::string& bytes, int windowBits) {
    z_stream s{};
    if (deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // The single deflate call below must finish the whole stream, so the buffer is sized for the
    // worst case first and trimmed afterwards.
    std::string out(deflateBound(&s, uLong(bytes.size())) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = uInt(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = uInt(out.size());
    if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

}  // namespace

std::string zlibPacked(const std::string& bytes) { return deflated(bytes, 15); }
std::string gzipPacked(const std::string& bytes) { return deflated(bytes, 15 + 16); }

std::string zstdPacked(const std::string& bytes) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t n = ZSTD_compress(&out[0], out.size(), bytes.data(), bytes.size(), 3);
    // The result is either a size or an error code, so it must be tested before it is used as a
    // length.
    if (ZSTD_isError(n)) throw std::runtime_error("ZSTD_compress failed");
    out.resize(n);
    return out;
}

namespace {

std::string packed(const std::string& encoding, const std::vector<std::uint32_t>& gids) {
    const std::string words = littleEndian(gids);
    if (encoding == "zlib") return base64(zlibPacked(words));
    if (encoding == "gzip") return base64(gzipPacked(words));
    if (encoding == "zstd") return base64(zstdPacked(words));
    // Plain "base64" ends here, as does any name not matched above; callers deal with "csv" and
    // "elements" beforehand.
    return base64(words);
}

std::string csv(const std::vector<std::uint32_t>& gids) {
    std::string text;
    for (std::size_t i = 0; i < gids.size(); ++i) text += (i ? "," : "") + std::to_string(gids[i]);
    return text;
}

}  // namespace

std::string xmlData(const std::string& encoding, const std::vector<std::uint32_t>& gids) {
    if (encoding == "csv") return "<data encoding=\"csv\">\n" + csv(gids) + "\n</data>";
    if (encoding == "elements") {
        std::string text = "<data>";
        for (std::uint32_t g : gids) text += "<tile gid=\"" + std::to_string(g) + "\"/>";
        return text + "</data>";
    }
    const std::string compression = encoding == "base64" ? "" : " compression=\"" + encoding + "\"";
    // The line breaks and spaces around the text mean a reader has to skip whitespace before
    // decoding.
    return "<data encoding=\"base64\"" + compression + ">\n   " + packed(encoding, gids) +
           "\n  </data>";
}

std::string jsonData(const std::string& encoding, const std::vector<std::uint32_t>& gids) {
    if (encoding == "csv") return "\"encoding\": \"csv\", \"data\": [" + csv(gids) + "]";
    // Unlike the XML attribute, this member is written even without compression, as an empty
    // string.
    const std::string compression = encoding == "base64" ? "" : encoding;
    return "\"encoding\": \"base64\", \"compression\": \"" + compression + "\", \"data\": \"" +
           packed(encoding, gids) + "\"";
}

}  // namespace orvex::testing
