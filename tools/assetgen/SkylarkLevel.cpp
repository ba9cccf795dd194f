/*
 * Paints a 256 x 64 tileset picture and composes the XML of the tileset and of a wrapping map that
 * uses it. makeSkylarkLevel builds it all in memory: drawTiles runs one pixel rule per tile, and
 * mapXml has each layout function fill a grid that writeLayer prints as CSV. The Tile ids tie the
 * parts together, since they place a picture in the sheet, name the animation frames and, plus
 * one, fill the map cells. writeSkylarkLevel then saves three files, whose names must match the
 * references inside the XML.
 */
#include "SkylarkLevel.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "Noise.h"
#include "PngWriter.h"

namespace orvex::assetgen {

namespace {

constexpr int kTile = 32, kColumns = 8, kRows = 2;
constexpr int kMapWidth = 64, kMapHeight = 19, kGroundRow = 16;
constexpr float kTwoPi = 6.2831853f;

// Tile ids in the tileset; a map cell holds id + 1 (the tileset's first gid is 1).
enum Tile {
    // The order is the position in the sheet, so inserting a tile moves the pictures after it. Ids
    // 0 to 12 are used, and the 8 x 2 grid has room up to 15.
    StarSmall,
    StarBright,
    HillCrest,
    HillBody,
    Grass,
    Soil,
    Water,  // four frames from here: the animated tile
    Coin = Water + 4,
    Door,
    Player,
};

// Paints one tile from a rule per pixel; black is the colour key.
template <typename Rule>
void paintTile(Image& sheet, int tile, Rule rule) {
    // Ids run left to right, then down: Coin is 10, so its corner is at (64, 32).
    const int left = kTile * (tile % kColumns), top = kTile * (tile / kColumns);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) sheet.set(left + x, top + y, rule(x, y));
}

// Measures from the pixel's centre, hence the half added to each coordinate.
float distance(int x, int y, float cx, float cy) {
    return std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
}

// Texture that repeats every tile, so neighbouring tiles join without a seam.
float grain(int x, int y, std::uint32_t seed) {
    // One lattice cell covers 8 pixels, so a tile spans 4 cells. The period must be that same 4
    // for the texture to wrap at the tile's edge.
    return fbm2(float(x) / 8, float(y) / 8, 3, seed, kTile / 8);
}

Rgb8 hill(int x, int y) {
    return toVisible(Colour{0.16f, 0.36f, 0.24f} * (0.75f + 0.4f * grain(x, y, 21)));
}

Rgb8 soil(int x, int y) {
    return toVisible(Colour{0.42f, 0.28f, 0.16f} * (0.6f + 0.5f * grain(x, y, 22)));
}

void drawTiles(Image& sheet) {
    paintTile(sheet, StarSmall, [](int x, int y) {
        // Full brightness up to 0.75 pixels from the centre, fading to nothing at 3.25.
        const float r = distance(x, y, 10, 12);
        return toGlow(Colour{0.7f, 0.8f, 1.0f} * clamp01(1.3f - r / 2.5f));
    });
    paintTile(sheet, StarBright, [](int x, int y) {
        const float dx = std::fabs(float(x) + 0.5f - 20), dy = std::fabs(float(y) + 0.5f - 16);
        const float core = clamp01(1.4f - std::hypot(dx, dy) / 2.5f);
        // Each product is one arm of a cross. The nearest pixel centres lie 0.5 off the axis and
        // the next 1.5, so an arm is two pixels wide at half strength and fades out 9 pixels from
        // the centre.
        const float rays =
            clamp01(1 - dx) * clamp01(1 - dy / 9) + clamp01(1 - dy) * clamp01(1 - dx / 9);
        return toGlow(Colour{1.0f, 0.95f, 0.8f} * clamp01(core + 0.8f * rays));
    });
    // A row of crests makes a rounded skyline; the rim catches the moonlight.
    paintTile(sheet, HillCrest, [](int x, int y) {
        // The surface is at 18 by the tile's sides and rises to 6 in the middle; y grows
        // downwards. Equal heights at both sides let neighbouring crests in one row meet.
        const float surface = 12 + 6 * std::cos(kTwoPi * (float(x) + 0.5f) / kTile);
        if (float(y) < surface) return Rgb8{};
        if (float(y) < surface + 2) return toVisible(Colour{0.35f, 0.6f, 0.42f});
        return hill(x, y);
    });
    paintTile(sheet, HillBody, hill);
    paintTile(sheet, Grass, [](int x, int y) {
        // The hash takes only the column, so each blade is a solid strip; its top lies between row
        // 2 and row 7.
        const int blade = 2 + int(6 * latticeHash(x, 0, 0, 23));
        if (y < blade) return Rgb8{};
        if (y < 12) return toVisible(Colour{0.25f, 0.7f, 0.2f} * (0.7f + 0.03f * float(y)));
        return soil(x, y);
    });
    paintTile(sheet, Soil, soil);
    // Each frame moves the waves a quarter of a tile, so the fourth leads back to the first.
    for (int frame = 0; frame < 4; ++frame)
        paintTile(sheet, Water + frame, [frame](int x, int y) {
            // One whole sine wave fits the tile, so the surface, between 8 and 12, also joins up
            // with the water tile beside it.
            const float phase = kTwoPi * float(x + 8 * frame) / kTile;
            const float surface = 10 + 2 * std::sin(phase);
            if (float(y) < surface) return Rgb8{};
            const float depth = float(y) - surface;
            const float crest = depth < 2 ? 0.5f : 0;
            return toVisible(Colour{0.1f + crest, 0.35f + crest, 0.8f + crest * 0.4f} *
                             (1 - depth / 40));
        });
    paintTile(sheet, Coin, [](int x, int y) {
        const float r = distance(x, y, 16, 16);
        if (r > 11) return Rgb8{};
        const float light = 0.75f + 0.25f * (16 - float(x + y) / 2) / 16;
        const Colour gold = r > 9 ? Colour{0.7f, 0.5f, 0.1f} : Colour{1.0f, 0.8f, 0.2f};
        if (distance(x, y, 12, 11) < 2) return toVisible(Colour{1, 1, 0.85f});  // shine
        return toVisible(gold * light);
    });
    paintTile(sheet, Door, [](int x, int y) {
        // An arch: straight sides below row 14, a half circle above.
        const bool inside = x >= 5 && x < 27 && (y >= 14 || distance(x, y, 16, 14) < 11);
        if (!inside) return Rgb8{};
        // The frame is tested before the knob and planks, so those only show within it. The dark
        // plank seams then fall at x = 7, 13 and 19.
        const bool frame = x < 7 || x >= 25 || (y < 14 && distance(x, y, 16, 14) > 9);
        if (frame) return toVisible(Colour{0.55f, 0.55f, 0.6f});
        if (distance(x, y, 21, 20) < 1.5f) return toVisible(Colour{1, 0.85f, 0.3f});  // knob
        const float plank = (x - 7) % 6 == 0 ? 0.6f : 1.0f;
        return toVisible(Colour{0.5f, 0.3f, 0.12f} * (plank * (0.8f + 0.3f * grain(x, y, 24))));
    });
    paintTile(sheet, Player, [](int x, int y) {
        // A small bird flying right: a body, a raised wing, an eye and a beak.
        const float bx = (float(x) + 0.5f - 15) / 11, by = (float(y) + 0.5f - 19) / 5;
        // These shapes overlap, and the order of the returns below decides which one is in front:
        // beak, eye, wing, then body.
        const bool body = bx * bx + by * by < 1;
        const bool wing = y >= 6 && y < 18 && x >= 8 && x < 8 + (y - 6);
        const bool beak = x >= 26 && x < 31 && std::abs(y - 18) <= (30 - x) / 2;
        if (beak) return toVisible(Colour{1, 0.75f, 0.1f});
        // Nearly black, but toVisible keeps it off the colour key, so the eye does not become a
        // hole.
        if (distance(x, y, 22, 17) < 1.5f) return toVisible(Colour{0.1f, 0.1f, 0.1f});
        if (wing) return toVisible(Colour{0.85f, 0.35f, 0.2f});
        if (body) return toVisible(Colour{0.95f, 0.5f, 0.25f} * (1.1f - 0.3f * (by + 1)));
        return Rgb8{};
    });
}

using Cells = int[kMapHeight][kMapWidth];

// A wrapping map moves a layer of factor f by f times the map's width each time the view
// goes round, so the sky (0.25) repeats every 16 columns and the hills (0.5) every 32: a
// whole number of repeats, and the wrap shows no seam.
void layOutSky(Cells& cells) {
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < kMapWidth; ++col) {
            const float h = latticeHash(col % 16, row, 0, 31);
            // About 8 cells in 100 get a small star and 3 a bright one. The smaller threshold has
            // to be tested first.
            cells[row][col] = h < 0.08f ? StarSmall + 1 : h < 0.11f ? StarBright + 1 : 0;
        }
}

