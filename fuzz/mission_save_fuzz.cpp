// Save mission's line replacement: the mission text is the input's rest; the first bytes choose a
// tile, a field and the field's new text. Saving with no edit gives the same bytes; an edited
// statement, read back, has the new field and every other field as before, and every other line
// is unchanged; every byte of the file outside the edited field stays, the CRs that the open drops
// from inside a line included; a cell holding a line break is refused; a file whose edited line has changed since it was opened is refused.

#include <string>
#include <utility>
#include <vector>

#include "fuzz_input.h"
#include "mission/mission_document.h"
#include "mission/mission_lines.h"
#include "mission/mission_save.h"
#include "mission/mission_text.h"
#include "mission/tile_table.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

namespace {

std::string NewCellText(vesk::fuzz::Input& input, int column) {
  // The last texts of each list hold bytes that would break the TILE line: pasted into a cell,
  // they must make Save refuse the row.
  static const char* const kNumbers[] = {"0",  "-1",    "45", "2147483647", "-2147483648",
                                         "7",  "1\n2", "5\r"};
  static const char* const kTexts[] = {"A.BMP", "", "B.RLE", "NOEXT", "XY ", "-", "x.y.z", "a\nb",
                                       "G.BMP\r\x1a"};
  static const char* const kFormats[] = {"BMP", "RLE", "", "B"};
  if (column <= vesk::kColLight) return kNumbers[input.Range(0, 7)];
  if (column == vesk::kColFormat) return kFormats[input.Range(0, 3)];
  return kTexts[input.Range(0, 8)];
}

// Where the trimmed text of mission line `wanted` lies in `file`, found by walking the bytes: lines
// end at LF, byte 26 ends the file, blank lines do not count.
std::pair<size_t, size_t> TextOfLine(std::string_view file, size_t wanted) {
  const size_t data_end = std::min(file.find('\x1a'), file.size());
  size_t line = 0;
  for (size_t start = 0; start < data_end;) {
    size_t end = std::min(file.find('\n', start), data_end);
    size_t from = start;
    size_t to = end;
    while (from < to && static_cast<unsigned char>(file[from]) <= ' ') ++from;
    while (to > from && static_cast<unsigned char>(file[to - 1]) <= ' ') --to;
    if (from < to && line++ == wanted) return {from, to};
    start = end + 1;
  }
  return {0, 0};
}

// The file with the edit made by hand: each piece's characters are those of the line without its
// CRs; a CR before the first or after the last stays.
std::string EditedByHand(std::string_view file, size_t line, const vesk::LineEdit& edit) {
  const auto [from, to] = TextOfLine(file, line);
  std::vector<size_t> place;  // of each character of the line as opened
  for (size_t at = from; at < to; ++at) {
    if (file[at] != '\r') place.push_back(at);
  }
  std::string out(file);
  for (auto piece = edit.edits.rbegin(); piece != edit.edits.rend(); ++piece) {
    const size_t begin = piece->from < place.size() ? place[piece->from] : to;
    const size_t end = piece->to > piece->from ? place[piece->to - 1] + 1 : begin;
    out.replace(begin, end - begin, piece->text);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Input input(data, size);
  const int tile_choice = input.Range(0, 255);
  const int column = input.Range(0, vesk::kColFormat);
  const std::string text = NewCellText(input, column);
  const std::string original(input.Rest());

  vesk::MissionDocument doc;
  doc.lines = vesk::SplitMissionLines(original);
  const std::vector<std::string> lines(doc.lines.begin(), doc.lines.end());
  const std::optional<std::string> same =
      vesk::ReplaceMissionLines(original, lines.size(), lines, {});
  Check(same && *same == original, "a save without edits keeps every byte");

  vesk::IndexMission(doc);
  vesk::TileTable table;
  std::vector<std::string> memo;
  try {
    vesk::FillTileTable(doc, table, memo);
  } catch (const vesk::Error&) {
    // The rows before the failing line are in the table.
  }
  const int rows = std::min<int>(table.RowCount() - 1, static_cast<int>(doc.tiles.size()));
  if (rows == 0 || table.Cell(1, vesk::kColX).empty()) return 0;
  const int tile = tile_choice % rows;
  if (table.Cell(tile + 1, vesk::kColX).empty()) return 0;
  if (text.find_first_of(vesk::kLineBreakingBytes) != std::string::npos) {
    table.SetCell(tile + 1, column, text);
    Check(vesk::RowWithLineBreak(table, {tile + 1}) == tile + 1,
          "a cell holding a line break is refused by the save");
    return 0;
  }
  const int32_t line = doc.tiles[static_cast<size_t>(tile)].line;
  const vesk::TileRow before = table.Row(tile + 1);
  vesk::TileRow after = before;
  after[column] = text;
  const std::optional<vesk::LineEdit> edit =
      vesk::TileStatementEdit(lines[static_cast<size_t>(line)], before, after);
  if (!edit) return 0;
  const std::optional<std::string> statement = edit->AppliedTo(lines[static_cast<size_t>(line)]);
  if (before == after) Check(*statement == lines[static_cast<size_t>(line)], "no edit, no change");

  const std::optional<std::string> saved =
      vesk::ReplaceMissionLines(original, lines.size(), lines, {{line, *edit}});
  Check(saved.has_value(), "the opened mission is saved");
  Check(*saved == EditedByHand(original, static_cast<size_t>(line), *edit),
        "every byte outside the edited field stays");
  const vesk::MissionLines reread = vesk::SplitMissionLines(*saved);
  Check(reread.size() == lines.size(), "as many mission lines");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i != static_cast<size_t>(line)) Check(reread[i] == lines[i], "other lines unchanged");
  }
  Check(reread[static_cast<size_t>(line)] == vesk::Trim(*statement), "the line as edited");

