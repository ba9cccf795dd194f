/// @file
/// A Tiled map in memory, as the reader (world/tiled/MapReader.h) gives it: complete and
/// checked, with every file it references already read. Plain data: the map's tile layers
/// and tilesets for a renderer, its objects and properties for the game, which places its
/// sprites from them. Only orthogonal maps drawn right-down exist here.
///
/// Every global tile id in the model has been resolved: a cell or a tile object names the
/// tileset (an index into Map::tilesets) and the tile's local id in it, and the reader has
/// refused any id that no tileset holds. Paths (images, external tilesets, templates, file
/// properties) are resolved against the file that named them.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

#include "world/tiled/Colour.h"
#include "world/tiled/Properties.h"

namespace orvex::tiled {

/// @addtogroup tiled
/// @{

/// One tile placed on a layer or by a tile object: which tile, and how it is flipped.
/// A renderer applies the diagonal flip first (swapping x and y), then the horizontal and
/// the vertical one; the three give the 8 orientations.
struct Cell {
    std::uint32_t gid = 0;             ///< the global tile id without flip bits; 0 = no tile
    std::int32_t tileset = -1;         ///< index into Map::tilesets; -1 when gid is 0
    std::uint32_t tileId = 0;          ///< the tile's local id in that tileset
    bool flippedHorizontally = false;  ///< mirrored left to right
    bool flippedVertically = false;    ///< mirrored top to bottom
    bool flippedDiagonally = false;    ///< mirrored over the top-left to bottom-right diagonal

    /// True when the cell shows no tile.
    bool empty() const { return gid == 0; }
};

/// An image file that a tileset, a tile or an image layer names. Its pixels are not read:
/// the reader has checked that the file exists and is a regular file.
struct Image {
    std::string source;        ///< the resolved path; "" for an image layer without an image
    std::int32_t width = 0;    ///< pixels, as the file states (0 when it does not say)
    std::int32_t height = 0;   ///< pixels, as the file states (0 when it does not say)
    bool keyed = false;        ///< whether transparentColour is a colour key (Tiled's `trans`)
    Colour transparentColour;  ///< the pixels of this colour are transparent, when keyed
};

/// One frame of a tile's animation.
struct Frame {
    std::uint32_t tileId = 0;      ///< a local id in the same tileset
    std::uint32_t durationMs = 0;  ///< how long it shows, in milliseconds
};

/// What a tileset says about one of its tiles (a tileset lists only the tiles it says
/// something about; an image-collection tileset lists every tile it has).
struct Tile {
    std::uint32_t id = 0;   ///< local id in the tileset
    std::string className;  ///< Tiled's class (the file's `class` or `type`); "" when none
    /// The tile's own image, in an image-collection tileset; no source otherwise.
    Image image;
    /// The part of the image the tile shows, in pixels: for an image-collection tile, its
    /// own image (all of it unless the file gives a sub-rectangle); for a tile of a
    /// tileset image, its cell of that image (from margin, spacing and columns). Its left edge.
    std::int32_t x = 0;
    std::int32_t y = 0;            ///< the part's top edge, pixels
    std::int32_t width = 0;        ///< the part's width, pixels
    std::int32_t height = 0;       ///< the part's height, pixels
    std::vector<Frame> animation;  ///< empty when the tile is not animated
    Properties properties;         ///< the tile's own properties
};

/// A set of tiles cut from one image (margin, spacing, columns) or made of one image each
/// (an image collection, columns 0, whose ids may have gaps).
struct Tileset {
    std::uint32_t firstGid = 1;   ///< the global id of its tile 0 in this map
    std::string source;           ///< the resolved path of its .tsx/.tsj file; "" when embedded
    std::string name;             ///< as given in the file
    std::string className;        ///< Tiled's class; "" when none
    std::int32_t tileWidth = 0;   ///< pixels of a tile (the largest, for image collections)
    std::int32_t tileHeight = 0;  ///< pixels
    std::int32_t spacing = 0;     ///< pixels between tiles in the image
    std::int32_t margin = 0;      ///< pixels around the tiles in the image
    /// Tiles in the tileset: for an image collection, one past the largest id. 0 when an
    /// old file gives neither a count nor the image's size.
    std::uint32_t tileCount = 0;
    std::int32_t columns = 0;  ///< tiles per row of the image; 0 for an image collection
    std::int32_t offsetX = 0;  ///< pixels to shift every tile by when drawing (tileoffset)
    std::int32_t offsetY = 0;  ///< pixels, down
    Image image;               ///< the tileset image; no source for an image collection
    std::vector<Tile> tiles;   ///< the tiles the file describes, by ascending id
    Properties properties;     ///< the tileset's own properties

