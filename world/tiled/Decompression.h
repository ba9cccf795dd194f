/// @file
/// Unpacking compressed layer data (zlib, gzip, zstd) into at most a known number of
/// bytes: the output is bounded by the layer's size, so that a small file can never
/// unpack into more memory than its layer needs.
#pragma once

#include <cstddef>
#include <string>

namespace orvex::tiled {

/// How layer data is packed.
enum class Compression { None, Zlib, Gzip, Zstd };

/// Unpacks packed into *bytes, which must come to exactly expectedBytes. false with
/// *reason ("zlib data is damaged: ...", "zstd data unpacks to more than 64 bytes", ...)
/// otherwise; None copies.
bool decompress(const std::string& packed, Compression compression, std::size_t expectedBytes,
                std::string* bytes, std::string* reason);

}  // namespace orvex::tiled
