// The main window's map view: the picture load, clicks and the pointer readout, the reset, table
// editing with the refresh, and the TILE export.

#include <QCheckBox>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include "app/main_form.h"
#include "extract/extraction_choice.h"
#include "mapview/map_surface.h"
#include "mapview/picture_store.h"
#include "mapview/tile_export.h"
#include "mapview/tile_load_plan.h"
#include "mapview/tile_placing.h"
#include "mapview/tile_refresh_plan.h"
#include "mission/tile_table_model.h"
#include "platform/busy_cursor.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/file_access.h"
#include "platform/pause.h"
#include "platform/progress.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

constexpr int kBlinkMilliseconds = 250;

}  // namespace

// Planning comes first, then placing, then stacking. An error met while planning is held in the
// result, so the tiles planned before it still reach both views before it is thrown.
void TForm1::LoadTilePictures() {
  BusyCursor busy;
  PictureStore store(settings_.Folder(kGameFolder));
  const int tile_count = static_cast<int>(doc_.tiles.size());
  // Reading the pictures is the first half of the work, making the controls the second.
  Progress progress(this, 2 * tile_count);
  // Any language index other than 1 formats the counts in the English way.
  const QLocale locale(LanguageIndex() == 1 ? QLocale::Russian : QLocale::English);
  const auto progress_text = [&](const QString& format, int done) {
    return format.arg(locale.toString(done), locale.toString(tile_count));
  };
  TileLoadResult result = PlanTileLoad(
      table_, tile_count, store,
      [this](int tile) { return scroll_box1_->Find(Role::kImage, tile) != nullptr; },
      [&](int tile) {
        // Reading reports steps from 0 up and placing continues from tile_count: with 100 tiles,
        // tile 5 is step 5 here and step 105 while placing. The text shows the plain tile number
        // in both halves.
        progress.Step(tile, [&] { return progress_text(messages_.loading_pictures, tile); });
      });
  // The load may have filled Width and Height cells from the pictures.
  table_model_->CellsChanged(1, table_.RowCount() - 1, kColWidth);
  table_model_->CellsChanged(1, table_.RowCount() - 1, kColHeight);

  PlaceTilePictures(
      result.placements, scroll_box1_->Stack(), &scroll_box2_->Stack(), [&](int tile) {
        progress.Step(tile_count + tile,
                      [&] { return progress_text(messages_.placing_pictures, tile); });
      });
  scroll_box1_->UpdateScrollRange();
  scroll_box2_->UpdateScrollRange();
  // Thrown only after the placed pictures are within the scroll ranges; stacking is then skipped.
  if (result.error) throw *result.error;
  // A text returned by the stacking is shown as a message and does not undo the load.
  if (const std::optional<QString> missing =
          StackTilePictures(result.stacking, scroll_box1_->Stack(), &scroll_box2_->Stack())) {
    dialogs_.Message(this, *missing);
  }
}

// The picture's tag serves both as the table row and as the tile number. With mode_flag_ at 1 a
// click finds the row and blinks the picture; otherwise it makes an extraction choice.
void TForm1::ImageObrClick(TilePicture* picture) {
  const int n = picture->Tag();
  if (mode_flag_ == 1) {
    string_grid1_->selectRow(n);
    string_grid1_->scrollTo(table_model_->index(n, 0));
    picture->hide();
    // The pause holds up normal painting, so the hidden state must be painted at once or no blink
    // would be seen.
    scroll_box1_->RepaintNow();
    PauseBlocking(kBlinkMilliseconds);
    picture->show();
    scroll_box1_->RepaintNow();
    return;
  }
  // A tile that stands before every POLY has no figure to take in the Poly choice: nothing.
  const bool tile_mode = radio_button2_->isChecked();
  const std::optional<ClickChoice> choice = ChooseByClick(doc_, n, !tile_mode);
  if (!choice) return;
  // Hiding and recording are independent: with both boxes clear, the click changes nothing.
  if (check_box1_->isChecked()) {
    for (int32_t k : choice->tiles) {
      // A tile may have no picture in the view; it is passed over.
      if (TilePicture* image = scroll_box1_->Find(Role::kImage, k)) image->hide();
    }
  }
  if (check_box2_->isChecked()) {
    (tile_mode ? list_box2_ : list_box1_)->addItem(QString::number(choice->number));
    for (int32_t k : choice->tiles) {
      if (TilePicture* copy = scroll_box2_->Find(Role::kImageM, k)) copy->show();
    }
    scroll_box2_->UpdateScrollRange();
  }
}

