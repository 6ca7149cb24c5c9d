// The creation window's pictures and explosion areas, their filters, and the sketch and view
// settings.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUndoStack>

#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/object_code.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/native_files.h"
#include "platform/pause.h"
#include "platform/undo.h"
#include "shared/settings.h"

namespace vesk {
namespace {

constexpr int kFlashMilliseconds = 250;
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
  return QStringLiteral("Pictures|%1|Bitmaps|*.bmp;*.BMP|All files|*").arg(patterns.join(';'));
}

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

std::optional<QString> CreationWindow::PickPicture() {
  FileRequest request;
  request.start_folder = settings_.Folder(kCreationPictureFolder);
  request.filter = PictureFilter();
  std::optional<QString> path = dialogs_.OpenPicture(this, request);
  if (path) settings_.SetFolder(kCreationPictureFolder, FolderOfFile(*path));
  return path;
}

QImage CreationWindow::LoadPictureFile(const QString& path) {
  // Opened as a regular file first: a FIFO picked in the dialog would keep the window waiting.
  QFile file;
  QString reason;
  if (!OpenRegularFile(file, path, reason)) ThrowOpenError(path, reason);
  QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
  QImage picture = reader.read();
  if (picture.isNull()) ThrowOpenError(path, reader.errorString());
  return picture;
}

void CreationWindow::AddPicture() {
  Figure* figure = state_.Current();
  if (!figure || figure->is_explosion) return;
  const int f = state_.current_figure;
  const int k = figure->ImageCount();
  const QString name = PictureName(f, k);
  std::optional<ViewShot> before;  // the window before the picture, once there is one
  if (const std::optional<QString> path = PickPicture(); path && !surface_->Find(name)) {
    // The file is read before anything is made: a file that is no picture adds nothing.
    const QImage picture = LoadPictureFile(*path);
    std::string image_name;
    if (!EncodeImageName(ImageNameOfFile(*path), &image_name)) {
      dialogs_.Message(this, messages_.picture_name_refused.arg(*path));
      return;
    }
    before = TakeViewShot();
    surface_->AddPicture(name, f, kNewItemPlace, picture);
    figure->items.push_back({image_name, name});
    {
      const QSignalBlocker block(item_list_);
      item_list_->addItem(DecodeCp1251(image_name));
      item_list_->setCurrentRow(k);
    }
    state_.current_image = k;
    state_.last_control_name = name;
  }
  surface_->BringToFront(surface_->Overlay());
  surface_->SendToBack(surface_->Sketch());
  RaiseHandles();
  if (before) RecordAttached(f, *before);
}

void CreationWindow::ReplacePicture() {
  Figure* figure = state_.Current();
  if (!figure || state_.current_image < 0) return;
  const int i = state_.current_image;
  const QString name = PictureName(state_.current_figure, i);
  if (const std::optional<QString> path = PickPicture()) {
    if (auto* item = surface_->FindAs<PictureItem>(name)) {
      const QImage picture = LoadPictureFile(*path);
      std::string image_name;
      if (!EncodeImageName(ImageNameOfFile(*path), &image_name)) {
        dialogs_.Message(this, messages_.picture_name_refused.arg(*path));
        return;
      }
      const int f = state_.current_figure;
      const auto show = [this, f, i, name](const QImage& shown, const std::string& shown_name) {
        if (auto* replaced = surface_->FindAs<PictureItem>(name)) replaced->SetPicture(shown);
        state_.figures[f].items[i].image_name = shown_name;
        if (f == state_.current_figure) item_list_->item(i)->setText(DecodeCp1251(shown_name));
      };
      const QImage old_picture = item->Source();
      const std::string old_name = figure->items[i].image_name;
      show(picture, image_name);
      undo_stack_->push(new DoneCommand([=] { show(old_picture, old_name); },
                                        [=] { show(picture, image_name); }));
    }
  }
  surface_->SendToBack(surface_->Sketch());
}

void CreationWindow::SelectAttachedItem() {
  state_.last_control_name.clear();
  replace_picture_button_->setEnabled(false);
  const Figure* figure = state_.Current();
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
    replace_picture_button_->setEnabled(true);
  } else if (auto* area = qobject_cast<ExplosionItem*>(item)) {
    area->show();
    surface_->BringToFront(area);
    state_.last_control_name = area->Name();
    // The flash: a wide outline for a moment, so that the user sees which area it is.
    area->SetOutlineWidth(kFlashOutlineWidth);
    surface_->RepaintNow();
    PauseBlocking(kFlashMilliseconds);
    area->SetOutlineWidth(1);
    surface_->RepaintNow();
  } else {
    state_.current_image = -1;
  }
  RaiseOverlayAndHandles();
}

void CreationWindow::ShowItemsOf(int f, Look look, bool pictures_only) {
  for (const AttachedItem& attached : state_.figures[f].items) {
    SurfaceItem* item = surface_->Find(attached.control_name);
    if (!item || !ShowsLook(attached.image_name, look)) continue;
    if (pictures_only && item->kind() != SurfaceItem::Kind::kPicture) continue;
    item->show();
    surface_->BringToFront(item);
  }
}

