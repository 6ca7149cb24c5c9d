// The creation window's undo: each user action that changes the object (a figure made or edited, a
// handle, picture, area or the sketch moved, a picture or area attached, a picture replaced, a
// phase changed) is one step on the window's stack. Steps only ever undo in reverse order, so a
// step finds the window's object as it left it; choices and filters made in between are not
// steps and are only put back by the steps that add something.

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QUndoStack>

#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/point_grid_model.h"
#include "create/spin_edit.h"
#include "platform/code_page.h"
#include "platform/undo.h"

namespace vesk {

// Copies all that an edit of figure f can change. The grid rows are those on display, whichever
// figure f is, so Restore uses them only while f is current.
CreationWindow::FigureShot CreationWindow::ShotOf(int f) const {
  FigureShot shot;
  shot.index = f;
  shot.figure = state_.figures[f];
  // A figure's handles are numbered without gaps from the base handle on.
  for (int n = 0;; ++n) {
    const SurfaceItem* handle = surface_->Find(HandleName(f, n));
    if (!handle) break;
    shot.handles.push_back(handle->TopLeft());
  }
  shot.grid = point_grid_model_->AllRows();
  return shot;
}

void CreationWindow::Restore(const FigureShot& shot) {
  // While steps are quiet, EditFigure runs its edits without recording them, so restoring a figure
  // does not push new steps.
  const QuietSteps quiet(this);
  const int f = shot.index;
  Figure& figure = state_.figures[f];
  // Must be compared before the next line overwrites the figure.
  const bool shape_changed = figure.is_cylinder != shot.figure.is_cylinder;
  figure = shot.figure;
  const bool current = f == state_.current_figure;
  // Brings the surface's handles in line with the shot. With 5 handles in the shot and 3 on the
  // surface, 0 to 2 are moved and 3 and 4 are made again.
  for (int n = 0; n < static_cast<int>(shot.handles.size()); ++n) {
    if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) {
      handle->MoveTo(shot.handles[n]);
    } else {
      // A handle made again shows only with its figure, as a new one would.
      surface_->AddHandle(HandleName(f, n), n, shot.handles[n])
          ->setVisible(current && (n == 0 || !figure.is_cylinder));
    }
  }
  // Removes the handles beyond the shot: with 4 in the shot and 6 on the surface, 4 and 5 go. This
  // keeps the numbering free of gaps, which ShotOf relies on to find the end.
  for (int n = static_cast<int>(shot.handles.size()); surface_->Find(HandleName(f, n)); ++n) {
    surface_->Remove(HandleName(f, n));
  }
  if (figure.IsPoly()) figure_list_->item(f)->setText(DecodeCp1251(figure.name));
  // The grid, fields and panels below show the current figure, so restoring another one must not
  // touch them.
  if (!current) return;

  point_grid_model_->SetAllRows(shot.grid);
  // Setting a value would otherwise signal a change, and the handlers could edit the figure that
  // was just restored.
  const QSignalBlocker block_elevation(elevation_edit_);
  const QSignalBlocker block_height(height_edit_);
  const QSignalBlocker block_radius(radius_edit_);
  const QSignalBlocker block_count(point_count_edit_);
  elevation_edit_->setValue(figure.z);
  height_edit_->setValue(figure.height);
  radius_edit_->setValue(figure.radius);
  point_count_edit_->setValue(figure.PointCount());
  if (!shape_changed) return;
  {
    // Checking one button unchecks the other, and both then signal, so both are blocked.
    const QSignalBlocker block_prism(prism_button_);
    const QSignalBlocker block_cylinder(cylinder_button_);
    (figure.is_cylinder ? cylinder_button_ : prism_button_)->setChecked(true);
  }
  points_panel_->setVisible(!figure.is_cylinder);
  radius_panel_->setVisible(figure.is_cylinder);
  // Starts at 1 because handle 0, the base handle, is shown for cylinders as well as prisms.
  for (int n = 1; n <= figure.PointCount(); ++n) {
    if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) {
      handle->setVisible(!figure.is_cylinder);
    }
  }
}

// Records how the window looks, not the figures' data. Items are noted by name, so the shot still
// applies after some of them have been removed and made again.
CreationWindow::ViewShot CreationWindow::TakeViewShot() const {
  ViewShot shot;
  for (const SurfaceItem* item : surface_->ItemsBackToFront()) {
    shot.items.push_back({item->Name(), item->isVisible(), item->zValue()});
  }
  shot.current_figure = state_.current_figure;
  shot.current_image = state_.current_image;
  shot.last_control_name = state_.last_control_name;
  shot.item_row = item_list_->currentRow();
  shot.replace_enabled = replace_picture_button_->isEnabled();
  shot.figure_controls_enabled = add_picture_button_->isEnabled();
  shot.cylinder_shown = cylinder_button_->isChecked();
  shot.radius_shown = radius_edit_->value();
  shot.grid = point_grid_model_->AllRows();
  return shot;
}

