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

namespace {

// Where a replaced line's text lies in the file, and its new text.
struct Splice {
  size_t from;
  size_t to;
  const std::string* text;
};

// The places of the replaced lines in `original`, found exactly as the open action splits the
// lines: at LF, up to an end-of-file byte, trimmed, empty ones not counted. Nothing when the file
// does not hold the mission it was opened from. `opened` knows the first `opened_count` lines.
std::optional<std::vector<Splice>> FindSplices(std::string_view original, size_t line_count,
                                               size_t opened_count, const OpenedLine& opened,
                                               const LineReplacements& replacements) {
  const size_t data_end = std::min(original.find(kEndOfFile), original.size());
  std::vector<Splice> splices;
  splices.reserve(replacements.size());
  size_t start = 0;
  size_t line = 0;
  auto next = replacements.begin();
  while (start < data_end) {
    size_t end = original.find('\n', start);
    if (end == std::string_view::npos || end > data_end) end = data_end;
    const std::string_view raw = original.substr(start, end - start);
    if (!TrimView(raw).empty()) {
      if (next != replacements.end() && next->first == static_cast<int32_t>(line)) {
        if (line >= opened_count || !SameLine(TrimView(raw), opened(line))) return std::nullopt;
        // The blanks around the text stay, and so does the line end.
        size_t text_start = start;
        while (text_start < end && static_cast<unsigned char>(original[text_start]) <= ' ') {
          ++text_start;
        }
        size_t text_end = end;
        while (text_end > text_start && static_cast<unsigned char>(original[text_end - 1]) <= ' ') {
          --text_end;
        }
        splices.push_back({text_start, text_end, &next->second});
        ++next;
      }
      ++line;
    }
    start = end + 1;
  }
  if (line != line_count || next != replacements.end()) return std::nullopt;
  return splices;
}

// Hands `original` with the splices made to `write`, piece by piece.
template <typename Write>
void WriteSpliced(std::string_view original, const std::vector<Splice>& splices, Write&& write) {
  size_t copied = 0;
  for (const Splice& splice : splices) {
    write(original.substr(copied, splice.from - copied));
    write(*splice.text);
    copied = splice.to;
  }
  write(original.substr(copied));
}

OpenedLine LinesOf(const std::vector<std::string>& lines) {
  return [&lines](size_t line) { return std::string_view(lines[line]); };
}

std::optional<std::string> Replaced(std::string_view original, size_t line_count,
                                    size_t opened_count, const OpenedLine& opened,
                                    const LineReplacements& replacements) {
  const std::optional<std::vector<Splice>> splices =
      FindSplices(original, line_count, opened_count, opened, replacements);
  if (!splices) return std::nullopt;
  std::string out;
  out.reserve(original.size() + replacements.size() * 16);
  WriteSpliced(original, *splices, [&out](std::string_view piece) { out += piece; });
  return out;
}

}  // namespace

std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const OpenedLine& opened,
                                               const LineReplacements& replacements) {
  return Replaced(original, line_count, line_count, opened, replacements);
}

std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const std::vector<std::string>& opened,
                                               const LineReplacements& replacements) {
  return Replaced(original, line_count, opened.size(), LinesOf(opened), replacements);
}

void SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineReplacements& replacements) {
  const std::string original = ReadFileOrOpenError(path);
  const std::optional<std::vector<Splice>> splices =
      FindSplices(original, line_count, line_count, opened, replacements);
  if (!splices) {
    ThrowCreateError(path, QStringLiteral("The file has changed since it was opened; reopen it "
                                          "before saving."));
  }
  // Both complete before either is renamed: if one fails, nothing has been touched. A link at the
  // backup's name is replaced by the backup, never written through.
  AtomicFileWriter backup(path + QStringLiteral(".bak"),
                          AtomicFileWriter::Options{.follow_link = false, .sync = true});
  backup.Write(original);
  backup.Finish();
  AtomicFileWriter mission(path);
  // Small pieces are gathered into blocks, so that many edited lines take few writes.
  constexpr size_t kBlock = size_t{1} << 20;
  std::string block;
  const auto flush = [&] {
    if (!block.empty()) mission.Write(block);
    block.clear();
  };
  WriteSpliced(original, *splices, [&](std::string_view piece) {
    if (block.size() + piece.size() > kBlock) {
      flush();
      if (piece.size() >= kBlock) return mission.Write(piece);
    }
    block += piece;
  });
  flush();
  mission.Finish();
  backup.Replace();
  mission.Replace();
}

void SaveMission(const QString& path, const std::vector<std::string>& mission_lines,
                 const LineReplacements& replacements) {
  SaveMission(path, mission_lines.size(), LinesOf(mission_lines), replacements);
}

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<std::string> EditTileStatement(std::string_view statement, const TileRow& before,
                                             const TileRow& after) {
  // Where each field's text lies, cut as the reading rules cut it.
  struct Span {
    size_t from = 0;
    size_t to = 0;
    bool found = false;
  };
  Span fields[kColMirror + 1];
  size_t at = SkipBlanks(statement, statement.starts_with("TILEID") ? 6 : 4);
  for (int col = kColX; col <= kColLight; ++col) {
    const size_t comma = statement.find(',', at);
    if (comma == std::string_view::npos) break;
    fields[col] = {at, comma, true};
    at = SkipBlanks(statement, comma + 1);
  }
  if (fields[kColLight].found) {
    // The file field lies between the first character and the one before the next comma; the
    // mirror between the first and the last character of what follows.
    const size_t comma = statement.find(',', at);
    if (comma != std::string_view::npos && comma >= at + 2) {
      fields[kColFile] = {at + 1, comma - 1, true};
      const size_t mirror = SkipBlanks(statement, comma + 1);
      if (statement.size() >= mirror + 2) {
        fields[kColMirror] = {mirror + 1, statement.size() - 1, true};
      }
    }
  }
  std::string edited(statement);
  // From the last field to the first, so the places of the earlier ones stay.
  for (int col = kColMirror; col >= kColX; --col) {
    std::string text = after[col];
    bool changed = after[col] != before[col];
    if (col == kColFile) {
      changed = changed || after[kColFormat] != before[kColFormat];
      const size_t dot = after[kColFile].find('.');
      text = (dot == std::string::npos ? std::string() : after[kColFile].substr(0, dot + 1)) +
             after[kColFormat];
    }
    if (!changed) continue;
    if (!fields[col].found) return std::nullopt;
    edited.replace(fields[col].from, fields[col].to - fields[col].from, text);
  }
  return edited;
}

}  // namespace vesk
