#include "mission/mission_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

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

// Makes the changes on a mission file's bytes as they come: each line of the file, found exactly
// as the open action splits them (at LF, up to an end-of-file byte, trimmed, empty ones not
// counted), is handed over with its line end and comes out changed. Fails as soon as the file is
// found not to hold the mission it was opened from. `opened` knows the first `opened_count` lines.
class MissionSplicer {
 public:
  MissionSplicer(size_t line_count, size_t opened_count, const OpenedLine& opened,
                 const LineChanges& changes)
      : line_count_(line_count),
        opened_count_(opened_count),
        opened_(opened),
        changes_(changes),
        next_(changes.replaced.begin()),
        next_removed_(changes.removed.begin()),
        next_inserted_(changes.inserted.begin()) {}

  // A line of the file before its end-of-file byte with its LF, `lf` whether an LF ends it: its
  // new bytes go to `write`. False when the file is not the mission.
  template <typename Write>
  bool Line(std::string_view ended, bool lf, Write&& write) {
    const std::string_view raw = lf ? ended.substr(0, ended.size() - 1) : ended;
    const std::string_view text = TrimView(raw);
    if (text.empty()) {
      write(ended);
      return true;
    }
    if (line_ >= opened_count_) return false;
    const std::string_view as_opened = opened_(line_);
    if (!SameLine(text, as_opened)) return false;
    const auto here = static_cast<int32_t>(line_);
    ++line_;
    if (next_inserted_ != changes_.inserted.end() && next_inserted_->first == here) {
      // New lines go in front of the line, each ended as it is ended (CR LF where it has none).
      const bool crlf = !lf || (!raw.empty() && raw.back() == '\r');
      write(EndedLines(next_inserted_->second, crlf ? "\r\n" : "\n"));
      ++next_inserted_;
    }
    if (next_removed_ != changes_.removed.end() && *next_removed_ == here) {
      // The line goes with its blanks and its line end.
      ++next_removed_;
      if (next_ != changes_.replaced.end() && next_->first == here) ++next_;
      return true;
    }
    if (next_ != changes_.replaced.end() && next_->first == here) {
      // The blanks around the text stay, and so does the line end.
      std::vector<Splice> splices;
      AddSplices(text, static_cast<size_t>(text.data() - raw.data()), as_opened, next_->second,
                 splices);
      ++next_;
      size_t copied = 0;
      for (const Splice& splice : splices) {
        write(raw.substr(copied, splice.from - copied));
        write(splice.Text());
        copied = splice.to;
      }
      write(ended.substr(copied));
    } else {
      write(ended);
    }
    return true;
  }

  // Where the lines end (at the end-of-file byte or the end of the file); `ended` whether the last
  // byte before is an LF, or there is none. False when the file is not the mission.
  template <typename Write>
  bool End(bool ended, Write&& write) {
    if (next_inserted_ != changes_.inserted.end() &&
        next_inserted_->first == static_cast<int32_t>(line_)) {
      // Lines added after the last one: behind its line end, which a last line without one gets.
      if (!ended) write("\r\n");
      write(EndedLines(next_inserted_->second, "\r\n"));
      ++next_inserted_;
    }
    return line_ == line_count_ && next_ == changes_.replaced.end() &&
           next_removed_ == changes_.removed.end() && next_inserted_ == changes_.inserted.end();
  }

 private:
  size_t line_count_;
  size_t opened_count_;
  const OpenedLine& opened_;
  const LineChanges& changes_;
  size_t line_ = 0;
  LineReplacements::const_iterator next_;
  std::set<int32_t>::const_iterator next_removed_;
  std::map<int32_t, std::vector<std::string>>::const_iterator next_inserted_;
};

// Hands the bytes of a file, as they come in pieces, to a MissionSplicer line by line, and what
// follows the end-of-file byte to `write` as it stands.
template <typename Write>
class SplicedStream {
 public:
  SplicedStream(MissionSplicer& splicer, Write& write) : splicer_(splicer), write_(write) {}

