/*
 * Turns a mission's unsaved edits into a journal and a journal back into edits, and finds the file
 * bytes those edits belong to. Line order and cell values are kept apart: new lines carry their
 * row as it was put in, and later cell edits are listed by row number. A restore therefore applies
 * the result of LinesToRestore first and CellsToRestore after it, on the mission in its new order.
 * The file helpers tell whether a base is still on disk and, where it isn't, look for a copy by
 * hash.
 */
#include "recovery/mission_journal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "mission/lines_in_order.h"
#include "mission/mission_text.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vesk {
namespace {

}  // namespace

MissionJournal CaptureMissionEdits(const OpenedMission& mission, const MissionBase& base) {
  MissionJournal journal;
  journal.base = base;
  journal.held_lines = static_cast<int64_t>(mission.HeldLineCount());
  const MissionDocument& doc = mission.Indexed();
  const TileTable& table = mission.Table();
  int64_t changed = 0;
  if (mission.LinesDiffer()) {
    const int32_t count = static_cast<int32_t>(doc.lines.size());
    std::vector<int64_t> sequence;
    // Index of the first tile not before the current line. It only moves forward, which relies on
    // the tiles being in ascending line order.
    size_t tile = 0;
    for (int32_t line = 0; line < count; ++line) {
      while (tile < doc.tiles.size() && doc.tiles[tile].line < line) ++tile;
      if (const std::optional<size_t> held = mission.HeldLineOf(line)) {
        const int64_t k = static_cast<int64_t>(*held);
        sequence.push_back(k);
        JournalLines* last = journal.order.empty() ? nullptr : &journal.order.back();
        if (last && last->held_first >= 0 && last->held_first + last->count == k) {
          ++last->count;
        } else {
          journal.order.push_back({k, 1, {}, std::nullopt});
        }
        continue;
      }
      ++changed;
      JournalLines piece;
      piece.text = std::string(doc.lines[line]);
      if (tile < doc.tiles.size() && doc.tiles[tile].line == line) {
        const int row = static_cast<int>(tile) + 1;
        // Table rows count from 1. An edited new tile is stored as it was before its edits,
        // because the loop over the edited rows below records the differing cells separately.
        const std::optional<TileRow> before = mission.RowBeforeEdits(row);
        piece.row = before ? *before : table.Row(row);
      }
      journal.order.push_back(std::move(piece));
    }
    // The file's lines gone or moved.
    const std::vector<char> kept = LinesInOrder(sequence, journal.held_lines);
    changed += journal.held_lines - std::count(kept.begin(), kept.end(), 1);
  }
  for (const int row : mission.EditedRows()) {
    const size_t tile = static_cast<size_t>(row - 1);
    const std::optional<TileRow> before = mission.RowBeforeEdits(row);
    if (tile >= doc.tiles.size() || !before) continue;
    const TileRow after = table.Row(row);
    JournalRow edited{row, {}};
    for (int column = 0; column < kTileColumnCount; ++column) {
      if (after[column] != (*before)[column]) edited.cells.emplace_back(column, after[column]);
    }
    // A cell edited and then set back leaves nothing to journal, so such a row isn't counted
    // either.
    if (edited.cells.empty()) continue;
    // A new line counts once, as new.
    if (mission.HeldLineOf(doc.tiles[tile].line)) ++changed;
    journal.rows.push_back(std::move(edited));
  }
  journal.lines_changed = changed;
  return journal;
}

std::optional<LineChange> LinesToRestore(const OpenedMission& mission,
                                         const MissionJournal& journal) {
  const int64_t held = journal.held_lines;
  if (static_cast<int64_t>(mission.Indexed().lines.size()) != held || mission.LinesDiffer()) {
    ThrowListIndexError(held);
  }
  if (journal.order.empty()) return std::nullopt;
  std::vector<char> seen(static_cast<size_t>(held), 0);
  std::vector<int64_t> sequence;
  for (const JournalLines& piece : journal.order) {
    if (piece.held_first < 0) continue;
    if (piece.count < 1 || piece.held_first + piece.count > held) {
      ThrowListIndexError(piece.held_first + piece.count);
    }
    for (int64_t k = piece.held_first; k < piece.held_first + piece.count; ++k) {
      // A file line may appear once at most; a journal that names it twice is refused before any
      // change is built. Lines not named at all are allowed: they are the deleted ones.
      if (seen[static_cast<size_t>(k)]) ThrowListIndexError(k);
      seen[static_cast<size_t>(k)] = 1;
      sequence.push_back(k);
    }
  }
  // The lines that keep their order stay; the others move, keeping what they are.
  const std::vector<char> kept = LinesInOrder(sequence, held);
  LineChange change;
  for (int64_t k = 0; k < held; ++k) {
    if (!kept[static_cast<size_t>(k)]) change.removed.push_back(static_cast<int32_t>(k));
  }
  // Position in the finished order. Lines that stay advance it too, so the numbers in inserted
  // count every line and not just the inserted ones.
  int32_t at = 0;
  for (const JournalLines& piece : journal.order) {
    if (piece.held_first >= 0) {
      for (int64_t k = piece.held_first; k < piece.held_first + piece.count; ++k, ++at) {
        if (kept[static_cast<size_t>(k)]) continue;
        PlacedLine moved;
        moved.line = at;
        moved.from = static_cast<int32_t>(k);
        change.inserted.push_back(std::move(moved));
      }
      continue;
    }
    PlacedLine placed;
    placed.line = at++;
    placed.text = piece.text;
    if (piece.row) placed.row = TileRowState{*piece.row, std::nullopt, {}};
    change.inserted.push_back(std::move(placed));
  }
  return change;
}

