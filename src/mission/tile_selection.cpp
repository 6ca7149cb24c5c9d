/*
 * Keeps the selection as one flag per tile number plus a set of figure identities, and corrects
 * both when the mission signals a change. count_ is the number of set flags, so whatever writes a
 * flag adjusts it too, which lets Count and Empty answer without a scan. Tile numbers shift with
 * edits, so the flags are moved along, while figures are held by identity and turned into POLY
 * numbers only when asked for. Changed goes out after the state is updated, so a slot reads the
 * new selection.
 */
#include "mission/tile_selection.h"

#include <algorithm>

namespace vesk {

TileSelection::TileSelection(OpenedMission& mission, QObject* parent)
    : QObject(parent), mission_(mission) {
  Resize();
  const auto start_over = [this] {
    const bool had = !Empty();
    // Cleared before Resize, which would otherwise keep the flags of the old document's tiles.
    selected_.clear();
    count_ = 0;
    polys_.clear();
    Resize();
    if (had) emit Changed();
  };
  connect(&mission_, &OpenedMission::Replaced, this, start_over);
  connect(&mission_, &OpenedMission::TableReset, this, [this] {
    // A first tile or a last one resets the table: the flags follow the tile count.
    const bool had = count_ > 0;
    // With an equal tile count the flags stay as they are; only another count drops them.
    if (selected_.size() != mission_.Indexed().tiles.size()) {
      selected_.clear();
      count_ = 0;
      Resize();
    }
    DropMissingPolys();
    if (had && count_ == 0) emit Changed();
  });
  connect(&mission_, &OpenedMission::TilesInserted, this, [this](int32_t first, int32_t count) {
    selected_.insert(selected_.begin() + first, static_cast<size_t>(count), uint8_t{0});
  });
  connect(&mission_, &OpenedMission::TilesRemoved, this, [this](int32_t first, int32_t count) {
    const auto begin = selected_.begin() + first;
    // Counted before the erase, while the flags of the removed tiles can still be read.
    const auto gone = static_cast<int32_t>(std::count(begin, begin + count, uint8_t{1}));
    selected_.erase(begin, begin + count);
    count_ -= gone;
    if (gone > 0) emit Changed();
  });
  connect(&mission_, &OpenedMission::TilesMoved, this,
          [this](int32_t first, int32_t count, int32_t to) {
            const auto begin = selected_.begin();
            // `to` is a gap in the numbering before the move. For tiles a b c d e f, first 1,
            // count 2 and to 5 give a d e b c f; first 3, count 2 and to 1 give the same.
            if (to < first) {
              std::rotate(begin + to, begin + first, begin + first + count);
            } else {
              std::rotate(begin + first, begin + first + count, begin + to);
            }
            if (count_ > 0) emit Changed();
          });
  connect(&mission_, &OpenedMission::PolysRemoved, this, [this] {
    const size_t before = polys_.size();
    DropMissingPolys();
    if (polys_.size() != before) emit Changed();
  });
}

void TileSelection::Resize() { selected_.resize(mission_.Indexed().tiles.size(), 0); }

void TileSelection::DropMissingPolys() {
  std::erase_if(polys_, [this](StatementId id) { return !mission_.PolyWithId(id).has_value(); });
}

bool TileSelection::Contains(int32_t tile) const {
  return tile >= 0 && static_cast<size_t>(tile) < selected_.size() &&
         selected_[static_cast<size_t>(tile)] != 0;
}

std::vector<int32_t> TileSelection::Tiles() const {
  std::vector<int32_t> tiles;
  tiles.reserve(static_cast<size_t>(count_));
  for (size_t tile = 0; tile < selected_.size(); ++tile) {
    if (selected_[tile]) tiles.push_back(static_cast<int32_t>(tile));
  }
  return tiles;
}

std::vector<int32_t> TileSelection::Polys() const {
  std::vector<int32_t> polys;
  for (const StatementId id : polys_) {
    if (const std::optional<int32_t> poly = mission_.PolyWithId(id)) polys.push_back(*poly);
  }
  // The set is ordered by identity, which need not be the order of the POLY numbers.
  std::sort(polys.begin(), polys.end());
  return polys;
}

// Numbers out of range and tiles already set are skipped, so {3, 3, -1} raises count_ by one at
// most. Emitting is left to the callers, which may have changed more than the flags.
bool TileSelection::Mark(std::span<const int32_t> tiles) {
  bool changed = false;
  for (const int32_t tile : tiles) {
    if (tile < 0 || static_cast<size_t>(tile) >= selected_.size()) continue;
    uint8_t& flag = selected_[static_cast<size_t>(tile)];
    if (flag) continue;
    flag = 1;
    ++count_;
    changed = true;
  }
  return changed;
}

void TileSelection::Clear() {
  if (Empty()) return;
  std::fill(selected_.begin(), selected_.end(), uint8_t{0});
  count_ = 0;
  polys_.clear();
  emit Changed();
}

void TileSelection::Select(std::span<const int32_t> tiles) {
  const bool had = !Empty();
  std::fill(selected_.begin(), selected_.end(), uint8_t{0});
  count_ = 0;
  polys_.clear();
  // Mark stands first because `||` would skip it whenever something had been selected.
  if (Mark(tiles) || had) emit Changed();
}

void TileSelection::Add(std::span<const int32_t> tiles) {
  if (Mark(tiles)) emit Changed();
}

void TileSelection::Toggle(int32_t tile) {
  if (tile < 0 || static_cast<size_t>(tile) >= selected_.size()) return;
  uint8_t& flag = selected_[static_cast<size_t>(tile)];
  if (!flag) {
    flag = 1;
    ++count_;
    emit Changed();
    return;
  }
  flag = 0;
  --count_;
  // A negative poly means the tile has no figure. The figure's other tiles keep their flags, and
  // toggling this one back in does not restore the figure.
  const int32_t poly = mission_.Indexed().tiles[static_cast<size_t>(tile)].poly;
  if (poly >= 0) polys_.erase(mission_.PolyId(poly));
  emit Changed();
}

void TileSelection::SelectAll() {
  const auto all = static_cast<int32_t>(selected_.size());
  if (count_ == all) return;
  std::fill(selected_.begin(), selected_.end(), uint8_t{1});
  count_ = all;
  emit Changed();
}

void TileSelection::SelectFigure(int32_t poly, bool add) {
  const MissionDocument& doc = mission_.Indexed();
  if (poly < 0 || static_cast<size_t>(poly) >= doc.polys.size()) return;
  if (!add) {
    std::fill(selected_.begin(), selected_.end(), uint8_t{0});
    count_ = 0;
    polys_.clear();
  }
  // Mark's result is not needed here: a figure without tiles still makes the selection non-empty
  // through polys_.
  polys_.insert(mission_.PolyId(poly));
  Mark(doc.polys[static_cast<size_t>(poly)].tiles);
  emit Changed();
}

}  // namespace vesk
