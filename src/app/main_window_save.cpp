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
  if (doc_.path.isEmpty() || doc_.lines.empty()) return;
  const auto check = qScopeGuard([this] { CheckMission(); });
  BusyCursor busy;
  // Each edited row's TILE statement is written in the export's form; rows beyond the mission's
  // tiles have no statement to rewrite.
  LineReplacements replacements;
  for (int row : table_model_->EditedRows()) {
    const size_t tile = static_cast<size_t>(row - 1);
    if (tile < doc_.tiles.size()) {
      replacements[doc_.tiles[tile].line] = TileExportLine(table_.Row(row));
    }
  }
  // The file holds what earlier saves wrote; the mission lines still hold what was opened.
  std::vector<std::string> on_disk(doc_.lines.begin(), doc_.lines.end());
  for (const auto& [line, text] : saved_lines_) on_disk[line] = text;
  vesk::SaveMission(doc_.path, on_disk, replacements);
  MissionWrittenByEditor();
  for (auto& [line, text] : replacements) saved_lines_[line] = Trim(text);
  table_model_->ForgetEdits();
  IndexGeometry();
  dialogs_.Message(
      this, messages_.mission_saved.arg(QFileInfo(doc_.path).fileName() + QStringLiteral(".bak")));
}

}  // namespace vesk
