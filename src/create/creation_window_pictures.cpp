// The creation window's pictures and explosion areas, their filters, and the sketch and view
// settings.

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUndoStack>

#include "create/commands/add_explosion_area.h"
#include "create/commands/attach_picture.h"
#include "create/commands/change_phase.h"
#include "create/commands/replace_picture.h"
#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/object_code.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/pause.h"
#include "shared/settings.h"
#include "widgets/dialogs.h"

namespace vesk {
namespace {

// Lets the user attach and replace pictures, place explosion areas and set their phase, filter
// what is shown, and adjust the sketch, scale and background. Changes to a figure's pictures,
// areas and phases are pushed as commands; the model's signals then draw them, and the code here
// adds the list row, the selection and the stacking. The see-through flag, the sketch and the
// scale go straight to the model without an undo step, while filters and the background colour
// touch the surface alone. Showing an item brings it to the front, so the overlay and handles have
// to be raised again afterwards.
constexpr int kFlashOutlineWidth = 5;
// New pictures and explosion areas start at this surface position.
constexpr QPoint kNewItemPlace(10, 10);

// Every picture format this program reads. The game's files have upper-case names, and a file
// dialog may match patterns by case: both spellings are offered.
QString PictureFilter() {
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    const QString extension = QString::fromLatin1(format);
    patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
  }
  // Labels and patterns alternate between bars, and the patterns of one label are joined by
  // semicolons: the format "png" adds "*.png;*.PNG" to the first pair.
  return QStringLiteral("Pictures|%1|Bitmaps|*.bmp;*.BMP|All files|*").arg(patterns.join(';'));
}

// The base and destroyed looks are complements, so an item's name passes exactly one of them.
bool ShowsLook(std::string_view image_name, CreationWindow::Look look) {
  switch (look) {
    case CreationWindow::Look::kAll:
      return true;
    case CreationWindow::Look::kBase:
      return !IsDestroyedLook(image_name);
    case CreationWindow::Look::kDestroyed:
      return IsDestroyedLook(image_name);
  }
  return true;
}

}  // namespace

// Figure pictures and the sketch share one remembered folder. It is stored as soon as a file is
// picked, before the file is read, and stays as it was when the dialog is cancelled.
std::optional<QString> CreationWindow::PickPicture() {
  FileRequest request;
  request.start_folder = settings_.Folder(kCreationPictureFolder);
  request.filter = PictureFilter();
  std::optional<QString> path = dialogs_.OpenPicture(this, request);
  if (path) settings_.SetFolder(kCreationPictureFolder, FolderOfFile(*path));
  return path;
}

// Callers need no null check: a file that gives no picture ends in ThrowOpenError, which leaves
// the calling action before it changes the object.
QImage CreationWindow::LoadPictureFile(const QString& path) {
  // Opened as a regular file first: a FIFO picked in the dialog would keep the window waiting.
  QString reason;
  QImage picture = ReadPictureFile(path, &reason);
  if (picture.isNull()) ThrowOpenError(path, reason);
  return picture;
}

void CreationWindow::AddPicture() {
  const Figure* figure = Current();
  if (!figure || figure->is_explosion) return;
  const int f = state_.current_figure;
  // The count is the index the new picture will get: with 2 items attached, at 0 and 1, the new
  // one is number 2 and is named for it.
  const int k = figure->ImageCount();
  const QString name = PictureName(f, k);
  // The order matters: the handles are raised after the overlay, so they end up above it and can
  // still be grasped. This also runs when the dialog is cancelled or the name is already on the
  // surface.
  const auto stack = [this] {
    surface_->BringToFront(surface_->Overlay());
    surface_->SendToBack(surface_->Sketch());
    RaiseHandles();
  };
  if (const std::optional<QString> path = PickPicture(); path && !surface_->Find(name)) {
    // The file is read before anything is made: a file that is no picture adds nothing.
    const QImage picture = LoadPictureFile(*path);
    AttachedItem item;
    if (!EncodeImageName(ImageNameOfFile(*path), &item.image_name)) {
      dialogs_.Message(this, messages_.picture_name_refused.arg(*path));
      return;
    }
    item.control_name = name;
    item.top_left = kNewItemPlace;
    item.file = *path;
    // Taken now, because the record is moved into the command below.
    const QString listed = DecodeCp1251(item.image_name);
    // TakeViewShot runs as an argument, before the command is pushed, so it records the window
    // without the new picture.
    PushAddition(new AttachPicture(*model_, f, std::move(item), picture), TakeViewShot(), [&] {
      {
        // The row is chosen with signals blocked, so the selection handler does not run and the
        // state is set by hand below.
        const QSignalBlocker block(item_list_);
        item_list_->addItem(listed);
        item_list_->setCurrentRow(k);
      }
      state_.current_image = k;
      state_.last_control_name = name;
      stack();
    });
    return;
  }
  stack();
}

