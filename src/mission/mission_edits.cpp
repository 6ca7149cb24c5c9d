/*
 * Works out the text and line numbers that edits of TILE and POLY statements need, without
 * changing the mission: callers get strings or positions back and apply them. Tile edits pass
 * through a TileRow: the row before and the row after go to EditTileStatement, and TileExportLine
 * writes the whole row when that gives nothing. TileLinesText and TileStatementsIn are the two
 * directions of copying tiles as text, and MovedToPoint places such statements. The position
 * functions rely on the POLY and TILE indexes being sorted by line, as IndexMission builds them,
 * so the indexes must match the lines they are used with.
 */
#include "mission/mission_edits.h"

#include <algorithm>
#include <limits>

#include "mission/mission_save.h"
#include "mission/mission_text.h"
#include "mission/tile_export.h"

namespace vesk {
namespace {

// Whether a trimmed line is a statement of this keyword (compared as the kinds are: its start).
bool StartsWith(std::string_view line, std::string_view keyword) {
  return TrimView(line).starts_with(keyword);
}

// The place of the first statement at or after line `line` in an index sorted by line.
template <typename Statements>
size_t FirstFrom(const Statements& statements, int32_t line) {
  // Gives the size of the index when every statement stands above `line`.
  return static_cast<size_t>(
      std::lower_bound(statements.begin(), statements.end(), line,
                       [](const auto& statement, int32_t l) { return statement.line < l; }) -
      statements.begin());
}

// The positions of the first `count` commas of `line` from `from` on; fewer when it has fewer.
std::vector<size_t> Commas(std::string_view line, size_t from, size_t count) {
  std::vector<size_t> commas;
  for (size_t at = line.find(',', from); at != std::string_view::npos && commas.size() < count;
       at = line.find(',', at + 1)) {
    commas.push_back(at);
  }
  return commas;
}

}  // namespace

int32_t MovedWithinRange(int32_t value, int64_t by) {
  // The sum is made in 64 bits, so the largest int32_t moved by 1 stays where it is instead of
  // wrapping.
  const int64_t moved = int64_t{value} + by;
  return static_cast<int32_t>(std::clamp<int64_t>(moved, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::string TileStatementNow(const OpenedMission& mission, int32_t tile) {
  const int32_t line = mission.Indexed().tiles[static_cast<size_t>(tile)].line;
  const std::string_view statement = mission.ShownLine(line);
  // Table rows count from 1, tiles from 0: tile 0 is row 1.
  const int row = tile + 1;
  const std::optional<TileRow> before = mission.RowBeforeEdits(row);
  // Without a row from before the edits, or with an equal one, the line's own text is the answer
  // and is not rebuilt.
  if (!before) return Trim(statement);
  const TileRow after = mission.Table().Row(row);
  if (*before == after) return Trim(statement);
  return Trim(EditTileStatement(statement, *before, after).value_or(TileExportLine(after)));
}

std::string MovedTileStatement(std::string_view statement, int64_t dx, int64_t dy) {
  const TileRow before = TileRowOfStatement(statement, 0);
  TileRow after = before;
  after[kColX] = std::to_string(MovedWithinRange(StrToInt(before[kColX]), dx));
  after[kColY] = std::to_string(MovedWithinRange(StrToInt(before[kColY]), dy));
  return Trim(EditTileStatement(statement, before, after).value_or(TileExportLine(after)));
}

std::vector<std::string> MovedToPoint(std::vector<std::string> statements, int32_t x, int32_t y) {
  if (statements.empty()) return statements;
  // The offset is taken once, before the loop rewrites the first statement, so the tiles keep
  // their distances. With the first at (10, 20) and the target (100, 50), all move by (90, 30),
  // and one at (15, 20) lands on (105, 50).
  const TileFields first = ReadTileFields(statements.front());
  const int64_t dx = int64_t{x} - first.x;
  const int64_t dy = int64_t{y} - first.y;
  for (std::string& statement : statements) statement = MovedTileStatement(statement, dx, dy);
  return statements;
}

std::vector<std::string> TileStatementsIn(std::string_view text) {
  std::vector<std::string> statements;
  size_t start = 0;
  while (start <= text.size()) {
    // With no break left, the end becomes the text's size, so a last line without a line break is
    // still read. CR LF ends two lines here, the second one empty.
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = TrimView(text.substr(start, end - start));
    if (StatementKind(line) == Statement::kTile) statements.emplace_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return statements;
}

std::string TileLinesText(const OpenedMission& mission, const std::vector<int32_t>& tiles) {
  std::string text;
  for (const int32_t tile : tiles) {
    text += TileStatementNow(mission, tile);
    text += "\r\n";
  }
  return text;
}

std::string NewTileStatement(const std::string& file, int32_t x, int32_t y) {
  const TileRow row{std::to_string(x),
                    std::to_string(y),
                    "0",
                    "0",
                    "0",
                    "0",
                    "0",
                    file,
                    "   ",
                    TileFormat(file),
                    ""};
  return Trim(TileExportLine(row));
}

int32_t LineAfterTilesOf(const MissionDocument& doc, int32_t poly) {
  if (poly < 0 || static_cast<size_t>(poly) >= doc.polys.size()) return -1;
  const TAPoly& entry = doc.polys[static_cast<size_t>(poly)];
  if (!entry.tiles.empty()) return doc.tiles[static_cast<size_t>(entry.tiles.back())].line + 1;
  return doc.PolyLineRange(poly).second;
}

int32_t PolyAboveLine(const MissionDocument& doc, int32_t line) {
  return static_cast<int32_t>(FirstFrom(doc.polys, line + 1)) - 1;
}

std::vector<int32_t> FigureLines(const MissionDocument& doc, int32_t poly) {
  // Throws the list index error for a `poly` outside the index, where LineAfterTilesOf returns -1.
  const auto [from, to] = doc.PolyLineRange(poly);
  std::vector<int32_t> lines{from};
  for (int32_t line = from + 1; line < to; ++line) {
    const std::string_view text = doc.lines[static_cast<size_t>(line)];
    if (StatementKind(text) == Statement::kTile || StartsWith(text, "POINT") ||
        StartsWith(text, "RADIO") || StartsWith(text, "EXTRAINFO")) {
      lines.push_back(line);
    }
  }
  return lines;
}

PolyFields ReadPolyFields(std::string_view line) {
  // As the Object value is read: the keyword with the name, then X, Y, Z and h, each ended by a
  // comma.
  std::string_view rest = TrimView(line);
  int32_t values[4] = {0, 0, 0, 0};
  // Cuts the text up to the next comma off `rest`. A last piece with no comma after it counts as
  // empty, so h is read only when a comma follows it.
  const auto drop_piece = [&rest] {
    const size_t comma = rest.find(',');
    const std::string_view piece =
        comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : TrimView(rest.substr(comma + 1));
    return piece;
  };
  drop_piece();
  for (int32_t& value : values) value = StrToInt(drop_piece());
  return {ReadPolyName(line), values[0], values[1], values[2], values[3]};
}

std::optional<std::string> WithPolyFields(std::string_view line, const PolyFields& fields) {
  // A quote would end the name early when it is read back, and a comma would shift every number
  // after it by one piece.
  if (fields.name.find_first_of("\",") != std::string::npos) return std::nullopt;
  const size_t open = line.find('"');
  const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  // Five commas from the start of the line: after the name, X, Y, Z and h.
  const std::vector<size_t> commas = Commas(line, 0, 5);
  // A first comma in front of the closing quote belongs to the old name, so the commas would not
  // mark off the numbers.
  if (commas.size() < 5 || commas.front() < close) return std::nullopt;
  std::string out(line.substr(0, open + 1));
  out += fields.name;
  out += line.substr(close, commas[0] + 1 - close);
  const int32_t values[4] = {fields.x, fields.y, fields.z, fields.h};
  // Each number lies between commas i and i + 1, which is why four numbers take five commas.
  // Setting x to 10 in `POLY "A", 1, 2, 3, 4, 9` gives `POLY "A", 10, 2, 3, 4, 9`.
  for (size_t i = 0; i < 4; ++i) {
    // The blanks after the comma stay.
    size_t start = commas[i] + 1;
    while (start < commas[i + 1] && IsBlank(line[start])) ++start;
    out += line.substr(commas[i] + 1, start - commas[i] - 1);
    out += std::to_string(values[i]);
    out += ',';
  }
  out += line.substr(commas[4] + 1);
  return out;
}

}  // namespace vesk
