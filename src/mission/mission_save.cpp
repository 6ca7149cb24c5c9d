#include "mission/mission_save.h"

#include "mission/mission_lines.h"
#include "mission/mission_text.h"
#include "platform/atomic_write.h"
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

// Where a replaced piece lies in the file, and its new text (a view, or text of its own for the
// inserted lines).
struct Splice {
  size_t from;
  size_t to;
  std::string_view text;
  std::string own = {};
  std::string_view Text() const { return own.empty() ? text : std::string_view(own); }
};

// The lines `lines`, each ended by `line_end`.
std::string EndedLines(const std::vector<std::string>& lines, std::string_view line_end) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += line_end;
  }
  return out;
}

// The places in a line's text in the file of the characters of its text as opened, which is the
// same without the CRs the open dropped. Asked for in ascending order.
class PlacesInFile {
 public:
  explicit PlacesInFile(std::string_view in_file) : in_file_(in_file) {}
  // The place of character `k` of the opened text; the text's end for its length.
  size_t Of(size_t k) {
    while (at_ < in_file_.size() && (in_file_[at_] == '\r' || counted_ < k)) {
      if (in_file_[at_] != '\r') ++counted_;
      ++at_;
    }
    return at_;
  }

 private:
  std::string_view in_file_;
  size_t at_ = 0;
  size_t counted_ = 0;
};

// The splices of a line's edits: `in_file` is the line's text between its blanks as the file
// holds it, from `base` on in the file; `opened` the same without its CRs.
void AddSplices(std::string_view in_file, size_t base, std::string_view opened,
                const LineEdit& edit, std::vector<Splice>& splices) {
  const bool has_cr = in_file.size() != opened.size();
  PlacesInFile places(in_file);
  for (const TextEdit& piece : edit.edits) {
    const size_t to = std::min(piece.to, opened.size());
    const size_t from = std::min(piece.from, to);
    size_t file_from = base + from;
    size_t file_to = base + to;
    if (has_cr) {
      // A CR before the piece's first character or after its last stays; one inside goes.
      file_from = base + places.Of(from);
      file_to = to > from ? base + places.Of(to - 1) + 1 : file_from;
    }
    splices.push_back({file_from, file_to, piece.text});
  }
}

// The places of the edited pieces in `original`, its lines found exactly as the open action splits
// them: at LF, up to an end-of-file byte, trimmed, empty ones not counted. Nothing when the file
// does not hold the mission it was opened from. `opened` knows the first `opened_count` lines.
std::optional<std::vector<Splice>> FindSplices(std::string_view original, size_t line_count,
                                               size_t opened_count, const OpenedLine& opened,
                                               const LineChanges& changes) {
  const LineReplacements& replacements = changes.replaced;
  const size_t data_end = std::min(original.find(kEndOfFile), original.size());
  std::vector<Splice> splices;
  splices.reserve(replacements.size() + changes.removed.size() + changes.inserted.size());
  size_t start = 0;
  size_t line = 0;
  auto next = replacements.begin();
  auto next_removed = changes.removed.begin();
  auto next_inserted = changes.inserted.begin();
  while (start < data_end) {
    size_t end = original.find('\n', start);
    if (end == std::string_view::npos || end > data_end) end = data_end;
    const std::string_view raw = original.substr(start, end - start);
    const std::string_view text = TrimView(raw);
    if (!text.empty()) {
      if (line >= opened_count) return std::nullopt;
      const std::string_view as_opened = opened(line);
      if (!SameLine(text, as_opened)) return std::nullopt;
      const auto here = static_cast<int32_t>(line);
      if (next_inserted != changes.inserted.end() && next_inserted->first == here) {
        // New lines go in front of the line, each ended as it is ended (CR LF where it has none).
        const bool lf = end < data_end;
        const bool crlf = !lf || (end > start && original[end - 1] == '\r');
        splices.push_back(
            {start, start, {}, EndedLines(next_inserted->second, crlf ? "\r\n" : "\n")});
        ++next_inserted;
      }
      if (next_removed != changes.removed.end() && *next_removed == here) {
        // The line goes with its blanks and its line end.
        splices.push_back({start, std::min(end + 1, data_end), {}});
        ++next_removed;
        if (next != replacements.end() && next->first == here) ++next;
      } else if (next != replacements.end() && next->first == here) {
        // The blanks around the text stay, and so does the line end.
        AddSplices(text, static_cast<size_t>(text.data() - original.data()), as_opened,
                   next->second, splices);
        ++next;
      }
      ++line;
    }
    start = end + 1;
  }
  if (next_inserted != changes.inserted.end() &&
      next_inserted->first == static_cast<int32_t>(line)) {
    // Lines added after the last one: behind its line end, which a last line without one gets.
    const bool ended = data_end == 0 || original[data_end - 1] == '\n';
    splices.push_back({data_end,
                       data_end,
                       {},
                       (ended ? std::string() : std::string("\r\n")) +
                           EndedLines(next_inserted->second, "\r\n")});
    ++next_inserted;
  }
  if (line != line_count || next != replacements.end() || next_removed != changes.removed.end() ||
      next_inserted != changes.inserted.end()) {
    return std::nullopt;
  }
  return splices;
}

