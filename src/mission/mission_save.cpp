#include "mission/mission_save.h"

#include "mission/mission_text.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vesk {
namespace {

constexpr char kEndOfFile = 26;

// Whether a trimmed line of the file is the line the open made of it, which has no CR inside.
bool SameLine(std::string_view in_file, std::string_view opened) {
  if (in_file.find('\r') == std::string_view::npos) return in_file == opened;
  std::string without_cr;
  without_cr.reserve(in_file.size());
  for (const char c : in_file) {
    if (c != '\r') without_cr += c;
  }
  return without_cr == opened;
}

}  // namespace

std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const std::vector<std::string>& expected,
                                               const LineReplacements& replacements) {
  // The lines are found exactly as the open action splits them: at LF, up to an end-of-file byte,
  // trimmed, empty ones not counted.
  const size_t data_end = std::min(original.find(kEndOfFile), original.size());
  std::string out;
  out.reserve(original.size() + replacements.size() * 16);
  size_t copied = 0;  // bytes of `original` already in `out`
  size_t start = 0;
  size_t line = 0;
  auto next = replacements.begin();
  while (start < data_end) {
    size_t end = original.find('\n', start);
    if (end == std::string_view::npos || end > data_end) end = data_end;
    const std::string_view raw = original.substr(start, end - start);
    if (!TrimView(raw).empty()) {
      if (next != replacements.end() && next->first == static_cast<int32_t>(line)) {
        if (line >= expected.size() || !SameLine(TrimView(raw), expected[line])) {
          return std::nullopt;
        }
        // The line end stays: a CR before the LF belongs to it.
        const size_t content_end =
            (end > start && original[end - 1] == '\r' && end < data_end) ? end - 1 : end;
        out.append(original.substr(copied, start - copied));
        out += next->second;
        copied = content_end;
        ++next;
      }
      ++line;
    }
    start = end + 1;
  }
  if (line != line_count || next != replacements.end()) return std::nullopt;
  out.append(original.substr(copied));
  return out;
}

void SaveMission(const QString& path, const std::vector<std::string>& mission_lines,
                 const LineReplacements& replacements) {
  const std::string original = ReadFileOrOpenError(path);
  const std::optional<std::string> saved =
      ReplaceMissionLines(original, mission_lines.size(), mission_lines, replacements);
  if (!saved) {
    ThrowCreateError(path, QStringLiteral("The file has changed since it was opened; reopen it "
                                          "before saving."));
  }
  // The previous file first: if that fails, nothing has been touched yet.
  WriteFileAtomic(path + QStringLiteral(".bak"), original);
  WriteFileAtomic(path, *saved);
}

}  // namespace vesk