void layOutHills(Cells& cells) {
    for (int col = 0; col < kMapWidth; ++col) {
        const float t = kTwoPi * float(col % 32) / 32;
        // The height stays within 2 to 7 rows, so the crest lands in rows 9 to 14. For column 0
        // the sum is 1.5 + 0 + 0.84 = 2.34, which rounds to 2: height 5, crest in row 11, body in
        // rows 12 to 15.
        const int height = 3 + int(std::lround(1.5f + 1.5f * std::sin(t) + std::sin(3 * t + 1)));
        cells[kGroundRow - height][col] = HillCrest + 1;
        for (int row = kGroundRow - height + 1; row < kGroundRow; ++row)
            cells[row][col] = HillBody + 1;
    }
}

void layOutGround(Cells& cells) {
    for (int col = 0; col < kMapWidth; ++col) {
        const bool pool = (col >= 14 && col < 17) || (col >= 37 && col < 40);
        // Water is the first frame's id, the one that carries the animation in the tileset.
        cells[kGroundRow][col] = (pool ? Water : Grass) + 1;
        for (int row = kGroundRow + 1; row < kMapHeight; ++row) cells[row][col] = Soil + 1;
    }
}

// The parallax text goes in as a ready-made attribute right after a closing quote, so it must
// bring its own leading space.
void writeLayer(std::ostream& out, int id, const char* name, const char* parallax,
                void (*layOut)(Cells&)) {
    // Zero means an empty cell, so a layout function sets only the cells it wants filled.
    Cells cells{};
    layOut(cells);
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << kMapWidth
        << "\" height=\"" << kMapHeight << "\"" << parallax << ">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < kMapHeight; ++row) {
        for (int col = 0; col < kMapWidth; ++col) {
            out << cells[row][col];
            // Every value but the very last is followed by a comma, also at the end of a row.
            if (row + 1 < kMapHeight || col + 1 < kMapWidth) out << ',';
        }
        out << '\n';
    }
    out << "</data>\n </layer>\n";
}

