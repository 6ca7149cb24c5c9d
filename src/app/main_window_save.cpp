// The main window's "Save mission": the mission file itself gets the table's edits.

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScrollBar>

#include "app/main_window.h"
#include "mapview/tile_export.h"
#include "mission/mission_save.h"
#include "mission/mission_text.h"
#include "mission/tile_table_model.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"
#include "platform/line_memo.h"

namespace vesk {

std::string_view MainWindow::HeldLine(size_t line) const {
  const auto saved = saved_lines_.find(static_cast<int32_t>(line));
  return saved != saved_lines_.end() ? std::string_view(saved->second) : doc_.lines[line];
}

void MainWindow::SaveMission() {
  TakeTypedCell();
  if (doc_.path.isEmpty() || doc_.lines.empty()) return;
  // A cell holding a line break would split its statement in the file.
  if (const int row = RowWithLineBreak(table_, table_model_->EditedRows())) {
    dialogs_.Message(this, messages_.mission_line_break.arg(row));
    return;
  }
  // The file holds what earlier saves wrote; the mission lines still hold what was opened. Both
  // are read where they stand, without a copy of the mission.
  const auto held = [this](size_t line) { return HeldLine(line); };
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
    replacements[line] = TileStatementEdit(held(static_cast<size_t>(line)), *before, after)
                             .value_or(LineEdit(TileExportLine(after)));
  }
  const QString name = QFileInfo(doc_.path).fileName();
  const QString backup = name + QStringLiteral(".bak");
  bool saved = false;
  {
    BusyCursor busy;
    saved = vesk::SaveMission(doc_.path, doc_.lines.size(), held, replacements);
  }
  if (!saved) {
    // Another program changed the file since it was opened or saved: the editor's version goes
    // over it only when the user says so.
    const int choice = dialogs_.Choose(
        this, messages_.mission_changed_question.arg(name, backup),
        {messages_.overwrite_choice, file_texts_.reload_choice, messages_.cancel_choice});
    if (choice == 1) {
      ReloadMission();
      ShowStatus(file_texts_.mission_reloaded.arg(name));
      return;
    }
    if (choice != 0) return;
    BusyCursor busy;
    OverwriteMission(doc_.path, doc_.lines.size(), held, replacements);
  }
  const auto check = qScopeGuard([this] { CheckMission(); });
  MissionWrittenByEditor();
  std::vector<std::pair<int32_t, std::string>> written;
  written.reserve(replacements.size());
  for (const auto& [line, edit] : replacements) {
    written.emplace_back(line, Trim(edit.AppliedTo(held(static_cast<size_t>(line)))));
  }
  for (auto& [line, text] : written) saved_lines_[line] = std::move(text);
  table_model_->ForgetEdits();
  IndexGeometry();
  ShowHeldTileLines(true);
  ShowStatus(messages_.mission_saved.arg(backup));
}

void MainWindow::ShowHeldTileLines(bool keep_scroll) {
  const int horizontal = export_memo_->horizontalScrollBar()->value();
  const int vertical = export_memo_->verticalScrollBar()->value();
  // The memo shows the tiles' lines of the mission itself, sharing their bytes, and the lines the
  // saves wrote in place of theirs.
  std::vector<int32_t> numbers;
  numbers.reserve(doc_.tiles.size());
  for (const TATile& tile : doc_.tiles) numbers.push_back(tile.line);
  const int count = static_cast<int>(numbers.size());
  auto saved = std::make_shared<const std::map<int32_t, std::string>>(saved_lines_);
  export_memo_->SetLines(count,
                         [lines = doc_.lines, numbers = std::move(numbers),
                          saved = std::move(saved)](int tile) -> std::string_view {
                           const int32_t line = numbers[static_cast<size_t>(tile)];
                           if (!saved->empty()) {
                             const auto written = saved->find(line);
                             if (written != saved->end()) return written->second;
                           }
                           return lines[static_cast<size_t>(line)];
                         });
  if (keep_scroll) {
    export_memo_->horizontalScrollBar()->setValue(horizontal);
    export_memo_->verticalScrollBar()->setValue(vertical);
  }
}

}  // namespace vesk
