// The main window's "Save mission": the mission file itself gets the table's edits.

#include <QFileInfo>
#include <QScopeGuard>

#include "app/main_window.h"
#include "mapview/tile_export.h"
#include "mission/mission_save.h"
#include "mission/mission_text.h"
#include "mission/tile_table_model.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"

namespace vesk {

void MainWindow::SaveMission() {
  TakeTypedCell();
  if (doc_.path.isEmpty() || doc_.lines.empty()) return;
  const auto check = qScopeGuard([this] { CheckMission(); });
  BusyCursor busy;
  // The file holds what earlier saves wrote; the mission lines still hold what was opened. Both
  // are read where they stand, without a copy of the mission.
  const auto on_disk = [this](size_t line) -> std::string_view {
    const auto saved = saved_lines_.find(static_cast<int32_t>(line));
    return saved != saved_lines_.end() ? std::string_view(saved->second) : doc_.lines[line];
  };
  // Each edited row's TILE statement gets the edited cells in place of those fields, everything
  // else of it stays; a row edited back to what it was keeps its line. Rows beyond the mission's
  // tiles have no statement to rewrite.
  LineReplacements replacements;
  for (int row : table_model_->EditedRows()) {
    const size_t tile = static_cast<size_t>(row - 1);
    const TileRow* before = table_model_->RowBeforeEdits(row);
    if (tile >= doc_.tiles.size() || before == nullptr) continue;
    const TileRow after = table_.Row(row);
    if (*before == after) continue;
    const int32_t line = doc_.tiles[tile].line;
    // A statement without the commas or quotes of an edited field is written whole.
    replacements[line] = EditTileStatement(on_disk(static_cast<size_t>(line)), *before, after)
                             .value_or(TileExportLine(after));
  }
  vesk::SaveMission(doc_.path, doc_.lines.size(), on_disk, replacements);
  MissionWrittenByEditor();
  for (auto& [line, text] : replacements) saved_lines_[line] = Trim(text);
  table_model_->ForgetEdits();
  IndexGeometry();
  dialogs_.Message(
      this, messages_.mission_saved.arg(QFileInfo(doc_.path).fileName() + QStringLiteral(".bak")));
}

}  // namespace vesk
