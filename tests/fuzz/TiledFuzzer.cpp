// libFuzzer target: any bytes as a Tiled map (XML or JSON, told by the first character)
// beside a tileset, a template and an image it may reference. A map read must hold
// together; a refusal must be one line naming the map.
#include <cstdint>
#include <string>

#include "MalformedMaps.h"
#include "world/tiled/MapReader.h"

namespace {

orvex::testing::TempFolder* folder = nullptr;
std::string casePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static orvex::testing::TempFolder own;
    folder = &own;
    orvex::testing::writeMapSupport(own);
    casePath = own.file("case.tmx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvex::testing::writeText(*folder, "case.tmx",
                              std::string(reinterpret_cast<const char*>(data), size));
    const orvex::tiled::MapReading r = orvex::tiled::readMap(casePath);
    if (!r.ok()) {
        if (r.error.rfind(casePath + ": ", 0) != 0 || r.error.find('\n') != std::string::npos)
            __builtin_trap();
        return 0;
    }
    for (const orvex::tiled::Layer& l : r.map.layers) {
        if (l.kind == orvex::tiled::LayerKind::Tiles &&
            l.cells.size() != std::size_t(l.width) * std::size_t(l.height))
            __builtin_trap();
        for (const orvex::tiled::Cell& c : l.cells)
            if (!c.empty() && (c.tileset < 0 || std::size_t(c.tileset) >= r.map.tilesets.size() ||
                               !r.map.tilesets[std::size_t(c.tileset)].hasTile(c.tileId)))
                __builtin_trap();
    }
    return 0;
}
