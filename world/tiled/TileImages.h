/// @file
/// The engine images of a map's tiles: each tileset image (or each image of an image
/// collection) loaded once as a Picture by file name (ImagePictures.h); each opacity below 1 that a
/// layer draws it with made once from it, as a picture whose alphas are the loaded one's times the
/// opacity; and each flipped orientation that the map uses made once, as a picture of its own, when
/// it is first asked for. Made pictures blend and key as the loaded ones do (their partly
/// transparent pixels go too).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "world/tiled/ImagePictures.h"
#include "world/tiled/Map.h"

namespace orvex {
class Image;
class Picture;
}  // namespace orvex

namespace orvex::tiled {

/// Flip bits of a tile orientation, applied as Tiled does: diagonal first, then H, then V.
enum FlipBits : std::uint8_t {
    kFlipHorizontal = 1,
    kFlipVertical = 2,
    kFlipDiagonal = 4,
};

/// The flip bits of a cell.
std::uint8_t flipBitsOf(const Cell& cell);

/// A layer's effective opacity as the alpha its pixels are multiplied by: 0 to 255.
std::uint8_t opacityAlpha(double opacity);

/// Images of the tiles of one map. The pictures and images enter the engine's registries,
/// which delete them at the end, as they do every picture and image of a game.
class TileImages {
public:
    /// The map must outlive this object; the loaded pictures come from files.
    TileImages(const Map& source, ImagePictures& loaded) : map(source), files(loaded) {}

    /// The image of that tile in that orientation, at that opacity (opacityAlpha). Throws
    /// ReadFailure naming the tileset and the reason when it cannot be shown (a tile outside
    /// its image); a picture that cannot be loaded throws the engine's own Exception after
    /// its reason line.
    orvex::Image* image(std::int32_t tileset, std::uint32_t tileId, std::uint8_t flips,
                        std::uint8_t opacity = 255);

    /// Whether the tile's pixels are drawn with its image's colour key at that opacity:
    /// Tiled's `trans` colour, the transparent pixels of a PNG, or an opacity below 255
    /// (loading the picture on first use).
    bool keyed(std::int32_t tileset, std::uint32_t tileId, std::uint8_t opacity = 255);

    /// Whether the picture of an image file is drawn with a colour key, as keyed says.
    bool keyed(const tiled::Image& image, std::uint8_t opacity = 255);

    /// The picture of an image file at that opacity, loaded (and keyed) on first use.
    Picture* picture(const tiled::Image& image, std::uint8_t opacity = 255);

private:
    const Map& map;
    ImagePictures& files;
    std::map<std::pair<std::string, std::uint8_t>, Picture*> faded;  // opacities below 255
    std::map<std::tuple<std::int32_t, std::uint32_t, std::uint8_t, std::uint8_t>, orvex::Image*>
        images;
};

}  // namespace orvex::tiled
