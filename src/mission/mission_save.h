#pragma once

// Saving an edited mission: the changed statements are rewritten, every other byte of the file is
// kept as it stands.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mission/tile_table.h"

namespace vesk {

// A mission line's new text, by its mission line number (as SplitMissionLines numbers the lines:
// trimmed, empty lines not counted).
using LineReplacements = std::map<int32_t, std::string>;

// A TILE statement (its trimmed text) with only the fields whose cells differ between `before` (the
// row as it stood when the statement was read or last saved, the sizes the picture load filled in
// included) and `after` replaced by the cells' text; every other field keeps its text (a "$40"
// stays "$40", a 0 size stays 0) and the blanks between fields stay. A changed file or format cell
// writes the file field as the export does: the file cell up to its first "." and the format cell.
// Nothing when the statement has no place for an edited field (a comma or quote missing).
std::optional<std::string> EditTileStatement(std::string_view statement, const TileRow& before,
                                             const TileRow& after);

// The text each mission line had when the mission was opened (or last saved), by its number.
using OpenedLine = std::function<std::string_view(size_t line)>;

// The file's bytes with the replaced mission lines rewritten: the line's text between its leading
// and trailing blanks becomes the new text; those blanks and its line end stay. Every other byte
// stays as it was: other lines, empty lines, line ends, and anything after an end-of-file byte.
// Returns nothing when the file no longer holds the mission it was opened from: its mission lines
// differ in number from `line_count`, or a replaced line's text from `opened` (the text it was
// opened with).
std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const OpenedLine& opened,
                                               const LineReplacements& replacements);
std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const std::vector<std::string>& opened,
                                               const LineReplacements& replacements);

// Saves the mission at `path`: reads the file, rewrites the replaced lines (as above), keeps the
// file as it was under path + ".bak" (a link of that name is replaced, never written through),
// then writes the new bytes atomically; neither file is replaced unless both are complete. A
// failure throws the editor's error and leaves the mission file untouched. The new bytes are
// written from the file's own bytes and the new lines as they go, without a copy of the mission.
void SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineReplacements& replacements);
void SaveMission(const QString& path, const std::vector<std::string>& mission_lines,
                 const LineReplacements& replacements);

}  // namespace vesk
