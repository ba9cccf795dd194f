/*
 * Loads the files a map refers to, merges what they hold into the map and completes the parts the
 * parsers leave open. Tilesets and templates are cached by path, so a repeated reference costs
 * neither a read nor a count against the file limit. Placing an object may load its template and
 * append that template's tileset to map.tilesets, after those the map file declares. finish comes
 * last, because it needs the full layer list and the chunks gathered during parsing. Problems are
 * thrown through fail, so a caller that gets a result can go on without checking it.
 */
#include "world/tiled/ReadSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/system/Files.h"
#include "world/tiled/Formats.h"
#include "world/tiled/Gids.h"
#include "world/tiled/MapReader.h"

namespace orvex::tiled {

namespace {

// Each byte is widened before its shift, and the first is the most significant: 00 00 01 00 gives
// 256.
std::uint32_t readBe32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// A PNG's size from its header (signature, then the IHDR chunk); false for other files.
bool pngSize(std::FILE* file, std::int32_t* width, std::int32_t* height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Just enough bytes for the size: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
    // each for width and height.
    unsigned char header[24];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    if (!std::equal(kSignature, kSignature + 8, header) ||
        !std::equal(header + 12, header + 16, "IHDR"))
        return false;
    const std::uint32_t w = readBe32(header + 16), h = readBe32(header + 20);
    // The bound is 4 * 16384 = 65536 pixels a side, so both values fit the signed outputs, which
    // stay untouched on failure.
    if (w == 0 || h == 0 || w > std::uint32_t(ReadLimits::kTileSide) * 4 ||
        h > std::uint32_t(ReadLimits::kTileSide) * 4)
        return false;
    *width = std::int32_t(w);
    *height = std::int32_t(h);
    return true;
}

}  // namespace

// Works on the text of the paths alone, without looking at the disk: "../tiles/a.tsx" named in
// "maps/cave/one.tmx" gives "maps/tiles/a.tsx". Normalizing also matters for the caches, which
// would treat two spellings of one path as two files.
std::string resolvePath(const std::string& fromFile, const std::string& relative) {
    const std::filesystem::path target(relative);
    if (target.is_absolute()) return target.lexically_normal().string();
    return (std::filesystem::path(fromFile).parent_path() / target).lexically_normal().string();
}

std::string ReadSession::readMapFile(const std::string& path) {
    std::string bytes, reason;
    if (!platform::readRegularFile(path, ReadLimits::kFileBytes, "a Tiled file", &bytes, &reason))
        fail({path, ""}, reason);
    return bytes;
}

std::string ReadSession::readReferenced(const std::string& path, const char* what,
                                        const std::string& named, const Where& from) {
    // Counted before the read. A read that fails is then reported at the place that names the
    // file, where the reference can be corrected.
    spendFile(from);
    std::string bytes, reason;
    if (!platform::readRegularFile(path, ReadLimits::kFileBytes, "a Tiled file", &bytes, &reason))
        fail(from, std::string(what) + " " + quoted(named) + " (" + path + "): " + reason);
    return bytes;
}

void ReadSession::checkImage(Image* image, const std::string& named, const Where& from) {
    if (image->source.empty()) return;
    std::string reason;
    std::FILE* file = platform::openRegularFile(image->source, &reason);
    if (!file) fail(from, "image " + quoted(named) + " (" + image->source + "): " + reason);
    // One missing side is enough to replace both with the PNG's own. For another format the sizes
    // stay as they were, and that is no failure.
    if (image->width == 0 || image->height == 0) {
        std::int32_t w = 0, h = 0;
        if (pngSize(file, &w, &h)) {
            image->width = w;
            image->height = h;
        }
    }
    std::fclose(file);
}

void ReadSession::spendFile(const Where& from) {
    // The count goes up first, so the 1024th file still passes and the 1025th fails.
    if (++files_ > ReadLimits::kFiles)
        fail(from, "the map references more than " + std::to_string(ReadLimits::kFiles) +
                       " tileset and template files");
}

void ReadSession::spendCells(std::int64_t cells, const Where& from) {
    // Checking the single layer before adding it keeps the running total small: it can pass the
    // map's limit by one layer at most, far from overflowing.
    if (cells < 0 || cells > ReadLimits::kLayerCells)
        fail(from, std::to_string(cells) + " cells in one layer, more than the reader takes (" +
                       std::to_string(ReadLimits::kLayerCells) + ")");
    cells_ += cells;
    if (cells_ > ReadLimits::kMapCells)
        fail(from, "the map's tile layers have more than " + std::to_string(ReadLimits::kMapCells) +
                       " cells, more than the reader takes");
}

const Tileset& ReadSession::externalTileset(const std::string& path, const std::string& named,
                                            const Where& from) {
    auto found = tilesets_.find(path);
    // The tileset lives on the heap behind a unique_ptr, so the reference stays good while later
    // files join the cache.
    if (found != tilesets_.end()) return *found->second;
    const std::string bytes = readReferenced(path, "tileset", named, from);
    auto tileset = std::make_unique<Tileset>(syntaxOf(bytes, {path, ""}) == Syntax::Xml
                                                 ? readXmlTileset(*this, path, bytes)
                                                 : readJsonTileset(*this, path, bytes));
    tileset->source = path;
    return *tilesets_.emplace(path, std::move(tileset)).first->second;
}

const Template& ReadSession::templateAt(const std::string& path, const std::string& named,
                                        const Where& from) {
    auto found = templates_.find(path);
    if (found != templates_.end()) return *found->second;
    const std::string bytes = readReferenced(path, "template", named, from);
    auto t = std::make_unique<Template>(syntaxOf(bytes, {path, ""}) == Syntax::Xml
                                            ? readXmlTemplate(*this, path, bytes)
                                            : readJsonTemplate(*this, path, bytes));
    // Stored only once fully read. Its address must not change afterwards, because
    // templateTilesets_ uses it as a key.
    return *templates_.emplace(path, std::move(t)).first->second;
}

bool ReadSession::resolve(Cell* cell, std::string* reason) const {
    return resolveCell(cell, map.tilesets, fileTilesets, reason);
}

// Looks for an index remembered from an earlier call, then for a map tileset with the same source,
// and only then appends a new one. Remembering the index keeps many objects of one template from
// adding its tileset again and again.
std::int32_t ReadSession::tilesetForTemplate(const Template& t) {
    auto known = templateTilesets_.find(&t);
    if (known != templateTilesets_.end()) return known->second;
    // A tileset without a source is embedded in its template. Matching on the empty source would
    // confuse it with unrelated embedded tilesets.
    if (!t.tileset.source.empty()) {
        for (std::size_t i = 0; i < map.tilesets.size(); ++i)
            if (map.tilesets[i].source == t.tileset.source)
                return templateTilesets_[&t] = std::int32_t(i);
    }
    // A tileset only the template uses joins the map after all others, as Tiled adds it.
    std::uint64_t next = 1;
    // Finds the first id past every tileset, counting an empty one as one tile: first ids 1 (100
    // tiles) and 101 (0 tiles) give 102. The sums are 64-bit so that they cannot wrap before the
    // cap below.
    for (const Tileset& s : map.tilesets)
        next = std::max<std::uint64_t>(
            next, std::uint64_t(s.firstGid) + std::max<std::uint32_t>(s.tileCount, 1));
    Tileset added = t.tileset;
    added.firstGid = std::uint32_t(std::min<std::uint64_t>(next, 0x0FFFFFFF));
    // This may move the vector's elements, so references into map.tilesets do not survive the
    // call; callers get an index instead.
    map.tilesets.push_back(std::move(added));
    return templateTilesets_[&t] = std::int32_t(map.tilesets.size() - 1);
}

void overlayProperties(Properties* base, const Properties& over) {
    // A match is replaced whole and keeps its position, so the members of a class property are not
    // merged. If a name comes twice in over, the later one wins.
    for (const Property& p : over) {
        auto same = std::find_if(base->begin(), base->end(),
                                 [&](const Property& b) { return b.name == p.name; });
        if (same != base->end())
            *same = p;
        else
            base->push_back(p);
    }
}

Object ReadSession::placeObject(const Object& own, unsigned given, const std::string& templatePath,
                                const std::string& named, const Where& from) {
    if (templatePath.empty()) return own;
    const Template& t = templateAt(templatePath, named, from);
    // Starts from a copy of the template's object; the cached one must stay unchanged for the next
    // object that uses it.
    Object placed = t.object;
    // The template knows its tile by local id, which needs this map's numbering: local id 5 in a
    // tileset starting at 101 becomes gid 106. An object with its own tile skips this, so the
    // template's tileset is not added on its account.
    if (t.hasTile && !(given & kFieldTile)) {
        const std::int32_t index = tilesetForTemplate(t);
        placed.tile.tileset = index;
        placed.tile.gid = map.tilesets[std::size_t(index)].firstGid + t.object.tile.tileId;
    }
    placed.id = own.id;
    placed.templateFile = templatePath;
    if (given & kFieldName) placed.name = own.name;
    if (given & kFieldClass) placed.className = own.className;
    if (given & kFieldX) placed.x = own.x;
    if (given & kFieldY) placed.y = own.y;
    if (given & kFieldWidth) placed.width = own.width;
    if (given & kFieldHeight) placed.height = own.height;
    if (given & kFieldRotation) placed.rotation = own.rotation;
    if (given & kFieldVisible) placed.visible = own.visible;
    // The kind travels with the tile, shape or text that determines it. Where several bits are
    // set, the later block decides the kind.
    if (given & kFieldTile) {
        placed.tile = own.tile;
        placed.kind = own.kind;
    }
    if (given & kFieldShape) {
        placed.kind = own.kind;
        placed.points = own.points;
    }
    if (given & kFieldText) {
        placed.kind = own.kind;
        placed.text = own.text;
    }
    overlayProperties(&placed.properties, own.properties);
    return placed;
}

void finishTileset(Tileset* t, const Where& where) {
    // Sorting brings equal ids together for the duplicate check and puts the highest id last,
    // which the count below relies on.
    std::sort(t->tiles.begin(), t->tiles.end(),
              [](const Tile& a, const Tile& b) { return a.id < b.id; });
    for (std::size_t i = 1; i < t->tiles.size(); ++i)
        if (t->tiles[i].id == t->tiles[i - 1].id)
            fail(where, "tile " + std::to_string(t->tiles[i].id) + " is described twice");
    if (t->imageCollection()) {
        t->columns = 0;
        // Ids in a collection may have gaps, so the count must reach past the highest one: tiles
        // 0, 2 and 7 with a stated count of 3 give 8.
        const std::uint32_t pastLast = t->tiles.empty() ? 0 : t->tiles.back().id + 1;
        t->tileCount = std::max(t->tileCount, pastLast);
        for (Tile& tile : t->tiles) {
            // A missing size means the rest of the image from the tile's offset, or 0 when the
            // offset lies beyond it: a 32-pixel image with x = 8 gives 24.
            if (tile.width == 0) tile.width = std::max(0, tile.image.width - tile.x);
            if (tile.height == 0) tile.height = std::max(0, tile.image.height - tile.y);
        }
    } else {
        if (t->tileWidth <= 0 || t->tileHeight <= 0)
            fail(where, "the tileset's tiles have no size (tilewidth and tileheight)");
        const std::int64_t stepX = std::int64_t(t->tileWidth) + t->spacing;
        const std::int64_t stepY = std::int64_t(t->tileHeight) + t->spacing;
        // Spacing is added because the last tile has none after it. With an image 272 wide, tiles
        // of 32, margin 1 and spacing 2, (272 - 2 + 2) / 34 gives 8 columns; without it the result
        // would be 7.
        if (t->columns <= 0 && t->image.width > 0)
            t->columns = std::int32_t(std::max<std::int64_t>(
                0, (t->image.width - 2 * std::int64_t(t->margin) + t->spacing) / stepX));
        if (t->tileCount == 0 && t->columns > 0 && t->image.height > 0) {
            const std::int64_t rows = std::max<std::int64_t>(
                0, (t->image.height - 2 * std::int64_t(t->margin) + t->spacing) / stepY);
            t->tileCount = std::uint32_t(rows * t->columns);
        }
        for (Tile& tile : t->tiles) {
            // A count still at 0 here means that the size is unknown, so ids cannot be checked
            // against it.
            if (t->tileCount > 0 && tile.id >= t->tileCount)
                fail(where, "tile " + std::to_string(tile.id) + " is beyond the tileset's " +
                                std::to_string(t->tileCount) + " tiles");
            t->tileImage(tile.id, &tile.x, &tile.y, &tile.width, &tile.height);
        }
    }
    // Runs last, once the tile list and the count are final.
    for (const Tile& tile : t->tiles)
        for (const Frame& frame : tile.animation)
            if (!t->hasTile(frame.tileId))
                fail(where, "the animation of tile " + std::to_string(tile.id) + " shows tile " +
                                std::to_string(frame.tileId) + ", which the tileset does not hold");
}

void ReadSession::finish(const Where& where) {
    if (map.infinite) {
        // The bounded grid covering every chunk of every tile layer.
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;
        // Marks whether the box holds a real chunk yet. Growing it from the initial zeros would
        // always include tile (0, 0): a lone 16-wide chunk at x = 32 would give a width of 48
        // instead of 16.
        bool any = false;
        for (const auto& layerChunks : chunks)
            for (const Chunk& c : layerChunks.second) {
                if (c.width == 0 || c.height == 0) continue;
                if (!any) {
                    left = c.x;
                    top = c.y;
                    right = std::int64_t(c.x) + c.width;
                    bottom = std::int64_t(c.y) + c.height;
                    any = true;
                }
                left = std::min<std::int64_t>(left, c.x);
                top = std::min<std::int64_t>(top, c.y);
                right = std::max<std::int64_t>(right, std::int64_t(c.x) + c.width);
                bottom = std::max<std::int64_t>(bottom, std::int64_t(c.y) + c.height);
            }
        const std::int64_t width = right - left, height = bottom - top;
        std::int64_t tileLayers = 0;
        for (const Layer& l : map.layers) tileLayers += l.kind == LayerKind::Tiles;
        // Limits are tested again because distant chunks can span a huge grid while holding few
        // cells. The sides come first, so the products are only formed from sides of at most 65536
        // and do not overflow on them.
        if (width > ReadLimits::kMapSide || height > ReadLimits::kMapSide ||
            width * height > ReadLimits::kLayerCells ||
            width * height * tileLayers > ReadLimits::kMapCells)
            fail(where, "the chunks span " + std::to_string(width) + " x " +
                            std::to_string(height) + " tiles over " + std::to_string(tileLayers) +
                            " layers, more than the reader takes");
        map.width = std::int32_t(width);
        map.height = std::int32_t(height);
        // Cell 0 of each grid stands for this tile, which may have negative coordinates.
        map.originX = std::int32_t(left);
        map.originY = std::int32_t(top);
        for (std::size_t i = 0; i < map.layers.size(); ++i) {
            Layer& layer = map.layers[i];
            if (layer.kind != LayerKind::Tiles) continue;
            layer.width = map.width;
            layer.height = map.height;
            // Tiles that no chunk covers keep the default cell, and a layer without chunks still
            // gets a full grid.
            layer.cells.assign(std::size_t(width * height), Cell{});
            auto found = chunks.find(std::int32_t(i));
            if (found == chunks.end()) continue;
            // Copies row by row, since a chunk's rows are not adjacent in the wider grid. With
            // left = -16, top = 0 and width = 48, row 2 of a chunk at (16, 0) starts at 2 * 48 +
            // 32 = 128. Where chunks overlap, the later one wins.
            for (const Chunk& c : found->second)
                for (std::int32_t y = 0; y < c.height; ++y)
                    std::copy_n(c.cells.begin() + std::ptrdiff_t(y) * c.width, c.width,
                                layer.cells.begin() +
                                    std::ptrdiff_t((c.y - top + y) * width + (c.x - left)));
        }
        chunks.clear();
    }
    for (Layer& layer : map.layers) {
        if (layer.parent < 0) {
            layer.effectiveVisible = layer.visible;
            layer.effectiveOpacity = layer.opacity;
            layer.effectiveOffsetX = layer.offsetX;
            layer.effectiveOffsetY = layer.offsetY;
            layer.effectiveParallaxX = layer.parallaxX;
            layer.effectiveParallaxY = layer.parallaxY;
            continue;
        }
        // A group comes before the layers it holds, so its own values are final here.
        const Layer& group = map.layers[std::size_t(layer.parent)];
        // Offsets add up while opacity and parallax multiply: opacity 0.5 in a group of 0.5 gives
        // 0.25. The group's effective values already include its own ancestors, so one level is
        // enough.
        layer.effectiveVisible = layer.visible && group.effectiveVisible;
        layer.effectiveOpacity = layer.opacity * group.effectiveOpacity;
        layer.effectiveOffsetX = layer.offsetX + group.effectiveOffsetX;
        layer.effectiveOffsetY = layer.offsetY + group.effectiveOffsetY;
        layer.effectiveParallaxX = layer.parallaxX * group.effectiveParallaxX;
        layer.effectiveParallaxY = layer.parallaxY * group.effectiveParallaxY;
    }
}

}  // namespace orvex::tiled
