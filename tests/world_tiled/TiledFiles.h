// Writing small Tiled files for the reader's tests: text files in a temporary folder (its
// sub-folders made as needed), layer data in every encoding Tiled writes, and a PNG header
// standing for a tileset image (the reader checks images and reads their size, never their
// pixels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace orvex::testing {

// Writes text to the named file of the folder (sub-folders too); its path.
std::string writeText(const TempFolder& folder, const std::string& name, const std::string& text);
// Writes a PNG signature and header of that size (no pixels); its path.
std::string writePngHeader(const TempFolder& folder, const std::string& name, std::uint32_t width,
                           std::uint32_t height);

// The ids as little-endian 32-bit words, as Tiled packs layer data before base64.
std::string littleEndian(const std::vector<std::uint32_t>& gids);
std::string base64(const std::string& bytes);
std::string zlibPacked(const std::string& bytes);
std::string gzipPacked(const std::string& bytes);
std::string zstdPacked(const std::string& bytes);

// The encodings a layer's data comes in: "csv", "base64", "zlib", "gzip", "zstd" (each
// base64 over the compressed words) and, in XML only, "elements" (<tile gid>).
extern const std::vector<std::string> kXmlEncodings;
extern const std::vector<std::string> kJsonEncodings;

// A <data> element holding the ids in that encoding.
std::string xmlData(const std::string& encoding, const std::vector<std::uint32_t>& gids);
// The JSON members ("encoding", "compression", "data") holding the ids in that encoding.
std::string jsonData(const std::string& encoding, const std::vector<std::uint32_t>& gids);

}  // namespace orvex::testing
