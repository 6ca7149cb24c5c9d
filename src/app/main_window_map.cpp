// The main window's map view: the picture load, clicks and the pointer readout, the reset, table
// editing with the refresh, and the TILE export.

#include <QCheckBox>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>

#include "app/main_window.h"
#include "extract/extraction_choice.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_refresh_plan.h"
#include "mapview/map_surface.h"
#include "mission/tile_export.h"
#include "mission/tile_table_model.h"
#include "platform/atomic_write.h"
#include "platform/code_page.h"
#include "platform/file_access.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialogs.h"
#include "widgets/line_memo.h"
#include "widgets/progress.h"
#include "widgets/window_title.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

}  // namespace

void MainWindow::LoadTilePictures() {
  BusyCursor busy;
  const int tile_count = static_cast<int>(doc_.tiles.size());
  Progress progress(this, tile_count);
  const QLocale locale(LanguageIndex() == 1 ? QLocale::Russian : QLocale::English);
  // The map is painted once, when the load is done.
  const MissionSession::LoadOutcome outcome = session_.LoadPictures(
      mission_.TableForPictureSizes(), tile_count, map_view_->Stack(), extraction_view_->Stack(),
      settings_.Folder(kGameFolder), [&](int tile) {
        progress.Step(tile, [&] {
          return messages_.loading_pictures.arg(locale.toString(tile), locale.toString(tile_count));
        });
      });
  // The load may have filled Width and Height cells from the pictures.
  mission_.PictureSizesFilled();
  RememberMapTiles();
  map_view_->UpdateScrollRange();
  extraction_view_->UpdateScrollRange();
  if (outcome.error) throw *outcome.error;
  if (outcome.stacking_text) dialogs_.Message(this, *outcome.stacking_text);
}

void MainWindow::TilePictureClicked(TilePicture* picture) {
  const int n = picture->Tile();
  if (!extraction_mode_) {
    ShowTileRow(n);
    TilePicture* const blinking[] = {picture};
    map_view_->BlinkPictures(blinking);
    return;
  }
  // A tile that stands before every POLY has no figure to take in the Poly choice: nothing.
  const bool tile_mode = tile_mode_button_->isChecked();
  const std::optional<ClickChoice> choice = ChooseByClick(doc_, n, !tile_mode);
  if (!choice) return;
  TakeClickChoice(tile_mode ? tile_choice_list_ : poly_choice_list_, choice->number, choice->tiles);
}

void MainWindow::ShowPointer(QPoint map_point) {
  pointer_readout_ = QStringLiteral("X: %1; Y: %2").arg(map_point.x()).arg(map_point.y());
  UpdateTitle();
}

void MainWindow::ShowAllTiles() {
  const int tile_count = static_cast<int>(doc_.tiles.size());
  const HeldChanges hold(&map_view_->Stack());
  for (int n = 0; n < tile_count; ++n) {
    if (TilePicture* image = map_view_->Find(Role::kImage, n)) image->show();
  }
}

void MainWindow::SetTableEditing() {
  const bool editing = table_editing_box_->isChecked();
  table_model_->SetEditable(editing);
  tile_grid_->setEditTriggers(editing ? QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
  UpdateMapEditing();
}

void MainWindow::RefreshMap() {
  // The game folder's pictures may have changed since the open: the problems are found again.
  const auto check = qScopeGuard([this] { CheckMission(); });
  BusyCursor busy;
  // The map, the outline index and the watch on the files follow the refresh (FollowRefresh);
  // what stopped one of them stops the rest and is said here, a picture that could not be read
  // once all are done.
  refresh_failure_ = nullptr;
  refresh_error_.reset();
  mission_.Refresh();
  if (refresh_failure_) std::rethrow_exception(std::exchange(refresh_failure_, nullptr));
  if (refresh_error_) throw *std::exchange(refresh_error_, std::nullopt);
}

void MainWindow::FollowRefresh() {
  const auto observe = [this](void (MainWindow::*part)()) {
    return [this, part] {
      if (refresh_failure_) return;
      try {
        (this->*part)();
      } catch (...) {
        refresh_failure_ = std::current_exception();
      }
    };
  };
  connect(&mission_, &OpenedMission::Refreshed, this, observe(&MainWindow::RedrawMapFromTable));
  connect(&mission_, &OpenedMission::Refreshed, this, observe(&MainWindow::RefreshedGeometry));
  connect(&mission_, &OpenedMission::Refreshed, this, observe(&MainWindow::FollowRefreshedFiles));
  // The scroll range and place last, as the refresh ends.
  connect(&mission_, &OpenedMission::Refreshed, this, observe(&MainWindow::ScrollRefreshedMap));
}

void MainWindow::RefreshedGeometry() { IndexGeometry(); }

void MainWindow::RedrawMapFromTable() {
  // Places are map coordinates whatever the scrolling; the view keeps where it was scrolled to.
  refresh_scroll_ = {map_view_->horizontalScrollBar()->value(),
                     map_view_->verticalScrollBar()->value()};
  // Every file is read again; an unchanged one gives the pictures the map already shows, so the
  // refresh neither doubles the pictures' memory nor remakes their brushes.
  auto pictures = std::make_shared<PictureStore>(settings_.Folder(kGameFolder));
  PictureStore& store = *pictures;
  store.ReuseUnchanged(session_.TakePictures());
  TileRefreshResult result;
  {
    // One repaint for the whole refresh, not one per tile; each tile picture takes its new state
    // as soon as it is planned.
    const HeldChanges hold(&map_view_->Stack());
    result = PlanTileRefresh(
        table_, store, [this](int tile) { return ExistingMapTile(tile); },
        [this](const TileRefresh& refresh) { ApplyTileRefresh(refresh); }, true);
  }
  store.ReuseUnchanged(nullptr);
  session_.KeepPictures(pictures);
  if (result.error) refresh_error_ = std::move(result.error);
}

void MainWindow::ScrollRefreshedMap() {
  map_view_->UpdateScrollRange();
  map_view_->verticalScrollBar()->setValue(refresh_scroll_.y());
  map_view_->horizontalScrollBar()->setValue(refresh_scroll_.x());
}

void MainWindow::ExportTiles() {
  // The memo shows the lines the file is written from.
  std::vector<std::string> lines = ExportTileLines(table_);
  const std::string bytes = TileExportFileBytes(lines);
  export_memo_->SetLines(std::move(lines));
  FileRequest request;
  request.start_folder = settings_.Folder(kExportFolder);
  const std::optional<QString> file = dialogs_.SaveFile(this, request);
  if (!file) return;
  settings_.SetFolder(kExportFolder, FolderOfFile(*file));
  WriteFileAtomic(*file, bytes);
}

}  // namespace vesk
