#include "world/tiled/TileImages.h"

#include <cstring>

#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "platform/display/Colour.h"
#include "platform/display/Surface.h"
#include "world/tiled/ReadFailure.h"

namespace orvex::tiled {

namespace {

// Copies the w x h pixels at (x, y) of source into a new picture, turned as the flips say:
// the pixel at (X, Y) of the result comes from undoing V, then H, then the diagonal.
Picture* flippedCopy(Picture* source, std::int32_t x, std::int32_t y, std::int32_t w,
                     std::int32_t h, std::uint8_t flips) {
    const bool diagonal = (flips & kFlipDiagonal) != 0;
    const std::int32_t outW = diagonal ? h : w;
    const std::int32_t outH = diagonal ? w : h;
    auto* result = new Picture(outW, outH);
    platform::Surface* from = source->getSurface();
    platform::Surface* to = result->getSurface();
    const auto bytes = std::size_t(platform::bytesPerPixel(from->format()));
    const std::uint8_t* src = from->pixels();
    const platform::PixelWrite write = to->write();
    for (std::int32_t row = 0; row < outH; ++row) {
        for (std::int32_t column = 0; column < outW; ++column) {
            const std::int32_t unV = (flips & kFlipVertical) != 0 ? outH - 1 - row : row;
            const std::int32_t unH = (flips & kFlipHorizontal) != 0 ? outW - 1 - column : column;
            const std::int32_t sx = diagonal ? unV : unH;
            const std::int32_t sy = diagonal ? unH : unV;
            std::memcpy(write.row(row) + std::size_t(column) * bytes,
                        src + std::size_t(y + sy) * std::size_t(from->pitch()) +
                            std::size_t(x + sx) * bytes,
                        bytes);
        }
    }
    return result;
}

void keyWith(Picture* picture, const tiled::Image& image) {
    if (image.keyed) {
        const Colour& c = image.transparentColour;
        picture->setTransparentColour(c.red, c.green, c.blue);
    }
}

// Whether the picture is drawn with a colour key: Tiled's `trans`, or the key a PNG's
// transparent pixels came with.
bool hasKey(const Picture* picture) {
    platform::ColorKey key;
    return picture->getSurface()->getColorKey(platform::kColorKeySrcBlt, &key) == platform::kOk;
}

}  // namespace

std::uint8_t flipBitsOf(const Cell& cell) {
    return std::uint8_t((cell.flippedHorizontally ? kFlipHorizontal : 0) |
                        (cell.flippedVertically ? kFlipVertical : 0) |
                        (cell.flippedDiagonally ? kFlipDiagonal : 0));
}

Picture* TileImages::picture(const tiled::Image& image) {
    auto found = pictures.find(image.source);
    if (found != pictures.end()) return found->second;
    auto* loaded = new Picture(image.source.c_str());
    keyWith(loaded, image);
    pictures.emplace(image.source, loaded);
    return loaded;
}

bool TileImages::keyed(std::int32_t tileset, std::uint32_t tileId) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    const tiled::Image* image =
        map.tilesets[std::size_t(tileset)].tileImage(tileId, &x, &y, &w, &h);
    return image != nullptr && keyed(*image);
}

bool TileImages::keyed(const tiled::Image& image) {
    return !image.source.empty() && hasKey(picture(image));
}

orvex::Image* TileImages::image(std::int32_t tileset, std::uint32_t tileId, std::uint8_t flips) {
    const auto key = std::make_tuple(tileset, tileId, flips);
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

    orvex::Image* made = nullptr;
    if (flips == 0) {
        made = new orvex::Image(whole, x, y, x + w, y + h);
    } else {
        Picture* turned = flippedCopy(whole, x, y, w, h, flips);
        // The copy holds the key's pixel values as they were: it takes the same key.
        if (hasKey(whole)) {
            const platform::ColorRef c = whole->getTransparentColour();
            turned->setTransparentColour(platform::redOf(c), platform::greenOf(c),
                                         platform::blueOf(c));
        }
        made = new orvex::Image(turned, 0, 0, turned->getWidth(), turned->getHeight());
    }
    images.emplace(key, made);
    return made;
}

}  // namespace orvex::tiled
