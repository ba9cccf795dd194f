/// @file
/// Base64 (RFC 4648, the standard alphabet) as Tiled writes layer data: whitespace
/// around and between the characters is skipped, padding is optional at the end.
#pragma once

#include <string>

namespace orvex::tiled {

/// Decodes text into *bytes; false with *reason ("base64 character '%' at 12", ...) when
/// it is not base64. At most maxBytes are produced: more is refused the same way.
bool decodeBase64(const std::string& text, std::size_t maxBytes, std::string* bytes,
                  std::string* reason);

}  // namespace orvex::tiled