// Tile ids here are local and start at 0, without the + 1 of the map cells. The trans colour is
// the black that the pixel rules return for see-through parts.
std::string tilesetXml() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"Skylark\" tilewidth=\""
        << kTile << "\" tileheight=\"" << kTile << "\" tilecount=\"" << kColumns * kRows
        << "\" columns=\"" << kColumns << "\">\n"
        << " <image source=\"SkylarkTiles.png\" trans=\"000000\" width=\"" << kTile * kColumns
        << "\" height=\"" << kTile * kRows << "\"/>\n"
        << " <tile id=\"" << Water << "\">\n  <animation>\n";
    for (int frame = 0; frame < 4; ++frame)
        out << "   <frame tileid=\"" << Water + frame << "\" duration=\"150\"/>\n";
    out << "  </animation>\n </tile>\n</tileset>\n";
    return out.str();
}

// The game reads these: the player starts at "start", each "coin" scores its "points",
// and the "door" trigger ends the level with its "message".
void writeObjects(std::ostream& out) {
    out << " <objectgroup id=\"4\" name=\"objects\">\n"
        << "  <object id=\"1\" name=\"start\" x=\"96\" y=\"352\" width=\"32\" height=\"32\"/>\n";
    for (int i = 0; i < 8; ++i) {
        // Positions are in pixels. Coins climb in steps of three, and the highest pays most: i = 2
        // gives x = 704, y = 160 and 50 points. Their ids are 2 to 9, between the start and the
        // door.
        const int x = 320 + 192 * i, y = 352 - 96 * (i % 3);
        out << "  <object id=\"" << i + 2 << "\" type=\"coin\" x=\"" << x << "\" y=\"" << y
            << "\" width=\"32\" height=\"32\">\n   <properties>\n"
            << "    <property name=\"points\" type=\"int\" value=\"" << (i % 3 == 2 ? 50 : 10)
            << "\"/>\n   </properties>\n  </object>\n";
    }
    // The door's lower edge is at 480 + 32 = 512, the top of ground row 16.
    out << "  <object id=\"10\" name=\"door\" type=\"trigger\" x=\"1920\" y=\"480\" width=\"32\" "
           "height=\"32\">\n   <properties>\n"
        << "    <property name=\"message\" value=\"Home at last\"/>\n"
        << "   </properties>\n  </object>\n </objectgroup>\n";
}

