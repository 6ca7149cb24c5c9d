// The main window's extraction panel: taking choices away again, and the reset of the choice.

#include <QCheckBox>
#include <QEvent>
#include <QListWidget>

#include "app/main_window.h"
#include "extract/extraction.h"
#include "extract/extraction_choice.h"
#include "mapview/map_surface.h"
#include "mission/mission_text.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/shown_text.h"
#include "widgets/dialogs.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

// The number of the selected entry; a list without a selected entry raises the list error.
int SelectedNumber(QListWidget* list) {
  const int row = list->currentRow();
  QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
  // A current row alone is not enough, since a list can have a current entry that is not selected.
  // The row is -1 when nothing is current.
  if (!item || !item->isSelected()) ThrowListIndexError(-1);
  return StrToInt(item->text().toStdString());
}

// Removes the selected entry and, as a list of the original platform does, leaves no entry current
// or selected: a further double-click on empty space then finds nothing selected.
void TakeEntry(QListWidget* list) {
  // takeItem hands the entry over to the caller, so it has to be deleted here. Callers have made
  // sure through SelectedNumber that there is a current entry.
  delete list->takeItem(list->currentRow());
  list->setCurrentRow(-1);
  list->clearSelection();
}

}  // namespace

// Undoes what TakeClickChoice does to the pictures. The copy is hidden, not destroyed, and
// ExtractChosen passes over hidden copies. A tile without a picture in a view is skipped there.
void MainWindow::TakeBackTiles(const std::vector<int32_t>& tiles) {
  for (int32_t k : tiles) {
    if (TilePicture* image = map_view_->Find(Role::kImage, k)) image->show();
    if (TilePicture* copy = extraction_view_->Find(Role::kImageM, k)) copy->hide();
  }
  extraction_view_->UpdateScrollRange();
}

void MainWindow::TakeBackPoly() {
  // The number is read before the entry goes, and the entry goes last, so an error on the way
  // leaves the list as it was. The flag says that the number is a figure's; TakeBackTile passes
  // false for a tile's.
  TakeBackTiles(TilesOfEntry(doc_, SelectedNumber(poly_choice_list_), true));
  TakeEntry(poly_choice_list_);
}

void MainWindow::TakeBackTile() {
  TakeBackTiles(TilesOfEntry(doc_, SelectedNumber(tile_choice_list_), false));
  TakeEntry(tile_choice_list_);
}

// Works on the extraction view and the two lists; pictures hidden on the map stay hidden.
void MainWindow::ResetChoice() {
  const int tile_count = static_cast<int>(doc_.tiles.size());
  for (int n = 0; n < tile_count; ++n) {
    if (TilePicture* copy = extraction_view_->Find(Role::kImageM, n)) copy->hide();
  }
  extraction_view_->UpdateScrollRange();
  poly_choice_list_->clear();
  tile_choice_list_->clear();
}

// The two boxes act independently: a click can hide the tiles on the map, record them for
// extraction, do both or do neither.
void MainWindow::TakeClickChoice(QListWidget* list, int32_t number,
                                 std::span<const int32_t> tiles) {
  if (hide_chosen_box_->isChecked()) {
    const HeldChanges hold(&map_view_->Stack());
    for (const int32_t k : tiles) {
      if (TilePicture* image = map_view_->Find(Role::kImage, k)) image->hide();
    }
  }
  if (record_box_->isChecked()) {
    list->addItem(QString::number(number));
    for (const int32_t k : tiles) {
      if (TilePicture* copy = extraction_view_->Copy(Role::kImageM, k)) copy->show();
    }
    extraction_view_->UpdateScrollRange();
  }
}

// Keeps the order of the list, and a number recorded twice appears twice.
std::vector<int32_t> MainWindow::ListNumbers(QListWidget* list) const {
  std::vector<int32_t> numbers;
  numbers.reserve(static_cast<size_t>(list->count()));
  for (int i = 0; i < list->count(); ++i)
    numbers.push_back(StrToInt(list->item(i)->text().toStdString()));
  return numbers;
}

// A cancelled file dialog skips the extraction and its folder setting, but the closing message is
// shown in either case.
void MainWindow::ExtractChosen() {
  FileRequest request;
  request.start_folder = settings_.Folder(kExportFolder);
  const std::optional<QString> base = dialogs_.SaveFile(this, request);
  if (base) {
    settings_.SetFolder(kExportFolder, FolderOfFile(*base));
    ExtractionRequest extraction;
    extraction.doc = &doc_;
    extraction.table = &table_;
    extraction.polys = ListNumbers(poly_choice_list_);
    extraction.tiles = ListNumbers(tile_choice_list_);
    for (TilePicture* copy : extraction_view_->All(Role::kImageM)) {
      // Visibility is what marks a copy as chosen: copies taken back or reset still exist, but are
      // hidden.
      if (!copy || !copy->isVisible()) continue;
      ExtractionCopy piece;
      piece.tile = copy->Tile();
      piece.x = copy->Left();
      piece.y = copy->Top();
      piece.width = copy->Width();
      piece.height = copy->Height();
      piece.start_x = copy->StartX();
      piece.start_y = copy->StartY();
      piece.picture = copy->Opaque();
      // Masks are matched by tile number. Without one, the piece keeps its default mask fields.
      if (TilePicture* mask = extraction_view_->Find(Role::kMaskM, copy->Tile())) {
        piece.has_mask_copy = true;
        piece.mask = mask->Picture();
      }
      extraction.copies.push_back(std::move(piece));
    }
    // Map coordinates at any zoom: the scroll bars count the view's pixels, which zoom scales.
    const QPoint corner = extraction_view_->ScrollPosition();
    extraction.scroll_x = corner.x();
    extraction.scroll_y = corner.y();
    extraction.game_folder = settings_.Folder(kGameFolder);
    extraction.base_path = *base;
    extraction.renumber = renumber_box_->isChecked();
    // Called when the extraction needs a colour. The chosen one is kept as the starting colour of
    // the next question; nullopt tells the extraction that the user cancelled.
    extraction.ask_fill_colour = [this]() -> std::optional<QRgb> {
      const std::optional<QColor> colour = dialogs_.PickColor(this, fill_colour_);
      if (!colour) return std::nullopt;
      fill_colour_ = *colour;
      return colour->rgb();
    };
    const ExtractionOutcome outcome = ExtractObjects(extraction);
    PackageExtracted(*base);
    dialogs_.Message(this, FinishedText(messages_.files_not_copied, outcome.missing_files));
    return;
  }
  dialogs_.Message(this, messages_.finished);
}

QString MainWindow::FinishedText(const QString& header,
                                 const std::vector<std::string>& files) const {
  if (files.empty()) return messages_.finished;
  QString text = messages_.finished + QStringLiteral("\n\n") + header;
  for (const std::string& name : files) text += '\n' + ShownName(name);
  return text;
}

// Watches the viewports because an item view receives its mouse events there. A handled
// double-click is swallowed, and RunGuarded keeps errors, such as nothing being selected, from
// passing through Qt's event delivery.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A double-click anywhere in a list, on an entry or not, takes the selected entry away.
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == poly_choice_list_->viewport()) {
      RunGuarded(dialogs_, this, [this] { TakeBackPoly(); });
      return true;
    }
    if (watched == tile_choice_list_->viewport()) {
      RunGuarded(dialogs_, this, [this] { TakeBackTile(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vesk
