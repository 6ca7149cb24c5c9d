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

// The mission lines as the last save wrote them, by mission line number; lines not listed hold
// what was opened.
using WrittenLines = std::map<int32_t, std::string>;

class OpenedMission : public QObject {
  Q_OBJECT

 public:
  explicit OpenedMission(QObject* parent = nullptr);
  ~OpenedMission() override;

  // The mission's lines as read, its POLY and TILE index and its path. A tile's and a POLY's
  // identity is its place in this index.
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
  // may be shown; an error leaves the table as FillTileTable leaves it. Each emits Replaced when
  // done, ReplaceStarting before the table is changed.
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

  // A user's edit of a cell: one step of undo (EditTileCells); nothing when the cell holds `bytes`
  // already.
  void EditCell(int row, int column, std::string bytes);
  // Sets cells as an undo step does, for the commands: the rows count as edited.
  void ApplyCells(const std::vector<CellChange>& changes, bool undoing);

  // Whether the edits made the table differ from the file as last opened or saved. A cell edited
  // back to its saved text, by hand or by undo, no longer counts.
  bool IsModified() const;
  // The rows (from 1) edited since the open or the last save, and each one's cells before its
  // first edit since then.
  const std::set<int>& EditedRows() const { return edited_rows_; }
  const TileRow* RowBeforeEdits(int row) const;

  // A mission line as the file holds it: as the last save wrote it, else as it was opened.
  std::string_view HeldLine(size_t line) const;
  // The lines the saves wrote, shared with whoever shows them.
  std::shared_ptr<const WrittenLines> LinesWritten() const { return written_; }

  // Save mission. First row (from 1) of the edited rows holding a byte that would break its line;
  // 0 when there is none (the save refuses such a row).
  int RowWithLineBreak() const;
  // Writes the edited rows' statements into the file, every other byte kept (SaveMission). False,
  // with nothing written, when another program changed the file; Overwrite then writes the
  // editor's version over it (OverwriteMission). Both emit Saved once the file is written.
  bool Save();
  void Overwrite();

 signals:
  // The table is about to be replaced / the whole document was replaced (cleared, read, filled).
  void ReplaceStarting();
  void Replaced();
  // Cells changed in place: an edit, its undo or redo, sizes taken from the pictures.
  void CellsChanged(vesk::TileCells cells);
  // IsModified() changed.
  void ModifiedChanged(bool modified);
  // The file was written with the edits; they are now the file's.
  void Saved();

 private:
  LineReplacements ReplacementsToSave() const;
  void Written(const LineReplacements& replacements);
  void NoteEdit(int row);
  void NoteCellChange(int row, int column, const std::string& before, const std::string& after);
  void ForgetEdits();
  void SetModifiedState(bool was_modified);

  MissionDocument doc_;
  TileTable table_;
  std::shared_ptr<const WrittenLines> written_;
  std::set<int> edited_rows_;
  std::map<int, TileRow> rows_before_edits_;
  // The saved text of every cell (row, column) that differs from it now.
  std::map<std::pair<int, int>, std::string> saved_cells_;
  QUndoStack undo_{this};  // a child, so that it is found among the document's owner's children
};

}  // namespace vesk

Q_DECLARE_METATYPE(vesk::TileCells)