    /// True for an image collection: every tile has an image of its own.
    bool imageCollection() const { return image.source.empty(); }
    /// The tile of that local id among `tiles`, or nullptr when the file says nothing of it.
    const Tile* findTile(std::uint32_t id) const;
    /// Whether the tileset holds a tile of that local id (for an image collection, whether
    /// it lists it).
    bool hasTile(std::uint32_t id) const;
    /// The image a tile of this tileset shows and the part of it, in pixels; nullptr (and
    /// the rectangle untouched) when the tileset has no such tile.
    const Image* tileImage(std::uint32_t id, std::int32_t* x, std::int32_t* y, std::int32_t* width,
                           std::int32_t* height) const;
};

/// What an object is: the shape Tiled draws for it.
enum class ObjectKind {
    Rectangle,  ///< x, y, width, height
    Point,      ///< x, y only
    Ellipse,    ///< within x, y, width, height
    Polygon,    ///< a closed outline through points
    Polyline,   ///< an open line through points
    Text,       ///< text in x, y, width, height
    Tile,       ///< a tile (tile) stretched to width x height, anchored bottom-left
};

/// A point of a polygon or polyline, in pixels relative to its object's x, y.
struct Point {
    double x = 0;  ///< pixels, right
    double y = 0;  ///< pixels, down
};

/// How a text object's lines sit in its box.
enum class HorizontalAlignment { Left, Center, Right, Justify };
/// How a text object's lines sit in its box, vertically.
enum class VerticalAlignment { Top, Center, Bottom };

/// The text of a text object and how it is set.
struct Text {
    std::string text;                       ///< the string, lines separated by '\n'
    std::string fontFamily = "sans-serif";  ///< as named in the file
    std::int32_t pixelSize = 16;            ///< font size in pixels
    bool wrap = false;                      ///< whether lines wrap at the box's width
    Colour colour;                          ///< black unless given
    bool bold = false;                      ///< bold face
    bool italic = false;                    ///< italic face
    bool underline = false;                 ///< underlined
    bool strikeout = false;                 ///< struck through
    bool kerning = true;                    ///< whether kerning is used
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;  ///< in the box
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;         ///< in the box
};

/// One object of an object layer: a spawn point, a trigger, a tile placed freely, a shape
/// or a text. Values from its template, if it has one, are merged in below its own.
struct Object {
    std::int32_t id = 0;    ///< unique in the map; 0 in an old file that gives none
    std::string name;       ///< "" when none
    std::string className;  ///< Tiled's class (the file's `class` or `type`); "" when none
    double x = 0;           ///< pixels from the map's left edge
    double y = 0;           ///< pixels from the map's top edge (a tile object's bottom)
    double width = 0;       ///< pixels
    double height = 0;      ///< pixels
    double rotation = 0;    ///< degrees clockwise around (x, y)
    bool visible = true;    ///< whether Tiled shows it
    ObjectKind kind = ObjectKind::Rectangle;  ///< its shape
    Cell tile;                                ///< the tile, for a tile object; empty otherwise
    std::vector<Point> points;                ///< a polygon's or polyline's points; empty otherwise
    Text text;                                ///< the text, for a text object
    std::string templateFile;                 ///< the resolved path of its template; "" when none
    Properties properties;                    ///< its own properties over its template's
};

/// What a layer is.
enum class LayerKind {
    Tiles,    ///< a grid of cells
    Objects,  ///< an object group
    Image,    ///< one image, maybe repeated
    Group,    ///< holds other layers
};

/// One layer. Map::layers lists them flat in drawing order (a group before the layers it
/// holds), each naming its group: the tree is kept, and the effective values spare a
/// renderer the walk up through the groups.
struct Layer {
    LayerKind kind = LayerKind::Tiles;   ///< which of the parts below is filled in
    std::int32_t id = 0;                 ///< unique in the map; 0 in an old file that gives none
    std::string name;                    ///< as given in the file
    std::string className;               ///< Tiled's class; "" when none
    std::int32_t parent = -1;            ///< index in Map::layers of its group; -1 at the top level
    std::vector<std::int32_t> children;  ///< for a group: indices of the layers it holds
    bool visible = true;                 ///< its own visibility
    double opacity = 1;                  ///< its own opacity, 0-1
    double offsetX = 0;                  ///< its own offset in pixels, right
    double offsetY = 0;                  ///< its own offset in pixels, down
    double parallaxX = 1;                ///< its own scroll factor (1 moves with the map)
    double parallaxY = 1;                ///< its own scroll factor, vertical
    bool hasTintColour = false;          ///< whether tintColour is given
    Colour tintColour;                   ///< its own tint (Tiled's `tintcolor`), when given
    std::string blendMode;               ///< its own blend mode (Tiled's `mode`); "" when none
    Properties properties;               ///< its own properties

