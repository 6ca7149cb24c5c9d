// The creation window's surface and lists follow its model: each change of the object, made by a
// command or by a drag in progress, is shown from the model's signals.

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/object_code.h"
#include "create/point_grid_model.h"
#include "platform/code_page.h"

namespace vesk {
namespace {

// Keeps the surface, the figure list, the item list and the point grid in step with the model.
// ConnectModel ties the model's signals to handlers that take indexes, read the changed record
// back from the model and find the surface item by its name. Names carry the figure and item
// numbers, and the figure list's rows run parallel to the model's figures, so both must stay in
// the model's order. ModelReplaced handles a wholly new object by clearing the window and passing
// the figures through the same handlers.
bool IsFigureItemName(const QString& name) {
  return name.startsWith(QLatin1String("shPoint")) || name.startsWith(QLatin1String("imgPoly")) ||
         name.startsWith(QLatin1String(kExplosionPrefix));
}

}  // namespace

// The signals carry indexes, and the moves a position too. The handlers read the rest from the
// model, so an added or changed record must be in place before its signal is sent.
void CreationWindow::ConnectModel() {
  connect(model_, &CreationModel::FigureAdded, this, &CreationWindow::FigureAdded);
  connect(model_, &CreationModel::FigureRemoved, this, &CreationWindow::FigureRemoved);
  connect(model_, &CreationModel::FigureChanged, this, &CreationWindow::FigureChanged);
  connect(model_, &CreationModel::HandleMoved, this, &CreationWindow::HandleMoved);
  connect(model_, &CreationModel::ItemAttached, this, &CreationWindow::ItemAttached);
  connect(model_, &CreationModel::ItemDetached, this, &CreationWindow::ItemDetached);
  connect(model_, &CreationModel::ItemMoved, this, [this](int f, int k, QPoint top_left) {
    if (SurfaceItem* item = surface_->Find(model_->ItemAt(f, k).control_name)) {
      item->MoveTo(top_left);
    }
  });
  connect(model_, &CreationModel::PictureReplaced, this, &CreationWindow::PictureReplaced);
  connect(model_, &CreationModel::PhaseChanged, this, &CreationWindow::PhaseShown);
  connect(model_, &CreationModel::SeeThroughChanged, this, [this](int f, int k) {
    const AttachedItem& attached = model_->ItemAt(f, k);
    if (auto* area = surface_->FindAs<ExplosionItem>(attached.control_name)) {
      area->SetSeeThrough(attached.see_through);
    }
  });
  connect(model_, &CreationModel::SketchChanged, this,
          [this] { surface_->Sketch()->SetPicture(model_->SketchPicture()); });
  connect(model_, &CreationModel::SketchMoved, this,
          [this](QPoint top_left) { surface_->Sketch()->MoveTo(top_left); });
  connect(model_, &CreationModel::ScaleChanged, this, &CreationWindow::ScaleShown);
  connect(model_, &CreationModel::Replaced, this, &CreationWindow::ModelReplaced);
}

// Turns a dragged or clicked item back into figure and handle numbers, or nullopt for an item that
// is no figure's handle or whose numbers the model does not hold.
std::optional<std::pair<int, int>> CreationWindow::HandleOf(const SurfaceItem* item) const {
  const auto* handle = qobject_cast<const HandleItem*>(item);
  if (handle == nullptr) return std::nullopt;
  // "shPoint" f "_" n; the prototype Shape0 belongs to no figure.
  const QString name = item->Name();
  if (!name.startsWith(QLatin1String("shPoint"))) return std::nullopt;
  const qsizetype bar = name.indexOf('_');
  // At least one character must stand between the prefix, 7 characters long, and the bar.
  // "shPoint12_3" has its bar at 9, so the two characters from 7 give f = 12; "shPoint_3" has it
  // at 7 and is refused, as is a name without a bar, where indexOf gives -1.
  bool numbers = bar > 7;
  const int f = numbers ? name.mid(7, bar - 7).toInt(&numbers) : -1;
  if (!numbers || f < 0 || f >= model_->FigureCount()) return std::nullopt;
  const int n = handle->Number();
  if (n < 0 || n >= static_cast<int>(model_->FigureAt(f).handles.size())) return std::nullopt;
  return std::pair(f, n);
}

void CreationWindow::FigureAdded(int f) {
  const Figure& figure = model_->FigureAt(f);
  if (figure.is_background_details) details_button_->setEnabled(false);
  {
    // Blocked so that filling the list is not taken for the user choosing a figure. addItem
    // appends, so the row equals f only when figures are added at the end.
    const QSignalBlocker block(figure_list_);
    figure_list_->addItem(DecodeCp1251(figure.name));
  }
  for (int n = 0; n < static_cast<int>(figure.handles.size()); ++n) {
    surface_->AddHandle(HandleName(f, n), n, figure.handles[size_t(n)]);
  }
  // A figure may arrive with items already attached, and they take the same path as items attached
  // later.
  for (int k = 0; k < figure.ImageCount(); ++k) ItemAttached(f, k);
}

void CreationWindow::FigureRemoved(int f) {
  // The walk stops at the first missing name, so handle names must run from 0 without gaps.
  for (int n = 0; surface_->Find(HandleName(f, n)); ++n) surface_->Remove(HandleName(f, n));
  // This asks the model about the figures that remain, so figure f must be out of it before the
  // signal arrives, or its own flag would keep the button off.
  if (!model_->HasBackgroundDetails()) details_button_->setEnabled(true);
  const QSignalBlocker block(figure_list_);
  // takeItem hands the row over to the caller, hence the delete. Taking the current row also moves
  // the list's selection, which the blocker keeps quiet.
  delete figure_list_->takeItem(f);
}

// Brings the handles in line with the model whatever changed. If a figure goes from 5 handles to
// 7, numbers 0 to 4 are moved and 5 and 6 are made; going back, the second loop removes 5 and 6.
void CreationWindow::FigureChanged(int f) {
  const Figure& figure = model_->FigureAt(f);
  const bool current = f == state_.current_figure;
  const int count = static_cast<int>(figure.handles.size());
  for (int n = 0; n < count; ++n) {
    if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) {
      handle->MoveTo(figure.handles[size_t(n)]);
    } else {
      // A handle made again shows only with its figure, as a new one would.
      surface_->AddHandle(HandleName(f, n), n, figure.handles[size_t(n)])
          ->setVisible(current && (n == 0 || !figure.is_cylinder));
    }
  }
  for (int n = count; surface_->Find(HandleName(f, n)); ++n) surface_->Remove(HandleName(f, n));
  if (figure.IsPoly()) figure_list_->item(f)->setText(DecodeCp1251(figure.name));
}