void CreationWindow::ReplacePicture() {
  if (!Current() || state_.current_image < 0) return;
  const int i = state_.current_image;
  const int f = state_.current_figure;
  const QString name = PictureName(f, i);
  if (const std::optional<QString> path = PickPicture()) {
    // An explosion area has no picture item under this name, so for one nothing is replaced.
    if (surface_->FindAs<PictureItem>(name)) {
      const QImage picture = LoadPictureFile(*path);
      std::string image_name;
      if (!EncodeImageName(ImageNameOfFile(*path), &image_name)) {
        dialogs_.Message(this, messages_.picture_name_refused.arg(*path));
        return;
      }
      const AttachedItem& old = model_->ItemAt(f, i);
      // The command receives the old picture as well as its path, so undo need not read the file
      // again. These values are gathered before push runs the command and overwrites the record
      // that old refers to.
      undo_stack_->push(new vesk::ReplacePicture(
          *model_, f, i, {old.file, old.image_name, model_->PictureOf(f, i)},
          {*path, image_name, picture}));
    }
  }
  surface_->SendToBack(surface_->Sketch());
}

// Starts from nothing chosen, with the replace button off, and turns things on as the item proves
// to be there. An empty list gives row -1, which ends with current_image at -1.
void CreationWindow::SelectAttachedItem() {
  state_.last_control_name.clear();
  replace_picture_button_->setEnabled(false);
  const Figure* figure = Current();
  if (!figure) return;
  const int i = item_list_->currentRow();
  SurfaceItem* item =
      i >= 0 && i < figure->ImageCount() ? surface_->Find(figure->items[i].control_name) : nullptr;
  if (!item) {
    state_.current_image = -1;
    return;
  }
  state_.current_image = i;
  if (item->kind() == SurfaceItem::Kind::kPicture) {
    item->show();
    surface_->BringToFront(item);
    state_.last_control_name = item->Name();
    // The button is enabled for pictures alone; an area leaves it off.
    replace_picture_button_->setEnabled(true);
  } else if (auto* area = qobject_cast<ExplosionItem*>(item)) {
    area->show();
    surface_->BringToFront(area);
    state_.last_control_name = area->Name();
    // The flash: a wide outline for a moment, so that the user sees which area it is.
    Blink([area](bool marked) { area->SetOutlineWidth(marked ? kFlashOutlineWidth : 1); },
          [this] { surface_->RepaintNow(); });
  } else {
    state_.current_image = -1;
  }
  RaiseOverlayAndHandles();
}

// This shows but does not hide: items that fail the filter stay as they were. As items come to the
// front in turn, the one attached last ends on top.
void CreationWindow::ShowItemsOf(int f, Look look, bool pictures_only) {
  for (const AttachedItem& attached : model_->FigureAt(f).items) {
    SurfaceItem* item = surface_->Find(attached.control_name);
    if (!item || !ShowsLook(attached.image_name, look)) continue;
    if (pictures_only && item->kind() != SurfaceItem::Kind::kPicture) continue;
    item->show();
    surface_->BringToFront(item);
  }
}

void CreationWindow::ShowCurrentFigureItems(Look look) {
  if (Current()) ShowItemsOf(state_.current_figure, look, false);
  RaiseOverlayAndHandles();
}

void CreationWindow::HideCurrentFigureItems() {
  if (const Figure* figure = Current()) {
    for (int k = 0; k < figure->ImageCount(); ++k) {
      // A figure's items carry one kind of name or the other, so both are tried and the missing
      // one is skipped.
      for (const QString& name :
           {PictureName(state_.current_figure, k), ExplosionName(state_.current_figure, k)}) {
        if (SurfaceItem* item = surface_->Find(name)) item->hide();
      }
    }
  }
  state_.last_control_name.clear();
}

void CreationWindow::ShowAllFiguresPictures(Look look) {
  // Background details at the back, then by elevation: higher figures' pictures in front.
  for (int f : PictureStackingOrder(model_->Figures())) ShowItemsOf(f, look, true);
  RaiseOverlayAndHandles();
}

void CreationWindow::HideAllPictures() {
  HideAllFigurePictures();
  HideExplosionAreas();
  state_.last_control_name.clear();
}

