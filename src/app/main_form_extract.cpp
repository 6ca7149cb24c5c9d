// The main window's extraction panel: taking choices away again, and the reset of the choice.

#include <QEvent>
#include <QListWidget>

#include "app/main_form.h"
#include "mapview/map_surface.h"
#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

// The number of the selected entry; a list without a selected entry raises the list error.
int SelectedNumber(QListWidget* list) {
  const int row = list->currentRow();
  QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
  if (!item || !item->isSelected()) ThrowListIndexError(-1);
  return StrToInt(item->text().toStdString());
}

}  // namespace

void TForm1::TakeBackTiles(const std::vector<int32_t>& tiles) {
  for (int32_t k : tiles) {
    if (TilePicture* image = scroll_box1_->Find(Role::kImage, k)) image->show();
    if (TilePicture* copy = scroll_box2_->Find(Role::kImageM, k)) copy->hide();
  }
}

void TForm1::ListBox1DblClick() {
  const int p = SelectedNumber(list_box1_);
  if (p >= 0 && p < static_cast<int>(doc_.polys.size())) TakeBackTiles(doc_.polys[p].tiles);
  delete list_box1_->takeItem(list_box1_->currentRow());
}

void TForm1::ListBox2DblClick() {
  const int n = SelectedNumber(list_box2_);
  TakeBackTiles({n});
  delete list_box2_->takeItem(list_box2_->currentRow());
}

void TForm1::Button8Click() {
  const int tile_count = static_cast<int>(doc_.tiles.size());
  for (int n = 0; n < tile_count; ++n) {
    if (TilePicture* copy = scroll_box2_->Find(Role::kImageM, n)) copy->hide();
  }
  list_box1_->clear();
  list_box2_->clear();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // A double-click anywhere in a list, on an entry or not, takes the selected entry away.
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == list_box1_->viewport()) {
      RunGuarded(dialogs_, this, [this] { ListBox1DblClick(); });
      return true;
    }
    if (watched == list_box2_->viewport()) {
      RunGuarded(dialogs_, this, [this] { ListBox2DblClick(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vesk
