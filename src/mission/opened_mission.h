#pragma once

// The mission open in the editor: the one owner of its state. It holds the mission's text and
// index as read (a MissionDocument, which the readers of a mission take), the tile table's cells
// as edited, what the file on disk holds since the last save, and the undo history of the edits.
// Everything that shows the mission observes it through its signals; every change of the mission
// goes through a command on its undo stack (src/mission/commands/), or through the calls that open,
// fill and clear it.

#include <QObject>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mission/mission_document.h"
#include "mission/mission_save.h"
#include "mission/tile_table.h"

namespace vesk {

// A set of the tile table's columns, bit c for column c.
using TileColumns = uint32_t;
inline constexpr TileColumns ColumnBit(int column) { return TileColumns{1} << column; }
inline constexpr TileColumns kEveryColumn = (TileColumns{1} << kTileColumnCount) - 1;

// Cells that changed: the columns `columns` of the tiles `first` to `last` (tile n is the table's
// row n + 1).
struct TileCells {
  int32_t first = 0;
  int32_t last = -1;
  TileColumns columns = 0;
  bool Has(int column) const { return (columns & ColumnBit(column)) != 0; }
  bool operator==(const TileCells&) const = default;
};

// One cell as one edit makes it: its table row (from 1), its column, and its bytes before and
// after.
struct CellChange {
  int row = 0;
  int column = 0;
  std::string before;
  std::string after;
};

// A tile's or a POLY's identity: it stays with the statement while statements are inserted and
// removed around it, and comes back with it when its removal is undone.
using StatementId = uint32_t;
inline constexpr StatementId kNewStatement = 0xffffffffu;

// A tile's row as the table holds it, for a tile taken out of the mission and put back.
struct TileRowState {
  TileRow cells;
  std::optional<TileRow> before_edits;  // its cells before its first edit since the save
  std::vector<std::pair<int, std::string>> saved_cells;  // (column, saved text) of modified cells
};

// A line put into the mission: `line` is its number once the change is made.
struct PlacedLine {
  int32_t line = 0;
  std::string text;
  int64_t origin = -1;              // which line it is (the mission's identity of the line); -1
                                    // for a new line
  StatementId id = kNewStatement;   // a POLY's or tile's identity; kNewStatement: a new one
  std::optional<TileRowState> row;  // a TILE line's row (an empty row when none is given)
  // A line the change removes that comes back here as it stands (its text, identity and row in
  // place of the fields above); -1 for none.
  int32_t from = -1;
};

// A change of the mission's lines: the lines `removed` (their numbers before, ascending) go, then
// the lines `inserted` (their numbers after, ascending) come.
struct LineChange {
  std::vector<int32_t> removed;
  std::vector<PlacedLine> inserted;
};

// The mission lines as the last save wrote them, by mission line number; lines not listed hold
// what was opened.
using WrittenLines = std::map<int32_t, std::string>;

class OpenedMission : public QObject {
  Q_OBJECT

 public:
  explicit OpenedMission(QObject* parent = nullptr);
  ~OpenedMission() override;

  // The mission's lines (as read, with the lines inserted since), its POLY and TILE index and its
  // path. A tile's or POLY's place in the index is where it stands now; TileId and PolyId name it
  // for good.
  const MissionDocument& Indexed() const { return doc_; }
  const QString& Path() const { return doc_.path; }
  // The tile table: row n + 1 holds tile n.
  const TileTable& Table() const { return table_; }
  // The history of the edits, for the Edit menu.
  QUndoStack& UndoStack() { return undo_; }

  // The whole document replaced. Clear empties it (the undo history too); ReadFile reads the file
  // into it as ReadMissionFile does (the path is taken first, the lines stay empty on an error);
  // Index builds the index; Adopt takes a mission read and indexed elsewhere. FillTable fills the
  // table from the index as FillTileTable does, calling `tile_lines_ready` where the tiles' lines
  // may be shown; an error leaves the table as FillTileTable leaves it. All but FillTable emit
  // Replaced when done; those that change the table emit TableResetStarting and TableReset
  // around the change.
  void Clear();
  void ReadFile(const QString& path);
  void Index();
  void Adopt(MissionDocument read, const QString& path);
  void FillTable(const std::function<void()>& tile_lines_ready = {});

  // The sizes the picture load and the refresh fill in from the pictures: no edit, nothing to save.
  // The load works on the table itself and tells when it is done.
  TileTable& TableForPictureSizes() { return table_; }
  void PictureSizesFilled();
  void SetPictureSize(int row, int column, int32_t value);

  // The identities of the tiles and POLYs, by their place in the index, and back.
  StatementId TileId(int32_t tile) const;
  std::optional<int32_t> TileWithId(StatementId id) const;
  StatementId PolyId(int32_t poly) const;
  std::optional<int32_t> PolyWithId(StatementId id) const;
  // The number (from 1) the file on disk gives mission line `line`; none for a line not saved yet.
  std::optional<size_t> FileLineNumber(int32_t line) const;
  // A mission line as the editor holds it: as the file holds it, or a line not saved yet.
  std::string_view ShownLine(int32_t line) const;

