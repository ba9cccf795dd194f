#include "world/tiled/TileImages.h"

#include <cmath>

#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "platform/display/Colour.h"
#include "platform/display/Surface.h"
#include "platform/drawing/TransparentPixels.h"
#include "world/tiled/ReadFailure.h"

namespace orvex::tiled {

namespace {

// Whether the picture is drawn with a colour key: Tiled's `trans`, the key a PNG's
// transparent pixels came with, or the one a made picture's pixels took.
bool hasKey(const Picture* picture) {
    platform::ColorKey key;
    return picture->getSurface()->getColorKey(platform::kColorKeySrcBlt, &key) == platform::kOk;
}

// A new picture of the pixels, keyed as the picture they came from (whose key they keep
// when they can).
Picture* pictureOf(const platform::AlphaPixels& pixels, const Picture* from) {
    auto* made = new Picture(pixels.width, pixels.height);
    platform::ColorKey key;
    const bool keyed =
        from->getSurface()->getColorKey(platform::kColorKeySrcBlt, &key) == platform::kOk;
    platform::writeAlphaPixels(made->getSurface(), pixels, keyed ? &key.low : nullptr);
    made->keyFromSurface();
    return made;
}

// The pixels turned as the flips say: the pixel at (X, Y) of the result comes from undoing
// V, then H, then the diagonal.
platform::AlphaPixels flipped(const platform::AlphaPixels& from, std::uint8_t flips) {
    const bool diagonal = (flips & kFlipDiagonal) != 0;
    platform::AlphaPixels out;
    out.width = diagonal ? from.height : from.width;
    out.height = diagonal ? from.width : from.height;
    out.values.resize(from.values.size());
    out.alpha.resize(from.alpha.size());
    std::size_t i = 0;
    for (std::int32_t row = 0; row < out.height; ++row) {
        for (std::int32_t column = 0; column < out.width; ++column, ++i) {
            const std::int32_t unV = (flips & kFlipVertical) != 0 ? out.height - 1 - row : row;
            const std::int32_t unH =
                (flips & kFlipHorizontal) != 0 ? out.width - 1 - column : column;
            const std::int32_t sx = diagonal ? unV : unH;
            const std::int32_t sy = diagonal ? unH : unV;
            const std::size_t at = std::size_t(sy) * std::size_t(from.width) + std::size_t(sx);
            out.values[i] = from.values[at];
            out.alpha[i] = from.alpha[at];
        }
    }
    return out;
}

}  // namespace

std::uint8_t flipBitsOf(const Cell& cell) {
    return std::uint8_t((cell.flippedHorizontally ? kFlipHorizontal : 0) |
                        (cell.flippedVertically ? kFlipVertical : 0) |
                        (cell.flippedDiagonally ? kFlipDiagonal : 0));
}

std::uint8_t opacityAlpha(double opacity) {
    if (!(opacity > 0)) return 0;
    if (opacity >= 1) return 255;
    // As Tiled's painter takes it: in 256ths, rounded, then scaled to 255ths, cut (0.49 is
    // 124, not 125), so that a translucent layer blends to Tiled's very colours.
    return std::uint8_t((std::lround(opacity * 256) * 255) >> 8);
}

Picture* TileImages::picture(const tiled::Image& image, std::uint8_t opacity) {
    if (opacity == 255) return files.picture(image);
    const auto key = std::make_pair(image.source, opacity);
    auto found = faded.find(key);
    if (found != faded.end()) return found->second;
    // Every pixel's alpha times the opacity, rounded: drawn as a picture with partly
    // transparent pixels is, onto 16- and 32-bit screens.
    Picture* whole = files.picture(image);
    platform::AlphaPixels pixels = platform::readAlphaPixels(
        whole->getSurface(), platform::Rect{0, 0, whole->getWidth(), whole->getHeight()});
    for (std::uint8_t& a : pixels.alpha) a = std::uint8_t((a * opacity + 127) / 255);
    Picture* made = pictureOf(pixels, whole);
    faded.emplace(key, made);
    return made;
}

bool TileImages::keyed(std::int32_t tileset, std::uint32_t tileId, std::uint8_t opacity) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    const tiled::Image* image =
        map.tilesets[std::size_t(tileset)].tileImage(tileId, &x, &y, &w, &h);
    return image != nullptr && keyed(*image, opacity);
}

bool TileImages::keyed(const tiled::Image& image, std::uint8_t opacity) {
    return !image.source.empty() && hasKey(picture(image, opacity));
}

orvex::Image* TileImages::image(std::int32_t tileset, std::uint32_t tileId, std::uint8_t flips,
                                std::uint8_t opacity) {
    const auto key = std::make_tuple(tileset, tileId, flips, opacity);
    auto found = images.find(key);
    if (found != images.end()) return found->second;

    const Tileset& set = map.tilesets[std::size_t(tileset)];
    const Where where{set.source.empty() ? map.file : set.source, "tileset " + quoted(set.name)};
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    const tiled::Image* file = set.tileImage(tileId, &x, &y, &w, &h);
    if (file == nullptr || file->source.empty())
        fail(where, "tile " + std::to_string(tileId) + " has no image");
    if (w <= 0 || h <= 0) fail(where, "tile " + std::to_string(tileId) + " has no pixels");
    Picture* whole = picture(*file);
    if (x < 0 || y < 0 || std::int64_t(x) + w > whole->getWidth() ||
        std::int64_t(y) + h > whole->getHeight()) {
        fail(where, "tile " + std::to_string(tileId) + " at " + std::to_string(x) + "," +
                        std::to_string(y) + " size " + std::to_string(w) + "x" + std::to_string(h) +
                        " lies outside " + file->source + " (" + std::to_string(whole->getWidth()) +
                        "x" + std::to_string(whole->getHeight()) + ")");
    }
    Picture* shown = picture(*file, opacity);

    orvex::Image* made = nullptr;
    if (flips == 0) {
        made = new orvex::Image(shown, x, y, x + w, y + h);
    } else {
        Picture* turned = pictureOf(
            flipped(
                platform::readAlphaPixels(shown->getSurface(), platform::Rect{x, y, x + w, y + h}),
                flips),
            shown);
        made = new orvex::Image(turned, 0, 0, turned->getWidth(), turned->getHeight());
    }
    images.emplace(key, made);
    return made;
}

}  // namespace orvex::tiled
