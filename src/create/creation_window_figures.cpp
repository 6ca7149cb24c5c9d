// The creation window's figures: making, naming and choosing them, their shape, elevation,
// height, radius and corner points, and the outline overlay.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

#include "create/commands/change_elevation.h"
#include "create/commands/change_height.h"
#include "create/commands/change_point_count.h"
#include "create/commands/change_radius.h"
#include "create/commands/change_shape.h"
#include "create/commands/rename_figure.h"
#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/point_grid_model.h"
#include "create/spin_edit.h"
#include "platform/code_page.h"
#include "widgets/dialogs.h"

namespace vesk {
namespace {

// Handles start on a diagonal from the visible part's top-left corner: the base handle 8 pixels
// in, corner n 8·n further.
QPoint HandleStart(QPoint scroll_offset, int n) {
  // With the surface scrolled to (100, 40), the base handle (n = 0) starts at (108, 48) and corner
  // 3 at (132, 72).
  return scroll_offset + QPoint(8 * n + 8, 8 * n + 8);
}

}  // namespace

// The index is checked against the model on each call, so the -1 of a list without a chosen row,
// or an index past the last figure, gives null instead of a bad access.
const Figure* CreationWindow::Current() const {
  const int f = state_.current_figure;
  return f >= 0 && f < model_->FigureCount() ? &model_->FigureAt(f) : nullptr;
}

const Figure* CreationWindow::CurrentPoly() const {
  const Figure* figure = Current();
  return figure && figure->IsPoly() ? figure : nullptr;
}

// The edit works on a copy, and the model changes either directly (quiet) or through the pushed
// command. An edit that leaves the figure equal to what it was writes nothing and makes no step.
// The template's body is in this file, so its uses must be here too.
template <typename Command>
void CreationWindow::EditFigure(int f, const std::function<void(Figure&)>& edit,
                                const std::function<void()>& shown) {
  // Taken before `shown` runs, because `shown` may alter the point grid, whose cells belong to the
  // shot.
  const FigureShot before = ShotOf(f);
  Figure figure = before.figure;
  edit(figure);
  // Runs even when the edit changes nothing: pressing "prism" on a prism still brings its handles
  // back.
  if (shown) shown();
  const bool changed = !(figure == before.figure);
  if (quiet_) {
    if (changed) model_->SetFigure(f, figure);
    return;
  }
  if (!changed) return;
  // The model still holds the old figure here, so the shot supplies the grid as `shown` left it
  // and the edited figure is put in by hand. This copy must come before `figure` is moved into the
  // command.
  FigureShot after = ShotOf(f);
  after.figure = figure;
  auto* step = new Command(*model_, f, before.figure, std::move(figure));
  step->SetShown(ShownFigureSteps(before, after));
  // The stack takes ownership and calls the command's redo at once, which is why the shown steps
  // are set first. The stack may merge the step into the one before and delete it, so `step` must
  // not be used afterwards.
  undo_stack_->push(step);
}

std::optional<std::string> CreationWindow::TypedName(const char* empty_name) {
  const QString typed = name_edit_->text();
  std::string bytes;
  switch (CheckFigureName(typed, &bytes)) {
    case NameCheck::kAccepted:
      return bytes;
    case NameCheck::kEmpty:
      // Only "+" passes a substitute name; for "EXP1" and renaming an empty field ends in the
      // message.
      if (empty_name) return std::string(empty_name);
      dialogs_.Message(this, messages_.name_needed);
      return std::nullopt;
    case NameCheck::kQuoteOrComma:
      dialogs_.Message(this, messages_.name_quote_or_comma);
      return std::nullopt;
    case NameCheck::kNotEncodable:
      dialogs_.Message(this, messages_.name_not_encodable.arg(typed));
      return std::nullopt;
  }
  return std::nullopt;
}

void CreationWindow::AddOrdinaryFigure() {
  std::optional<std::string> name = TypedName("NONAME");
  if (name) AddPolyFigure(FigureKind::kOrdinary, std::move(*name));
}

void CreationWindow::AddExplosionFigure() {
  const std::optional<std::string> name = TypedName(nullptr);
  if (name) AddPolyFigure(FigureKind::kExplosion, ExplosionFigureName(*name));
}

void CreationWindow::AddPolyFigure(FigureKind kind, std::string name) {
  Figure figure = NewFigure(kind, std::move(name));
  // The handles start at the visible part's corner, wherever the surface is scrolled.
  const QPoint offset = surface_->ScrollOffset();
  // The bound is inclusive because handle 0 is the base: a figure of n corners has n + 1 handles.
  for (int n = 0; n <= kNewFigurePointCount; ++n) figure.handles.push_back(HandleStart(offset, n));
  AddFigure(std::move(figure));
}

void CreationWindow::AddBackgroundDetails() {
  state_.last_control_name.clear();
  if (model_->HasBackgroundDetails()) return;
  // The entry is taken in the language in force now; the interface texts are all in the code
  // page.
  const QString name = messages_.background_details;
  // Should the encoding fail, the entry gets the UTF-8 bytes of the text instead of an empty name.
  AddFigure(
      NewFigure(FigureKind::kBackgroundDetails, EncodeCp1251(name).value_or(name.toStdString())));
}

void CreationWindow::EnableFigureControls() {
  // These five are built disabled. The replace button is not among them.
  for (QWidget* control : std::initializer_list<QWidget*>{
           item_list_, add_picture_button_, point_count_edit_, radius_edit_, point_grid_}) {
    control->setEnabled(true);
  }
}

void CreationWindow::PlaceCornerHandles(Figure& figure, int count) const {
  const QPoint offset = surface_->ScrollOffset();
  // A figure's handles are numbered without gaps from the base handle on.
  if (figure.handles.empty()) return;
  // The minimum lets resize only shorten the list; missing handles come from the loop, which gives
  // them their places. For count 4, seven handles are cut to five (0 to 4), while three are kept
  // and numbers 3 and 4 are added.
  figure.handles.resize(std::min(figure.handles.size(), static_cast<size_t>(count) + 1));
  for (int n = static_cast<int>(figure.handles.size()); n <= count; ++n) {
    figure.handles.push_back(HandleStart(offset, n));
  }
}

void CreationWindow::RenameFigure() {
  const int row = figure_list_->currentRow();
  const Figure* current = Current();
  if (row < 0 || row >= model_->FigureCount() || !current || current->is_background_details) {
    return;
  }
  std::optional<std::string> name = TypedName(nullptr);
  if (!name) return;
  // The qualified name is needed: inside this method plain RenameFigure means the method itself,
  // not the command.
  EditFigure<vesk::RenameFigure>(row, [&](Figure& figure) {
    // Moving the name out is sound only because EditFigure runs the edit once; a second run would
    // find it emptied.
    figure.name = figure.is_explosion ? ExplosionFigureName(*name) : std::move(*name);
  });
}

// Everything of the earlier figure is hidden first, then the new index is stored, and only then
// are the fields filled, so that a handler run by a field's change works on the figure just
// chosen.
void CreationWindow::SelectFigure() {
  // Choosing a figure is no step of undo, nor are the fields it fills.
  const QuietSteps quiet(this);
  state_.last_control_name.clear();
  HideAllShapes();
  HideAllFigurePictures();
  {
    // Signals are held back so that emptying the list is not taken for a choice of an item.
    const QSignalBlocker block(item_list_);
    item_list_->clear();
  }
  const int f = figure_list_->currentRow();
  state_.current_figure = f;
  state_.current_image = -1;
  replace_picture_button_->setEnabled(false);
  // With no row chosen the method ends here, leaving the shapes and pictures hidden and the item
  // list empty.
  if (!Current()) return;

  point_count_edit_->setValue(model_->FigureAt(f).PointCount());
  // Looked up after the count field is set, since that field's handler may write the figure back
  // to the model.
  const Figure& figure = model_->FigureAt(f);
  for (int n = 0; n <= figure.PointCount(); ++n) {
    if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) handle->show();
  }
  {
    const QSignalBlocker block(item_list_);
    for (const AttachedItem& attached : figure.items) {
      if (SurfaceItem* item = surface_->Find(attached.control_name)) item->show();
      item_list_->addItem(DecodeCp1251(attached.image_name));
    }
  }
  const bool explosion = figure.is_explosion;
  explosion_panel_->setVisible(explosion);
  see_through_box_->setVisible(explosion);
  picture_panel_->setVisible(!explosion);
  // The base and destroyed filters give way to the see-through box for an explosion figure.
  current_figure_filters_[1]->setVisible(!explosion);
  current_figure_filters_[2]->setVisible(!explosion);
  height_edit_->setValue(figure.height);
  elevation_edit_->setValue(figure.z);
}

