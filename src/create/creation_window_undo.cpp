// The creation window's undo: each user action that changes the object (a figure made or edited, a
// handle, picture, area or the sketch moved, a picture or area attached, a picture replaced, a
// phase changed) is one command on the model's stack. Steps only ever undo in reverse order, so a
// step finds the object as it left it; choices and filters made in between are not steps and are
// only put back by the steps that add something (the window's side of a step, ShownSteps).

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QUndoStack>

#include "create/commands/add_figure.h"
#include "create/commands/move_item.h"
#include "create/commands/move_point.h"
#include "create/commands/move_sketch.h"
#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/point_grid_model.h"
#include "create/spin_edit.h"

namespace vesk {

// A figure step's side: the grid as it was, and the shape's controls when the shape changed.
class CreationWindow::ShownFigure : public ShownSteps {
 public:
  // Keeps the index, the grids and the shape flags from the two shots. The figures themselves are
  // not kept, because the command holds them and ShowFigure reads them from the model.
  ShownFigure(CreationWindow* window, const FigureShot& before, const FigureShot& after)
      : window_(window),
        figure_(before.index),
        grid_before_(before.grid),
        grid_after_(after.grid),
        cylinder_before_(before.figure.is_cylinder),
        cylinder_after_(after.figure.is_cylinder) {}
  // The model must already be back in its earlier state when this runs, since the field values are
  // taken from it.
  void ShowBefore() override { window_->ShowFigure(Shot(grid_before_), ShapeChanged()); }
  void ShowAfter() override { window_->ShowFigure(Shot(grid_after_), ShapeChanged()); }
  // Keeps the first step's start and takes the later step's end: 5 to 6 points followed by 6 to 7
  // becomes 5 to 7. The cast is unchecked, so next must be a ShownFigure too.
  void Merge(const ShownSteps& next) override {
    const auto& later = static_cast<const ShownFigure&>(next);
    grid_after_ = later.grid_after_;
    cylinder_after_ = later.cylinder_after_;
  }

 private:
  bool ShapeChanged() const { return cylinder_before_ != cylinder_after_; }
  FigureShot Shot(const PointGridModel::Rows& grid) const {
    // The shot's figure stays at its default, as ShowFigure uses just the index and the grid.
    FigureShot shot;
    shot.index = figure_;
    shot.grid = grid;
    return shot;
  }

  // Not owned: the window must outlive the steps that point to it.
  CreationWindow* window_;
  int figure_;
  PointGridModel::Rows grid_before_;
  PointGridModel::Rows grid_after_;
  bool cylinder_before_;
  bool cylinder_after_;
};

// An addition's side: the whole window as it was before and after.
class CreationWindow::ShownView : public ShownSteps {
 public:
  ShownView(CreationWindow* window, ViewShot before)
      : window_(window), before_(std::move(before)) {}
  void SetAfter(ViewShot after) { after_ = std::move(after); }
  void ShowBefore() override { window_->RestoreView(before_); }
  void ShowAfter() override { window_->RestoreView(after_); }

 private:
  CreationWindow* window_;
  ViewShot before_;
  // Stays empty until PushAddition has finished showing the addition and calls SetAfter.
  ViewShot after_;
};

CreationWindow::FigureShot CreationWindow::ShotOf(int f) const {
  FigureShot shot;
  shot.index = f;
  shot.figure = model_->FigureAt(f);
  // The grid holds the current figure's rows, so f should be the current figure; otherwise the
  // shot would pair one figure with another's rows.
  shot.grid = point_grid_model_->AllRows();
  return shot;
}

std::unique_ptr<ShownSteps> CreationWindow::ShownFigureSteps(const FigureShot& before,
                                                             const FigureShot& after) {
  return std::make_unique<ShownFigure>(this, before, after);
}

void CreationWindow::ShowFigure(const FigureShot& shot, bool shape_changed) {
  const QuietSteps quiet(this);
  const int f = shot.index;
  // A step may be undone while another figure is chosen. The model has changed by then, but the
  // fields and grid belong to the chosen figure and are left alone.
  if (f != state_.current_figure) return;
  const Figure& figure = model_->FigureAt(f);
  point_grid_model_->SetAllRows(shot.grid);
  // Without the blockers, setting these values would be reported like edits by the user.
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
    const QSignalBlocker block_prism(prism_button_);
    const QSignalBlocker block_cylinder(cylinder_button_);
    (figure.is_cylinder ? cylinder_button_ : prism_button_)->setChecked(true);
  }
  points_panel_->setVisible(!figure.is_cylinder);
  radius_panel_->setVisible(figure.is_cylinder);
  // Starts at 1 because handle 0 is shown for both shapes. With 4 points, handles 1 to 4 are
  // hidden for a cylinder and shown for a prism.
  for (int n = 1; n <= figure.PointCount(); ++n) {
    if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) {
      handle->setVisible(!figure.is_cylinder);
    }
  }
}

