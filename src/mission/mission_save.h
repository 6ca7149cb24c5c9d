#pragma once

// Saving an edited mission: the changed statements are rewritten, every other byte of the file is
// kept as it stands.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// A mission line's new text, by its mission line number (as SplitMissionLines numbers the lines:
// trimmed, empty lines not counted).
using LineReplacements = std::map<int32_t, std::string>;

// The file's bytes with the physical lines of the replaced mission lines rewritten: the whole line
// (its leading and trailing blanks included) becomes the new text, its line end stays. Every other
// byte stays as it was: other lines, empty lines, line ends, and anything after an end-of-file
// byte. Returns nothing when the file no longer holds the mission it was opened from: its mission
// lines differ in number from `line_count`, or a replaced line's text from `expected` (the text it
// was opened with).
std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const std::vector<std::string>& expected,
                                               const LineReplacements& replacements);

// Saves the mission at `path`: reads the file, rewrites the replaced lines (as above), keeps the
// file as it was under path + ".bak", then writes the new bytes atomically. A failure throws the
// editor's error and leaves the mission file untouched.
void SaveMission(const QString& path, const std::vector<std::string>& mission_lines,
                 const LineReplacements& replacements);

}  // namespace vesk
