#pragma once

#include <array>
#include <string>
#include <vector>

#include "mission/mission_document.h"

namespace vesk {

// The columns of the tile table.
enum TileColumn : int {
  kColX = 0,
  kColY,
  kColWidth,
  kColHeight,
  kColShiftLeft,
  kColShiftUp,
  kColLight,
  kColFile,
  kColMirror,
  kColFormat,
  kColObject,
};
inline constexpr int kTileColumnCount = 11;

using TileRow = std::array<std::string, kTileColumnCount>;

// The tile table: a header row (row 0, whose texts belong to the window) and data rows from 1; row
// n + 1 holds tile n. Cells are byte strings in code page 1251. There is always at least one data
// row, so RowCount() is at least 2.
class TileTable {
 public:
  TileTable();

  int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
  // row >= 1 and < RowCount(); col 0..10.
  const std::string& Cell(int row, int col) const { return rows_[row - 1][col]; }
  void SetCell(int row, int col, std::string value) { rows_[row - 1][col] = std::move(value); }
  const TileRow& Row(int row) const { return rows_[row - 1]; }

  // Back to the header row and one empty data row.
  void Reset();
  // Adds an empty data row at the end.
  void AddRow() { rows_.emplace_back(); }
  // Removes the last data row when more than one is left.
  void RemoveLastRow();

  std::vector<TileRow>& Rows() { return rows_; }
  const std::vector<TileRow>& Rows() const { return rows_; }

 private:
  std::vector<TileRow> rows_;
};

// Lays out the tiles of an indexed mission: `memo` gets each tile's trimmed line, `table` one row
// per tile with the seven integers in decimal, the file, the mirror, the format and the Object
// value of the tile's POLY ("0" for a tile without POLY). On a conversion error in a POLY line
// nothing is changed; on one in the line of tile i, the memo holds every tile line, rows 1..i hold
// the tiles before it and row i + 1 is empty and last.
void FillTileTable(const MissionDocument& doc, TileTable& table, std::vector<std::string>& memo);

}  // namespace vesk