// Hands `original` with the splices made to `write`, piece by piece.
template <typename Write>
void WriteSpliced(std::string_view original, const std::vector<Splice>& splices, Write&& write) {
  size_t copied = 0;
  for (const Splice& splice : splices) {
    write(original.substr(copied, splice.from - copied));
    write(splice.Text());
    copied = splice.to;
  }
  write(original.substr(copied));
}

OpenedLine LinesOf(const std::vector<std::string>& lines) {
  return [&lines](size_t line) { return std::string_view(lines[line]); };
}

std::optional<std::string> Replaced(std::string_view original, size_t line_count,
                                    size_t opened_count, const OpenedLine& opened,
                                    const LineChanges& changes) {
  const std::optional<std::vector<Splice>> splices =
      FindSplices(original, line_count, opened_count, opened, changes);
  if (!splices) return std::nullopt;
  std::string out;
  out.reserve(original.size() + changes.replaced.size() * 16);
  WriteSpliced(original, *splices, [&out](std::string_view piece) { out += piece; });
  return out;
}

// Keeps `original` under path + ".bak" and writes the mission's new bytes, which `produce` hands
// to the writer it is given piece by piece; neither file is replaced unless both are complete.
template <typename Produce>
void WriteWithBackup(const QString& path, std::string_view original, Produce&& produce) {
  // A link at the backup's name is replaced by the backup, never written through.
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
  produce([&](std::string_view piece) {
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

}  // namespace

LineEdit::LineEdit(std::string whole) : edits{{0, std::string::npos, std::move(whole)}} {}

std::string LineEdit::AppliedTo(std::string_view opened) const {
  std::string out;
  size_t copied = 0;
  for (const TextEdit& piece : edits) {
    const size_t to = std::min(piece.to, opened.size());
    const size_t from = std::min(piece.from, to);
    out += opened.substr(copied, from - copied);
    out += piece.text;
    copied = to;
  }
  out += opened.substr(copied);
  return out;
}

std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const OpenedLine& opened,
                                               const LineReplacements& replacements) {
  return Replaced(original, line_count, line_count, opened, LineChanges{replacements});
}

std::optional<std::string> ChangeMissionLines(std::string_view original, size_t line_count,
                                              const OpenedLine& opened,
                                              const LineChanges& changes) {
  return Replaced(original, line_count, line_count, opened, changes);
}

std::optional<std::string> ReplaceMissionLines(std::string_view original, size_t line_count,
                                               const std::vector<std::string>& opened,
                                               const LineReplacements& replacements) {
  return Replaced(original, line_count, opened.size(), LinesOf(opened), LineChanges{replacements});
}

bool SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineReplacements& replacements) {
  return SaveMission(path, line_count, opened, LineChanges{replacements});
}

