// The main window's geometry: every POLY's outline over the map view and the extraction view, the
// "Geometry" switch in the View menu and beside the zoom rows, the POLY pointed at in the status
// bar, and clicks on outlines.

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>

#include "app/main_window.h"
#include "extract/extraction_choice.h"
#include "mapview/map_surface.h"
#include "mission/tile_table_model.h"
#include "platform/shown_text.h"
#include "shared/view_preferences.h"
#include "widgets/dialogs.h"
#include "widgets/menu_items.h"
#include "widgets/view_zoom.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

// A check box that shows and switches a checkable action.
QCheckBox* ActionBox(QWidget* parent, const char* name, QAction* action) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(action->isChecked());
  QObject::connect(box, &QCheckBox::clicked, action, &QAction::setChecked);
  QObject::connect(action, &QAction::toggled, box, &QCheckBox::setChecked);
  return box;
}

// Puts `widget` into a zoom row, after its buttons and before the room that pushes them left.
void AddToZoomRow(QWidget* zoom_row, QWidget* widget) {
  auto* row = zoom_row ? qobject_cast<QBoxLayout*>(zoom_row->layout()) : nullptr;
  if (!row) return;
  row->insertSpacing(row->count() - 1, 12);
  row->insertWidget(row->count() - 1, widget);
}

}  // namespace

void MainWindow::BuildGeometryControls() {
  // The View menu stands after the menus made before it: the zoom of the map shown (the one
  // last pointed at in the extraction mode), then the outlines.
  auto* bar = findChild<QMenuBar*>(QStringLiteral("MenuBar"));
  QMenu* view = AddMenu(bar, "ViewMenu");
  ViewZoom::AddMenuItems(this, view, {map_zoom_, extraction_zoom_});
  view->addSeparator();
  show_geometry_action_ =
      AddMenuItem(this, view, "ShowGeometryAction", {QKeySequence(Qt::CTRL | Qt::Key_G)});
  show_geometry_action_->setCheckable(true);
  AddToZoomRow(findChild<QWidget*>(QStringLiteral("ZoomControlsMap")),
               ActionBox(this, "ShowGeometryMap", show_geometry_action_));
  AddToZoomRow(findChild<QWidget*>(QStringLiteral("ZoomControlsExtraction")),
               ActionBox(extraction_panel_, "ShowGeometryExtraction", show_geometry_action_));

  for (MapSurface* view : {map_view_, extraction_view_}) {
    view->Geometry().SetGeometry([this] { return &Geometry(); });
    connect(view, &MapSurface::OutlineHovered, this, &MainWindow::OutlineHovered);
  }
  // A new outline index: the views ask for it when they need it; they forget the outline they
  // highlight, whose number may now stand for another POLY.
  connect(&session_, &MissionSession::OutlinesIndexed, this, [this] {
    for (MapSurface* view : {map_view_, extraction_view_}) {
      view->Geometry().SetGeometry([this] { return &Geometry(); });
    }
    status_bar_->clearMessage();
  });
  connect(map_view_, &MapSurface::OutlineClicked, this,
          [this](int32_t outline) { RunGuarded(dialogs_, this, [&] { OutlineClicked(outline); }); });
  connect(show_geometry_action_, &QAction::toggled, this, &MainWindow::ShowGeometry);
  show_geometry_action_->setChecked(GeometryShownPreference());
}

void MainWindow::IndexGeometry(bool later) { session_.IndexOutlines(doc_, later); }

const MissionGeometry& MainWindow::Geometry() { return session_.Outlines(); }

void MainWindow::ShowGeometry(bool shown) {
  if (show_geometry_action_->isChecked() != shown) show_geometry_action_->setChecked(shown);
  for (MapSurface* view : {map_view_, extraction_view_}) view->SetGeometryShown(shown);
  if (shown != GeometryShownPreference()) SetGeometryShownPreference(shown);
}

void MainWindow::OutlineHovered(int32_t outline) {
  const auto& outlines = Geometry().Outlines();
  if (outline < 0 || static_cast<size_t>(outline) >= outlines.size() ||
      static_cast<size_t>(outlines[outline].poly) >= doc_.polys.size()) {
    status_bar_->clearMessage();
    return;
  }
  const PolyOutline& poly = outlines[outline];
  status_bar_->showMessage(messages_.geometry_readout.arg(
      ShownName(doc_.polys[poly.poly].name), QString::number(poly.file_line),
      QString::number(poly.z), QString::number(poly.h)));
}

void MainWindow::OutlineClicked(int32_t outline) {
  const auto& outlines = Geometry().Outlines();
  if (outline < 0 || static_cast<size_t>(outline) >= outlines.size()) return;
  const int32_t p = outlines[outline].poly;
  if (static_cast<size_t>(p) >= doc_.polys.size()) return;
  const std::vector<int32_t>& tiles = doc_.polys[p].tiles;
  if (!extraction_mode_) {
    if (tiles.empty()) return;
    ShowTileRow(tiles.front());
    // The figure's tiles that are shown blink; those hidden stay hidden.
    std::vector<TilePicture*> blinking;
    for (const int32_t k : tiles) {
      TilePicture* image = map_view_->Find(Role::kImage, k);
      if (image && image->isVisible()) blinking.push_back(image);
    }
    map_view_->BlinkPictures(blinking);
    return;
  }
  // The extraction mode: the whole figure, as a Poly click on one of its tiles chooses it.
  TakeClickChoice(poly_choice_list_, p, tiles);
}

}  // namespace vesk
