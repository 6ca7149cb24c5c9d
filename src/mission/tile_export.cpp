/*
 * Writes table rows back as TILE statements, skipping rows without an X cell, and joins them into
 * file bytes.
 */
#include "mission/tile_export.h"

#include <string_view>

#include "platform/text_lines.h"

namespace vesk {

std::string TileExportLine(const TileRow& row) {
  std::string line = "\tTILE  ";
  for (int col = kColX; col <= kColLight; ++col) {
    line += row[col];
    line += ", ";
  }
  const std::string_view file = row[kColFile];
  // The first "." counts, not the last: file "a.b.c" with format cell "bmp" gives "a.bmp".
  const size_t dot = file.find('.');
  line += '"';
  if (dot != std::string_view::npos) line += file.substr(0, dot + 1);
  line += row[kColFormat];
  line += "\",\"";
  line += row[kColMirror];
  line += '"';
  return line;
}

std::vector<std::string> ExportTileLines(const TileTable& table) {
  std::vector<std::string> lines;
  // Row 0 is the header, so data starts at 1.
  for (int r = 1; r < table.RowCount(); ++r) {
    const TileRow row = table.Row(r);
    if (!row[kColX].empty()) lines.push_back(TileExportLine(row));
  }
  return lines;
}

std::string TileExportFileBytes(const std::vector<std::string>& lines) { return JoinCrLf(lines); }

}  // namespace vesk
