#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "mission/mission_document.h"
#include "mission/mission_text.h"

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

// The bytes that no cell holds: they would end its TILE line (CR, LF) or the file (byte 26).
inline constexpr std::string_view kLineBreakingBytes{"\r\n\x1a", 3};

// The tile table: a header row (row 0, whose texts belong to the window) and data rows from 1; row
// n + 1 holds tile n. Cells are byte strings in code page 1251.
//
// A row filled from the mission is kept as the number of its TILE line and its Object value: its
// cells are read from the mission's bytes, which the table shares with the mission lines, when they
// are asked for. A cell set on such a row (a table edit) is kept beside it, the row's other cells
// still read from its line; a row has cells of its own only when it is added. A Width or Height
// cell set to a plain decimal number (the sizes the picture load fills in), and an X or Y cell set
// so (a move on the map), is kept beside such a row as a number. A table of a million tiles thus
// costs eight bytes a tile until it is edited, twelve more once the load has filled in sizes, and
// a cell's text for each cell edited.
class TileTable {
 public:
  // The header row and one empty data row: RowCount() is 2.
  TileTable();

  // There is always at least one data row, so RowCount() is at least 2.
  int RowCount() const { return static_cast<int>(rows_->size()) + 1; }
  // The text of a cell; row >= 1 and < RowCount(), col 0..10.
  std::string Cell(int row, int col) const;
  // The first `most` bytes of a cell (all of a shorter one), without copying the rest.
  std::string CellStart(int row, int col, size_t most) const;
  void SetCell(int row, int col, std::string value);
  // The same for a Width or Height cell set to a number, without making and reading its text.
  void SetSize(int row, int col, int32_t value);
  // All eleven cells of a row.
  TileRow Row(int row) const;
  // For a row read from its TILE line without a cell set since (the rows of a mission just
  // opened): the line's fields and the row's Object value, which its cells are the decimal texts
  // of; a walk over every row needs the numbers and spares making the texts. False, with nothing
  // read, for any other row: its cells are to be read with Row().
  bool LineFields(int row, TileFieldViews& fields, int32_t& object) const;
  // At least the total length of a row's eleven cells, found without reading them.
  size_t CellBytesBound(int row) const;
  // Every data row, row 1 first, as cells of their own: a copy, for small tables and tests.
  std::vector<TileRow> Rows() const;

  // Back to the header row and one empty data row.
  void Reset();
  // Adds an empty data row at the end.
  void AddRow();
  // Removes the last data row when more than one is left.
  void RemoveLastRow();
  // Inserts rows of their own in front of data row `row` (RowCount() for after the last).
  void InsertRows(int row, std::vector<TileRow> rows);
  // Removes `count` data rows from `row` on; the last data row stays (emptied) when all would go.
  void RemoveRows(int row, int count);
  // The same for rows anywhere, in one pass over the table: `rows` ascending, each once. Inserted,
  // each row stands at its place in the table as it is after the insert.
  void RemoveRowSet(const std::vector<int>& rows);
  void InsertRowSet(const std::vector<int>& rows, std::vector<TileRow> cells);
  // Replaces every data row by these (at least one row stays: an empty list gives one empty row).
  void SetRows(std::vector<TileRow> rows);
  // Makes the last data row the one of TILE line `line` of `lines` (which must read as a TILE
  // statement), with `object` as its Object value.
  void SetLastRowFromLine(const MissionLines& lines, int32_t line, int32_t object);

  // Bytes of memory the table's rows hold, the shared mission bytes not counted.
  size_t MemoryBytes() const;

 private:
  // A data row: a TILE line of lines_ with its Object value, or a row of its own in owned_.
  struct RowSource {
    uint32_t index;  // the line number, or kOwned | the place in owned_
    int32_t object;
  };
  static constexpr uint32_t kOwned = 0x80000000u;

  // The Width and Height cells of a row read from its line, where they were set to numbers; a
  // cell set to kUnsetSize is kept in a row of its own instead.
  static constexpr int32_t kUnsetSize = std::numeric_limits<int32_t>::min();
  struct SizeCells {
    int32_t value[2] = {kUnsetSize, kUnsetSize};  // Width, Height
    bool Any() const { return value[0] != kUnsetSize || value[1] != kUnsetSize; }
  };