  // False when the file is not the mission.
  bool Feed(std::string_view piece) {
    if (after_end_) {
      write_(piece);
      return true;
    }
    // The lines end at the end-of-file byte: it is looked for once a piece.
    const void* eof = std::memchr(piece.data(), kEndOfFile, piece.size());
    const size_t data =
        eof ? static_cast<size_t>(static_cast<const char*>(eof) - piece.data()) : piece.size();
    size_t at = 0;
    while (at < data) {
      const void* lf = std::memchr(piece.data() + at, '\n', data - at);
      if (lf == nullptr) {
        pending_ += piece.substr(at, data - at);
        break;
      }
      const size_t stop = static_cast<size_t>(static_cast<const char*>(lf) - piece.data());
      std::string_view ended = piece.substr(at, stop + 1 - at);
      if (!pending_.empty()) {
        pending_ += ended;
        ended = pending_;
      }
      last_ = '\n';
      any_ = true;
      if (!splicer_.Line(ended, true, write_)) return false;
      pending_.clear();
      at = stop + 1;
    }
    if (!eof) return true;
    // The end-of-file byte: the lines end here, the byte and what follows it stay.
    if (!Finish()) return false;
    write_(piece.substr(data));
    return true;
  }

  // The end of the file or of its lines. False when the file is not the mission.
  bool Finish() {
    if (after_end_) return true;
    after_end_ = true;
    if (!pending_.empty()) {
      last_ = pending_.back();
      any_ = true;
      if (!splicer_.Line(pending_, false, write_)) return false;
    }
    return splicer_.End(last_ == '\n' || !any_, write_);
  }

 private:
  MissionSplicer& splicer_;
  Write& write_;
  std::string pending_;  // the start of a line that goes on in the next piece
  char last_ = 0;        // the last byte before the one read now
  bool any_ = false;     // whether any byte came before the lines' end
  bool after_end_ = false;
};

// Hands `original` with the changes made to `write`; false, having written part of it, when it
// does not hold the mission.
template <typename Write>
bool WriteChanged(std::string_view original, size_t line_count, size_t opened_count,
                  const OpenedLine& opened, const LineChanges& changes, Write&& write) {
  MissionSplicer splicer(line_count, opened_count, opened, changes);
  SplicedStream stream(splicer, write);
  return stream.Feed(original) && stream.Finish();
}

OpenedLine LinesOf(const std::vector<std::string>& lines) {
  return [&lines](size_t line) { return std::string_view(lines[line]); };
}

std::optional<std::string> Replaced(std::string_view original, size_t line_count,
                                    size_t opened_count, const OpenedLine& opened,
                                    const LineChanges& changes) {
  std::string out;
  out.reserve(original.size() + changes.replaced.size() * 16);
  if (!WriteChanged(original, line_count, opened_count, opened, changes,
                    [&out](std::string_view piece) { out += piece; })) {
    return std::nullopt;
  }
  return out;
}

// Gathers small pieces into blocks for `file`, so that many edited lines take few writes.
class BlockedWriter {
 public:
  explicit BlockedWriter(AtomicFileWriter& file) : file_(file) {}
  void operator()(std::string_view piece) {
    if (block_.size() + piece.size() > kBlock) {
      Flush();
      if (piece.size() >= kBlock) return file_.Write(piece);
    }
    block_ += piece;
  }
  void Flush() {
    if (!block_.empty()) file_.Write(block_);
    block_.clear();
  }

 private:
  static constexpr size_t kBlock = size_t{1} << 20;
  AtomicFileWriter& file_;
  std::string block_;
};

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
  BlockedWriter blocks(mission);
  produce([&blocks](std::string_view piece) { blocks(piece); });
  blocks.Flush();
  mission.Finish();
  backup.Replace();
  mission.Replace();
}

// The lines of bytes that come in pieces as the open splits them (see SplitMissionLines), each
// handed to `line` with its file line number (from 1) as soon as it is whole.
class LinesAsOpened {
 public:
  explicit LinesAsOpened(const ReadBackLine& line) : line_(line) {}
  void Feed(std::string_view piece) {
    while (!ended_ && !piece.empty()) {
      const size_t stop = piece.find_first_of(std::string_view("\n\x1a", 2));
      if (stop == std::string_view::npos) {
        current_ += piece;
        return;
      }
      if (current_.empty()) {
        Take(piece.substr(0, stop));  // a whole line of the piece: no copy
      } else {
        current_ += piece.substr(0, stop);
        Take(current_);
        current_.clear();
      }
      if (piece[stop] == '\n') {
        ++file_line_;
      } else {
        ended_ = true;
      }
      piece.remove_prefix(stop + 1);
    }
  }
  void Finish() {
    if (!ended_) Take(current_);
    ended_ = true;
  }

