/*
 * Splits a stored 32-bit value into flip flags and a plain id, then finds the tileset that holds
 * the id. decodeGid comes first; resolveCell expects its cleared gid and tilesets sorted by first
 * id, and fills in the tileset index and local id, or leaves them at -1 and 0 with a reason.
 */
#include "world/tiled/Gids.h"

namespace orvex::tiled {

namespace {

// The sum is made in 64 bits so that it cannot wrap; first id 65 with 36 tiles gives 65-100.
std::string idRange(const Tileset& t) {
    if (t.tileCount == 0) return "from " + std::to_string(t.firstGid);
    return std::to_string(t.firstGid) + "-" +
           std::to_string(std::uint64_t(t.firstGid) + t.tileCount - 1);
}

}  // namespace

Cell decodeGid(std::uint32_t stored) {
    Cell cell;
    cell.flippedHorizontally = (stored & kFlippedHorizontally) != 0;
    cell.flippedVertically = (stored & kFlippedVertically) != 0;
    cell.flippedDiagonally = (stored & kFlippedDiagonally) != 0;
    cell.gid = stored & ~(kFlippedHorizontally | kFlippedVertically | kFlippedDiagonally |
                          kRotatedHexagonally);
    return cell;
}

bool resolveCell(Cell* cell, const std::vector<Tileset>& tilesets, std::size_t count,
                 std::string* reason) {
    cell->tileset = -1;
    cell->tileId = 0;
    if (cell->gid == 0) return true;
    std::size_t found = count;
    // Searching from the back finds the largest first id not above the gid: with first ids 1 and
    // 65, gid 70 gives index 1 and local id 5.
    for (std::size_t i = count; i-- > 0;) {
        if (tilesets[i].firstGid <= cell->gid) {
            found = i;
            break;
        }
    }
    const std::string id = "tile id " + std::to_string(cell->gid);
    if (found == count) {
        *reason = id + " is beyond every tileset (" +
                  (count ? "the first begins at " + std::to_string(tilesets[0].firstGid)
                         : "there is none") +
                  ")";
        return false;
    }
    const Tileset& t = tilesets[found];
    const std::uint32_t local = cell->gid - t.firstGid;
    if (!t.hasTile(local)) {
        *reason = id + " is beyond every tileset (" +
                  (found + 1 == count ? "the last, \"" : "it falls after \"") + t.name +
                  "\", holds ids " + idRange(t) +
                  (t.imageCollection() ? ", and has no tile " + std::to_string(local) : "") + ")";
        return false;
    }
    cell->tileset = std::int32_t(found);
    cell->tileId = local;
    return true;
}

}  // namespace orvex::tiled
