#pragma once

// Saving an edited mission: the changed statements are rewritten, every other byte of the file is
// kept as it stands.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mission/tile_table.h"

namespace vesk {

// A piece of a mission line's text as opened, [from, to), replaced by `text`.
struct TextEdit {
  size_t from = 0;
  size_t to = 0;
  std::string text;
  bool operator==(const TextEdit&) const = default;
};

// What becomes of a mission line: pieces of its text as opened replaced, in ascending order and
// apart from each other. A text given whole replaces the line's whole text.
struct LineEdit {
  LineEdit() = default;
  LineEdit(std::string whole);  // NOLINT: a line's new text is its edit
  LineEdit(const char* whole) : LineEdit(std::string(whole)) {}  // NOLINT: as above
  explicit LineEdit(std::vector<TextEdit> pieces) : edits(std::move(pieces)) {}
  // The line's text as opened with the pieces replaced.
  std::string AppliedTo(std::string_view opened) const;
  bool operator==(const LineEdit&) const = default;

  std::vector<TextEdit> edits;
};

// The edits of mission lines, by their mission line number (as SplitMissionLines numbers the
// lines: trimmed, empty lines not counted).
using LineReplacements = std::map<int32_t, LineEdit>;

// The changes of a mission's lines, by the numbers of the lines as opened: lines edited, lines
// removed, and new lines inserted in front of a line (in front of line_count: after the last).
struct LineChanges {
  LineReplacements replaced;
  std::set<int32_t> removed;
  std::map<int32_t, std::vector<std::string>> inserted;
};

// The edits that give a TILE statement (its trimmed text) the fields whose cells differ between
// `before` (the row as it stood when the statement was read or last saved, the sizes the picture
// load filled in included) and `after`: each such field's text becomes the cell's text, every
// other field keeps its text (a "$40" stays "$40", a 0 size stays 0) and the blanks between fields
// stay. A changed file or format cell writes the file field as the export does: the file cell up
// to its first "." and the format cell. Nothing when the statement has no place for an edited
// field (a comma or quote missing).
std::optional<LineEdit> TileStatementEdit(std::string_view statement, const TileRow& before,
                                          const TileRow& after);
// The statement with those edits made.
std::optional<std::string> EditTileStatement(std::string_view statement, const TileRow& before,
                                             const TileRow& after);

// The text each mission line had when the mission was opened (or last saved), by its number.
using OpenedLine = std::function<std::string_view(size_t line)>;

// The file's bytes with the edited mission lines rewritten: each replaced piece of a line's text
// as opened becomes its new text. Every other byte stays as it was: the blanks around the line's
// text, a CR inside it that the open dropped (one inside a replaced piece goes with it), other
// lines, empty lines, line ends, and anything after an end-of-file byte. Returns nothing when the
// file no longer holds the mission it was opened from: its mission lines differ in number from
// `line_count`, or in text from `opened` (the text each had when it was opened).
std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const OpenedLine& opened,
                                               const LineReplacements& replacements);
std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const std::vector<std::string>& opened,
                                               const LineReplacements& replacements);

// The same with lines removed and inserted as well: a removed line goes with its blanks and its
// line end (the empty lines around it stay); inserted lines take the line end of the line they
// stand in front of (CR LF in front of a last line without one, and after the last line). Every
// line neither edited, removed nor inserted keeps its bytes and its line end.
std::optional<std::string> ChangeMissionLines(std::string_view original, size_t line_count,
                                              const OpenedLine& opened, const LineChanges& changes);

// Saves the mission at `path`: reads the file, rewrites the edited lines (as above), keeps the
// file as it was under path + ".bak" (a link of that name is replaced, never written through),
// then writes the new bytes atomically; neither file is replaced unless both are complete. False,
// with nothing written, when the file no longer holds the mission as `opened` gives it (another
// program changed it). A failure throws the editor's error and leaves the mission file untouched.
// The new bytes are written from the file's own bytes and the new lines as they go, without a copy
// of the mission.
bool SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineReplacements& replacements);
bool SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineChanges& changes);
bool SaveMission(const QString& path, const std::vector<std::string>& mission_lines,
                 const LineReplacements& replacements);
// What the save wrote as the open would read it back: each mission line of the new file, in order,
// with its file line number (from 1), handed over as it is written.
using ReadBackLine = std::function<void(std::string_view line, uint64_t file_line)>;
bool SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineChanges& changes, const ReadBackLine& written);

// Saves the mission the editor holds (`opened` with `replacements` made) over a file that another
// program has changed, keeping that version under path + ".bak" as SaveMission does. Where the
// file still has as many mission lines, each line that differs from the editor's is rewritten as
// above (an edited line that the other program left alone keeps its bytes outside the edits);
// otherwise the file becomes the editor's lines, each ended by CR LF.
void OverwriteMission(const QString& path, size_t line_count, const OpenedLine& opened,
                      const LineReplacements& replacements);

// The first row (from 1) of `rows` with a cell holding a byte that would break its TILE line (CR,
// LF, or the end-of-file byte 26); 0 when there is none.
int RowWithLineBreak(const TileTable& table, const std::set<int>& rows);

}  // namespace vesk
