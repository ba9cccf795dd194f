// Every refusal is one line: the file, the place in it (XML line and element, JSON path
// or byte) and the reason. One table of small broken maps, each with the line it gets.
#include <gtest/gtest.h>

#include <filesystem>

#include "TiledFiles.h"
#include "support/UnusualFiles.h"
#include "world/tiled/MapReader.h"

namespace orvex::tiled {
namespace {

using namespace orvex::testing;

// "@" in a map or an expected line stands for the test's folder.
struct Refusal {
    // Printed with each failed check, so a failure in the shared loop can be traced to its row.
    const char* label;
    // Many rows share a name. The test writes them all into one folder, so a later map replaces an
    // earlier one of the same name, and each must be read before the next is written.
    const char* name;      // the map's file name
    // Written to disk exactly as it stands here; the test expands "@" only in the expected line.
    std::string text;      // the map
    // The test puts the map's path and ": " in front of this in every row, after expanding "@".
    std::string expected;  // the line, after the map's path and ": " (unless it starts with "@")
};

std::string xmlMap(const std::string& inside, const std::string& attributes = "") {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"2\" "
           "height=\"1\" "
           "tilewidth=\"16\" tileheight=\"16\"" +
           attributes + ">\n" + inside + "\n</map>\n";
}

// members follows directly after the tileheight value, so a non-empty one must begin with a comma,
// as kJsonTileset does. An empty string still gives valid JSON.
std::string jsonMap(const std::string& members) {
    return "{ \"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": 2, \"height\": 1,\n"
           "  \"tilewidth\": 16, \"tileheight\": 16" +
           members + " }";
}

const char* kTileset =
    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
    "columns=\"2\"><image source=\"t.png\" width=\"32\" height=\"32\"/></tileset>";
// Refers to the t.tsx that the test writes beforehand. That file also holds four tiles, so JSON
// maps have the same valid ids 1-4 as the XML ones.
const char* kJsonTileset = ", \"tilesets\": [ { \"firstgid\": 1, \"source\": \"t.tsx\" } ]";

std::string xmlLayer(const std::string& data) {
    return xmlMap(std::string(kTileset) + "\n<layer id=\"1\" name=\"l\" width=\"2\" height=\"1\">" +
                  data + "</layer>");
}

// The only layer in the array, so its errors are placed at layers[0]. The fixed part already ends
// in a comma, so members is a plain list of pairs with no comma at either end.
std::string jsonLayer(const std::string& members) {
    return jsonMap(std::string(kJsonTileset) +
                   ", \"layers\": [ { \"type\": \"tilelayer\", \"id\": 1, \"name\": \"l\", " +
                   "\"width\": 2, \"height\": 1, " + members + " } ]");
}

// text with its first `from` changed to `to`.
std::string swapped(std::string text, const std::string& from, const std::string& to) {
    // from has to occur in text: if it doesn't, find returns npos and replace throws
    // std::out_of_range. Only the first match changes, so width="2" swapped in an xmlMap alters
    // the map's own width and not one further down.
    return text.replace(text.find(from), from.size(), to);
}

std::string replaced(std::string text, const std::string& folder) {
    // The search resumes behind the inserted folder, so a folder path that itself contains "@" is
    // not expanded again, which could loop forever. With the folder /tmp/x, "(@/sets)" becomes
    // "(/tmp/x/sets)".
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

std::vector<Refusal> refusals() {
    // Three ids where the layer has room for two, so unpacking runs past the 8 bytes needed.
    const std::string zlibOfThree = base64(zlibPacked(littleEndian({1, 2, 3})));
    // A megabyte of zeros, of which the "zlib cut" row takes only the first 12 base64 characters.
    // Twelve is a multiple of four, so they decode cleanly to 9 bytes: the stream starts properly
    // and then ends too early, instead of failing as bad base64.
    const std::string bomb = base64(zlibPacked(std::string(1 << 20, '\0')));
    return {
        {"isometric", "m.tmx",
         swapped(xmlMap("", " renderorder=\"right-down\""), "orthogonal", "isometric"),
         "line 2, <map>: orientation \"isometric\" is not supported (only orthogonal maps are "
         "read)"},
        {"render order", "m.tmx", xmlMap("", " renderorder=\"left-up\""),
         "line 2, <map>: render order \"left-up\" is not supported (only right-down is read)"},
        {"hexagonal json", "m.tmj", "{ \"orientation\": \"hexagonal\", \"width\": 1 }",
         "orientation \"hexagonal\" is not supported (only orthogonal maps are read)"},
        {"malformed xml", "m.tmx", "<map>\n<layer>\n</map>",
         "line 3: malformed XML: Start-end tags mismatch"},
        {"malformed json", "m.tmj", "{ \"width\": 2,\n \"height\": }",
         "byte 26: malformed JSON: parse error at line 2, column 12: syntax error while parsing "
         "value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {"json number overflow", "m.tmj", "{ \"width\": 1e999 }",
         "malformed JSON: number overflow parsing '1e999'"},
        {"neither", "m.tmx", "\n  width=2", "neither XML nor JSON, not a Tiled file"},
        {"empty", "m.tmx", "", "empty, not a Tiled file"},
        {"not a map", "m.tmx", "<tileset/>",
         "line 1, <tileset>: not a Tiled map (no <map> element)"},
        {"missing size", "m.tmx",
         "<map orientation=\"orthogonal\" width=\"2\" tilewidth=\"16\" tileheight=\"16\"/>",
         "line 1, <map>: the height attribute is missing"},
        {"bad number", "m.tmx", xmlMap("", " parallaxoriginx=\"left\""),
         "line 2, <map>: parallaxoriginx \"left\" is not a number"},
        {"bad colour", "m.tmx", xmlMap("", " backgroundcolor=\"#12345\""),
         "line 2, <map>: backgroundcolor \"#12345\" is not a colour (#AARRGGBB or #RRGGBB)"},
        {"absurd size", "m.tmx", swapped(xmlMap(""), "width=\"2\"", "width=\"9999999\""),
         "line 2, <map>: width 9999999 is outside 1-65536"},
        {"absurd layer", "m.tmx",
         "<map orientation=\"orthogonal\" width=\"4096\" height=\"4096\" tilewidth=\"1\" "
         "tileheight=\"1\">"
         "<layer id=\"1\"><data encoding=\"csv\">0</data></layer></map>",
         "line 1, <data>: 16777216 cells in one layer, more than the reader takes (4194304)"},
        {"unknown encoding", "m.tmx", xmlLayer("<data encoding=\"hex\">00</data>"),
         "line 4, <data>: unknown encoding \"hex\""},
        {"unknown compression", "m.tmx",
         xmlLayer("<data encoding=\"base64\" compression=\"lzma\">AAAA</data>"),
         "line 4, <data>: unknown compression \"lzma\""},
        {"csv short", "m.tmx", xmlLayer("<data encoding=\"csv\">1</data>"),
         "line 4, <data>: CSV data holds 1 tile ids, not 2 (the layer is 2 x 1)"},
        {"csv long", "m.tmx", xmlLayer("<data encoding=\"csv\">1,2,3</data>"),
         "line 4, <data>: CSV data holds more than 3 tile ids, not 2 (the layer is 2 x 1)"},
        {"csv junk", "m.tmx", xmlLayer("<data encoding=\"csv\">1;2</data>"),
         "line 4, <data>: CSV data has ';' where a comma belongs (at 1) (the layer is 2 x 1)"},
        {"base64 short", "m.tmx", xmlLayer("<data encoding=\"base64\">AQAAAA==</data>"),
         "line 4, <data>: base64 data holds 4 bytes, not the 8 of 2 tile ids (the layer is 2 x 1)"},
        {"base64 junk", "m.tmx", xmlLayer("<data encoding=\"base64\">AQA*AAAA</data>"),
         "line 4, <data>: '*' is no base64 character (at 3) (the layer is 2 x 1)"},
        {"zlib size", "m.tmx",
         xmlLayer("<data encoding=\"base64\" compression=\"zlib\">" + zlibOfThree + "</data>"),
         "line 4, <data>: zlib data unpacks to more than the 8 bytes the layer needs (the layer is "
         "2 x 1)"},
        {"decompression bomb", "m.tmx",
         xmlLayer("<data encoding=\"base64\" compression=\"gzip\">" +
                  base64(gzipPacked(std::string(1 << 20, '\0'))) + "</data>"),
         "line 4, <data>: gzip data unpacks to more than the 8 bytes the layer needs (the layer is "
         "2 x 1)"},
        {"zlib damaged", "m.tmx",
         xmlLayer("<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>"),
         "line 4, <data>: zlib data is damaged: unknown compression method (the layer is 2 x 1)"},
        {"zstd damaged", "m.tmx",
         xmlLayer("<data encoding=\"base64\" compression=\"zstd\">AAAAAAAA</data>"),
         "line 4, <data>: zstd data is damaged: Unknown frame descriptor (the layer is 2 x 1)"},
        {"zlib cut", "m.tmx",
         xmlLayer("<data encoding=\"base64\" compression=\"zlib\">" + bomb.substr(0, 12) +
                  "</data>"),
         "line 4, <data>: zlib data is cut short (the layer is 2 x 1)"},
        {"tile elements", "m.tmx", xmlLayer("<data><tile gid=\"1\"/></data>"),
         "line 4, <data>: 1 <tile> elements, not the 2 of 2 x 1 cells"},
        {"gid beyond", "m.tmx", xmlLayer("<data encoding=\"csv\">1,5</data>"),
         "line 4, <data>: cell (1, 0): tile id 5 is beyond every tileset (the last, \"t\", holds "
         "ids 1-4)"},
        {"gid below", "m.tmx",
         swapped(xmlLayer("<data encoding=\"csv\">1,0</data>"), "firstgid=\"1\"", "firstgid=\"3\""),
         "line 4, <data>: cell (0, 0): tile id 1 is beyond every tileset (the first begins at 3)"},
        {"no tileset", "m.tmx",
         "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"1\" "
         "tileheight=\"1\">"
         "<layer><data encoding=\"csv\">1</data></layer></map>",
         "line 1, <data>: cell (0, 0): tile id 1 is beyond every tileset (there is none)"},
        {"object gid beyond", "m.tmx",
         xmlMap(std::string(kTileset) +
                "\n<objectgroup><object id=\"1\" gid=\"9\"/></objectgroup>"),
         "line 4, <object>: tile id 9 is beyond every tileset (the last, \"t\", holds ids 1-4)"},
        {"missing tileset", "m.tmx", xmlMap("<tileset firstgid=\"1\" source=\"sets/gone.tsx\"/>"),
         "line 3, <tileset>: tileset \"sets/gone.tsx\" (@/sets/gone.tsx): cannot be opened: No "
         "such file or "
         "directory"},
        {"folder as tileset", "m.tmx", xmlMap("<tileset firstgid=\"1\" source=\"sets\"/>"),
         "line 3, <tileset>: tileset \"sets\" (@/sets): a folder, not a file"},
        {"missing template", "m.tmx",
         xmlMap("<objectgroup>\n<object id=\"1\" template=\"gone.tx\"/></objectgroup>"),
         "line 4, <object>: template \"gone.tx\" (@/gone.tx): cannot be opened: No such file or "
         "directory"},
        {"unknown property type", "m.tmx",
         xmlMap("<properties><property name=\"p\" type=\"vector\" value=\"1\"/></properties>"),
         "line 3, <property>: unknown property type \"vector\""},
        {"bad int property", "m.tmx",
         xmlMap("<properties><property name=\"p\" type=\"int\" value=\"1.5\"/></properties>"),
         "line 3, <property>: value \"1.5\" is not a whole number"},
        {"bad bool", "m.tmx",
         swapped(xmlLayer("<data encoding=\"csv\">1,1</data>"), "name=\"l\"",
                 "name=\"l\" visible=\"yes\""),
         "line 4, <layer>: visible \"yes\" is neither 0/1 nor true/false"},
        {"bad points", "m.tmx",
         xmlMap("<objectgroup><object id=\"1\"><polygon points=\"0,0 1\"/></object></objectgroup>"),
         "line 3, <polygon>: points: \"1\" is not a point (x,y)"},
        {"animation frame", "m.tmx",
         xmlMap("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" "
                "tilecount=\"4\" columns=\"2\">"
                "<image source=\"t.png\"/><tile id=\"0\"><animation><frame tileid=\"4\" "
                "duration=\"10\"/></animation>"
                "</tile></tileset>"),
         "line 3, <tileset>: the animation of tile 0 shows tile 4, which the tileset does not "
         "hold"},
        {"json wrong type", "m.tmj", jsonMap(", \"infinite\": \"no\""),
         "at infinite: not true or false"},
        {"json unknown compression", "m.tmj",
         jsonLayer("\"encoding\": \"base64\", \"compression\": \"lz4\", \"data\": \"AAAA\""),
         "at layers[0].compression: unknown compression \"lz4\""},
        {"json data size", "m.tmj", jsonLayer("\"data\": [1, 2, 3]"),
         "at layers[0].data: CSV data holds 3 tile ids, not 2 (the layer is 2 x 1)"},
        {"json gid beyond", "m.tmj", jsonLayer("\"data\": [0, 99]"),
         "at layers[0].data: cell (1, 0): tile id 99 is beyond every tileset (the last, \"t\", "
         "holds ids 1-4)"},
        {"json bad id", "m.tmj", jsonLayer("\"data\": [0, -1]"),
         "at layers[0].data[1]: not a tile id (a whole number of 32 bits)"},
        {"json missing tileset", "m.tmj",
         jsonMap(", \"tilesets\": [ { \"firstgid\": 1, \"source\": \"x.tsj\" } ]"),
         "at tilesets[0]: tileset \"x.tsj\" (@/x.tsj): cannot be opened: No such file or "
         "directory"},
        {"json layer type", "m.tmj", jsonMap(", \"layers\": [ { \"type\": \"sprites\" } ]"),
         "at layers[0].type: unknown layer type \"sprites\""},
        {"json deep", "m.tmj", "{ \"a\": " + std::string(400, '[') + std::string(400, ']') + " }",
         "arrays and objects nest deeper than 272"},
    };
}

// Runs the whole table against one folder and compares complete messages, so a change to any
// wording, place or path format shows up here.
TEST(TiledRefusals, EachBrokenMapGetsOneLineNamingTheFileThePlaceAndTheReason) {
    // Declared before the folder, so it is destroyed after it and also spans the folder's removal.
    HangGuard guard;
    TempFolder folder;
    // The tilesets in the table name this image. A missing image is an error of its own, as the
    // next test shows, and would hide the refusal a row is after. 32 x 32 pixels hold the 2 x 2
    // tiles of 16.
    writePngHeader(folder, "t.png", 32, 32);
    // Carries no firstgid, since the map that refers to a tileset supplies it.
    writeText(
        folder, "t.tsx",
        "<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
        "<image source=\"t.png\"/></tileset>");
    // Must exist for the "folder as tileset" row, which expects "a folder, not a file"; without it
    // the name would simply not be found.
    std::filesystem::create_directories(folder.file("sets"));
    for (const Refusal& r : refusals()) {
        const std::string path = writeText(folder, r.name, r.text);
        const MapReading reading = readMap(path);
        const std::string expected = replaced(r.expected, folder.path());
        EXPECT_FALSE(reading.ok()) << r.label;
        EXPECT_EQ(reading.error.find('\n'), std::string::npos) << r.label;
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(reading.error.rfind(path + ": ", 0), 0u) << r.label << ": " << reading.error;
        // The strict check. The ones before it help to tell apart a map that was accepted, a
        // message with a line break and a missing path.
        EXPECT_EQ(reading.error, path + ": " + expected) << r.label;
    }
}

TEST(TiledRefusals, AMissingImageIsNamedWithTheTilesetThatNamesIt) {
    TempFolder folder;
    writeText(folder, "sets/noimage.tsx",
              "<tileset name=\"n\" tilewidth=\"16\" tileheight=\"16\">\n"
              " <image source=\"../art/gone.png\"/></tileset>");
    const MapReading r = readMap(writeText(
        folder, "m.tmx", xmlMap("<tileset firstgid=\"1\" source=\"sets/noimage.tsx\"/>")));
    EXPECT_EQ(r.error,
              folder.file("sets/noimage.tsx") + ": line 2, <image>: image \"../art/gone.png\" (" +
                  folder.file("art/gone.png") + "): cannot be opened: No such file or directory");
}

// Tries each unusual file in three roles, as the map itself, as a tileset and as a layer's image,
// and expects the same reason in all of them.
TEST(TiledRefusals, NamesThatAreNoRegularFilesAreRefusedWithoutBlocking) {
    HangGuard guard;
    UnusualFiles unusual;
    TempFolder folder;
    for (const UnusualFile& f : unusual.all()) {
        EXPECT_EQ(readMap(f.path).error, f.path + ": " + f.reason) << f.label;
        // The path goes into the XML unescaped, so it must not contain characters such as & or a
        // double quote.
        const MapReading viaTileset = readMap(writeText(
            folder, "m.tmx", xmlMap("<tileset firstgid=\"1\" source=\"" + f.path + "\"/>")));
        // The path appears twice, first as the map writes it and then as resolved. Both are
        // expected to be equal, so resolving against the map's folder must leave it unchanged.
        EXPECT_EQ(viaTileset.error, folder.file("m.tmx") + ": line 3, <tileset>: tileset \"" +
                                        f.path + "\" (" + f.path + "): " + f.reason)
            << f.label;
        const MapReading viaImage = readMap(writeText(
            folder, "i.tmx",
            xmlMap("<imagelayer id=\"1\"><image source=\"" + f.path + "\"/></imagelayer>")));
        EXPECT_EQ(viaImage.error, folder.file("i.tmx") + ": line 3, <image>: image \"" + f.path +
                                      "\" (" + f.path + "): " + f.reason)
            << f.label;
    }
}

}  // namespace
}  // namespace orvex::tiled