// Expects the figures and items to be in place already, as RecordAddition sees to by adding or
// taking away first. Names that the surface no longer knows are skipped.
void CreationWindow::RestoreView(const ViewShot& shot) {
  const QuietSteps quiet(this);
  {
    const QSignalBlocker block(figure_list_);
    figure_list_->setCurrentRow(shot.current_figure);
  }
  // The selection fills the lists, panels and fields; what it shows is then put as it was.
  SelectFigure();
  for (const ViewShot::ItemLook& look : shot.items) {
    if (SurfaceItem* item = surface_->Find(look.name)) {
      item->setVisible(look.shown);
      item->setZValue(look.stacking);
    }
  }
  state_.current_image = shot.current_image;
  state_.last_control_name = shot.last_control_name;
  {
    const QSignalBlocker block(item_list_);
    item_list_->setCurrentRow(shot.item_row);
  }
  replace_picture_button_->setEnabled(shot.replace_enabled);
  // One flag serves all five controls; the shot read it from the add-picture button.
  for (QWidget* control : std::initializer_list<QWidget*>{
           item_list_, add_picture_button_, point_count_edit_, radius_edit_, point_grid_}) {
    control->setEnabled(shot.figure_controls_enabled);
  }
  {
    const QSignalBlocker block_prism(prism_button_);
    const QSignalBlocker block_cylinder(cylinder_button_);
    (shot.cylinder_shown ? cylinder_button_ : prism_button_)->setChecked(true);
  }
  points_panel_->setVisible(!shot.cylinder_shown);
  radius_panel_->setVisible(shot.cylinder_shown);
  {
    const QSignalBlocker block(radius_edit_);
    radius_edit_->setValue(shot.radius_shown);
  }
  // The rows are put back after SelectFigure, which would otherwise replace them with its own.
  point_grid_model_->SetAllRows(shot.grid);
}

// Runs an edit between two shots of the figure and records the difference as one step. Inside a
// quiet stretch the edit still takes effect, but recording it is left to the caller.
void CreationWindow::EditFigure(int f, int merge_kind, const std::function<void()>& edit) {
  if (quiet_) {
    edit();
    return;
  }
  const FigureShot before = ShotOf(f);
  edit();
  const FigureShot after = ShotOf(f);
  // Grid rows are not compared, so an edit that changes neither the figure nor a handle's place
  // makes no step.
  if (before.figure == after.figure && before.handles == after.handles) return;
  undo_stack_->push(new DoneCommand([this, before] { Restore(before); },
                                    [this, after] { Restore(after); }, merge_kind, f));
}

// Called after the item has moved: from is the old place and the new one is read from the item.
// When the move also changed a figure, before holds that figure as it was.
void CreationWindow::RecordMove(SurfaceItem* item, QPoint from,
                                const std::optional<FigureShot>& before) {
  const QString name = item->Name();
  const QPoint to = item->TopLeft();
  if (to == from) return;
  std::optional<FigureShot> after;
  if (before) after = ShotOf(before->index);
  // The item is found by name since it may have been remade in between. The figure is restored
  // after the move, so the shot has the last word on its handles.
  const auto place = [this, name](QPoint top_left, const std::optional<FigureShot>& figure) {
    if (SurfaceItem* moved = surface_->Find(name)) moved->MoveTo(top_left);
    if (figure) Restore(*figure);
  };
  undo_stack_->push(new DoneCommand([=] { place(from, before); }, [=] { place(to, after); }));
}

void CreationWindow::AddFigure(const FigureShot& shot) {
  const ViewShot before = TakeViewShot();
  // Must be worked out before PutFigure, which fills the reference name. Undo clears the reference
  // only if this figure set it.
  const bool sets_reference = shot.figure.IsPoly() && state_.reference_handle_name.isEmpty();
  {
    // Filling the fields for the new figure counts as part of the addition, so no separate edit
    // steps may arise here.
    const QuietSteps quiet(this);
    state_.last_control_name.clear();
    HideAllShapes();
    HideAllFigurePictures();
    const int f = shot.index;
    state_.current_figure = f;
    PutFigure(shot);
    {
      const QSignalBlocker block(figure_list_);
      figure_list_->setCurrentRow(f);
    }
    point_count_edit_->setValue(shot.figure.PointCount());
    prism_button_->setChecked(true);
    state_.figures[f].is_cylinder = false;
    radius_edit_->setValue(kNewFigureRadius);
    EnableFigureControls();
    SelectFigure();
  }
  RecordAddition([=, this] { TakeLastFigure(sets_reference); }, [=, this] { PutFigure(shot); },
                 before);
}

