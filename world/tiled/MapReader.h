/// @file
/// Reading a Tiled map (.tmx XML or .tmj JSON) and every file it references (.tsx/.tsj
/// tilesets, .tx/.tj templates; images are only checked to be there) into a Map.
/// loadTiledMap reads through it; a game or a tool reads a map alone with it when it
/// needs the model before any world, such as the map's size before setting the screen
/// mode. It needs no display.
///
/// A map that the model cannot hold whole and right is refused with one line that names
/// the file, the place in it (an XML line and element, a JSON path or byte) and the
/// reason: another orientation or render order, a missing or irregular file, an unknown
/// encoding or compression, a wrong data size, a tile id no tileset holds, malformed XML
/// or JSON, sizes past the reader's limits. No input crashes it, hangs it or makes it
/// hold more than its limits allow; decompression stops at the layer's size.
#pragma once
#pragma GCC visibility push(default)

#include <string>

#include "world/tiled/Map.h"

namespace orvex::tiled {

/// @addtogroup tiled
/// @{

/// Limits beyond which a map is refused as absurd rather than read.
struct ReadLimits {
    static constexpr std::uint64_t kFileBytes = 32u << 20;  ///< one file (map, tileset, ...)
    static constexpr std::int64_t kLayerCells = 1 << 22;    ///< cells in one tile layer
    static constexpr std::int64_t kMapCells = 1 << 24;      ///< cells of all tile layers
    static constexpr std::int32_t kMapSide = 1 << 16;       ///< columns or rows, and chunk sides
    static constexpr std::int32_t kTileSide = 1 << 14;      ///< pixels of a tile or image side
    static constexpr std::int32_t kGroupDepth = 64;         ///< groups within groups
    static constexpr std::int32_t kPropertyDepth = 64;      ///< class properties within classes
    static constexpr std::int32_t kFiles = 1024;            ///< tileset and template files
};

/// What readMap gives: the map, or why not.
struct MapReading {
    Map map;            ///< the whole map when error is ""; unspecified otherwise
    std::string error;  ///< "" on success; else one line: "<file>: <place>: <reason>"

    /// True when the map was read.
    bool ok() const { return error.empty(); }
};

/// Reads the map file at path (XML or JSON, told by its first character) and the files
/// it references.
MapReading readMap(const std::string& path);

/// @}

}  // namespace orvex::tiled
#pragma GCC visibility pop
