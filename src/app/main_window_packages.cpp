// The main window's Packages panel: the package library of the compositing window, shown in the
// main mode beside the tile table (View → Packages).

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <cmath>

#include "app/main_window.h"
#include "compose/compose_window.h"
#include "library/package_library_panel.h"
#include "library/package_list_model.h"
#include "mapview/map_surface.h"
#include "platform/file_access.h"
#include "widgets/dialogs.h"
#include "widgets/menu_items.h"

namespace vesk {

QWidget* MainWindow::BuildPackagePanel() {
  package_panel_ = new PackageLibraryPanel(dialogs_, this);
  package_panel_->hide();
  return package_panel_;
}

void MainWindow::AddPackageMenuItem() {
  auto* view = findChild<QMenu*>(QStringLiteral("ViewMenu"));
  show_packages_action_ = AddMenuItem(this, view, "ShowPackagesAction");
  show_packages_action_->setCheckable(true);
  connect(show_packages_action_, &QAction::toggled, this, [this] { ShowPackagePanel(); });
  // The panel's close button is the menu item's unticking.
  connect(package_panel_, &PackageLibraryPanel::Closed, show_packages_action_,
          [this] { show_packages_action_->setChecked(false); });
}

void MainWindow::UsePackagesOf(ComposeWindow* compose_window) {
  if (!compose_window) return;
  package_panel_->SetModel(&compose_window->Packages());
  connect(package_panel_, &PackageLibraryPanel::FolderChosen, compose_window,
          &ComposeWindow::SetObjectFolder);
}

void MainWindow::ShowPackagePanel() {
  package_panel_->setVisible(show_packages_action_->isChecked() && !extraction_mode_);
}

void MainWindow::PackageExtracted(const QString& base_path) {
  if (!compose_window_) return;
  // Before any object folder is chosen, the first package extracted names it: the library shows
  // what the user has just made.
  if (settings_.Folder(kObjectFolder).isEmpty()) {
    compose_window_->SetObjectFolder(FolderOfFile(base_path));
  } else {
    compose_window_->Packages().PackageWritten(base_path);
  }
}

bool MainWindow::TakePackageDrag(QDropEvent* event) {
  const QStringList packages = PackagesOfMimeData(event->mimeData());
  if (packages.isEmpty()) return false;  // a mission file dropped on the window, say
  // The map passes drops on to the window: only over the map, and only while the mission is
  // being edited, is a package taken.
  QWidget* map = map_view_->viewport();
  const QPoint on_map = map->mapFrom(this, event->position().toPoint());
  if (!EditingOn() || !map->isVisible() || !map->rect().contains(on_map)) {
    event->ignore();
    return true;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (event->type() == QEvent::Drop) {
    const QPointF scene = map_view_->mapToScene(on_map);
    const QPoint at(static_cast<int>(std::floor(scene.x())),
                    static_cast<int>(std::floor(scene.y())));
    RunGuarded(dialogs_, this, [&] {
      for (const QString& package : packages) InsertPackageAt(package, at);
    });
  }
  return true;
}

}  // namespace vesk
