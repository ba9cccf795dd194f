/*
 * Runs two command-line programs on the same map and measures how closely their pictures agree.
 * compareWithTiled reads the map itself, has both programs draw it into a temporary folder, trims
 * and flattens the rasterizer's picture to the engine's form, then walks the two pixel by pixel.
 * The map model is needed beside the pictures because blendedPixels derives from it which pixels
 * may be a little off and which must match exactly. Failures travel back in the Comparison, with
 * drawn left false, and the picture files are kept outside the temporary folder only when the
 * counts are not the expected ones.
 */
#include "TiledComparison.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "support/PngWriter.h"
#include "support/ReadBack.h"
#include "support/TempFolder.h"
#include "world/tiled/MapReader.h"

namespace orvex::testing {
namespace {

namespace fs = std::filesystem;

// Makes text one literal word for the shell that std::system starts. Inside single quotes only a
// single quote is special, so each one closes the quoting, adds an escaped quote and opens it
// again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs program with arguments, no display, its standard error kept.
ViewerRun run(const std::string& program, const std::vector<std::string>& arguments,
              const TempFolder& folder) {
    // Tiled is a Qt program: without a display it needs Qt's offscreen platform, and a
    // private runtime folder keeps Qt from warning about a missing one.
    const std::string runtime = folder.file("runtime");
    fs::create_directories(runtime);
    // Replacing the permissions, not adding to them, leaves the folder open to its owner alone,
    // which Qt expects of a runtime folder.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    std::string command =
        "env -u ORVEX_DRIVER -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
        "XDG_RUNTIME_DIR=" +
        quoted(runtime) + " " + quoted(program);
    for (const std::string& a : arguments) command += " " + quoted(a);
    // The redirections are written outside quoted(), since the shell has to interpret them; only
    // the path after them is quoted.
    command += " >/dev/null 2>" + quoted(folder.file("stderr"));
    ViewerRun result;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A program ended by a signal, or a shell
    // that could not be started, becomes -1, so callers need only test for a value other than 0.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(folder.file("stderr"));
    return result;
}

// A missing file gives an empty picture instead of an error. The error_code overload keeps
// exists() from throwing, and callers see the absence as a width of 0 or as empty bytes.
Rgba readPicture(const std::string& path) {
    std::error_code missing;
    if (!fs::exists(path, missing)) return {};
    return libpngRgba(readBytes(path));
}

// The pixels of a map's tiles, their images read once each, asked whether they are partly
// transparent (neither a colour key nor an alpha of 0 or 255).
class TilePixels {
public:
    // Only a reference is kept, so the map must outlive this object.
    explicit TilePixels(const tiled::Map& shown) : map(shown) {}

    // Whether pixel (x, y) of the image is partly transparent.
    bool partialIn(const tiled::Image& image, std::int32_t x, std::int32_t y) {
        // The cache is keyed by the image's path and also remembers pictures that came back empty,
        // so tilesets sharing a file share one decoding and a missing file is not tried again for
        // each pixel.
        auto found = images.find(image.source);
        if (found == images.end())
            found = images.emplace(image.source, readPicture(image.source)).first;
        const Rgba& pixels = found->second;
        // An empty picture has no valid coordinate, so this test also covers an image that could
        // not be found and keeps the index below within bytes.
        if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) return false;
        const std::uint8_t* p = &pixels.bytes[std::size_t(y * pixels.width + x) * 4];
        const tiled::Colour& key = image.transparentColour;
        // The colour key is tested before alpha: a pixel of the key colour is left out entirely,
        // whatever alpha the file gives it.
        if (image.keyed && p[0] == key.red && p[1] == key.green && p[2] == key.blue) return false;
        return p[3] != 0 && p[3] != 255;
    }

    // Whether pixel (x, y) of the tile, or of any frame it shows, is partly transparent.
    bool partial(const tiled::Cell& cell, std::int32_t x, std::int32_t y) {
        // The time shown is not known here, so the tile's own image and all its animation frames
        // are asked. A pixel partly transparent in just one frame is therefore treated as blended
        // at every time.
        if (partialIn(cell.tileset, cell.tileId, x, y)) return true;
        const tiled::Tile* tile = map.tilesets[std::size_t(cell.tileset)].findTile(cell.tileId);
        if (tile)
            for (const tiled::Frame& f : tile->animation)
                if (partialIn(cell.tileset, f.tileId, x, y)) return true;
        return false;
    }

private:
    const tiled::Map& map;
    std::map<std::string, Rgba> images;

