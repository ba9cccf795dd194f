/*
 * Finds a tileset's tiles by local id and works out which image, and which part of it, each one
 * shows.
 */
#include "world/tiled/Map.h"

#include <algorithm>

namespace orvex::tiled {

// The binary search relies on ascending ids. It stops at the first id not below the wanted one,
// hence the equality test: among 2, 5 and 9, asking for 4 lands on 5 and gives nullptr.
const Tile* Tileset::findTile(std::uint32_t id) const {
    const auto it =
        std::lower_bound(tiles.begin(), tiles.end(), id,
                         [](const Tile& t, std::uint32_t wanted) { return t.id < wanted; });
    return it != tiles.end() && it->id == id ? &*it : nullptr;
}

bool Tileset::hasTile(std::uint32_t id) const {
    if (imageCollection()) return findTile(id) != nullptr;
    // A tileCount of 0 means unknown, so every id is accepted.
    return tileCount == 0 || id < tileCount;
}

const Image* Tileset::tileImage(std::uint32_t id, std::int32_t* x, std::int32_t* y,
                                std::int32_t* width, std::int32_t* height) const {
    // Also guarantees that findTile below returns a tile.
    if (!hasTile(id)) return nullptr;
    if (imageCollection()) {
        const Tile* tile = findTile(id);
        *x = tile->x;
        *y = tile->y;
        *width = tile->width;
        *height = tile->height;
        return &tile->image;
    }
    // At least 1, so the division is defined. With 8 columns, margin 1, spacing 2 and 16-pixel
    // tiles, id 10 is column 2, row 1: x 37, y 19.
    const std::int64_t perRow = columns > 0 ? columns : 1;
    *x = std::int32_t(margin + std::int64_t(id) % perRow * (tileWidth + spacing));
    *y = std::int32_t(margin + std::int64_t(id) / perRow * (tileHeight + spacing));
    *width = tileWidth;
    *height = tileHeight;
    return &image;
}

}  // namespace orvex::tiled
