#include "world/MapWorld.h"

#include <limits>

#include "core/BaseInit.h"
#include "core/Display.h"
#include "core/Exception.h"
#include "core/Game.h"
#include "world/ComposedLayer.h"
#include "world/MapLayout.h"

namespace orvex {

MapWorld::MapWorld(BlockTable* table, MapLayout* cells) : layout(cells), blocks(table) {
    // Checked before setBlockSize(), which reads the layout's dimensions. A null block table is
    // accepted here and refused only when drawing.
    if (layout == nullptr) throw Exception("Map world needs a layout.");
    setBlockSize(32, 32);
}

MapWorld::~MapWorld() { delete composed; }

void MapWorld::setBlockSize(std::uint32_t newWidth, std::uint32_t newHeight) {
    // Every cell position in draw() is divided by these.
    if (newWidth == 0 || newHeight == 0) throw Exception("Block size must not be zero.");
    blockWidth = newWidth;
    blockHeight = newHeight;
    // The conversion uses the current screen size: 100 columns of 32 pixels make a world 3200
    // units wide on an 800-pixel-wide screen, but 1600 units on a 1600-pixel one. After a change
    // of display mode the size stays as it was until this is called again.
    setSize(
        float(double(layout->getWidth()) * double(screenToWorldX(std::int32_t(newWidth), true))),
        float(double(layout->getHeight()) * double(screenToWorldY(std::int32_t(newHeight), true))));
}

// Replaces the picture's size in the base class's view limit and offset calculations, so the map
// scrolls without a picture.
std::uint32_t MapWorld::getPixelWidth() { return layout->getWidth() * blockWidth; }

std::uint32_t MapWorld::getPixelHeight() { return layout->getHeight() * blockHeight; }

namespace {
// The screen's far edge in map pixels; saturates rather than overflowing on offsets that
// no map reaches (the bounds checks then refuse the cells).
std::int32_t farEdge(std::int32_t screenPixels, std::int32_t offsetPixels) {
    std::int64_t edge = std::int64_t(screenPixels) + std::int64_t(offsetPixels);
    if (edge > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (edge < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(edge);
}
}  // namespace

void MapWorld::draw() {
    const auto blockW = std::int32_t(blockWidth);
    const auto blockH = std::int32_t(blockHeight);
    if (blockW <= 0 || blockH <= 0) throw Exception("Block size must not be zero.");

    const std::int32_t offsetYPixels = worldToScreenY(getBackgroundOffsetY(), true);
    const std::int32_t offsetXPixels = worldToScreenX(getBackgroundOffsetX(), true);
    const std::int32_t right = farEdge(screenWidth, offsetXPixels);
    const std::int32_t bottom = farEdge(screenHeight, offsetYPixels);

    const std::int32_t firstColumn = offsetXPixels / blockW;
    const std::int32_t firstRow = offsetYPixels / blockH;
    const std::int32_t lastColumn = right / blockW;
    const std::int32_t lastRow = bottom / blockH;

    const std::int32_t insetX = offsetXPixels - firstColumn * blockW;
    const std::int32_t insetY = offsetYPixels - firstRow * blockH;
    if (insetX < 0) throw Exception("Invalid offset X");
    if (insetY < 0) throw Exception("Invalid offset Y");
    if (insetX > blockW - 1) throw Exception("Invalid offset X");
    if (insetY > blockH - 1) throw Exception("Invalid offset Y");

    if (composing != Composing::Never &&
        drawComposed(firstColumn, firstRow, lastColumn, lastRow, offsetXPixels, offsetYPixels))
        return;

    if (!wrapX && !wrapY) {
        drawBlocks(firstColumn, firstRow, lastColumn, lastRow, -insetX, -insetY);
        return;
    }

    const auto mapColumns = std::int32_t(layout->getWidth());
    const auto mapRows = std::int32_t(layout->getHeight());
    const std::int32_t shownLastColumn = lastColumn >= mapColumns ? mapColumns - 1 : lastColumn;
    const std::int32_t shownLastRow = lastRow >= mapRows ? mapRows - 1 : lastRow;
    drawBlocks(firstColumn, firstRow, shownLastColumn, shownLastRow, -insetX, -insetY);

    // Beyond the map's right and bottom edges its left and top edges continue.
    const std::int32_t extraColumns = lastColumn - shownLastColumn;
    const std::int32_t extraRows = lastRow - shownLastRow;
    const std::int32_t drawnWidth = (shownLastColumn - firstColumn + 1) * blockW;
    const std::int32_t drawnHeight = (shownLastRow - firstRow + 1) * blockH;
    const bool pastRight = lastColumn >= mapColumns;
    const bool pastBottom = lastRow >= mapRows;
    if (pastRight)
        drawBlocks(0, firstRow, extraColumns, shownLastRow, drawnWidth - insetX, -insetY);
    if (pastBottom)
        drawBlocks(firstColumn, 0, shownLastColumn, extraRows, -insetX, drawnHeight - insetY);
    if (pastRight && pastBottom)
        drawBlocks(0, 0, extraColumns, extraRows, drawnWidth - insetX, drawnHeight - insetY);
}

bool MapWorld::drawComposed(std::int32_t firstColumn, std::int32_t firstRow,
                            std::int32_t lastColumn, std::int32_t lastRow, std::int32_t screenLeft,
                            std::int32_t screenTop) {
    if (transparent || destinationKeyed || blocks == nullptr) return false;
    if (backBuffer == nullptr || !baseInitDone()) return false;
    // A blit costs about the same per row whatever its length: short rows are many
    // blits' worth of rows for the screen's bytes.
    if (composing == Composing::WhereItPays &&
        std::uint64_t(blockWidth) * std::uint64_t(platform::bytesPerPixel(backBuffer->format())) >
            kComposedRowBytes)
        return false;
    // It pays where a frame draws many cells and a scroll brings in few: a layer wider and
    // taller than the screen.
    const auto mapColumns = std::int32_t(layout->getWidth());
    const auto mapRows = std::int32_t(layout->getHeight());
    if (std::int64_t(mapColumns) * blockWidth <= screenWidth ||
        std::int64_t(mapRows) * blockHeight <= screenHeight)
        return false;
    // The cells draw() visits, or nothing where it would refuse one: past the map's far
    // edge a wrapping draw goes on from its near edge, one cell further than the screen.
    if (firstColumn < 0 || firstRow < 0) return false;
    if (!wrapX && !wrapY) {
        if (lastColumn >= mapColumns || lastRow >= mapRows) return false;
    } else {
        if (firstColumn >= mapColumns || firstRow >= mapRows) return false;
        if (lastColumn >= mapColumns) ++lastColumn;
        if (lastRow >= mapRows) ++lastRow;
        if (lastColumn >= 2 * std::int64_t(mapColumns) || lastRow >= 2 * std::int64_t(mapRows))
            return false;
    }
    if (composed == nullptr) composed = new ComposedLayer;
    return composed->draw(LayerView{layout, blocks, std::int32_t(blockWidth),
                                    std::int32_t(blockHeight), screenLeft, screenTop, firstColumn,
                                    firstRow, lastColumn, lastRow});
}

void MapWorld::drawBlocks(std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn,
                          std::int32_t lastRow, std::int32_t x, std::int32_t y) {
    if (blocks == nullptr) throw Exception("Map world has no block table.");
    const auto blockW = std::int32_t(blockWidth);
    const auto blockH = std::int32_t(blockHeight);
    // The layout refuses any cell outside the map before the counters could run away.
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
            std::int32_t number = layout->getBlock(column, row);
            // A negative number becomes a huge index, which the table refuses.
            Block* block = blocks->getBlock(std::uint32_t(number));
            // New layout cells hold 0, so entry 0 must be set before untouched cells can be drawn.
            // Tiles drawn before the exception stay drawn.
            if (block == nullptr) throw Exception("Block table entry not set.");
            block->draw(x + (column - firstColumn) * blockW, y + (row - firstRow) * blockH,
                        transparent, destinationKeyed);
        }
    }
}

}  // namespace orvex