 private:
  void Take(std::string_view line) {
    const std::string_view text = TrimView(line);
    if (!text.empty()) {
      if (text.find('\r') == std::string_view::npos) {
        line_(text, file_line_);
      } else {
        std::string without_cr;
        for (const char c : text) {
          if (c != '\r') without_cr += c;
        }
        line_(without_cr, file_line_);
      }
    }
  }

  const ReadBackLine& line_;
  std::string current_;
  uint64_t file_line_ = 1;
  bool ended_ = false;
};

// A regular file of at most kMaxReadFileBytes opened for reading; none when it cannot be opened so
// (it is then to be read whole, which names what is wrong with it).
class FileInPieces {
 public:
  explicit FileInPieces(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxReadFileBytes) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  ~FileInPieces() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileInPieces(const FileInPieces&) = delete;
  FileInPieces& operator=(const FileInPieces&) = delete;
  bool IsOpen() const { return fd_ >= 0; }

  // Hands the file's bytes to `piece` in pieces (false from it: stop, and return false). Nothing
  // when a read fails or the file grew too long meanwhile.
  template <typename Piece>
  std::optional<bool> Read(Piece&& piece) {
    std::string buffer(size_t{1} << 20, '\0');
    int64_t total = 0;
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return std::nullopt;
      if (got == 0) return true;
      total += got;
      if (total > kMaxReadFileBytes) return std::nullopt;
      if (!piece(std::string_view(buffer.data(), static_cast<size_t>(got)))) return false;
    }
  }

 private:
  int fd_ = -1;
};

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
  return SaveMission(path, line_count, opened, changes, {});
}

bool SaveMission(const QString& path, size_t line_count, const OpenedLine& opened,
                 const LineChanges& changes, const ReadBackLine& written) {
  if (FileInPieces file(path); file.IsOpen()) {
    // The file is read, kept as the backup and written anew with the changes piece by piece, so
    // that no copy of it is held. Found not to be the mission, the new files go unwritten.
    // A link at the backup's name is replaced by the backup, never written through.
    AtomicFileWriter backup(path + QStringLiteral(".bak"),
                            AtomicFileWriter::Options{.follow_link = false, .sync = true});
    AtomicFileWriter mission(path);
    BlockedWriter blocks(mission);
    std::optional<LinesAsOpened> read_back;
    if (written) read_back.emplace(written);
    auto write = [&](std::string_view piece) {
      blocks(piece);
      if (read_back) read_back->Feed(piece);
    };
    MissionSplicer splicer(line_count, line_count, opened, changes);
    SplicedStream stream(splicer, write);
    const std::optional<bool> read = file.Read([&](std::string_view piece) {
      backup.Write(piece);
      return stream.Feed(piece);
    });
    if (read) {
      if (!*read || !stream.Finish()) return false;
      blocks.Flush();
      if (read_back) read_back->Finish();
      backup.Finish();
      mission.Finish();
      backup.Replace();
      mission.Replace();
      return true;
    }
  }
  // Not to be read in pieces: read whole, which names what is wrong with it.
  const std::string original = ReadFileOrOpenError(path);
  if (!WriteChanged(original, line_count, line_count, opened, changes, [](std::string_view) {})) {
    return false;
  }
  WriteWithBackup(path, original, [&](const auto& write) {
    const ReadBackLine none = [](std::string_view, uint64_t) {};
    LinesAsOpened read_back(written ? written : none);
    WriteChanged(original, line_count, line_count, opened, changes, [&](std::string_view piece) {
      write(piece);
      read_back.Feed(piece);
    });
    read_back.Finish();
  });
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
  const OpenedLine as_on_disk = [&](size_t line) { return on_disk[line]; };
  if (!WriteChanged(original, line_count, line_count, as_on_disk, changes,
                    [](std::string_view) {})) {
    ThrowCreateError(path, QStringLiteral("The file changed while it was saved."));
  }
  WriteWithBackup(path, original, [&](const auto& write) {
    WriteChanged(original, line_count, line_count, as_on_disk, changes, write);
  });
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
