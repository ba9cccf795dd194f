/*
 * Draws tile layers and image layers by one method: the background offset becomes pixels, each
 * screen direction is described as an Axis, and spansOf turns that into runs. Every row run is
 * then paired with every column run. A tile layer passes each pair to drawBlocks, while an image
 * layer draws its picture once per pair.
 */
#include "world/tiled/LayerWorlds.h"

#include "core/Game.h"
#include "graphics/Image.h"
#include "optical/Optical.h"
#include "world/AbstractWorld.h"
#include "world/tiled/ScreenSpans.h"

namespace orvex::tiled {

TileBlock::TileBlock(IOptical* shown, std::int32_t height, std::int32_t shiftX, std::int32_t shiftY,
                     bool keyedImage)
    : Block(shown), cellHeight(height), offsetX(shiftX), offsetY(shiftY), keyed(keyedImage) {}

void TileBlock::draw(std::int32_t x, std::int32_t y, bool, bool) {
    orvex::Image* shown = optical->getImage();
    // Subtracting the image's height puts its bottom on the cell's bottom. With y 100, a cell
    // height of 32, an image 48 high and no offset, the top is at 84, 16 pixels above the cell.
    drawImage(shown, x + offsetX, y + cellHeight - shown->getHeight() + offsetY, 0, keyed, false);
}

TileLayerWorld::TileLayerWorld(BlockTable* table, MapLayout* cells, std::uint32_t cellWidth,
                               std::uint32_t cellHeight, Reach tileReach)
    : MapWorld(table, cells), reach(tileReach) {
    setBlockSize(cellWidth, cellHeight);
}

void TileLayerWorld::draw() {
    const Axis across{pixelsFromUnits(getBackgroundOffsetX(), worldunits::kAcross, screenWidth),
                      screenWidth,
                      std::int32_t(blockWidth),
                      std::int32_t(layout->getWidth()),
                      reach.left,
                      reach.right,
                      wrapX};
    const Axis down{pixelsFromUnits(getBackgroundOffsetY(), worldunits::kDown, screenHeight),
                    screenHeight,
                    std::int32_t(blockHeight),
                    std::int32_t(layout->getHeight()),
                    reach.up,
                    reach.down,
                    wrapY};
    // The column runs are the same for every row run, so they are worked out once. Two runs each
    // way make four drawBlocks calls; an axis without runs draws nothing.
    const std::vector<Span> columns = spansOf(across);
    for (const Span& rows : spansOf(down))
        for (const Span& run : columns)
            drawBlocks(run.first, rows.first, run.last, rows.last, std::int32_t(run.screen),
                       std::int32_t(rows.screen));
}

// The pointer is kept and used without a null check by the size getters and draw, so the image
// must exist and outlive this world.
ImageLayerWorld::ImageLayerWorld(orvex::Image* shown, bool keyedImage)
    : image(shown), keyed(keyedImage) {}

std::uint32_t ImageLayerWorld::getPixelWidth() { return std::uint32_t(image->getWidth()); }

std::uint32_t ImageLayerWorld::getPixelHeight() { return std::uint32_t(image->getHeight()); }

void ImageLayerWorld::draw() {
    // The image is one cell of a one-cell layer: the runs are the copies on the screen.
    const Axis across{pixelsFromUnits(getBackgroundOffsetX(), worldunits::kAcross, screenWidth),
                      screenWidth,
                      image->getWidth(),
                      1,
                      0,
                      0,
                      wrapX};
    const Axis down{pixelsFromUnits(getBackgroundOffsetY(), worldunits::kDown, screenHeight),
                    screenHeight,
                    image->getHeight(),
                    1,
                    0,
                    0,
                    wrapY};
    // Each span's screen value is one copy's left or top edge: three columns and two rows give six
    // draws.
    const std::vector<Span> columns = spansOf(across);
    for (const Span& row : spansOf(down))
        for (const Span& column : columns)
            drawImage(image, std::int32_t(column.screen), std::int32_t(row.screen), 0, keyed,
                      false);
}

}  // namespace orvex::tiled
