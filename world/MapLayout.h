/// @file
/// The plain parts of a tile map: the grid of block numbers, the table from numbers to
/// blocks, and the block that shows one optical object as a tile. The game creates and
/// owns all three; map worlds only point at them.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace orvex {

/// @addtogroup worlds
/// @{

class IOptical;

/// width x height block numbers, row by row; every cell starts at 0.
class MapLayout {
public:
    /// A map of width x height cells. The game owns it (a map world only refers to it).
    MapLayout(std::uint32_t width, std::uint32_t height);
    virtual ~MapLayout();
    MapLayout(const MapLayout&) = delete;
    MapLayout& operator=(const MapLayout&) = delete;

    /// Bounds-checked: throws "Block not within map! Requested X too high." (X too low,
    /// Y too high, Y too low), checked in that order.
    std::int32_t getBlock(std::int32_t column, std::int32_t row) const;
    /// Throws "Block not within map! Cannot set a block outside the map." out of range.
    void setBlock(std::int32_t column, std::int32_t row, std::int32_t value);

    /// Columns.
    std::uint32_t getWidth() const { return width; }
    /// Rows.
    std::uint32_t getHeight() const { return height; }
    /// Grows with every setBlock: while it stands, every cell holds what it held.
    std::uint64_t getChangeCount() const { return changes; }

private:
    std::int32_t* cells;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t changes = 0;
};

class Block;

/// Block numbers to blocks; every entry starts empty. The blocks are not owned.
class BlockTable {
public:
    /// A table of count empty entries. The game owns it and the blocks in it.
    explicit BlockTable(std::uint32_t count);
    ~BlockTable();
    BlockTable(const BlockTable&) = delete;
    BlockTable& operator=(const BlockTable&) = delete;

    /// Both throw "Block table index out of range." for an index at or past the size.
    void setBlock(std::uint32_t index, Block* block);
    Block* getBlock(std::uint32_t index) const;  ///< nullptr for an entry never set

    /// The number of entries.
    std::uint32_t getCount() const { return count; }
    /// Grows with every setBlock: while it stands, every entry holds what it held.
    std::uint64_t getChangeCount() const { return changes; }

private:
    Block** entries;
    std::uint32_t count;
    std::uint64_t changes = 0;
};

/// One tile: draws whatever image its optical object shows at that moment.
class Block {
public:
    /// A tile showing optical (an Image or an animation instance), not owned unless
    /// ownsOptical is set.
    explicit Block(IOptical* optical);
    virtual ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    /// Top-left corner at screen pixel (x, y), clipped to the screen, no alpha.
    virtual void draw(std::int32_t x, std::int32_t y, bool transparent, bool destinationKeyed);

    /// What it shows.
    IOptical* getOptical() const { return optical; }

    bool ownsOptical = false;  ///< delete optical with the block

protected:
    IOptical* optical;  ///< what it shows
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
