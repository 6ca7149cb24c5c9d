// The mission text as the open action reads it: lines, indexes, the tile table and what is read
// from it (cells, the TILE export), and the reading rules on every line.

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "mission/mission_document.h"
#include "mission/mission_text.h"
#include "mission/tile_export.h"
#include "mission/tile_table.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

// Takes one mission through split, index, table fill and export in that order, since each step
// reads what the one before left in doc or table. Input that stops the fill still goes on to the
// row checks and the export.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::MissionDocument doc;
  // The explicit size keeps zero bytes inside the text instead of ending it there.
  doc.lines = vesk::SplitMissionLines(std::string(reinterpret_cast<const char*>(data), size));
  for (const std::string_view line : doc.lines) {
    Check(!line.empty() && vesk::TrimView(line) == line, "a mission line is trimmed and not empty");
    Check(line.find_first_of("\r\n") == std::string_view::npos, "no line end inside a line");
    // These two calls stand outside any try: they must accept every line, whatever its kind.
    vesk::StatementKind(line);
    vesk::ReadPolyName(line);
    try {
      vesk::ReadObjectValue(line);
    } catch (const vesk::Error&) {
    }
    try {
      const vesk::TileFields fields = vesk::ReadTileFields(line);
      // Adding the sizes also catches a file and mirror that overlap, which separate checks would
      // miss.
      Check(fields.file.size() + fields.mirror.size() <= line.size(),
            "fields are parts of the line");
      vesk::TileFormat(fields.file);
    } catch (const vesk::Error&) {
    }
  }

  vesk::IndexMission(doc);
  for (const vesk::TATile& tile : doc.tiles) {
    Check(tile.line >= 0 && static_cast<size_t>(tile.line) < doc.lines.size(), "tile line exists");
    // -1 is allowed as no POLY; the signed cast keeps it below the count, so with 3 POLYs -1 to 2
    // pass.
    Check(tile.poly >= -1 && tile.poly < static_cast<int32_t>(doc.polys.size()),
          "tile's POLY exists");
  }
  for (size_t p = 0; p < doc.polys.size(); ++p) {
    const auto [first, end] = doc.PolyLineRange(static_cast<int32_t>(p));
    Check(first < end, "a POLY block holds its own line");
  }

  vesk::TileTable table;
  std::vector<std::string> memo;
  try {
    vesk::FillTileTable(doc, table, memo);
  } catch (const vesk::Error& error) {
    // Lines have any length: a long one is read like the others.
    Check(error.kind() == vesk::ErrorKind::kConvert, "the fill stops only at a number");
  }
  // Row 0 is skipped, so tile rows count from 1.
  for (int row = 1; row < table.RowCount(); ++row) {
    const vesk::TileRow cells = table.Row(row);
    size_t bytes = 0;
    for (int col = 0; col < vesk::kTileColumnCount; ++col) {
      Check(table.Cell(row, col) == cells[col], "a cell reads as its row does");
      bytes += cells[col].size();
    }
    // The bound may be too high, never too low.
    Check(bytes <= table.CellBytesBound(row), "the bound holds the cells");
  }
  vesk::TileExportFileBytes(vesk::ExportTileLines(table));
  return 0;
}
