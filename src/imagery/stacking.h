#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace vesk {

// One entry of the stacking list: a tile number (-1 for a tile that got no picture in this load)
// and its Object value (0 for such a tile).
struct StackEntry {
  int32_t tile = -1;
  int32_t object = 0;
  bool operator==(const StackEntry&) const = default;
};

// Orders the stacking list exactly as this selection does: for each position i from the first,
// find among positions i to the last the first entry with the smallest Object value and swap it
// with the entry at i. Entries of tile -1 take part with their value. Runs in O(N log N), close
// to O(N) for the few distinct values of real missions.
// Bringing the tiles forward in the resulting order puts larger Object values on top.
std::vector<StackEntry> OrderStacking(std::vector<StackEntry> entries);

// The message shown when the stacking pass cannot find a tile's picture: the list position, ": ",
// the tile number, " " and the Object value, as in "3: 7 2".
QString StackingMissingText(int position, const StackEntry& entry);

}  // namespace vesk
