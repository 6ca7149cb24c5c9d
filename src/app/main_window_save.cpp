// The main window's "Save mission": the mission file itself gets the table's edits.

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScrollBar>

#include "app/main_window.h"
#include "mission/mission_text.h"
#include "mission/tile_table_model.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialogs.h"
#include "widgets/line_memo.h"

namespace vesk {

void MainWindow::SaveMission() {
  TakeTypedCell();
  if (doc_.path.isEmpty() || doc_.lines.empty()) return;
  // A cell holding a line break would split its statement in the file.
  if (const int row = mission_.RowWithLineBreak()) {
    dialogs_.Message(this, messages_.mission_line_break.arg(row));
    return;
  }
  const QString name = QFileInfo(doc_.path).fileName();
  const QString backup = name + QStringLiteral(".bak");
  bool saved = false;
  {
    BusyCursor busy;
    saved = mission_.Save();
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
    mission_.Overwrite();
  }
  ShowStatus(messages_.mission_saved.arg(backup));
}

void MainWindow::MissionSaved() {
  // The Problems panel lists the file as saved, however the rest goes; the outlines and the TILE
  // lines box show the lines the file now holds.
  const auto check = qScopeGuard([this] { CheckMission(); });
  MissionWrittenByEditor();
  IndexGeometry();
  ShowHeldTileLines(true);
}

void MainWindow::ShowHeldTileLines(bool keep_scroll) {
  const int horizontal = export_memo_->horizontalScrollBar()->value();
  const int vertical = export_memo_->verticalScrollBar()->value();
  // The memo shows the tiles' lines as the mission holds them: the lines the saves wrote, else
  // the mission's own bytes, read where they stand.
  const int count = static_cast<int>(doc_.tiles.size());
  export_memo_->SetLines(count, [this](int tile) -> std::string_view {
    if (static_cast<size_t>(tile) >= doc_.tiles.size()) return {};
    return mission_.ShownLine(doc_.tiles[static_cast<size_t>(tile)].line);
  });
  if (keep_scroll) {
    export_memo_->horizontalScrollBar()->setValue(horizontal);
    export_memo_->verticalScrollBar()->setValue(vertical);
  }
}

}  // namespace vesk
