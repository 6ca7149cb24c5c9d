// Editing the open mission: the first bytes choose a run of actions (cell edits, duplicates,
// removals of tiles and figures, statements put in, a figure's fields, moves, undo and redo), the
// rest is the mission file. Undoing every action gives the mission as opened, and Save then writes
// the file's own bytes; redone, Save writes a file that, read back, gives the mission's lines as
// the editor shows them, its index and its table.

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "mission/commands/duplicate_tiles.h"
#include "mission/commands/edit_poly_fields.h"
#include "mission/commands/insert_statements.h"
#include "mission/commands/offset_tiles.h"
#include "mission/commands/remove_figures.h"
#include "mission/commands/remove_tiles.h"
#include "mission/mission_edits.h"
#include "mission/opened_mission.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/file_access.h"

using vesk::fuzz::Check;

namespace {

struct Action {
  int kind = 0;
  int a = 0;
  int b = 0;
  int c = 0;
};

// The mission as the editor shows it: each line as Save would write it, the index and the table.
struct Shown {
  explicit Shown(const vesk::OpenedMission& mission) {
    const vesk::MissionDocument& doc = mission.Indexed();
    size_t tile = 0;
    for (int32_t line = 0; line < static_cast<int32_t>(doc.lines.size()); ++line) {
      if (tile < doc.tiles.size() && doc.tiles[tile].line == line) {
        lines.push_back(vesk::TileStatementNow(mission, static_cast<int32_t>(tile++)));
      } else {
        lines.emplace_back(mission.ShownLine(line));
      }
    }
    for (const vesk::TATile& t : doc.tiles) tiles.emplace_back(t.line, t.poly);
    if (!doc.tiles.empty()) rows = mission.Table().Rows();
  }
  bool operator==(const Shown&) const = default;
  std::vector<std::string> lines;
  std::vector<std::pair<int32_t, int32_t>> tiles;
  std::vector<vesk::TileRow> rows;
};

std::vector<int32_t> SomeOf(int32_t count, int a, int b) {
  std::vector<int32_t> chosen;
  if (count <= 0) return chosen;
  chosen.push_back(a % count);
  if (b % 3 != 0) chosen.push_back(b % count);
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

// Does one action; an action the mission refuses (a field that is no integer) changes nothing.
void Act(vesk::OpenedMission& mission, const Action& action) {
  // Cells as the user types them into the integer columns and the mirror: what Save writes reads
  // back as the same cell (a file cell is written with the format cell's ending, so it is left).
  static const char* const kNumbers[] = {"0", "-7", "2147483647", "12"};
  static const char* const kMirrors[] = {"X  ", "", "XY"};
  static const char* const kStatements[] = {"TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"",
                                            "TILEID 5,6,7,8,9,10,11,\"B.RLE\",\"XY \"",
                                            "POLY \"N\",1,2,3,4,5",
                                            "POINT 1,2",
                                            "; remark",
                                            "TILE x, 2, 0"};
  const vesk::MissionDocument& doc = mission.Indexed();
  const auto tiles = static_cast<int32_t>(doc.tiles.size());
  const auto polys = static_cast<int32_t>(doc.polys.size());
  QUndoStack& undo = mission.UndoStack();
  switch (action.kind % 12) {
    case 0:
    case 1:
      if (tiles > 0) {
        const int column = action.b % 8;
        mission.EditCell(action.a % tiles + 1, column == 7 ? vesk::kColMirror : column,
                         column == 7 ? kMirrors[action.c % 3] : kNumbers[action.c % 4]);
      }
      break;
    case 2:
      if (tiles > 0) {
        undo.push(new vesk::DuplicateTiles(mission, SomeOf(tiles, action.a, action.b), 16, 16));
      }
      break;
    case 3:
      if (tiles > 0) undo.push(new vesk::RemoveTiles(mission, SomeOf(tiles, action.a, action.b)));
      break;
    case 4:
      if (polys > 0) {
        undo.push(new vesk::RemoveFigures(mission, SomeOf(polys, action.a, action.b),
                                          SomeOf(tiles, action.c, action.c)));
      }
      break;
    case 5: {
      // TILE statements anywhere; POLY statements only at the end, where no tile follows.
      const int32_t at =
          action.c % 2 == 0 ? -1 : action.a % (static_cast<int>(doc.lines.size()) + 1);
      std::vector<std::string> statements{kStatements[action.b % 6]};
      if (at >= 0 && statements.front().starts_with("POLY")) statements.front() = kStatements[0];
      undo.push(new vesk::InsertStatements(mission, at, statements));
      break;
    }
    case 6:
      if (polys > 0) {
        undo.push(new vesk::EditPolyFields(mission, action.a % polys,
                                           {"F", action.b, -action.c, action.c, action.b - 9}));
      }
      break;
    case 7:
    case 9:
      undo.undo();
      break;
    case 8:
      undo.redo();
      break;
    case 10: {
      // Every few tiles at once: more runs than are told one by one.
      std::vector<int32_t> every;
      for (int32_t tile = action.a % 3; tile < tiles; tile += 2 + action.b % 3)
        every.push_back(tile);
      if (every.empty()) break;
      if (action.c % 2 == 0) {
        undo.push(new vesk::RemoveTiles(mission, every));
      } else {
        undo.push(new vesk::DuplicateTiles(mission, every, -3, 5));
      }
      break;
    }
    case 11:
      // A move of a few tiles (and a figure), in a run that merges with the moves before it of the
      // same tiles when its number is not 0.
      if (tiles > 0) {
        auto move = std::make_unique<vesk::OffsetTiles>(
            mission, SomeOf(tiles, action.a, action.b), SomeOf(polys, action.c, action.c),
            action.a % 41 - 20, action.b % 41 - 20, static_cast<uint64_t>(action.c % 3));
        if (move->Moves()) undo.push(move.release());
      }
      break;
  }
}

// Whether the rows read back are the rows as edited, leaving out the file cell of a row whose file
// cell the export's form of the file field (the cell up to its first "." and the format cell)
// does not give back.
bool SameRows(std::vector<vesk::TileRow> read, std::vector<vesk::TileRow> edited) {
  if (read.size() != edited.size()) return false;
  for (size_t r = 0; r < read.size(); ++r) {
    const std::string& file = edited[r][vesk::kColFile];
    const size_t dot = file.find('.');
    const std::string exported =
        (dot == std::string::npos ? std::string() : file.substr(0, dot + 1)) +
        edited[r][vesk::kColFormat];
    if (exported != file || file.find('"') != std::string::npos) {
      edited[r][vesk::kColFile].clear();
      read[r][vesk::kColFile].clear();
    }
  }
  return read == edited;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Input input(data, size);
  std::vector<Action> actions(static_cast<size_t>(input.Range(0, 12)));
  for (Action& action : actions) {
    action = {input.Byte(), input.Byte(), input.Byte(), input.Byte()};
  }
  const std::string original(input.Take(4096));

  static QTemporaryDir folder;
  const QString path = folder.path() + QStringLiteral("/m.vol");
  vesk::WriteFileAtomic(path, original);
  vesk::OpenedMission mission;
  try {
    mission.ReadFile(path);
    mission.Index();
    mission.FillTable();
  } catch (const vesk::Error&) {
    return 0;  // an open that stops takes no edits
  }
  const Shown opened(mission);
  for (const Action& action : actions) {
    try {
      Act(mission, action);
    } catch (const vesk::Error&) {
    }
  }
  const Shown done(mission);

  QUndoStack& undo = mission.UndoStack();
  const int index = undo.index();
  undo.setIndex(0);
  Check(Shown(mission) == opened, "undoing everything gives the mission as opened");
  Check(!mission.IsModified(), "undone, nothing is modified");
  Check(mission.Save(), "the file is the editor's");
  Check(vesk::ReadFileBytes(path) == original, "undone, Save writes the file's own bytes");

  undo.setIndex(index);
  Check(Shown(mission) == done, "redoing gives the mission as edited");
  Check(mission.RowWithLineBreak() == 0, "no cell holds a line break");
  Check(mission.Save(), "the file is the editor's");
  Check(!mission.IsModified(), "saved, nothing is modified");
  Check(Shown(mission) == done, "Save changes nothing the editor shows");
  vesk::OpenedMission again;
  again.ReadFile(path);
  again.Index();
  again.FillTable();
  const Shown read_back(again);
  Check(read_back.lines == done.lines, "the file read back gives the mission's lines");
  Check(read_back.tiles == done.tiles, "the file read back gives the mission's index");
  // A statement Save cannot edit in place (its fields misplaced) is written whole as the export
  // writes a row, which writes the file field as the cell up to its first "." and the format cell:
  // a file cell of another form (a longer ending, a double quote) reads back as that.
  Check(SameRows(read_back.rows, done.rows), "the file read back gives the mission's table");
  return 0;
}
