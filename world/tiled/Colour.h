/// @file
/// A colour as Tiled writes it: "#AARRGGBB", or "#RRGGBB" for an opaque one (the "#" may
/// be left out).
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>

namespace orvex::tiled {

/// @addtogroup tiled
/// @{

/// Eight bits per channel, not premultiplied.
struct Colour {
    std::uint8_t red = 0;      ///< 0-255
    std::uint8_t green = 0;    ///< 0-255
    std::uint8_t blue = 0;     ///< 0-255
    std::uint8_t alpha = 255;  ///< 0 transparent, 255 opaque

    /// Channel-wise equality.
    bool operator==(const Colour& other) const {
        return red == other.red && green == other.green && blue == other.blue &&
               alpha == other.alpha;
    }
    /// Channel-wise inequality.
    bool operator!=(const Colour& other) const { return !(*this == other); }
};

/// Reads "#AARRGGBB", "#RRGGBB", "AARRGGBB" or "RRGGBB" into *colour; false (and *colour
/// untouched) for anything else.
bool parseColour(const std::string& text, Colour* colour);

/// @}

}  // namespace orvex::tiled
#pragma GCC visibility pop