    bool partialIn(std::int32_t tileset, std::uint32_t id, std::int32_t x, std::int32_t y) {
        std::int32_t left = 0, top = 0, w = 0, h = 0;
        const tiled::Image* image =
            map.tilesets[std::size_t(tileset)].tileImage(id, &left, &top, &w, &h);
        // tileImage yields null when the tile has no image; otherwise it sets where the tile
        // starts in its image, which turns tile coordinates into image coordinates.
        return image && partialIn(*image, x + left, y + top);
    }
};

// The pixels onto which a partly transparent tile or image pixel, or any pixel of a layer
// drawn with an opacity below 1, is drawn: there both programs blend. Each holds the count
// of layers blended there (at most 255). An image layer is drawn once, at its offset (the
// samples repeat none).
std::vector<std::uint8_t> blendedPixels(const tiled::Map& map, std::int32_t width,
                                        std::int32_t height) {
    std::vector<std::uint8_t> blended(std::size_t(width) * std::size_t(height), 0);
    const auto blend = [&](std::int64_t x, std::int64_t y) {
        // The index is not checked here: both callers skip points outside the picture first.
        // Counting stops at 255 because one more would wrap the byte to 0 and mark the pixel as
        // unblended.
        std::uint8_t& layers = blended[std::size_t(y * width + x)];
        if (layers < 255) ++layers;
    };
    TilePixels tiles(map);
    for (const tiled::Layer& l : map.layers) {
        if (l.kind == tiled::LayerKind::Image && l.effectiveVisible && !l.image.source.empty()) {
            const Rgba picture = readPicture(l.image.source);
            for (std::int32_t dy = 0; dy < picture.height; ++dy)
                for (std::int32_t dx = 0; dx < picture.width; ++dx) {
                    const std::int64_t x = dx + std::int64_t(l.effectiveOffsetX);
                    const std::int64_t y = dy + std::int64_t(l.effectiveOffsetY);
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    // An opacity below 1 counts wherever the layer's picture lies, even over its
                    // fully transparent pixels; at full opacity the pixel's own alpha decides.
                    if (l.effectiveOpacity < 1 || tiles.partialIn(l.image, dx, dy)) blend(x, y);
                }
        }
        if (l.kind != tiled::LayerKind::Tiles || !l.effectiveVisible) continue;
        for (std::int32_t row = 0; row < l.height; ++row)
            for (std::int32_t column = 0; column < l.width; ++column) {
                const tiled::Cell& c = l.cell(column, row);
                // Empty cells must be passed over before the tileset is looked up, since c.tileset
                // is used as an index on the next line.
                if (c.empty()) continue;
                const tiled::Tileset& t = map.tilesets[std::size_t(c.tileset)];
                std::int32_t sx = 0, sy = 0, w = 0, h = 0;
                if (!t.tileImage(c.tileId, &sx, &sy, &w, &h)) continue;
                // A diagonal flip swaps the axes, so a 16 x 8 tile covers 8 x 16 on the map.
                const std::int32_t outW = c.flippedDiagonally ? h : w;
                const std::int32_t outH = c.flippedDiagonally ? w : h;
                // A tile sits on its cell's bottom-left corner.
                const std::int64_t left = std::int64_t(column) * map.tileWidth + t.offsetX +
                                          std::int64_t(l.effectiveOffsetX);
                // Measured up from the cell's lower edge: with cells 8 high, a tile 16 high in row
                // 0 starts at -8, and its upper half is clipped below.
                const std::int64_t top = std::int64_t(row + 1) * map.tileHeight - outH + t.offsetY +
                                         std::int64_t(l.effectiveOffsetY);
                for (std::int32_t dy = 0; dy < outH; ++dy)
                    for (std::int32_t dx = 0; dx < outW; ++dx) {
                        const std::int64_t x = left + dx, y = top + dy;
                        if (x < 0 || y < 0 || x >= width || y >= height) continue;
                        // The tile's own pixel: the flips undone, V, then H, then the diagonal.
                        const std::int32_t unV = c.flippedVertically ? outH - 1 - dy : dy;
                        const std::int32_t unH = c.flippedHorizontally ? outW - 1 - dx : dx;
                        // The diagonal flip exchanges x and y once the other two are undone. For
                        // an 8 x 8 tile flipped horizontally and diagonally, map pixel (2, 1)
                        // gives unH 5 and unV 1, so the tile's own pixel is (1, 5).
                        const std::int32_t px = c.flippedDiagonally ? unV : unH;
                        const std::int32_t py = c.flippedDiagonally ? unH : unV;
                        if (l.effectiveOpacity < 1 || tiles.partial(c, px, py)) blend(x, y);
                    }
            }
    }
    return blended;
}

// Tiled widens its picture by the layers' offsets, the map's top-left then at (left,
// top) of it (tmxrasterizer's layer offset margins); the engine's picture is the map's
// rectangle alone, and so is what is kept of Tiled's.
Rgba cropped(const Rgba& picture, const tiled::Map& map) {
    // The margins start at 0 and take the largest offset each way. Layers offset by (3, 2) and
    // (-5, 4) give left 5, right 3, top 0 and bottom 4, so a 64 x 48 map is looked for at (5, 0)
    // of a 72 x 52 picture.
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    for (const tiled::Layer& l : map.layers) {
        left = std::max(left, std::int64_t(-l.effectiveOffsetX));
        top = std::max(top, std::int64_t(-l.effectiveOffsetY));
        right = std::max(right, std::int64_t(l.effectiveOffsetX));
        bottom = std::max(bottom, std::int64_t(l.effectiveOffsetY));
    }
    const std::int64_t width = picture.width - left - right;
    const std::int64_t height = picture.height - top - bottom;
    // A picture that does not fit the expected margins is returned whole. The size check in
    // compareWithTiled then reports a mismatch, instead of pixels being compared at a guessed
    // position.
    if (left + right + top + bottom == 0 || width != map.pixelWidth() ||
        height != map.pixelHeight())
        return picture;
    Rgba kept;
    kept.width = std::int32_t(width);
    kept.height = std::int32_t(height);
    for (std::int64_t y = 0; y < height; ++y) {
        const auto row =
            picture.bytes.begin() + std::ptrdiff_t(((y + top) * picture.width + left) * 4);
        kept.bytes.insert(kept.bytes.end(), row, row + std::ptrdiff_t(width * 4));
    }
    return kept;
}

std::string hex(const std::uint8_t* p) {
    // Exactly seven characters and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

void writeRgb(const std::string& path, const Rgba& picture) {
    PngImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.colourType = 2;
    // Steps over four bytes and takes three, so alpha is dropped. The reference has been laid over
    // its background by then, and no information is lost with it.
    for (std::size_t i = 0; i < picture.bytes.size(); i += 4)
        image.samples.insert(image.samples.end(),
                             {picture.bytes[i], picture.bytes[i + 1], picture.bytes[i + 2]});
    const std::vector<std::uint8_t> bytes = encodePng(image);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace

std::string Comparison::summary() const {
    std::ostringstream line;
    if (!drawn) return "not drawn: " + failure;
    if (differ == 0 && blended == 0) {
        line << "all " << pixels << " pixels the same as Tiled's";
    } else if (differ == 0 && apart == 0) {
        // Reached when each unblended pixel matches and the blended ones stay within tolerance;
        // largest shows how much of that tolerance was used.
        line << pixels - blended << " pixels the same as Tiled's and " << blended
             << " blended within two steps (at most " << largest << ")";
    } else {
        line << differ << " of " << pixels - blended << " unblended pixels differ; " << apart
             << " of " << blended << " blended ones are more than two steps apart (at most "
             << largest << ", under " << fewestLayersApart
             << " or more blended layers); the first at " << firstDiffer;
        if (!pictures.empty()) line << "; pictures in " << pictures;
    }
    return line.str();
}

std::string tmxrasterizer() { return ORVEX_TMXRASTERIZER; }

ViewerRun runViewer(const std::vector<std::string>& arguments, const std::string& map,
                    const std::string& out) {
    // Holds just the runtime folder and the standard error of this run; the picture goes to the
    // path the caller chose.
    TempFolder folder;
    std::vector<std::string> all = arguments;
    all.push_back(map);
    all.push_back(out);
    return run(ORVEX_MAPVIEW, all, folder);
}

Comparison compareWithTiled(const std::string& mapPath, const std::string& label,
                            std::uint32_t timeMs, const std::string& keepIn, std::int64_t tiledMs,
                            std::int64_t expectedApart) {
    Comparison result;
    const tiled::MapReading reading = tiled::readMap(mapPath);
    if (!reading.ok()) {
        result.failure = reading.error;
        return result;
    }
    const tiled::Map& map = reading.map;
    TempFolder folder;
    const std::string ours = folder.file("orvex.png"), theirs = folder.file("tiled.png");

    const ViewerRun viewer = runViewer({"--time", std::to_string(timeMs)}, mapPath, ours);
    if (viewer.exitCode != 0) {
        result.failure =
            "orvex-mapview exit " + std::to_string(viewer.exitCode) + ": " + viewer.err;
        return result;
    }
    // A negative tiledMs means the same time for both programs. They can differ because a frame
    // change may need 100 ms in one and 101 in the other.
    std::vector<std::string> arguments = {"--no-smoothing", "--advance-animations",
                                          std::to_string(tiledMs < 0 ? timeMs : tiledMs)};
    // Tiled draws object layers; the engine leaves them to the game.
    for (const tiled::Layer& l : map.layers)
        if (l.kind == tiled::LayerKind::Objects)
            arguments.insert(arguments.end(), {"--hide-layer", l.name});
    arguments.insert(arguments.end(), {mapPath, theirs});
    const ViewerRun tiled = run(tmxrasterizer(), arguments, folder);
    if (tiled.exitCode != 0) {
        result.failure = "tmxrasterizer exit " + std::to_string(tiled.exitCode) + ": " + tiled.err;
        return result;
    }

    const Rgba engine = readPicture(ours);
    Rgba reference = cropped(readPicture(theirs), map);
    // This must hold before the loops below, which index both pictures and the blend counts with
    // the same i.
    if (engine.bytes.empty() || reference.bytes.empty() || engine.width != reference.width ||
        engine.height != reference.height) {
        result.failure = "pictures of " + std::to_string(engine.width) + " x " +
                         std::to_string(engine.height) + " (orvex) and " +
                         std::to_string(reference.width) + " x " +
                         std::to_string(reference.height) + " (tiled)";
        return result;
    }
    result.drawn = true;

    // Tiled's picture over the background the engine fills its screen with.
    const tiled::Colour background =
        map.hasBackgroundColour ? map.backgroundColour : tiled::Colour{0, 0, 0, 255};
    const std::uint8_t under[3] = {background.red, background.green, background.blue};
    // Blends by alpha in whole numbers, adding 127 to round to nearest: a channel of 200 at alpha
    // 128 over 32 gives (25600 + 4064 + 127) / 255 = 116. Alpha 0 leaves the background and 255
    // the picture's own colour.
    for (std::size_t i = 0; i < reference.bytes.size(); i += 4) {
        const unsigned a = reference.bytes[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            reference.bytes[i + c] =
                std::uint8_t((reference.bytes[i + c] * a + under[c] * (255 - a) + 127) / 255);
        reference.bytes[i + 3] = 255;
    }

    const std::vector<std::uint8_t> blended = blendedPixels(map, engine.width, engine.height);
    // Starts as a copy to get the size and alpha; the loop overwrites the three colour channels of
    // each pixel.
    Rgba difference = engine;
    result.pixels = std::int64_t(engine.width) * engine.height;
    for (std::int64_t i = 0; i < result.pixels; ++i) {
        const std::uint8_t* a = &engine.bytes[std::size_t(i) * 4];
        const std::uint8_t* b = &reference.bytes[std::size_t(i) * 4];
        int apart = 0;
        // The worst of the three colour channels decides, so errors in several channels do not add
        // up; alpha is not compared.
        for (int c = 0; c < 3; ++c) apart = std::max(apart, std::abs(int(a[c]) - int(b[c])));
        std::uint8_t* d = &difference.bytes[std::size_t(i) * 4];
        // Dividing the sum by 12 gives a quarter of the mean, at most 63, so the red and yellow
        // marks stand out against it.
        const std::uint8_t grey = std::uint8_t((a[0] + a[1] + a[2]) / 12);
        d[0] = d[1] = d[2] = grey;
        const int layers = blended[std::size_t(i)];
        const bool mixed = layers > 0;
        if (mixed) {
            ++result.blended;
            result.largest = std::max(result.largest, apart);
        }
        if (mixed ? apart <= 2 : apart == 0) continue;
        // Must be tested before either count is raised below. Pixels are visited row by row, so
        // this is the topmost mismatch, and the leftmost in its row.
        if (result.differ + result.apart == 0) {
            const std::int64_t x = i % engine.width, y = i / engine.width;
            result.firstDiffer = "(" + std::to_string(x) + ", " + std::to_string(y) + "): orvex " +
                                 hex(a) + ", tiled " + hex(b);
        }
        if (mixed) {
            // The field starts at 0, which would win any minimum, so the first pixel apart sets it
            // outright.
            if (result.apart == 0 || layers < result.fewestLayersApart)
                result.fewestLayersApart = layers;
            ++result.apart;
            // Blue keeps the dim grey value, which makes the mark yellow.
            d[0] = d[1] = 255;
        } else {
            ++result.differ;
            d[0] = 255;
            d[1] = d[2] = 0;
        }
    }
    // Fewer pixels apart than expected also keeps the pictures, so a changed result shows up in
    // either direction.
    if (result.differ > 0 || result.apart != expectedApart) {
        const fs::path kept = fs::path(keepIn) / label;
        fs::create_directories(kept);
        // The engine's file is copied as it was written, while the other two are encoded from
        // memory: the reference after cropping and flattening, and the marked differences.
        fs::copy_file(ours, kept / "orvex.png", fs::copy_options::overwrite_existing);
        writeRgb((kept / "tiled.png").string(), reference);
        writeRgb((kept / "diff.png").string(), difference);
        result.pictures = fs::absolute(kept).string() + "/{orvex,tiled,diff}.png";
    }
    return result;
}

}  // namespace orvex::testing