// The addition must be complete when this is called, because the after state is taken here. Both
// directions change the data first and then the view, which needs the right rows and items to
// exist.
void CreationWindow::RecordAddition(std::function<void()> take, std::function<void()> put,
                                    const ViewShot& before) {
  const ViewShot after = TakeViewShot();
  undo_stack_->push(new DoneCommand(
      [=, this] {
        take();
        RestoreView(before);
      },
      [=, this] {
        put();
        RestoreView(after);
      }));
}

// Appends the figure, so shot.index must equal the number of figures before the call; otherwise
// the handles would be named after another figure.
void CreationWindow::PutFigure(const FigureShot& shot) {
  const int f = shot.index;
  state_.figures.push_back(shot.figure);
  if (shot.figure.is_background_details) {
    // The button stays disabled while a background details figure exists, and TakeLastFigure
    // enables it again.
    state_.details_created = true;
    details_button_->setEnabled(false);
  }
  {
    const QSignalBlocker block(figure_list_);
    figure_list_->addItem(DecodeCp1251(shot.figure.name));
  }
  for (int n = 0; n < static_cast<int>(shot.handles.size()); ++n) {
    surface_->AddHandle(HandleName(f, n), n, shot.handles[n]);
  }
  if (shot.figure.IsPoly() && state_.reference_handle_name.isEmpty()) {
    state_.reference_handle_name = HandleName(f, 0);
  }
}

// Reverses PutFigure for the newest figure. It can go by position because steps are undone in
// reverse order. Pictures and areas must already be gone, as only handles are removed here.
void CreationWindow::TakeLastFigure(bool clears_reference) {
  const int f = static_cast<int>(state_.figures.size()) - 1;
  for (int n = 0; surface_->Find(HandleName(f, n)); ++n) surface_->Remove(HandleName(f, n));
  if (state_.figures[f].is_background_details) {
    state_.details_created = false;
    details_button_->setEnabled(true);
  }
  if (clears_reference) state_.reference_handle_name.clear();
  state_.figures.pop_back();
  const QSignalBlocker block(figure_list_);
  // takeItem hands the row's ownership to the caller, so it has to be deleted here.
  delete figure_list_->takeItem(f);
}

// The new entry must be the last of the figure's items and its surface item must exist, since it
// is used without a check.
void CreationWindow::RecordAttached(int f, const ViewShot& before) {
  const Figure& figure = state_.figures[f];
  AttachedShot shot;
  shot.figure = f;
  shot.attached = figure.items.back();
  const SurfaceItem* item = surface_->Find(shot.attached.control_name);
  shot.top_left = item->TopLeft();
  if (const auto* picture = qobject_cast<const PictureItem*>(item))
    shot.picture = picture->Source();
  if (const auto* area = qobject_cast<const ExplosionItem*>(item)) {
    shot.phase = area->Phase();
    shot.see_through = area->SeeThrough();
  }
  RecordAddition([=, this] { DetachLast(f); }, [=, this] { Attach(shot); }, before);
}

void CreationWindow::Attach(const AttachedShot& shot) {
  const QString& name = shot.attached.control_name;
  // RecordAttached fills the picture for picture items alone, so a null image marks an explosion
  // area.
  if (shot.picture.isNull()) {
    // The size comes from the prototype at the time of the redo, so the area follows a scale
    // changed since it was first added.
    ExplosionItem* area = surface_->AddExplosion(name, shot.figure, shot.top_left,
                                                 surface_->ExplosionPrototype()->Size());
    area->SetPhase(shot.phase);
    area->SetSeeThrough(shot.see_through);
  } else {
    surface_->AddPicture(name, shot.figure, shot.top_left, shot.picture);
  }
  state_.figures[shot.figure].items.push_back(shot.attached);
}

void CreationWindow::DetachLast(int f) {
  std::vector<AttachedItem>& items = state_.figures[f].items;
  // The surface item goes first, as its name is read from the entry that is dropped next.
  surface_->Remove(items.back().control_name);
  items.pop_back();
}

}  // namespace vesk