void CreationWindow::HandleMoved(int f, int n, QPoint top_left, const std::vector<int>& rows_read) {
  if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) handle->MoveTo(top_left);
  // The grid shows the current figure alone, so another figure's points must not be written into
  // it. Leaving on an empty list also keeps front() and back() below valid.
  if (f != state_.current_figure || rows_read.empty()) return;
  const Figure& figure = model_->FigureAt(f);
  for (int r : rows_read) {
    point_grid_model_->SetRow(r, figure.point_x[size_t(r)], figure.point_y[size_t(r)]);
  }
  // The range runs from the first row read to the last, so the rows must come in ascending order.
  point_grid_model_->RowsWritten(rows_read.front(), rows_read.back());
}

void CreationWindow::ItemAttached(int f, int k) {
  const AttachedItem& attached = model_->ItemAt(f, k);
  if (model_->FigureAt(f).is_explosion) {
    // The prototype holds the size for the current scale, so a new area matches those already
    // shown.
    ExplosionItem* area = surface_->AddExplosion(attached.control_name, f, attached.top_left,
                                                 surface_->ExplosionPrototype()->Size());
    area->SetPhase(attached.phase);
    area->SetSeeThrough(attached.see_through);
  } else {
    surface_->AddPicture(attached.control_name, f, attached.top_left, model_->PictureOf(f, k));
  }
}

void CreationWindow::ItemDetached(int f, int k) {
  // The name is built from the indexes, so the item's own record is not needed here; the figure's
  // still is.
  surface_->Remove(model_->FigureAt(f).is_explosion ? ExplosionName(f, k) : PictureName(f, k));
}

void CreationWindow::PictureReplaced(int f, int k) {
  const AttachedItem& attached = model_->ItemAt(f, k);
  if (auto* item = surface_->FindAs<PictureItem>(attached.control_name)) {
    item->SetPicture(model_->PictureOf(f, k));
  }
  if (f == state_.current_figure) item_list_->item(k)->setText(DecodeCp1251(attached.image_name));
}

void CreationWindow::PhaseShown(int f, int k) {
  const AttachedItem& attached = model_->ItemAt(f, k);
  if (auto* area = surface_->FindAs<ExplosionItem>(attached.control_name)) {
    area->SetPhase(attached.phase);
  }
  if (f != state_.current_figure) return;
  // AddExplosionArea stores the phase text with toStdString, so it is read back as UTF-8 and not
  // as code page 1251 like a picture's name.
  item_list_->item(k)->setText(QString::fromStdString(attached.image_name));
  // The field shows the phase again, the one that areas added next take.
  const QSignalBlocker block(phase_box_);
  phase_box_->setCurrentIndex(attached.phase);
}

void CreationWindow::ScaleShown(int32_t scale) {
  const int side = ExplosionSide(scale);
  // The prototype is resized along with the existing areas because ItemAttached copies its size.
  surface_->ExplosionPrototype()->SetSize(QSize(side, side));
  for (SurfaceItem* item : surface_->ItemsBackToFront()) {
    if (item->IsShape() && item->Name().startsWith(QLatin1String(kExplosionPrefix))) {
      item->SetSize(QSize(side, side));
    }
  }
}

void CreationWindow::ModelReplaced() {
  const QuietSteps quiet(this);
  // The old items are found by name, since the model already holds the new object and cannot tell
  // what the old one had.
  for (SurfaceItem* item : surface_->ItemsBackToFront()) {
    if (IsFigureItemName(item->Name())) surface_->Remove(item->Name());
  }
  {
    const QSignalBlocker block_figures(figure_list_);
    const QSignalBlocker block_items(item_list_);
    figure_list_->clear();
    item_list_->clear();
  }
  // Reset before the figures are added, so that no index chosen in the old object is taken for one
  // in the new.
  state_ = CreationState();
  // Enabled first; FigureAdded turns it off again if one of the new figures is background details.
  details_button_->setEnabled(true);
  // This must come before the figures, whose explosion areas take their size from the prototype.
  ScaleShown(model_->Scale());
  for (int f = 0; f < model_->FigureCount(); ++f) FigureAdded(f);
  // Nothing is chosen: every figure's handles and items wait hidden until one is.
  HideAllShapes();
  HideAllFigurePictures();
  surface_->Sketch()->SetPicture(model_->SketchPicture());
  surface_->Sketch()->MoveTo(model_->SketchPlace());
  RaiseOverlayAndHandles();
}

}  // namespace vesk
