// The creation window's figures: making, naming and choosing them, their shape, elevation,
// height, radius and corner points, and the outline overlay.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/point_grid_model.h"
#include "create/spin_edit.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"

namespace vesk {
namespace {

// Handles start on a diagonal from the visible part's top-left corner: the base handle 8 pixels
// in, corner n 8·n further.
QPoint HandleStart(QPoint scroll_offset, int n) {
  // The base handle is n = 0 and lands 8 pixels right of and below the given offset; corner 3
  // lands at 8 * 3 + 8 = 32. Distinct numbers never share a starting place, so new handles don't
  // cover each other completely.
  return scroll_offset + QPoint(8 * n + 8, 8 * n + 8);
}

}  // namespace

// Refused names are reported here, so a caller that gets nothing just stops. A null empty_name
// makes an empty field an error; otherwise that text stands in for it and no message appears.
std::optional<std::string> CreationWindow::TypedName(const char* empty_name) {
  const QString typed = name_edit_->text();
  std::string bytes;
  switch (CheckFigureName(typed, &bytes)) {
    case NameCheck::kAccepted:
      return bytes;
    case NameCheck::kEmpty:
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

// Passing null makes a name compulsory here, unlike for an ordinary figure, where an empty field
// gives "NONAME".
void CreationWindow::AddExplosionFigure() {
  const std::optional<std::string> name = TypedName(nullptr);
  if (name) AddPolyFigure(FigureKind::kExplosion, ExplosionFigureName(*name));
}

void CreationWindow::AddPolyFigure(FigureKind kind, std::string name) {
  FigureShot shot;
  // The index equals the present number of figures, so the shot describes a figure to be appended.
  // Nothing is changed yet: AddFigure does the making, selecting and recording from this shot.
  shot.index = static_cast<int>(state_.figures.size());
  shot.figure = NewFigure(kind, std::move(name));
  // The handles start at the visible part's corner, wherever the surface is scrolled.
  const QPoint offset = surface_->ScrollOffset();
  // The loop runs up to and including the point count because place 0 in the list belongs to the
  // base handle. Corner n is therefore at handles[n].
  for (int n = 0; n <= kNewFigurePointCount; ++n) shot.handles.push_back(HandleStart(offset, n));
  AddFigure(shot);
}

void CreationWindow::AddBackgroundDetails() {
  state_.last_control_name.clear();
  // Only one such figure is made while the flag is set. The last pressed item has been forgotten
  // by then, even when nothing is added.
  if (state_.details_created) return;
  FigureShot shot;
  shot.index = static_cast<int>(state_.figures.size());
  // The entry is taken in the language in force now; the interface texts are all in the code
  // page.
  const QString name = messages_.background_details;
  shot.figure =
      NewFigure(FigureKind::kBackgroundDetails, EncodeCp1251(name).value_or(name.toStdString()));
  AddFigure(shot);
}

void CreationWindow::EnableFigureControls() {
  for (QWidget* control : std::initializer_list<QWidget*>{
           item_list_, add_picture_button_, point_count_edit_, radius_edit_, point_grid_}) {
    control->setEnabled(true);
  }
}

void CreationWindow::MakeMissingCorners(int f, int count) {
  const QPoint offset = surface_->ScrollOffset();
  for (int n = 1; n <= count; ++n) {
    const QString name = HandleName(f, n);
    // A handle that exists stays where the user put it. Going from 4 corners to 6 makes only 5 and
    // 6, at the start places for the current scroll position.
    if (!surface_->Find(name)) surface_->AddHandle(name, n, HandleStart(offset, n));
  }
}

void CreationWindow::RenameFigure() {
  const int row = figure_list_->currentRow();
  const Figure* current = state_.Current();
  if (row < 0 || row >= static_cast<int>(state_.figures.size()) || !current ||
      current->is_background_details) {
    return;
  }
  std::optional<std::string> name = TypedName(nullptr);
  if (!name) return;
  EditFigure(row, kNoMerge, [&] {
    Figure& figure = state_.figures[row];
    // The prefix or form that marks an explosion figure goes through ExplosionFigureName on every
    // rename too, as when it was made. The list entry below is decoded from the stored bytes, so
    // it shows what the record holds.
    figure.name = figure.is_explosion ? ExplosionFigureName(*name) : std::move(*name);
    figure_list_->item(row)->setText(DecodeCp1251(figure.name));
  });
}

void CreationWindow::SelectFigure() {
  // Choosing a figure is no step of undo, nor are the fields it fills.
  const QuietSteps quiet(this);
  state_.last_control_name.clear();
  HideAllShapes();
  HideAllFigurePictures();
  {
    const QSignalBlocker block(item_list_);
    item_list_->clear();
  }
  const int f = figure_list_->currentRow();
  // The current figure changes before any field is filled. Handlers such as HeightChanged write
  // into whichever figure is current, so filling the fields first would aim them at the figure
  // being left.
  state_.current_figure = f;
  state_.current_image = -1;
  replace_picture_button_->setEnabled(false);
  // With no row chosen the window stays as cleared above: shapes and pictures hidden, the item
  // list empty, picture replacing disabled.
  if (!state_.Current()) return;

  point_count_edit_->setValue(state_.figures[f].PointCount());
  const Figure& figure = state_.figures[f];
  for (int n = 0; n <= figure.PointCount(); ++n) {
    if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) handle->show();
  }
  {
    // Filling the list is not a choice by the user, so its signals are held back until the entries
    // are in.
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
  current_figure_filters_[1]->setVisible(!explosion);
  current_figure_filters_[2]->setVisible(!explosion);
  height_edit_->setValue(figure.height);
  elevation_edit_->setValue(figure.z);
}

// The panels switch even when there is no figure to change; only the edit below needs one.
void CreationWindow::MakePrism() {
  points_panel_->show();
  radius_panel_->hide();
  Figure* figure = state_.CurrentPoly();
  if (!figure) return;
  const int f = state_.current_figure;
  EditFigure(f, kNoMerge, [&] {
    figure->is_cylinder = false;
    for (int n = 0; n <= figure->PointCount(); ++n) {
      if (SurfaceItem* handle = surface_->Find(HandleName(f, n))) handle->show();
    }
  });
}

void CreationWindow::MakeCylinder() {
  points_panel_->hide();
  radius_panel_->show();
  Figure* figure = state_.CurrentPoly();
  if (!figure) return;
  const int f = state_.current_figure;
  EditFigure(f, kNoMerge, [&] {
    figure->is_cylinder = true;
    // The corner handles are hidden, not removed, which lets MakePrism find them by name and show
    // them again. The base handle is hidden with them and has to be shown afterwards.
    HideAllShapes();
    if (SurfaceItem* base = surface_->Find(HandleName(f, 0))) base->show();
  });
}

void CreationWindow::ElevationChanged(int value) {
  if (Figure* figure = state_.CurrentPoly()) {
    EditFigure(state_.current_figure, kElevationEdit, [&] { figure->z = value; });
  }
}

void CreationWindow::HeightChanged(int value) {
  // The field keeps no value below 0 (its range starts there); a text that is no number is 0.
  if (Figure* figure = state_.CurrentPoly()) {
    // Consecutive height edits of one figure merge into one undo step through kHeightEdit. A value
    // of -5 is stored as 0.
    EditFigure(state_.current_figure, kHeightEdit, [&] { figure->height = std::max(value, 0); });
  }
}

void CreationWindow::RadiusChanged(int value) {
  if (Figure* figure = state_.CurrentPoly()) {
    EditFigure(state_.current_figure, kRadiusEdit, [&] { figure->radius = std::max(value, 0); });
  }
}

void CreationWindow::PointCountChanged(int value) {
  Figure* figure = state_.CurrentPoly();
  if (!figure) return;
  const int count = std::clamp(value, 0, kMaxPointCount);
  const int f = state_.current_figure;
  // Typing a count passes through the counts on the way ("1" before "12"): they make one step,
  // undone to the handles as they lay before the first.
  EditFigure(f, kPointCountEdit, [&] {
    point_grid_model_->SetRowCount(count);
    SetPointCount(*figure, count);
    MakeMissingCorners(f, count);
    // Handles are numbered without gaps, so the loop can stop at the first missing number. Going
    // from 12 corners to 1 removes 2 to 12 and ends at 13; going from 1 to 12 makes 2 to 12 above
    // and removes nothing.
    for (int n = count + 1; surface_->Find(HandleName(f, n)); ++n) {
      surface_->Remove(HandleName(f, n));
    }
  });
}

void CreationWindow::RedrawOutlines() {
  std::vector<FigureOutline> outlines;
  const auto add = [&](int f) {
    // An outline is placed by its base handle. A figure without one, such as the background
    // details made with no handles, is left out.
    if (const SurfaceItem* base = surface_->Find(HandleName(f, 0))) {
      outlines.push_back(OutlineOf(state_.figures[f], base->TopLeft()));
    }
  };
  if (all_figures_box_->isChecked()) {
    for (int f = 0; f < static_cast<int>(state_.figures.size()); ++f) add(f);
  } else if (state_.Current()) {
    add(state_.current_figure);
  }
  OverlayItem* overlay = surface_->Overlay();
  // The overlay returns to the origin before it takes outlines whose places come from the handles'
  // own positions.
  overlay->MoveTo(QPoint(0, 0));
  overlay->SetOutlines(surface_->Extent(), std::move(outlines));
  surface_->viewport()->update();
}

void CreationWindow::ShowOutlines(bool shown) { surface_->Overlay()->setVisible(shown); }

}  // namespace vesk
