/// @file
/// A tile layer's (or chunk's) data as the file stores it, decoded into raw global tile
/// ids (flip bits included): CSV, base64 over little-endian 32-bit ids, base64 over zlib,
/// gzip or zstd. The number of ids must be exactly what the layer's size needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/tiled/Decompression.h"

namespace orvex::tiled {

/// How the ids are written.
enum class Encoding {
    Elements,  ///< one <tile gid> element per cell (XML only, no encoding attribute)
    Csv,       ///< decimal ids separated by commas
    Base64,    ///< base64 over 4 bytes per id, maybe compressed
};

/// The encoding of that name ("" is Elements in XML; "csv", "base64"); false for others.
bool parseEncoding(const std::string& name, Encoding* encoding);
/// The compression of that name ("" for none; "zlib", "gzip", "zstd"); false for others.
bool parseCompression(const std::string& name, Compression* compression);

/// Decodes CSV or base64 text into exactly count ids; false with *reason otherwise
/// ("CSV data holds 47 tile ids, not 48", "'x' is no base64 character (at 3)", ...).
bool decodeGids(Encoding encoding, Compression compression, const std::string& text,
                std::size_t count, std::vector<std::uint32_t>* gids, std::string* reason);

}  // namespace orvex::tiled