void CreationWindow::MakePrism() {
  // The panels switch before the figure is checked, so the buttons work on them with no figure
  // chosen as well.
  points_panel_->show();
  radius_panel_->hide();
  if (!CurrentPoly()) return;
  const int f = state_.current_figure;
  EditFigure<ChangeShape>(
      f, [](Figure& figure) { figure.is_cylinder = false; },
      [this, f] {
        for (int n = 0; n <= model_->FigureAt(f).PointCount(); ++n) {
          if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) handle->show();
        }
      });
}

void CreationWindow::MakeCylinder() {
  points_panel_->hide();
  radius_panel_->show();
  if (!CurrentPoly()) return;
  const int f = state_.current_figure;
  EditFigure<ChangeShape>(
      f, [](Figure& figure) { figure.is_cylinder = true; },
      [this, f] {
        // Corner handles are hidden, not removed: the edit touches only the shape flag, so a
        // return to a prism finds the corners where they lay.
        HideAllShapes();
        if (SurfaceItem* base = surface_->Find(HandleName(f, 0))) base->show();
      });
}

void CreationWindow::ElevationChanged(int value) {
  if (CurrentPoly()) {
    EditFigure<ChangeElevation>(state_.current_figure, [&](Figure& figure) { figure.z = value; });
  }
}