// Row numbers are those of the edited mission, so the journal's lines must be in place before this
// is called. Each change carries the present text as well as the journaled one.
std::vector<CellChange> CellsToRestore(const OpenedMission& mission,
                                       const MissionJournal& journal) {
  const TileTable& table = mission.Table();
  const int tiles = static_cast<int>(mission.Indexed().tiles.size());
  std::vector<CellChange> changes;
  for (const JournalRow& row : journal.rows) {
    if (row.row < 1 || row.row > tiles) ThrowListIndexError(row.row);
    for (const auto& [column, text] : row.cells) {
      std::string now = table.Cell(row.row, column);
      if (now != text) changes.push_back({row.row, column, std::move(now), text});
    }
  }
  return changes;
}

// A folder counts as not found, like a missing path. The hash stays empty, as the contents aren't
// read here.
MissionBase StatOfFile(const QString& path) {
  MissionBase base;
  base.path = path;
  const QFileInfo info(path);
  if (!info.isFile()) return base;
  base.size = info.size();
  base.modified_ms = info.lastModified().toMSecsSinceEpoch();
  return base;
}

namespace {

// Nothing means the file could not be read; an empty file still has a hash.
std::optional<QByteArray> HashOfFile(const QString& path) {
  QString reason;
  const std::optional<std::string> bytes = TryReadFile(path, reason);
  if (!bytes) return std::nullopt;
  return HashOfBytes(*bytes);
}

}  // namespace

// Compares the size first, which spares reading a file that can't match. With a known hash the
// modification time is ignored; without one it decides. A file that exists but can't be read
// counts as missing.
BaseMatch CompareWithFile(const MissionBase& base, const QString& path) {
  const MissionBase now = StatOfFile(path);
  if (now.size < 0) return BaseMatch::kMissing;
  if (now.size != base.size) return BaseMatch::kChanged;
  // The bytes decide where they can: a file touched but not changed is the same file.
  if (!base.hash.isEmpty()) {
    const std::optional<QByteArray> hash = HashOfFile(path);
    if (!hash) return BaseMatch::kMissing;
    return *hash == base.hash ? BaseMatch::kSame : BaseMatch::kChanged;
  }
  return now.modified_ms == base.modified_ms ? BaseMatch::kSame : BaseMatch::kChanged;
}

// Candidates are accepted by hash alone, so a ".bak" from some other save is passed over. The
// mission file comes first, and the search stops at the first match.
std::optional<std::string> FindBaseBytes(const MissionBase& base, const QString& kept_copy) {
  if (base.hash.isEmpty()) return std::nullopt;
  for (const QString& candidate : {base.path, kept_copy, base.path + QStringLiteral(".bak")}) {
    if (candidate.isEmpty()) continue;
    QString reason;
    std::optional<std::string> bytes = TryReadFile(candidate, reason);
    if (bytes && HashOfBytes(*bytes) == base.hash) return bytes;
  }
  return std::nullopt;
}

// Only the last suffix is split off: "a.b.vol" gives "a.b.recovered.vol", then
// "a.b.recovered-2.vol". A name without a suffix gets "vol". The file itself isn't created here.
QString RecoveredMissionPath(const QString& mission_path) {
  const QFileInfo info(mission_path);
  const QDir folder = info.absoluteDir();
  const QString stem = info.completeBaseName();
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("vol") : info.suffix();
  for (int n = 1;; ++n) {
    const QString name = n == 1 ? QStringLiteral("%1.recovered.%2").arg(stem, suffix)
                                : QStringLiteral("%1.recovered-%2.%3").arg(stem).arg(n).arg(suffix);
    const QString path = folder.filePath(name);
    if (!QFileInfo::exists(path)) return path;
  }
}

}  // namespace vesk