  // The row read from its line last: a walk over the table asks for several cells of one row in
  // turn, and reads its line once for all of them. A copy of the table starts with an empty cache.
  struct ParsedRow {
    ParsedRow() = default;
    ParsedRow(const ParsedRow&) {}
    ParsedRow& operator=(const ParsedRow&) {
      version = 0;
      return *this;
    }
    std::mutex mutex;  // const readers may share a table between threads
    uint64_t version = 0;
    int row = 0;
    TileRow cells;  // the file and mirror cells empty: they are these parts of the line
    std::string_view file;
    std::string_view mirror;
  };

  // The cells of a row as WithCells hands them over, the file and the mirror by view.
  struct CellsOfRow {
    const TileRow& cells;
    std::string_view file;
    std::string_view mirror;
    std::string_view Cell(int col) const;
    TileRow Copy() const;
  };

  // Calls `read` with the cells of `row`, under the cache's lock for a row read from its line.
  template <typename Read>
  auto WithCells(int row, Read read) const;
  TileRow& Own(int row);
  // The rows to change: shared with no copy of the table any more.
  std::vector<RowSource>& ChangedRows();
  // Sets a size cell (or an X or Y cell, kept in places_) of a row read from its line without
  // copying the row; false when the row is owned, the cell is none of those or the value is no
  // plain decimal whole number.
  bool SetSizeCell(int row, int col, const std::string& value);
  // Sets a size cell of a row read from its line to `value`.
  void StoreSizeCell(int row, int col, int32_t value);
  void ClearSizeCells(int row);

  // The cells set on rows read from their lines, by the line's number and the column (line * 16 +
  // column): a row keeps reading its other cells from its line, so an edit of two cells of many
  // rows costs those two cells, not a copy of each row.
  static uint64_t CellKey(uint32_t line, int col) { return uint64_t{line} << 4 | uint64_t(col); }
  void EraseSetCells(uint32_t line);
  bool HasSetCells(uint32_t line) const;
  std::map<uint64_t, std::string> set_cells_;

  MissionLines lines_;
  // Shared by the copies of the table until one of them changes its rows: the picture load's
  // thread reads a copy while the size cells are filled in here, with no second list of rows.
  std::shared_ptr<std::vector<RowSource>> rows_;
  std::vector<TileRow> owned_;
  std::vector<SizeCells> sizes_;  // by row - 1; empty until a size cell is set
  // The X and Y cells of rows read from their lines, set to numbers by a move on the map: by
  // row - 1, empty until one is set (the open never sets one).
  std::vector<SizeCells> places_;
  uint64_t version_;  // changes with every change of a row, for the cache
  mutable ParsedRow parsed_;
};

// The row the fill makes of a TILE statement (trimmed) whose POLY has the Object value `object`.
// Throws the conversion error of a bad field.
TileRow TileRowOfStatement(std::string_view statement, int32_t object);

// Lays out the tiles of an indexed mission: `memo` gets each tile's trimmed line, `table` one row
// per tile with the seven integers in decimal, the file, the mirror, the format and the Object
// value of the tile's POLY ("0" for a tile without POLY). On a conversion error in a POLY line
// nothing is changed; on one in the line of tile i, the memo holds every tile line, rows 1..i hold
// the tiles before it and row i + 1 is empty and last.
void FillTileTable(const MissionDocument& doc, TileTable& table, std::vector<std::string>& memo);

// The same without the memo, for callers that show no text box.
void FillTileTable(const MissionDocument& doc, TileTable& table);

// The same, calling `tile_lines_ready` where the memo is filled (every POLY line read, no row
// changed yet), for a caller that shows the tiles' lines (doc.lines[tile.line]) without copying
// them.
void FillTileTable(const MissionDocument& doc, TileTable& table,
                   const std::function<void()>& tile_lines_ready);

}  // namespace vesk