void TForm1::ShowPointer(QPoint map_point) {
  // Replaces the whole title: the point (120, 45) gives "X: 120; Y: 45".
  setWindowTitle(QStringLiteral("X: %1; Y: %2").arg(map_point.x()).arg(map_point.y()));
}

// Brings back hidden pictures in the first view only; the choice lists and the copies in the
// second view stay as they are.
void TForm1::Button2Click() {
  const int tile_count = static_cast<int>(doc_.tiles.size());
  for (int n = 0; n < tile_count; ++n) {
    if (TilePicture* image = scroll_box1_->Find(Role::kImage, n)) image->show();
  }
}

// The model and the grid are switched together: the model decides whether cells accept edits, the
// triggers whether an editor opens.
void TForm1::CheckBox3Click() {
  const bool editing = check_box3_->isChecked();
  table_model_->SetEditable(editing);
  string_grid1_->setEditTriggers(editing ? QAbstractItemView::DoubleClicked |
                                               QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
}

void TForm1::Button4Click() {
  BusyCursor busy;
  // Places are map coordinates whatever the scrolling; the view keeps where it was scrolled to.
  const int vertical = scroll_box1_->verticalScrollBar()->value();
  const int horizontal = scroll_box1_->horizontalScrollBar()->value();
  PictureStore store(settings_.Folder(kGameFolder));
  // The plan learns which tiles have a picture and under which key it was drawn. Tiles without one
  // keep the default ExistingTile.
  TileRefreshResult result = PlanTileRefresh(table_, store, [this](int tile) {
    ExistingTile existing;
    if (TilePicture* image = scroll_box1_->Find(Role::kImage, tile)) {
      existing.exists = true;
      existing.key = image->Key();
    }
    return existing;
  });
  for (const TileRefresh& refresh : result.tiles) {
    TilePicture* image = scroll_box1_->Find(Role::kImage, refresh.tile);
    if (!image) continue;
    image->SetGeometry(refresh.x, refresh.y, refresh.width, refresh.height);
    // A tile that was not drawn again still takes its new place and size but keeps its picture and
    // key. The key changes only with the picture, so it describes what is shown at the next
    // refresh.
    if (refresh.drawn) {
      image->SetPicture(refresh.map_picture, refresh.start_x, refresh.start_y);
      image->SetKey(refresh.key);
    }
  }
  // The range must be updated first, because a scroll bar clamps a value to its current range.
  scroll_box1_->UpdateScrollRange();
  scroll_box1_->verticalScrollBar()->setValue(vertical);
  scroll_box1_->horizontalScrollBar()->setValue(horizontal);
  // Tiles refreshed before the error keep their new state.
  if (result.error) throw *result.error;
}

// The lines go to the memo before the dialog opens, so cancelling still leaves them there to read.
void TForm1::Button5Click() {
  const std::vector<std::string> lines = ExportTileLines(table_);
  ShowMemoLines(lines);
  FileRequest request;
  request.start_folder = settings_.Folder(kExportFolder);
  const std::optional<QString> file = dialogs_.SaveFile(this, request);
  if (!file) return;
  // The folder is remembered before writing, so it stays chosen even if the write throws.
  settings_.SetFolder(kExportFolder, FolderOfFile(*file));
  WriteFileAtomic(*file, TileExportFileBytes(lines));
}

}  // namespace vesk
