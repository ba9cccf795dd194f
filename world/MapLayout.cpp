/*
 * Stores a tile map as block numbers and turns each number into a drawn tile. A map world reads a
 * number from the layout, looks it up in the table and draws the block found there. Bad
 * coordinates and indexes throw before memory is touched, and both containers count their writes
 * so that cached drawings can be checked against them.
 */
#include "world/MapLayout.h"

#include "core/Exception.h"
#include "graphics/Image.h"
#include "optical/Optical.h"

namespace orvex {

MapLayout::MapLayout(std::uint32_t columns, std::uint32_t rows)
    : cells(new std::int32_t[std::size_t(columns) * std::size_t(rows)]()),
      width(columns),
      height(rows) {}

MapLayout::~MapLayout() { delete[] cells; }

std::int32_t MapLayout::getBlock(std::int32_t column, std::int32_t row) const {
    // Signed comparisons, so a negative column or row reads as too low, never too high.
    if (column >= std::int32_t(width))
        throw Exception("Block not within map! Requested X too high.");
    if (column < 0) throw Exception("Block not within map! Requested X too low.");
    if (row >= std::int32_t(height)) throw Exception("Block not within map! Requested Y too high.");
    if (row < 0) throw Exception("Block not within map! Requested Y too low.");
    // Row by row: in a map 10 columns wide, column 3 of row 2 is cell 3 + 2 * 10 = 23.
    return cells[std::size_t(column) + std::size_t(row) * width];
}

void MapLayout::setBlock(std::int32_t column, std::int32_t row, std::int32_t value) {
    if (column < 0 || row < 0 || std::uint32_t(column) >= width || std::uint32_t(row) >= height) {
        throw Exception("Block not within map! Cannot set a block outside the map.");
    }
    cells[std::size_t(column) + std::size_t(row) * width] = value;
    // Counts even a write of the same value, and ComposedLayer then recomposes every cell in view,
    // so needless writes each frame cost its savings.
    ++changes;
}

BlockTable::BlockTable(std::uint32_t size) : entries(new Block*[size]()), count(size) {}

BlockTable::~BlockTable() { delete[] entries; }

// A null block is accepted and empties the entry; MapWorld::drawBlocks throws when a cell refers
// to one.
void BlockTable::setBlock(std::uint32_t index, Block* block) {
    if (index >= count) throw Exception("Block table index out of range.");
    entries[index] = block;
    ++changes;
}

Block* BlockTable::getBlock(std::uint32_t index) const {
    if (index >= count) throw Exception("Block table index out of range.");
    return entries[index];
}

Block::Block(IOptical* shown) : optical(shown) {}

// The flag is read only here, so it can be set at any time before; blocks sharing one optical must
// not both set it.
Block::~Block() {
    if (ownsOptical && optical != nullptr) delete optical;
}

// ComposedLayer copies a plain Block's image without calling this, so a change to what is drawn
// here must be matched there.
void Block::draw(std::int32_t x, std::int32_t y, bool transparent, bool destinationKeyed) {
    if (optical == nullptr) throw Exception("Block has nothing to show.");
    drawImage(optical->getImage(), x, y, 0, transparent, destinationKeyed);
}

}  // namespace orvex