void CreationWindow::HeightChanged(int value) {
  // The field keeps no value below 0 (its range starts there); a text that is no number is 0.
  if (CurrentPoly()) {
    EditFigure<ChangeHeight>(state_.current_figure,
                             [&](Figure& figure) { figure.height = std::max(value, 0); });
  }
}

void CreationWindow::RadiusChanged(int value) {
  if (CurrentPoly()) {
    EditFigure<ChangeRadius>(state_.current_figure,
                             [&](Figure& figure) { figure.radius = std::max(value, 0); });
  }
}

void CreationWindow::PointCountChanged(int value) {
  if (!CurrentPoly()) return;
  const int count = std::clamp(value, 0, kMaxPointCount);
  const int f = state_.current_figure;
  // Counts the base too, so it is also the number of the first new handle. Going from 4 corners to
  // 7, it is 5 and handles 5 to 7 are shown below; a smaller count shows none.
  const int had = static_cast<int>(model_->FigureAt(f).handles.size());
  // Typing a count passes through the counts on the way ("1" before "12"): they make one step,
  // undone to the handles as they lay before the first.
  EditFigure<ChangePointCount>(
      f,
      [&](Figure& figure) {
        SetPointCount(figure, count);
        PlaceCornerHandles(figure, count);
      },
      [&] { point_grid_model_->SetRowCount(count); });
  // The handles made for the new corners show, whatever the shape.
  for (int n = had; n <= count; ++n) {
    if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) handle->show();
  }
}

void CreationWindow::RedrawOutlines() {
  std::vector<FigureOutline> outlines;
  const auto add = [&](int f) {
    const Figure& figure = model_->FigureAt(f);
    // The base handle anchors the outline; a figure without handles adds none.
    if (!figure.handles.empty()) outlines.push_back(OutlineOf(figure, figure.handles.front()));
  };
  if (all_figures_box_->isChecked()) {
    for (int f = 0; f < model_->FigureCount(); ++f) add(f);
  } else if (Current()) {
    add(state_.current_figure);
  }
  OverlayItem* overlay = surface_->Overlay();
  overlay->MoveTo(QPoint(0, 0));
  // An empty list is handed over too, so the overlay is told when there is nothing to outline.
  overlay->SetOutlines(surface_->Extent(), std::move(outlines));
  surface_->viewport()->update();
}

void CreationWindow::ShowOutlines(bool shown) { surface_->Overlay()->setVisible(shown); }

}  // namespace vesk
