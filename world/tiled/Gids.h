/// @file
/// Global tile ids as Tiled stores them: the three flip bits on top (horizontal 31,
/// vertical 30, diagonal 29), bit 28 (hexagonal rotation, meaningless here) cleared, and
/// below them the id, which the tileset with the largest first id not above it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/tiled/Map.h"

namespace orvex::tiled {

constexpr std::uint32_t kFlippedHorizontally = 0x80000000u;  ///< bit 31
constexpr std::uint32_t kFlippedVertically = 0x40000000u;    ///< bit 30
constexpr std::uint32_t kFlippedDiagonally = 0x20000000u;    ///< bit 29
constexpr std::uint32_t kRotatedHexagonally = 0x10000000u;   ///< bit 28, cleared

/// The flips and the id of a stored value; the cell names no tileset yet.
Cell decodeGid(std::uint32_t stored);

/// Names the tileset and local id of cell->gid among the first `count` tilesets (sorted
/// by first id). false with *reason when none of them holds that tile; true for gid 0.
bool resolveCell(Cell* cell, const std::vector<Tileset>& tilesets, std::size_t count,
                 std::string* reason);

}  // namespace orvex::tiled
