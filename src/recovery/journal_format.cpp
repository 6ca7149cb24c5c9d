/*
 * Turns a journal's contents into bytes and back. WriteJournal puts a magic line and a version
 * first, then one framed section for each part present, then "end"; ReadJournal walks the same
 * frames and notes what is spoilt in `damaged` while keeping the parts that still read well.
 * Inside the sections, Writer and Reader mirror each other call by call, so a change to the order
 * of fields on one side needs the same change on the other. Length and checksum belong to the
 * frame, so a spoilt payload does not hide the sections after it.
 */
#include "recovery/journal_format.h"

#include <QCryptographicHash>
#include <charconv>

namespace vesk {
namespace {

constexpr std::string_view kMagic = "VESKVOL RECOVERY JOURNAL\n";
constexpr std::string_view kEditorSection = "editor";
constexpr std::string_view kMissionSection = "mission";
constexpr std::string_view kCompositionSection = "composition";
constexpr std::string_view kFiguresSection = "figures";

// Each byte is mixed in by XOR first and multiplied after, wrapping at 64 bits. The cast matters:
// a signed char of 0xff would otherwise widen to all ones and change the sum between platforms.
uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Fills 16 digits from the last to the first, so leading zeros stay: 0x1f gives fourteen zeros and
// "1f". ReadJournal compares this text as it is, so the width and the small letters are part of
// the format.
std::string Hex(uint64_t value) {
  char text[17];
  for (int i = 15; i >= 0; --i) {
    text[i] = "0123456789abcdef"[value & 15];
    value >>= 4;
  }
  return std::string(text, 16);
}

// Records of numbers and length-prefixed byte strings, one record a line.
class Writer {
 public:
  Writer& Word(std::string_view word) {
    Space();
    out_ += word;
    return *this;
  }
  Writer& Int(int64_t value) {
    Space();
    out_ += std::to_string(value);
    return *this;
  }
  // The length goes in front, so the bytes may hold blanks, colons and line feeds without any
  // escaping: "a b" becomes "3:a b".
  Writer& Bytes(std::string_view bytes) {
    Space();
    out_ += std::to_string(bytes.size());
    out_ += ':';
    out_ += bytes;
    return *this;
  }
  Writer& Text(const QString& text) { return Bytes(text.toUtf8().toStdString()); }
  // Starts a new record, whose first item gets no blank before it: Word("k").Int(0).Int(5).End()
  // gives "k 0 5" and a line feed.
  void End() {
    out_ += '\n';
    first_ = true;
  }
  std::string& Out() { return out_; }

 private:
  void Space() {
    if (!first_) out_ += ' ';
    first_ = false;
  }
  std::string out_;
  bool first_ = true;
};

// Reads what Writer wrote; any fault sets `ok` false and every later read gives nothing.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  bool ok = true;