CreationWindow::ViewShot CreationWindow::TakeViewShot() const {
  ViewShot shot;
  const std::vector<SurfaceItem*> items = surface_->ItemsBackToFront();
  // Every step that adds something keeps two: they take no more room than they need.
  shot.items.reserve(items.size());
  for (const SurfaceItem* item : items) {
    // Items are recorded by name and not by pointer, since undo and redo remove them and make them
    // anew.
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

// Selecting the figure sets up the window in its usual way, and the recorded details are then laid
// over that. Restoring them first would let SelectFigure overwrite them.
void CreationWindow::RestoreView(const ViewShot& shot) {
  const QuietSteps quiet(this);
  {
    // Blocked so that the row change does not run the selection a first time before the call
    // below.
    const QSignalBlocker block(figure_list_);
    figure_list_->setCurrentRow(shot.current_figure);
  }
  // The selection fills the lists, panels and fields; what it shows is then put as it was.
  SelectFigure();
  for (const ViewShot::ItemLook& look : shot.items) {
    // A recorded item may be gone from the surface; it is skipped.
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
  // One flag serves these five controls: TakeViewShot reads it from add_picture_button_, so they
  // must be enabled and disabled together.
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
  point_grid_model_->SetAllRows(shot.grid);
}

// Called once the item stands at its new place, with from as the place it left. An item put back
// where it started makes no step.
void CreationWindow::RecordMove(SurfaceItem* item, QPoint from,
                                const std::optional<FigureShot>& before) {
  const QPoint to = item->TopLeft();
  if (to == from) return;
  switch (item->kind()) {
    case SurfaceItem::Kind::kHandle: {
      // A handle's step compares whole figures, so without a shot from before the move there is
      // nothing to undo to.
      if (!before) return;
      const FigureShot after = ShotOf(before->index);
      auto* step = new MovePoint(*model_, before->index, before->figure, after.figure);
      // Set before the push, which runs the command at once and may merge it into the previous
      // step and delete it; step must not be used afterwards.
      step->SetShown(ShownFigureSteps(*before, after));
      undo_stack_->push(step);
      return;
    }
    case SurfaceItem::Kind::kSketch:
      undo_stack_->push(new MoveSketch(*model_, from, to));
      return;
    case SurfaceItem::Kind::kPicture:
    case SurfaceItem::Kind::kExplosion:
      // An item the model does not know gets no step.
      if (const auto found = model_->FindItem(item->Name())) {
        undo_stack_->push(new MoveItem(*model_, found->first, found->second, from, to));
      }
      return;
    case SurfaceItem::Kind::kOverlay:
      return;
  }
}

// The command passes to the undo stack. Pushing runs it, so the model's signals have made the new
// items by the time show arranges them.
void CreationWindow::PushAddition(CreationCommand* command, const ViewShot& before,
                                  const std::function<void()>& show) {
  auto shown = std::make_unique<ShownView>(this, before);
  // Stays valid while the command lives, so an addition must not merge into the step before it:
  // push would delete it and leave this pointer dangling.
  ShownView* view = shown.get();
  command->SetShown(std::move(shown));
  {
    const QuietSteps quiet(this);
    undo_stack_->push(command);
    if (show) show();
  }
  // Taken after show has run, so that redo brings back the new selection and stacking too.
  view->SetAfter(TakeViewShot());
}

void CreationWindow::AddFigure(Figure figure) {
  // Taken before anything is hidden, or undo would bring back an emptied surface.
  const ViewShot before = TakeViewShot();
  // The new figure goes at the end: with 3 figures, at 0 to 2, it becomes number 3, the row that
  // FigureAdded appends.
  const int f = model_->FigureCount();
  {
    const QuietSteps quiet(this);
    state_.last_control_name.clear();
    HideAllShapes();
    HideAllFigurePictures();
    state_.current_figure = f;
  }
  // Read before the figure is moved into the command.
  const int count = figure.PointCount();
  PushAddition(new vesk::AddFigure(*model_, std::move(figure)), before, [this, f, count] {
    {
      // The blocked row change leaves the selection to the SelectFigure call at the end, after the
      // fields and controls are set.
      const QSignalBlocker block(figure_list_);
      figure_list_->setCurrentRow(f);
    }
    point_count_edit_->setValue(count);
    prism_button_->setChecked(true);
    radius_edit_->setValue(kNewFigureRadius);
    EnableFigureControls();
    SelectFigure();
  });
}

}  // namespace vesk