void CreationWindow::ShowCurrentFigureItems(Look look) {
  if (state_.Current()) ShowItemsOf(state_.current_figure, look, false);
  RaiseOverlayAndHandles();
}

void CreationWindow::HideCurrentFigureItems() {
  if (const Figure* figure = state_.Current()) {
    for (int k = 0; k < figure->ImageCount(); ++k) {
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
  for (int f : PictureStackingOrder(state_.figures)) ShowItemsOf(f, look, true);
  RaiseOverlayAndHandles();
}

void CreationWindow::HideAllPictures() {
  HideAllFigurePictures();
  HideExplosionAreas();
  state_.last_control_name.clear();
}

void CreationWindow::AddExplosionArea() {
  Figure* figure = state_.Current();
  if (!figure || !figure->is_explosion) return;
  if (phase_box_->currentIndex() < 0) phase_box_->setCurrentIndex(0);
  const int f = state_.current_figure;
  const int k = figure->ImageCount();
  const QString name = ExplosionName(f, k);
  std::optional<ViewShot> before;  // the window before the area, once there is one
  if (!surface_->Find(name)) {
    before = TakeViewShot();
    ExplosionItem* area =
        surface_->AddExplosion(name, f, kNewItemPlace, surface_->ExplosionPrototype()->Size());
    surface_->SendToBack(area);
    area->SetSeeThrough(see_through_box_->isChecked());
    area->SetPhase(phase_box_->currentIndex());
    const std::string phase = phase_box_->currentText().toStdString();
    figure->items.push_back({phase, name});
    {
      const QSignalBlocker block(item_list_);
      item_list_->addItem(QString::fromStdString(phase));
      item_list_->setCurrentRow(k);
    }
    state_.current_image = k;
  }
  surface_->BringToFront(surface_->Overlay());
  surface_->SendToBack(surface_->Sketch());
  RaiseHandles();
  if (before) RecordAttached(f, *before);
}

void CreationWindow::PhaseChanged() {
  if (phase_box_->currentIndex() < 0) phase_box_->setCurrentIndex(0);
  Figure* figure = state_.Current();
  const int i = state_.current_image;
  if (!figure || !figure->is_explosion || i < 0 || i >= figure->ImageCount()) return;
  const int f = state_.current_figure;
  const auto show = [this, f, i](int phase) {
    const QString text = phase_box_->itemText(phase);
    AttachedItem& attached = state_.figures[f].items[i];
    attached.image_name = text.toStdString();
    if (auto* area = surface_->FindAs<ExplosionItem>(attached.control_name)) area->SetPhase(phase);
    if (f != state_.current_figure) return;
    item_list_->item(i)->setText(text);
    // The field shows the phase again, the one that areas added next take.
    const QSignalBlocker block(phase_box_);
    phase_box_->setCurrentIndex(phase);
  };
  const int phase = phase_box_->currentIndex();
  const auto* area = surface_->FindAs<ExplosionItem>(figure->items[i].control_name);
  const int old_phase = area ? area->Phase() : phase;
  show(phase);
  if (old_phase != phase) {
    undo_stack_->push(new DoneCommand([=] { show(old_phase); }, [=] { show(phase); }));
  }
}

void CreationWindow::PhaseTyped() {
  // Leaving the box without typing picks nothing.
  if (!phase_box_->lineEdit()->isModified()) return;
  const int typed = phase_box_->findText(phase_box_->currentText(), Qt::MatchFixedString);
  const int phase = std::max(typed, 0);
  phase_box_->setCurrentIndex(phase);
  phase_box_->setEditText(phase_box_->itemText(phase));
  PhaseChanged();
}

void CreationWindow::SeeThroughChanged() {
  const Figure* figure = state_.Current();
  if (!figure) return;
  for (int k = 0; k < figure->ImageCount(); ++k) {
    if (auto* area = surface_->FindAs<ExplosionItem>(ExplosionName(state_.current_figure, k))) {
      area->SetSeeThrough(see_through_box_->isChecked());
    }
  }
}

void CreationWindow::LoadSketch() {
  const std::optional<QString> path = PickPicture();
  if (!path) return;
  // A file that is no picture leaves the sketch as it was.
  const QImage picture = LoadPictureFile(*path);
  surface_->Sketch()->SetPicture(picture);
  state_.sketch_loaded = true;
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
  const int side = ExplosionSide(*scale);
  surface_->ExplosionPrototype()->SetSize(QSize(side, side));
  for (SurfaceItem* item : surface_->ItemsBackToFront()) {
    if (item->IsShape() && item->Name().startsWith(QLatin1String(kExplosionPrefix))) {
      item->SetSize(QSize(side, side));
    }
  }
}

}  // namespace vesk
