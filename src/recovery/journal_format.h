#pragma once

// The recovery journal: what an editor holds unsaved, written where a later start finds it when
// the editor died before it could ask (a crash, a kill, a power cut). It keeps the mission's
// changed lines against the file they were made on (never the mission itself), the composition's
// state and the creation window's figures.
//
// The bytes: a first line naming the format, a line with its version, then sections, each a line
// "[name] length checksum" followed by `length` bytes and a line end, and a last line "end". A
// reader takes every whole section whose checksum holds and names the others; it skips sections
// it does not know, so a later version may add some.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mission/tile_table.h"

namespace vesk {

inline constexpr int kJournalVersion = 1;

// The file the mission's edits were made on: as the editor opened or last saved it.
struct MissionBase {
  QString path;              // absolute
  int64_t size = -1;         // bytes
  int64_t modified_ms = -1;  // modification time, milliseconds since the epoch (UTC)
  QByteArray hash;           // SHA-256 of its bytes, in hex; empty when not known
  QString game_folder;       // the pictures' folder it was opened with

  bool operator==(const MissionBase&) const = default;
};

// A piece of the mission's lines in their order: a run of the file's lines, or one line the file
// does not hold (with its tile row as it was put in, for a TILE line).
struct JournalLines {
  int64_t held_first = -1;  // >= 0: the file's lines held_first to held_first + count - 1
  int64_t count = 0;
  std::string text;            // held_first < 0: the new line's text
  std::optional<TileRow> row;  // held_first < 0: the row of a new TILE line

  bool operator==(const JournalLines&) const = default;
};

// The cells of one table row (from 1) that differ from the row before its edits.
struct JournalRow {
  int32_t row = 0;
  std::vector<std::pair<int, std::string>> cells;  // (column, text), ascending columns

  bool operator==(const JournalRow&) const = default;
};

// The mission's unsaved edits.
struct MissionJournal {
  MissionBase base;
  int64_t held_lines = 0;  // how many mission lines the base holds
  // The mission's lines in their order; empty while they are the file's in its order.
  std::vector<JournalLines> order;
  std::vector<JournalRow> rows;
  int64_t lines_changed = 0;  // lines that differ from the base's: edited, new, gone or moved

  // Tiles whose cells were edited, and tile lines that are new.
  int64_t TilesChanged() const;
  bool operator==(const MissionJournal&) const = default;
};

// The creation window's object, as its model serialises it.
struct FiguresJournal {
  int32_t figure_count = 0;
  QByteArray bytes;
  bool operator==(const FiguresJournal&) const = default;
};

// What a journal holds. A part that is missing was saved, or had nothing unsaved.
struct JournalContents {
  int64_t process = 0;  // the editor's process id
  QDateTime written;    // when the journal was written (UTC)
  std::optional<MissionJournal> mission;
  std::optional<QByteArray> composition;  // the composition's serialised state
  std::optional<FiguresJournal> figures;

  bool Empty() const { return !mission && !composition && !figures; }
  bool operator==(const JournalContents&) const = default;
};

// The journal's bytes.
std::string WriteJournal(const JournalContents& contents);

// What a reader found in a journal's bytes: every whole part, and the names of those it could not
// read ("mission", "composition", "figures", or "journal" when nothing of it is a journal).
struct JournalReading {
  JournalContents contents;
  std::vector<QString> damaged;
  bool newer_version = false;  // written by a later version of the program: nothing is taken
  int version = 0;
};

// Never throws and never fails: any bytes give a reading.
JournalReading ReadJournal(std::string_view bytes);

// The SHA-256 of bytes, in lower-case hex.
QByteArray HashOfBytes(std::string_view bytes);

}  // namespace vesk
