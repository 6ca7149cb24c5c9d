#pragma once

// The tiles selected on the map and in the tile table while the map is edited, and the figures
// selected whole (by a click on their outline). Owned by the main window; the map's frames, the
// table's selected rows and the moves follow it. It follows the mission: tiles inserted, removed or
// moved keep their selection with them, and a new document selects nothing.

#include <QObject>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "mission/opened_mission.h"

namespace vesk {

class TileSelection : public QObject {
  Q_OBJECT

 public:
  explicit TileSelection(OpenedMission& mission, QObject* parent = nullptr);

  bool Contains(int32_t tile) const;
  bool Empty() const { return count_ == 0 && polys_.empty(); }
  int32_t Count() const { return count_; }
  // The selected tiles, ascending.
  std::vector<int32_t> Tiles() const;
  // The figures selected whole: their POLY numbers, ascending.
  std::vector<int32_t> Polys() const;

  // Nothing selected.
  void Clear();
  // Exactly these tiles (numbers outside the mission's tiles are passed over).
  void Select(std::span<const int32_t> tiles);
  // These tiles as well.
  void Add(std::span<const int32_t> tiles);
  // The tile in, or out; a tile taken out takes its figure's whole selection with it.
  void Toggle(int32_t tile);
  // Every tile of the mission.
  void SelectAll();
  // POLY `poly` whole: the figure and every tile of it, in place of what was selected or with
  // `add`, as well.
  void SelectFigure(int32_t poly, bool add = false);

 signals:
  // What is selected changed.
  void Changed();

 private:
  void Resize();
  // Sets the tiles' flags; true when one changed.
  bool Mark(std::span<const int32_t> tiles);
  void DropMissingPolys();

  OpenedMission& mission_;
  std::vector<uint8_t> selected_;  // by tile number
  int32_t count_ = 0;
  std::set<StatementId> polys_;  // the figures' identities, which stay with them
};

}  // namespace vesk