  // For the commands: changes the lines, the index, the table's rows and the identities, and
  // returns the change that undoes it.
  LineChange ApplyLineChange(const LineChange& change);

  // "Refresh": the cells as they stand now are to be shown on the map; Refreshed tells the views
  // which cells changed since the last refresh (the map redraws every tile all the same). Until
  // then, edits change no view but the table.
  void Refresh();
  TileCells UnrefreshedCells() const { return unrefreshed_; }

  // A user's edit of a cell: one step of undo (EditTileCells); nothing when the cell holds `bytes`
  // already.
  void EditCell(int row, int column, std::string bytes);
  // Sets cells as an undo step does, for the commands: the rows count as edited.
  void ApplyCells(const std::vector<CellChange>& changes, bool undoing);
  // The same for X and Y cells of tiles moved on the map: their new places are to be shown at
  // once (TilesPlaced), without waiting for a refresh.
  void ApplyMovedCells(const std::vector<CellChange>& changes, bool undoing);
  // Moves the X and Y cells of tiles (ascending), each cell the decimal text of its number, by
  // (dx, dy), as a move's undo step does (the offset keeps them within 32 bits); their new places
  // are shown at once (TilesPlaced). A row that only moves keeps its place before the first move
  // (two numbers) as its edit state, not its cells.
  // `places`, when given, holds the tiles' X and Y as they stand, tile by tile (read by the caller
  // already).
  void ApplyOffset(const std::vector<int32_t>& tiles, int64_t dx, int64_t dy,
                   const std::vector<std::pair<int32_t, int32_t>>& places = {});

  // Whether the edits made the table or the lines differ from the file as last opened or saved. A
  // cell edited back to its saved text, or a line put back, by hand or by undo, no longer counts.
  bool IsModified() const;
  // The rows (from 1) edited since the open or the last save, and each one's cells before its
  // first edit since then (none for a row not edited), made when asked for.
  const std::set<int>& EditedRows() const { return edited_rows_; }
  std::optional<TileRow> RowBeforeEdits(int row) const;

  // A line of the file on disk (numbered as the file was opened or last saved with lines inserted
  // or removed): as the last save wrote it, else as it was opened.
  std::string_view HeldLine(size_t line) const;
  // How many lines the file on disk holds (as HeldLine numbers them), and which of them mission
  // line `line` is: none for a line not in the file. Whether the mission's lines are no longer the
  // file's in their order (lines inserted, removed or moved).
  size_t HeldLineCount() const { return disk_.size(); }
  std::optional<size_t> HeldLineOf(int32_t line) const;
  bool LinesDiffer() const { return lines_differ_; }

  // Save mission. First row (from 1) of the edited rows holding a byte that would break its line;
  // 0 when there is none (the save refuses such a row).
  int RowWithLineBreak() const;
  // Writes the edited rows' statements into the file, every other byte kept (SaveMission). False,
  // with nothing written, when another program changed the file; Overwrite then writes the
  // editor's version over it (OverwriteMission). Both emit Saved once the file is written.
  bool Save();
  void Overwrite();
  // What Save would write now, made later (on another thread, say): the maker holds copies of what
  // it reads and gives the file's bytes with the edits made as Save makes them, from the file as
  // it then is on disk; nothing when that file no longer holds the mission (another program
  // changed it). Throws what reading the file throws.
  std::function<std::optional<std::string>()> BytesToSave() const;

 signals:
  // The whole document was replaced (cleared, read, indexed, taken): whatever shows it starts over.
  void Replaced();
  // The table's rows are about to be replaced / were replaced (a clear, a fill, the first tile of
  // a table or its last).
  void TableResetStarting();
  void TableReset();
  // Cells changed in place: an edit, its undo or redo, sizes taken from the pictures.
  void CellsChanged(vesk::TileCells cells);
  // Tiles moved on the map: their X and Y cells changed and are to be shown now (ascending tile
  // numbers). `places` holds their X and Y, tile by tile, where the move knows them (the cells are
  // their decimal texts); empty, they are to be read from the cells.
  void TilesPlaced(const std::vector<int32_t>& tiles,
                   const std::vector<std::pair<int32_t, int32_t>>& places = {});
  // IsModified() changed.
  void ModifiedChanged(bool modified);
  // The file was written with the edits; they are now the file's.
  void Saved();
  // Refresh was asked for: `since` holds the cells changed since the refresh before.
  void Refreshed(vesk::TileCells since);
  // Rows of tiles about to come or go, and come or gone (tiles `first` to `first + count - 1`,
  // numbered as after the insert, before the removal); the index is already the new one.
  void TilesAboutToBeInserted(int32_t first, int32_t count);
  void TilesInserted(int32_t first, int32_t count);
  void TilesAboutToBeRemoved(int32_t first, int32_t count);
  void TilesRemoved(int32_t first, int32_t count);
  // Tiles `first` to `first + count - 1` about to move / moved in front of tile `to` (counted as
  // before the move; the tile count for the end), their rows with them.
  void TilesAboutToBeMoved(int32_t first, int32_t count, int32_t to);
  void TilesMoved(int32_t first, int32_t count, int32_t to);
  // POLYs that came or went in a change of lines (numbered as after it, as before it).
  void PolysInserted(int32_t first, int32_t count);
  void PolysRemoved(int32_t first, int32_t count);
  // Mission lines were inserted or removed.
  void LinesChanged();

