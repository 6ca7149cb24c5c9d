#pragma once

#include <QUndoCommand>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "mission/opened_mission.h"

namespace vesk {

// Moves tiles and figures on the map by (dx, dy) pixels: each tile's X and Y cells, and each
// figure's X and Y fields in its POLY statement (its POINT and RADIO lines are relative to them and
// stay). The tiles' new places are shown on the map at once (OpenedMission::ApplyOffset). A
// tile whose X or Y cell is no number keeps it. The move stops at the 32-bit range: the offset is
// cut so that no field leaves it, and the selection keeps its shape.
//
// Moves of one run (a drag's pointer moves, a run of arrow presses) merge into one step of undo:
// two moves merge when they carry the same non-zero run number and the same tiles and figures.
class OffsetTiles : public QUndoCommand {
 public:
  OffsetTiles(OpenedMission& mission, std::span<const int32_t> tiles,
              std::span<const int32_t> polys, int64_t dx, int64_t dy, uint64_t run = 0,
              QUndoCommand* parent = nullptr);

  // The offset cut to the 32-bit range for these tiles and figures; the cells and fields that are
  // no numbers play no part.
  static std::pair<int64_t, int64_t> CutToRange(const OpenedMission& mission,
                                                std::span<const int32_t> tiles,
                                                std::span<const int32_t> polys, int64_t dx,
                                                int64_t dy);
  // A POLY statement with its X and Y fields moved, every other byte kept; none when the two
  // fields are no numbers.
  static std::optional<std::string> MovedPolyStatement(std::string_view statement, int64_t dx,
                                                       int64_t dy);

  // Whether the move changes anything (false once cut to nothing).
  bool Moves() const {
    return !offset_tiles_.empty() || !cells_.empty() || !poly_lines_.removed.empty();
  }
  int64_t Dx() const { return dx_; }
  int64_t Dy() const { return dy_; }

  void redo() override;
  void undo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  OpenedMission& mission_;
  std::vector<int32_t> tiles_;
  std::vector<int32_t> polys_;
  int64_t dx_ = 0;
  int64_t dy_ = 0;
  uint64_t run_ = 0;
  // The tiles whose X and Y cells are the decimal texts of their numbers move by the offset, and
  // come back by it; the cells of the others (a typed "007") are kept as they were.
  std::vector<int32_t> offset_tiles_;
  std::vector<std::pair<int32_t, int32_t>> first_places_;  // theirs as read, for the first redo
  std::vector<CellChange> cells_;
  LineChange poly_lines_;  // the POLY lines replaced by their moved texts
  LineChange poly_lines_back_;
};

}  // namespace vesk