void CreationWindow::AddExplosionArea() {
  const Figure* figure = Current();
  if (!figure || !figure->is_explosion) return;
  // An editable box can have no index; the first phase then stands in, so that the area gets a
  // phase from the list.
  if (phase_box_->currentIndex() < 0) phase_box_->setCurrentIndex(0);
  const int f = state_.current_figure;
  // As with pictures, the count is the next free index. If that name is already on the surface, no
  // area is added and just the stacking is renewed.
  const int k = figure->ImageCount();
  const QString name = ExplosionName(f, k);
  if (!surface_->Find(name)) {
    AttachedItem area;
    area.image_name = phase_box_->currentText().toStdString();
    area.control_name = name;
    area.top_left = kNewItemPlace;
    area.phase = phase_box_->currentIndex();
    area.see_through = see_through_box_->isChecked();
    const QString listed = QString::fromStdString(area.image_name);
    PushAddition(new vesk::AddExplosionArea(*model_, f, std::move(area)), TakeViewShot(), [&] {
      // A new area lies just above the sketch, below the handles.
      surface_->SendToBack(surface_->Find(name));
      {
        // By now the push has made the area through ItemAttached, but the list row has to be added
        // here.
        const QSignalBlocker block(item_list_);
        item_list_->addItem(listed);
        item_list_->setCurrentRow(k);
      }
      state_.current_image = k;
      surface_->BringToFront(surface_->Overlay());
      // Sent back after the area, so the sketch ends up beneath it.
      surface_->SendToBack(surface_->Sketch());
      RaiseHandles();
    });
    return;
  }
  surface_->BringToFront(surface_->Overlay());
  surface_->SendToBack(surface_->Sketch());
  RaiseHandles();
}

void CreationWindow::PhaseChanged() {
  if (phase_box_->currentIndex() < 0) phase_box_->setCurrentIndex(0);
  const Figure* figure = Current();
  const int i = state_.current_image;
  // With no area chosen the box changes nothing in the object; it keeps the phase that the next
  // area will take.
  if (!figure || !figure->is_explosion || i < 0 || i >= figure->ImageCount()) return;
  const int f = state_.current_figure;
  const int phase = phase_box_->currentIndex();
  const int old_phase = figure->items[size_t(i)].phase;
  if (old_phase != phase) {
    undo_stack_->push(new ChangePhase(*model_, f, i, old_phase, phase));
  } else {
    // The same phase again is no step; the list and the box show it as it is.
    model_->SetPhase(f, i, phase);
  }
}

void CreationWindow::PhaseTyped() {
  // Leaving the box without typing picks nothing.
  if (!phase_box_->lineEdit()->isModified()) return;
  // The match ignores case. Text that fits no entry gives -1, which becomes 0, the first phase.
  const int typed = phase_box_->findText(phase_box_->currentText(), Qt::MatchFixedString);
  const int phase = std::max(typed, 0);
  phase_box_->setCurrentIndex(phase);
  // Setting an index that is already current need not refresh the text, so the entry's own
  // spelling is put back here. This also clears the modified mark, and leaving the box again does
  // nothing.
  phase_box_->setEditText(phase_box_->itemText(phase));
  // If the index change has already run PhaseChanged, this call finds equal phases and pushes no
  // second step.
  PhaseChanged();
}

void CreationWindow::SeeThroughChanged() {
  const Figure* figure = Current();
  // Only an explosion figure's items are areas.
  if (!figure || !figure->is_explosion) return;
  // The box applies to the whole figure, not just the chosen area. The surface follows through the
  // model's SeeThroughChanged signal.
  for (int k = 0; k < figure->ImageCount(); ++k) {
    model_->SetSeeThrough(state_.current_figure, k, see_through_box_->isChecked());
  }
}

void CreationWindow::LoadSketch() {
  const std::optional<QString> path = PickPicture();
  if (!path) return;
  // A file that is no picture leaves the sketch as it was.
  model_->SetSketch(*path, LoadPictureFile(*path));
}

void CreationWindow::ShowSketch() {
  surface_->Sketch()->setVisible(sketch_shown_box_->isChecked());
}

void CreationWindow::SurfaceColourChanged() {
  switch (colour_box_->currentIndex()) {
    case 0:
      surface_->setBackgroundBrush(Qt::white);
      break;
    case 1:
      surface_->setBackgroundBrush(palette().color(QPalette::Button));
      break;
    case 2:
      surface_->setBackgroundBrush(Qt::black);
      break;
    // An index outside the three colours, such as -1 for no choice, keeps the present background.
    default:
      break;
  }
}

void CreationWindow::ScaleChanged() {
  const QString text = scale_edit_->text();
  const std::optional<int32_t> scale = ReadScale(text.toStdString());
  if (!scale) {
    // Scales below 1 are refused as a text that is no number is: writing would divide by them.
    scale_edit_->setText(QStringLiteral("1"));
    return;
  }
  // The areas are resized when the model's signal reaches ScaleShown, not here.
  model_->SetScale(*scale);
}

}  // namespace vesk