 private:
  // What a save writes: the changes against the file's lines, and the text of every mission line
  // it writes (by the line's number in the mission), for what the file then holds.
  struct ToSave {
    LineChanges changes;
    std::map<int32_t, std::string> texts;
  };
  ToSave ChangesToSave() const;
  // The file as a save wrote it, read back as it was written: whether its lines are the mission's
  // lines as saved, and where its empty lines push them down (as MissionLines keeps it).
  struct ReadBack {
    bool same = true;
    size_t count = 0;
    std::vector<std::pair<uint64_t, uint64_t>> skips;  // from line `first` on, `skipped` more
  };
  void Written(const ToSave& saved, const ReadBack* read_back = nullptr);
  // The edits of the edited rows' TILE lines, by mission line.
  std::map<int32_t, LineEdit> RowEdits() const;
  // The rows' edit state: of one row, taken out (the rows after it move up), put in.
  TileRowState RowState(int row) const;
  void EraseRowStates(int first_row, int count);
  void InsertRowStates(int first_row, std::vector<TileRowState> states);
  // The same for rows anywhere (ascending; inserted ones numbered as after the insert), in one
  // pass.
  void EraseRowStateSet(const std::vector<int>& rows);
  void InsertRowStateSet(const std::vector<int>& rows, std::vector<TileRowState> states);
  void StartOver();  // a new document: the file's lines are its lines, identities from scratch
  void NoteEdit(int row);
  // Cells set: they count as not refreshed, and the views and the modified marker hear of it.
  void CellsSet(TileCells cells, bool was_modified);
  // A row that only moved since its first edit: its cells before, and its cells' saved texts that
  // differ now (X, Y), as the other edited rows keep them; KeepCellsBeforeEdits turns it into such
  // a row.
  bool OnlyMoved(int row) const;
  void AddMovedSavedCells(int row, std::vector<std::pair<int, std::string>>& saved) const;
  void KeepCellsBeforeEdits(int row);
  void KeepEveryMovedRowsCells();
  void EraseMovedRows(const std::vector<int>& rows);
  void NoteCellChange(int row, int column, const std::string& before, const std::string& after);
  void ForgetEdits();
  void SetModifiedState(bool was_modified);

  MissionDocument doc_;
  TileTable table_;
  // The file's lines as opened or last saved with lines inserted or removed (doc_.lines shares
  // them until then).
  MissionLines disk_;
  // Each mission line's identity, which stays with it through inserts, removals and saves (empty:
  // line i is line i of the opened file), the line of the file on disk each identity is (empty:
  // identity k is the file's line k; -1: none), and whether the lines differ from the file's.
  // Four bytes each: a mission file (at most 1 GiB) has fewer than 2^29 lines, and a line that
  // comes takes a new identity only when it is new, not when it comes back.
  std::vector<int32_t> origin_;
  std::vector<int32_t> disk_line_;
  // The file's line numbers of disk_'s lines, where disk_ is not the file as split (after a save
  // that removed or put in lines): as ReadBack::skips; unused when disk_numbered_ is false.
  std::vector<std::pair<uint64_t, uint64_t>> disk_skips_;
  bool disk_numbered_ = false;
  int64_t next_line_id_ = 0;
  bool lines_differ_ = false;
  int64_t DiskLineOf(int32_t line) const;
  // The identities; empty while a statement's identity is its place in the index.
  std::vector<StatementId> tile_ids_;
  std::vector<StatementId> poly_ids_;
  TileCells unrefreshed_;
  bool ids_made_ = false;
  StatementId next_id_ = 0;
  std::shared_ptr<const WrittenLines> written_;
  std::set<int> edited_rows_;
  std::map<int, TileRow> rows_before_edits_;
  // The place (X, Y) before the first edit of each row that has only moved since, by row - 1
  // (empty until a move), and how many of them are away from it now.
  struct Place {
    int32_t x = 0;
    int32_t y = 0;
    bool away = false;  // the row's place now is another
  };
  std::vector<std::optional<Place>> moved_from_;
  int64_t moved_away_ = 0;
  // The saved text of every cell (row, column) that differs from it now.
  std::map<std::pair<int, int>, std::string> saved_cells_;
  QUndoStack undo_{this};  // a child, so that it is found among the document's owner's children
};

}  // namespace vesk

Q_DECLARE_METATYPE(vesk::TileCells)
