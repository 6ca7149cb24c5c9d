#pragma once

// The map's size read straight from a mission file's bytes, before its lines are split or its tile
// table is filled: how far right and down the tiles of each file cell reach.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

// One file cell that does not begin with "-", as the tiles that name it place it: the farthest
// right (X + Width) and bottom (Y + Height) edges of those whose Width and Height are above 0, and
// where in the bytes the first of them stands.
struct CellExtent {
  std::string_view cell;  // a part of the bytes scanned
  size_t first = std::numeric_limits<size_t>::max();
  int64_t right = std::numeric_limits<int64_t>::min();
  int64_t bottom = std::numeric_limits<int64_t>::min();
};

// The extents of every file cell of the TILE statements in the mission `bytes`, each cell once in
// no set order, read on up to `threads` threads. The lines are read as the open reads them (up to
// a Ctrl+Z, blanks at both ends dropped). Nothing when the text holds what the open could fail on
// or read otherwise: a TILE field or a POLY's Z or h that is no number, a CR inside a line; the
// open then decides as before.
std::optional<std::vector<CellExtent>> TileExtentsOfText(std::string_view bytes, int threads);

}  // namespace vesk