  // The word has to end at a blank, a line feed or the end of the bytes, so "k" does not match the
  // start of "kind".
  bool Word(std::string_view word) {
    Blank();
    if (!ok || rest_.substr(0, word.size()) != word) return ok = false;
    rest_.remove_prefix(word.size());
    if (!rest_.empty() && rest_.front() != ' ' && rest_.front() != '\n') return ok = false;
    return true;
  }
  // The next word, without taking it.
  std::string_view Peek() {
    Blank();
    const size_t end = rest_.find_first_of(" \n");
    return rest_.substr(0, end);
  }
  // Both bounds are inclusive. from_chars stops at the first character that is no digit, which
  // leaves the ':' of a byte string for Bytes to check; a number too large for 64 bits is a fault
  // like any other.
  int64_t Int(int64_t low = INT64_MIN, int64_t high = INT64_MAX) {
    Blank();
    if (!ok) return 0;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    if (error != std::errc() || end == rest_.data() || value < low || value > high) {
      ok = false;
      return 0;
    }
    rest_.remove_prefix(static_cast<size_t>(end - rest_.data()));
    return value;
  }
  // A count of items, each at least `item_bytes` long: no more than the bytes left could hold.
  size_t Count(size_t item_bytes = 1) {
    // This bound keeps a spoilt count from driving a long loop: with 40 bytes left and items of at
    // least 4, a count above 10 is refused.
    const int64_t count = Int(0);
    if (ok && static_cast<uint64_t>(count) > rest_.size() / std::max<size_t>(item_bytes, 1)) {
      ok = false;
      return 0;
    }
    return static_cast<size_t>(count);
  }
  // Returns a view into the journal's own bytes, so a caller that keeps the text has to copy it.
  // The test for an empty rest comes before the subtraction, which would wrap around at 0.
  std::string_view Bytes() {
    const int64_t size = Int(0);
    if (!ok || rest_.empty() || rest_.front() != ':' ||
        static_cast<uint64_t>(size) > rest_.size() - 1) {
      ok = false;
      return {};
    }
    const std::string_view bytes = rest_.substr(1, static_cast<size_t>(size));
    rest_.remove_prefix(static_cast<size_t>(size) + 1);
    return bytes;
  }
  QString Text() {
    const std::string_view bytes = Bytes();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  void End() {
    if (!ok) return;
    if (rest_.empty() || rest_.front() != '\n') {
      ok = false;
      return;
    }
    rest_.remove_prefix(1);
  }
  bool AtEnd() const { return rest_.empty(); }
  std::string_view Rest() const { return rest_; }

 private:
  void Blank() {
    if (ok && !rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

// Writes the base file's identity first, then the line order, then the changed cells. ReadMission
// expects exactly this sequence.
std::string MissionPayload(const MissionJournal& mission) {
  Writer w;
  const MissionBase& base = mission.base;
  w.Word("path").Text(base.path).End();
  w.Word("size").Int(base.size).End();
  w.Word("modified").Int(base.modified_ms).End();
  w.Word("hash").Bytes(base.hash.toStdString()).End();
  w.Word("game").Text(base.game_folder).End();
  w.Word("held").Int(mission.held_lines).End();
  w.Word("changed").Int(mission.lines_changed).End();
  w.Word("order").Int(static_cast<int64_t>(mission.order.size())).End();
  for (const JournalLines& piece : mission.order) {
    // A piece is one of three: "k" names a run of held lines by its first line and count, "n"
    // carries the text of one line, and "t" carries a text and the cells of a tile row.
    if (piece.held_first >= 0) {
      w.Word("k").Int(piece.held_first).Int(piece.count).End();
    } else if (!piece.row) {
      w.Word("n").Bytes(piece.text).End();
    } else {
      w.Word("t").Bytes(piece.text);
      // No cell count is written: the reader takes as many cells as its TileRow has, so another
      // size of TileRow changes the format.
      for (const std::string& cell : *piece.row) w.Bytes(cell);
      w.End();
    }
  }
  w.Word("rows").Int(static_cast<int64_t>(mission.rows.size())).End();
  for (const JournalRow& row : mission.rows) {
    w.Word("r").Int(row.row).Int(static_cast<int64_t>(row.cells.size()));
    // Each cell goes with its column number, so a row lists just the cells it has.
    for (const auto& [column, text] : row.cells) w.Int(column).Bytes(text);
    w.End();
  }
  // Out() returns a reference, so without the move the whole payload would be copied.
  return std::move(w.Out());
}

// Reads without a test after each field: the first fault clears `ok`, later reads then give
// nothing, and the check at the end drops the whole mission rather than return half of it.
std::optional<MissionJournal> ReadMission(std::string_view payload) {
  Reader r(payload);
  MissionJournal mission;
  MissionBase& base = mission.base;
  r.Word("path");
  base.path = r.Text();
  r.End();
  r.Word("size");
  base.size = r.Int(-1);
  r.End();
  r.Word("modified");
  base.modified_ms = r.Int();
  r.End();
  r.Word("hash");
  const std::string_view hash = r.Bytes();
  base.hash = QByteArray(hash.data(), static_cast<qsizetype>(hash.size()));
  r.End();
  r.Word("game");
  base.game_folder = r.Text();
  r.End();
  r.Word("held");
  mission.held_lines = r.Int(0, INT32_MAX);
  r.End();
  r.Word("changed");
  mission.lines_changed = r.Int(0);
  r.End();
  r.Word("order");
  // The shortest piece, "n 0:" with its line feed, takes 5 bytes, so a least size of 4 refuses no
  // good count.
  const size_t pieces = r.Count(4);
  r.End();
  for (size_t i = 0; r.ok && i < pieces; ++i) {
    JournalLines piece;
    const std::string_view kind = r.Peek();
    if (kind == "k") {
      r.Word("k");
      piece.held_first = r.Int(0, mission.held_lines);
      // The run has to end within the held lines: with 10 held and a first line of 8 the count may
      // be 1 or 2. A first line of 10 passes the read above but leaves no count that fits.
      piece.count = r.Int(1, mission.held_lines - piece.held_first);
    } else if (kind == "n" || kind == "t") {
      // `kind` views the payload, not the reader, so it stays valid after the word is taken.
      r.Word(kind);
      piece.text = std::string(r.Bytes());
      if (kind == "t") {
        TileRow row;
        for (std::string& cell : row) cell = std::string(r.Bytes());
        piece.row = std::move(row);
      }
    } else {
      r.ok = false;
    }
    r.End();
    mission.order.push_back(std::move(piece));
  }
  r.Word("rows");
  const size_t rows = r.Count(4);
  r.End();
  for (size_t i = 0; r.ok && i < rows; ++i) {
    JournalRow row;
    r.Word("r");
    row.row = static_cast<int32_t>(r.Int(1, INT32_MAX));
    const size_t cells = r.Count(4);
    int last_column = -1;
    for (size_t c = 0; r.ok && c < cells; ++c) {
      // Columns have to rise strictly, which rules out a column given twice: after column 3 the
      // next may be 4 or more, up to the last one. Starting from -1 lets the first be 0.
      const int column = static_cast<int>(r.Int(last_column + 1, kTileColumnCount - 1));
      last_column = column;
      row.cells.emplace_back(column, std::string(r.Bytes()));
    }
    r.End();
    mission.rows.push_back(std::move(row));
  }
  // Bytes left over after the last row count as damage too.
  if (!r.ok || !r.AtEnd()) return std::nullopt;
  return mission;
}

QByteArray ByteArrayOf(std::string_view bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Frames a payload as "[name] length checksum", a line feed, the payload and one more line feed.
// That last one is in neither the length nor the checksum. An editor payload of "process 42" and
// "written 0", each with its line feed, has the length 21.
void AddSection(std::string& out, std::string_view name, std::string_view payload) {
  out += '[';
  out += name;
  out += "] ";
  out += std::to_string(payload.size());
  out += ' ';
  out += Hex(Checksum(payload));
  out += '\n';
  out += payload;
  out += '\n';
}

// A part's name as a reading names it; a spoilt name of no part this version knows is the journal.
QString SectionName(std::string_view name) {
  for (const std::string_view known :
       {kEditorSection, kMissionSection, kCompositionSection, kFiguresSection}) {
    if (name == known) return QString::fromLatin1(known);
  }
  return QStringLiteral("journal");
}

}  // namespace

// Adds the rows with changed cells to the pieces that carry a tile row: 3 rows and the pieces "k",
// "t", "n", "t" give 5.
int64_t MissionJournal::TilesChanged() const {
  int64_t tiles = static_cast<int64_t>(rows.size());
  for (const JournalLines& piece : order) tiles += piece.row ? 1 : 0;
  return tiles;
}

std::string WriteJournal(const JournalContents& contents) {
  std::string out(kMagic);
  out += "version " + std::to_string(kJournalVersion) + "\n";
  {
    Writer w;
    w.Word("process").Int(contents.process).End();
    // A time that is not valid is written as 0, which ReadJournal turns back into one that is not
    // valid.
    w.Word("written").Int(contents.written.isValid() ? contents.written.toMSecsSinceEpoch() : 0);
    w.End();
    AddSection(out, kEditorSection, w.Out());
  }
  if (contents.mission) AddSection(out, kMissionSection, MissionPayload(*contents.mission));
  if (contents.composition) {
    AddSection(out, kCompositionSection,
               std::string_view(contents.composition->constData(),
                                static_cast<size_t>(contents.composition->size())));
  }
  if (contents.figures) {
    Writer w;
    w.Word("count").Int(contents.figures->figure_count).End();
    // The figures' bytes follow the count line raw, with no length of their own: the reader takes
    // all that is left of the section.
    w.Out().append(contents.figures->bytes.constData(),
                   static_cast<size_t>(contents.figures->bytes.size()));
    AddSection(out, kFiguresSection, w.Out());
  }
  // The closing line shows that the journal is whole. Without it the reader reaches an empty rest,
  // finds no frame there and reports the journal as damaged.
  out += "end\n";
  return out;
}

// Goes on as far as the frames can be followed. A bad magic or version line ends the reading with
// "journal" as damaged, a newer version ends it with just the version and its flag set, and a
// section that fails its checksum or its parsing is named in `damaged` while the rest is still
// read.
JournalReading ReadJournal(std::string_view bytes) {
  JournalReading reading;
  const auto not_a_journal = [&reading] {
    reading.damaged.push_back(QStringLiteral("journal"));
    return reading;
  };
  if (bytes.substr(0, kMagic.size()) != kMagic) return not_a_journal();
  Reader r(bytes.substr(kMagic.size()));
  r.Word("version");
  reading.version = static_cast<int>(r.Int(1, INT32_MAX));
  r.End();
  if (!r.ok) return not_a_journal();
  if (reading.version > kJournalVersion) {
    reading.newer_version = true;
    return reading;
  }
  while (true) {
    std::string_view rest = r.Rest();
    // The comparison takes in everything left, so bytes after the closing line count as damage.
    if (rest == "end\n") break;
    // A section's header line: "[name] length checksum".
    const size_t line_end = rest.find('\n');
    const std::string_view header = rest.substr(0, line_end);
    const size_t close = header.find("] ");
    const bool framed = line_end != std::string_view::npos && !header.empty() &&
                        header.front() == '[' && close != std::string_view::npos;
    if (!framed) {
      // Cut short or spoilt here: the sections after this point cannot be found.
      if (!rest.empty() && rest.front() == '[' && close != std::string_view::npos) {
        // The header broke off after its name, as in "[mission] 12" with no line feed, so the part
        // lost can still be named.
        reading.damaged.push_back(SectionName(header.substr(1, close - 1)));
      } else {
        reading.damaged.push_back(QStringLiteral("journal"));
      }
      break;
    }
    const std::string_view name = header.substr(1, close - 1);
    Reader numbers(header.substr(close + 2));
    const int64_t length = numbers.Int(0);
    // Steps over the blank before the checksum. The min keeps substr from throwing when nothing
    // follows the length.
    const std::string_view sum = numbers.Rest().substr(std::min<size_t>(1, numbers.Rest().size()));
    rest.remove_prefix(line_end + 1);
    // A length equal to the bytes left is refused as well, since the payload's closing line feed
    // has to fit; that also keeps the index below in range. With a wrong length the next header
    // cannot be found, so the loop ends.
    if (!numbers.ok || static_cast<uint64_t>(length) >= rest.size() ||
        rest[static_cast<size_t>(length)] != '\n') {
      reading.damaged.push_back(SectionName(name));
      break;
    }
    const std::string_view payload = rest.substr(0, static_cast<size_t>(length));
    // Moves on to the next section before the checksum is compared, so that `continue` below skips
    // just this one.
    r = Reader(rest.substr(static_cast<size_t>(length) + 1));
    if (sum != Hex(Checksum(payload))) {
      reading.damaged.push_back(SectionName(name));
      continue;
    }
    if (name == kEditorSection) {
      Reader e(payload);
      e.Word("process");
      const int64_t process = e.Int(0);
      e.End();
      e.Word("written");
      const int64_t written = e.Int(0);
      e.End();
      // Both numbers are held back until the whole section has read well, so a fault leaves
      // neither of them set.
      if (e.ok) {
        reading.contents.process = process;
        reading.contents.written =
            written > 0 ? QDateTime::fromMSecsSinceEpoch(written, Qt::UTC) : QDateTime();
      } else {
        reading.damaged.push_back(SectionName(name));
      }
    } else if (name == kMissionSection) {
      reading.contents.mission = ReadMission(payload);
      if (!reading.contents.mission) reading.damaged.push_back(SectionName(name));
    } else if (name == kCompositionSection) {
      reading.contents.composition = ByteArrayOf(payload);
    } else if (name == kFiguresSection) {
      Reader f(payload);
      f.Word("count");
      const int64_t count = f.Int(0, INT32_MAX);
      f.End();
      if (f.ok) {
        reading.contents.figures =
            FiguresJournal{static_cast<int32_t>(count), ByteArrayOf(f.Rest())};
      } else {
        reading.damaged.push_back(SectionName(name));
      }
    }
    // Sections of later versions are skipped.
  }
  return reading;
}

// Gives the SHA-256 as 64 hexadecimal characters of text, not as 32 raw bytes.
QByteArray HashOfBytes(std::string_view bytes) {
  return QCryptographicHash::hash(
             QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
             QCryptographicHash::Sha256)
      .toHex();
}

}  // namespace vesk
