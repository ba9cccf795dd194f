/// @file
/// The transparent pixels of a loaded picture (a PNG's alpha channel or tRNS chunk) as a
/// colour key, so that the keyed blits, their opaque-span tables and the collision masks
/// leave them out as they leave out a colour a game names. In the pixels, one of alpha below
/// 128 holds the key and one of 128 or more its colour, which is what 8-bit screens, blits
/// with a destination key and collision masks see. On a 16- or 32-bit surface the partly
/// transparent ones (alpha 1 to 254) are kept beside the pixels with their alpha and colour
/// (platform/display/PartialPixels.h), and a source-keyed blit from the picture blends them
/// source-over onto its target; the rows without any are drawn keyed, as ever.
///
/// The key is a value of the surface's format that no opaque pixel has once converted to
/// it (two colours of the file may meet in one 16-bit value: the choice is made after the
/// conversion); on an 8-bit surface, an index whose palette colour no opaque pixel shows.
/// When every value is taken (a 16-bit picture of all 65536 values, an 8-bit one showing
/// every colour of the palette), the value the fewest opaque pixels have becomes the key
/// and those pixels take the nearest other value: at 16 bits the one a blue step away, at
/// 8 bits the nearest palette colour that differs. Opaque pixels are never left out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Surface.h"
#include "platform/drawing/DeviceContext.h"

namespace orvex::platform {

/// For a surface holding bitmap at the bitmap's own size (copyBitmapToSurface): when the
/// bitmap has transparent pixels, sets them to a key no opaque pixel has, makes it the
/// surface's source colour key and answers true with *key set. false (the surface as it
/// was) for a bitmap without transparent pixels, a surface of another size, or a palette
/// of one colour.
bool keyTransparentPixels(Surface* surface, const Bitmap* bitmap, std::uint32_t* key);

/// The pixels of a picture as a source-keyed blit from it draws them, one by one: each one's
/// raw value in its surface's format and its alpha, 0 where it shows the source key, 255
/// where it is opaque, and for a partly transparent one its alpha, with its colour as the
/// value. What the engine reads to make pictures of its own from a loaded one (turned,
/// faded) that blend as the loaded one does.
struct AlphaPixels {
    std::int32_t width = 0;             ///< pixels
    std::int32_t height = 0;            ///< pixels
    std::vector<std::uint32_t> values;  ///< width * height raw values, row after row
    std::vector<std::uint8_t> alpha;    ///< width * height alphas, row after row
};

/// The pixels of area of surface (clipped to it).
AlphaPixels readAlphaPixels(const Surface* surface, const Rect& area);

/// Writes pixels into surface, which has their size, keyed as a loaded picture is: the
/// pixels of alpha below 128 take a source key that no other pixel has (preferredKey when
/// that one is free, else chosen as for a loaded picture), and on 16 and 32 bits the partly
/// transparent ones are kept to blend. Unlike a loaded picture, a surface with partly
/// transparent pixels gets a key on 16 and 32 bits even when none lies below 128, so that
/// they blend. false (nothing written) when the sizes differ or no key can be had.
bool writeAlphaPixels(Surface* surface, const AlphaPixels& pixels,
                      const std::uint32_t* preferredKey);

/// Every pixel of the surface whose raw value is from becomes to: the pixels a picture's
/// file made transparent follow the key a game gives it.
void replacePixelValue(Surface* surface, std::uint32_t from, std::uint32_t to);

}  // namespace orvex::platform