std::string mapXml() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\""
        << kMapWidth << "\" height=\"" << kMapHeight << "\" tilewidth=\"" << kTile
        << "\" tileheight=\"" << kTile
        << "\" infinite=\"0\" backgroundcolor=\"#141c3c\" nextlayerid=\"5\" nextobjectid=\"11\">\n"
        << " <properties>\n  <property name=\"wrapx\" type=\"bool\" value=\"true\"/>\n"
        << " </properties>\n <tileset firstgid=\"1\" source=\"Skylark.tsx\"/>\n";
    // Layers are drawn in file order, so the sky comes first. The factors must agree with the 16
    // and 32 column repeats in the layout functions. A further layer or object also means raising
    // nextlayerid or nextobjectid above.
    writeLayer(out, 1, "sky", " parallaxx=\"0.25\"", layOutSky);
    writeLayer(out, 2, "hills", " parallaxx=\"0.5\"", layOutHills);
    writeLayer(out, 3, "ground", "", layOutGround);
    writeObjects(out);
    out << "</map>\n";
    return out.str();
}

// Replaces an existing file. Binary mode keeps the line ends the same on every platform, and
// closing before the test lets a failed final flush count as a failure too.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    return bool(file);
}

}  // namespace

SkylarkLevel makeSkylarkLevel() {
    SkylarkLevel level{Image(kTile * kColumns, kTile * kRows), tilesetXml(), mapXml()};
    drawTiles(level.tiles);
    return level;
}

// Returns the path of the first file that could not be written, or an empty string on success. It
// stops at that file, and those already written stay. The map goes last, after the files it
// depends on.
std::string writeSkylarkLevel(const SkylarkLevel& level, const std::string& folder) {
    const std::string base = folder + "/";
    if (!writePng(base + "SkylarkTiles.png", level.tiles)) return base + "SkylarkTiles.png";
    if (!writeText(base + "Skylark.tsx", level.tileset)) return base + "Skylark.tsx";
    if (!writeText(base + "Skylark.tmx", level.map)) return base + "Skylark.tmx";
    return {};
}

}  // namespace orvex::assetgen