    /// Through its groups: visible only when it and every group above it are.
    bool effectiveVisible = true;
    double effectiveOpacity = 1;    ///< its opacity times that of every group above it
    double effectiveOffsetX = 0;    ///< its offset plus that of every group above it
    double effectiveOffsetY = 0;    ///< likewise, vertical
    double effectiveParallaxX = 1;  ///< its factor times that of every group above it
    double effectiveParallaxY = 1;  ///< likewise, vertical

    /// Tile layers: the grid, width x height cells row by row from the top-left. For an
    /// infinite map, the grid covering every chunk of the map (see Map::originX).
    std::int32_t width = 0;
    std::int32_t height = 0;  ///< rows
    std::vector<Cell> cells;  ///< width * height cells

    /// Object groups: the objects in the file's order.
    std::vector<Object> objects;
    /// Object groups: drawn by y ("topdown", the default) or in the file's order ("index").
    bool drawInOrder = false;

    /// Image layers: the image (no source when the layer has none).
    Image image;
    bool repeatX = false;  ///< image layers: repeated across the map horizontally
    bool repeatY = false;  ///< image layers: repeated vertically

    /// The cell at column x, row y of a tile layer (no bounds check).
    const Cell& cell(std::int32_t x, std::int32_t y) const {
        return cells[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

/// The whole map.
struct Map {
    std::string file;             ///< the path it was read from
    std::string version;          ///< the format version the file states ("1.10", "0.99b")
    std::string tiledVersion;     ///< the Tiled version that wrote it; "" when not stated
    std::string className;        ///< Tiled's class; "" when none
    std::int32_t width = 0;       ///< columns of every tile layer
    std::int32_t height = 0;      ///< rows of every tile layer
    std::int32_t tileWidth = 0;   ///< pixels of a grid cell
    std::int32_t tileHeight = 0;  ///< pixels of a grid cell
    /// Whether the file stores its tiles in chunks. The reader has flattened them into
    /// width x height cells whose top-left one is Tiled's tile (originX, originY); objects
    /// keep Tiled's coordinates, so that cell (0, 0) is at pixel
    /// (originX * tileWidth, originY * tileHeight) of the objects' space.
    bool infinite = false;
    std::int32_t originX = 0;          ///< Tiled's column of the cells' column 0 (0 when bounded)
    std::int32_t originY = 0;          ///< Tiled's row of the cells' row 0 (0 when bounded)
    bool hasBackgroundColour = false;  ///< whether backgroundColour is given
    Colour backgroundColour;           ///< the colour behind every layer, when given
    double parallaxOriginX = 0;        ///< pixels: the view position at which parallax is 0
    double parallaxOriginY = 0;        ///< pixels
    std::vector<Tileset> tilesets;     ///< by ascending firstGid (templates' tilesets too)
    std::vector<Layer> layers;         ///< every layer, flat, in drawing order
    Properties properties;             ///< the map's own properties

    /// The map's width in pixels, as its world draws it: columns times tile width.
    std::int64_t pixelWidth() const { return std::int64_t(width) * tileWidth; }
    /// The map's height in pixels: rows times tile height.
    std::int64_t pixelHeight() const { return std::int64_t(height) * tileHeight; }
};

/// @}

}  // namespace orvex::tiled
#pragma GCC visibility pop
