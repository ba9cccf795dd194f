/// @file
/// One reading of a map: the files it reads (each once, within the reader's limits), the
/// tilesets and templates they hold, the cells spent so far, and the steps that both the
/// XML and the JSON form share once a piece is parsed: placing an object over its
/// template, resolving tile ids, flattening chunks and giving layers their effective
/// values.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/tiled/Map.h"
#include "world/tiled/ReadFailure.h"

namespace orvex::tiled {

/// The fields an object's file sets; a template's values fill in the others.
enum ObjectField : unsigned {
    kFieldName = 1u << 0,
    kFieldClass = 1u << 1,
    kFieldX = 1u << 2,
    kFieldY = 1u << 3,
    kFieldWidth = 1u << 4,
    kFieldHeight = 1u << 5,
    kFieldRotation = 1u << 6,
    kFieldTile = 1u << 7,
    kFieldVisible = 1u << 8,
    kFieldShape = 1u << 9,  ///< kind (point, ellipse, polygon, polyline) and points
    kFieldText = 1u << 10,
};

/// A template file's object and the tileset its tile comes from.
struct Template {
    Object object;         ///< its tile, if any, names local id tile.tileId of `tileset`
    bool hasTile = false;  ///< whether the object is a tile object
    Tileset tileset;       ///< the template's tileset (firstGid as in the template file)
};

/// A part of an infinite map's tile layer, its cells resolved.
struct Chunk {
    std::int32_t x = 0, y = 0, width = 0, height = 0;  ///< in tiles
    std::vector<Cell> cells;                           ///< width * height
};

/// The state of one readMap call.
class ReadSession {
public:
    explicit ReadSession(Map* target) : map(*target) {}

    Map& map;  ///< what is being read
    /// How many of map.tilesets the map file itself declares: its tile ids resolve
    /// against those alone (templates' tilesets come after them).
    std::size_t fileTilesets = 0;
    /// The chunks of each tile layer of an infinite map, by index into map.layers.
    std::map<std::int32_t, std::vector<Chunk>> chunks;

    /// The bytes of the map file itself.
    std::string readMapFile(const std::string& path);
    /// The bytes of a file that `from` names as `what` ("tileset", "template"), counted
    /// against the reader's limit on files.
    std::string readReferenced(const std::string& path, const char* what, const std::string& named,
                               const Where& from);
    /// Checks that image->source (resolved) is a regular file that can be opened, and fills
    /// in a PNG's size when the file gave none. An empty source is left alone.
    void checkImage(Image* image, const std::string& named, const Where& from);

    /// The external tileset at path (resolved), read once; firstGid is left for the map.
    const Tileset& externalTileset(const std::string& path, const std::string& named,
                                   const Where& from);
    /// The template at path (resolved), read once.
    const Template& templateAt(const std::string& path, const std::string& named,
                               const Where& from);

    /// Resolves the cell's tile id against the map's own tilesets; false with *reason
    /// when none of them holds it.
    bool resolve(Cell* cell, std::string* reason) const;
    /// Counts cells against the reader's limit for the whole map, or fails at `from`.
    void spendCells(std::int64_t cells, const Where& from);
    /// Counts one file against the reader's limit, or fails at `from`.
    void spendFile(const Where& from);

    /// The object as the map holds it: `own` (whose file set the fields in `given`) over
    /// the template at templatePath (resolved; "" for none).
    Object placeObject(const Object& own, unsigned given, const std::string& templatePath,
                       const std::string& named, const Where& from);

    /// What remains once everything is parsed: the chunks flattened into layers, and each
    /// layer's effective values. `where` names the map file.
    void finish(const Where& where);

private:
    std::int32_t tilesetForTemplate(const Template& t);

    std::map<std::string, std::unique_ptr<Tileset>> tilesets_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::map<const Template*, std::int32_t> templateTilesets_;  // index in map.tilesets
    std::int32_t files_ = 0;
    std::int64_t cells_ = 0;
};

/// `relative` resolved against the folder of `fromFile` (an absolute path stays as it is),
/// without "." and ".." steps.
std::string resolvePath(const std::string& fromFile, const std::string& relative);

/// Completes a parsed tileset and checks it: columns and tile count from the image where
/// the file leaves them out, every described tile's rectangle, tiles by id (no id twice),
/// animation frames naming tiles of the tileset.
void finishTileset(Tileset* tileset, const Where& where);

/// The properties of `over` replace those of the same name in *base; the others are
/// appended.
void overlayProperties(Properties* base, const Properties& over);

}  // namespace orvex::tiled