bool SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineChanges& changes) {
  const std::string original = ReadFileOrOpenError(path);
  const std::optional<std::vector<Splice>> splices =
      FindSplices(original, line_count, line_count, opened, changes);
  if (!splices) return false;
  WriteWithBackup(path, original,
                  [&](const auto& write) { WriteSpliced(original, *splices, write); });
  return true;
}

bool SaveMission(const QString& path, const std::vector<std::string>& mission_lines,
                 const LineReplacements& replacements) {
  return SaveMission(path, mission_lines.size(), LinesOf(mission_lines), replacements);
}

void OverwriteMission(const QString& path, size_t line_count, const OpenedLine& opened,
                      const LineReplacements& replacements) {
  const std::string original = ReadFileOrOpenError(path);
  const MissionLines on_disk = SplitMissionLines(std::string_view(original));
  const auto held = [&](size_t line) {
    const auto edit = replacements.find(static_cast<int32_t>(line));
    return edit == replacements.end() ? std::string(opened(line))
                                      : edit->second.AppliedTo(opened(line));
  };
  if (on_disk.size() != line_count) {
    WriteWithBackup(path, original, [&](const auto& write) {
      for (size_t line = 0; line < line_count; ++line) {
        write(held(line));
        write("\r\n");
      }
    });
    return;
  }
  // Line for line: the lines the other program changed get the editor's text.
  LineReplacements over;
  for (size_t line = 0; line < line_count; ++line) {
    const auto edit = replacements.find(static_cast<int32_t>(line));
    const bool same_as_opened = on_disk[line] == opened(line);
    if (edit != replacements.end() && same_as_opened) {
      over.emplace(static_cast<int32_t>(line), edit->second);
    } else if (edit != replacements.end() || !same_as_opened) {
      std::string text = held(line);
      if (on_disk[line] != text) over.emplace(static_cast<int32_t>(line), std::move(text));
    }
  }
  // The splices point into the changes' texts, which stay until the file is written.
  const LineChanges changes{std::move(over)};
  const std::optional<std::vector<Splice>> splices = FindSplices(
      original, line_count, line_count, [&](size_t line) { return on_disk[line]; }, changes);
  if (!splices) ThrowCreateError(path, QStringLiteral("The file changed while it was saved."));
  WriteWithBackup(path, original,
                  [&](const auto& write) { WriteSpliced(original, *splices, write); });
}

int RowWithLineBreak(const TileTable& table, const std::set<int>& rows) {
  for (const int row : rows) {
    if (row < 1 || row >= table.RowCount()) continue;
    for (const std::string& cell : table.Row(row)) {
      if (cell.find_first_of(kLineBreakingBytes) != std::string::npos) return row;
    }
  }
  return 0;
}

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<LineEdit> TileStatementEdit(std::string_view statement, const TileRow& before,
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
  // The fields lie in column order, so the edits come in the order of the text.
  std::vector<TextEdit> edits;
  for (int col = kColX; col <= kColMirror; ++col) {
    bool changed = after[col] != before[col];
    std::string text = after[col];
    if (col == kColFile) {
      changed = changed || after[kColFormat] != before[kColFormat];
      const size_t dot = after[kColFile].find('.');
      text = (dot == std::string::npos ? std::string() : after[kColFile].substr(0, dot + 1)) +
             after[kColFormat];
    }
    if (!changed) continue;
    if (!fields[col].found) return std::nullopt;
    edits.push_back({fields[col].from, fields[col].to, std::move(text)});
  }
  return LineEdit(std::move(edits));
}

std::optional<std::string> EditTileStatement(std::string_view statement, const TileRow& before,
                                             const TileRow& after) {
  const std::optional<LineEdit> edit = TileStatementEdit(statement, before, after);
  if (!edit) return std::nullopt;
  return edit->AppliedTo(statement);
}

}  // namespace vesk