  // The edited statement reads back as the edited row.
  const vesk::TileFields was = vesk::ReadTileFields(lines[static_cast<size_t>(line)]);
  vesk::TileFields now;
  try {
    now = vesk::ReadTileFields(reread[static_cast<size_t>(line)]);
  } catch (const vesk::Error&) {
    Check(false, "an edited statement still reads");
  }
  const int32_t was_numbers[] = {was.x,          was.y,        was.width, was.height,
                                 was.shift_left, was.shift_up, was.light};
  const int32_t now_numbers[] = {now.x,          now.y,        now.width, now.height,
                                 now.shift_left, now.shift_up, now.light};
  for (int col = vesk::kColX; col <= vesk::kColLight; ++col) {
    if (col == column) {
      Check(std::to_string(now_numbers[col]) == text, "the edited number");
    } else {
      Check(now_numbers[col] == was_numbers[col], "unedited numbers stay");
    }
  }
  if (column == vesk::kColMirror) {
    Check(now.mirror == text, "the edited mirror");
  } else {
    Check(now.mirror == was.mirror, "the mirror stays");
  }
  if ((column == vesk::kColFile || column == vesk::kColFormat) && before[column] != text) {
    const size_t dot = after[vesk::kColFile].find('.');
    const std::string file =
        (dot == std::string::npos ? std::string() : after[vesk::kColFile].substr(0, dot + 1)) +
        after[vesk::kColFormat];
    Check(now.file == file, "the edited file as the export names it");
  } else {
    Check(now.file == was.file, "the file stays");
  }

  // A file whose edited line changed since the open is refused.
  std::string changed = original;
  const std::string_view target = lines[static_cast<size_t>(line)];
  const size_t at = changed.find(target);
  if (at != std::string::npos) {
    changed.insert(at + target.size(), "Z");
    const vesk::MissionLines changed_lines = vesk::SplitMissionLines(changed);
    if (changed_lines.size() == lines.size() &&
        changed_lines[static_cast<size_t>(line)] != lines[static_cast<size_t>(line)]) {
      Check(!vesk::ReplaceMissionLines(changed, lines.size(), lines, {{line, *edit}}),
            "a changed line is refused");
    }
  }
  return 0;
}
