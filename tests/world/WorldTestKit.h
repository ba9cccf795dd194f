// Small fixtures for the world tests: worlds with a chosen pixel size, blocks that record
// where they were drawn, and solid pictures with a back-buffer pixel probe.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Display.h"
#include "core/Exception.h"
#include "graphics/Picture.h"
#include "platform/platform.h"
#include "support/Pixels.h"
#include "support/ThrownMessage.h"
#include "world/AbstractWorld.h"
#include "world/MapLayout.h"
#include "world/MapWorld.h"

namespace worldtest {

// A world that only counts its draws and reports the pixel size it is given.
struct PlainWorld : orvex::AbstractWorld {
    PlainWorld(std::uint32_t pixelsAcross, std::uint32_t pixelsDown)
        : pixelW(pixelsAcross), pixelH(pixelsDown) {}
    void draw() override { ++draws; }
    std::uint32_t getPixelWidth() override { return pixelW; }
    std::uint32_t getPixelHeight() override { return pixelH; }
    std::uint32_t pixelW, pixelH;
    int draws = 0;
};

struct DrawCall {
    int tag;
    std::int32_t x, y;
    bool transparent, destinationKeyed;
};

// Records each draw with its tag into a shared log.
struct RecordingBlock : orvex::Block {
    RecordingBlock(int blockTag, std::vector<DrawCall>* drawLog)
        : Block(nullptr), tag(blockTag), log(drawLog) {}
    void draw(std::int32_t x, std::int32_t y, bool transparent, bool destinationKeyed) override {
        log->push_back({tag, x, y, transparent, destinationKeyed});
    }
    int tag;
    std::vector<DrawCall>* log;
};

// A columns x rows map whose cell (c, r) holds block c + r * columns, each block tagged
// with its number, so a draw call tells which cell it was.
struct NumberedMap {
    NumberedMap(std::uint32_t columns, std::uint32_t rows)
        : layout(columns, rows), table(columns * rows) {
        for (std::uint32_t r = 0; r < rows; ++r) {
            for (std::uint32_t c = 0; c < columns; ++c) {
                auto number = std::int32_t(c + r * columns);
                layout.setBlock(std::int32_t(c), std::int32_t(r), number);
                blocks.push_back(new RecordingBlock(number, &log));
                table.setBlock(std::uint32_t(number), blocks.back());
            }
        }
    }
    ~NumberedMap() {
        for (orvex::Block* b : blocks) delete b;
    }
    int column(const DrawCall& call) const { return call.tag % int(layout.getWidth()); }
    int row(const DrawCall& call) const { return call.tag / int(layout.getWidth()); }
    const DrawCall* find(int c, int r) const {
        for (const DrawCall& call : log) {
            if (call.tag == c + r * int(layout.getWidth())) return &call;
        }
        return nullptr;
    }

    orvex::MapLayout layout;
    orvex::BlockTable table;
    std::vector<orvex::Block*> blocks;
    std::vector<DrawCall> log;
};

using orvex::testing::thrownMessage;

// A new picture filled with one colour.
inline orvex::Picture* solidPicture(std::int32_t w, std::int32_t h,
                                    orvex::platform::ColorRef colour) {
    auto* picture = new orvex::Picture(w, h);
    orvex::platform::Surface* s = picture->getSurface();
    orvex::testing::fillRaw(*s, orvex::platform::colourToPixel(s->format(), colour));
    return picture;
}

inline orvex::platform::ColorRef backBufferColour(std::int32_t x, std::int32_t y) {
    const orvex::platform::Surface& s = *orvex::backBuffer;
    return orvex::platform::pixelToColour(s.format(), orvex::testing::rawPixel(s, x, y));
}

// The colour the back buffer shows for a colour written into it.
inline orvex::platform::ColorRef shownAs(orvex::platform::ColorRef colour) {
    orvex::platform::PixelFormat f = orvex::backBuffer->format();
    return orvex::platform::pixelToColour(f, orvex::platform::colourToPixel(f, colour));
}

inline void clearBackBuffer() { orvex::testing::fillRaw(*orvex::backBuffer, 0); }

}  // namespace worldtest
