// The main window's work with mission files as a desktop editor does it: the File menu with the
// recent missions, opening from the command line or a drop in place of the mission open, the title
// with the file's name, and following the mission and its pictures on disk.

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <new>

#include "app/main_window.h"
#include "imagery/game_folder_choice.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_refresh_plan.h"
#include "mapview/map_surface.h"
#include "mission/mission_text.h"
#include "mission/tile_table_model.h"
#include "platform/atomic_write.h"
#include "platform/file_access.h"
#include "platform/file_watcher.h"
#include "platform/shown_text.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialogs.h"
#include "widgets/line_memo.h"
#include "widgets/menu_items.h"
#include "widgets/window_title.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

// How long the status bar keeps a message about files on disk.
constexpr int kStatusMilliseconds = 10000;

// The local .vol file that a drag carries, if it carries exactly one.
std::optional<QString> DraggedMission(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  const QString path = url.toLocalFile();
  if (!path.endsWith(QLatin1String(".vol"), Qt::CaseInsensitive)) return std::nullopt;
  return path;
}

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

void MainWindow::BuildFileControls() {
  // The File menu stands first on the menu bar, before Edit and whatever follows it.
  auto* bar = findChild<QMenuBar*>(QStringLiteral("MenuBar"));
  QMenu* file_menu = AddMenu(bar, "FileMenu", bar->findChild<QMenu*>(QStringLiteral("EditMenu")));

  QAction* open = AddMenuItem(this, file_menu, "OpenAction", QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] { ChooseAndOpenMission(); });
  recent_menu_ = new QMenu(file_menu);
  recent_menu_->setObjectName(QStringLiteral("RecentMenu"));
  file_menu->addMenu(recent_menu_);
  QAction* reload = AddMenuItem(this, file_menu, "ReloadAction", QKeySequence::Refresh,
                                {QKeySequence(Qt::Key_F5)});
  connect(reload, &QAction::triggered, this,
          [this] { RunGuarded(dialogs_, this, [this] { ReloadFromDisk(); }); });
  file_menu->addSeparator();
  QAction* save = AddMenuItem(this, file_menu, "SaveMissionAction", QKeySequence::Save);
  connect(save, &QAction::triggered, save_mission_button_, &QPushButton::click);
  // Enabled as the button is: while the table has unsaved edits.
  save->setEnabled(false);
  connect(&mission_, &OpenedMission::ModifiedChanged, save,
          [this, save] { save->setEnabled(HasUnsavedMissionEdits()); });
  file_menu->addSeparator();
  QAction* quit = AddMenuItem(this, file_menu, "QuitAction", QKeySequence::Quit,
                              {QKeySequence(Qt::CTRL | Qt::Key_Q)});
  connect(quit, &QAction::triggered, this, &QWidget::close);

  // A .vol file dropped anywhere on the window opens; the maps pass drops on to the window.
  setAcceptDrops(true);
  map_view_->viewport()->setAcceptDrops(false);
  extraction_view_->viewport()->setAcceptDrops(false);

  file_watcher_ = new FileWatcher(this);
  connect(file_watcher_, &FileWatcher::FilesChanged, this, [this](const QStringList& files) {
    RunGuarded(dialogs_, this, [&] { FilesChangedOnDisk(files); });
  });
  connect(file_watcher_, &FileWatcher::FoldersChanged, this,
          [this] { RunGuarded(dialogs_, this, [this] { FoldersChangedOnDisk(); }); });

  // An edit of a file or format cell (or its undoing) may name other files: the next refresh
  // looks them up again.
  connect(&mission_, &OpenedMission::CellsChanged, this, [this](TileCells cells) {
    if (cells.Has(kColFile) || cells.Has(kColFormat)) picture_files_stale_ = true;
  });
  connect(&mission_.UndoStack(), &QUndoStack::indexChanged, this,
          [this] { picture_files_stale_ = true; });
  // The file on disk is the editor's own after a save: no change to follow.
  connect(&mission_, &OpenedMission::Saved, this, &MainWindow::MissionSaved);
  connect(&mission_, &OpenedMission::Replaced, this, &MainWindow::MissionReplaced);
  // Statements inserted, removed or rewritten (a figure moved): the TILE lines box and the
  // outlines follow; hidden outlines are built when next wanted, not at every step of a drag.
  connect(&mission_, &OpenedMission::LinesChanged, this, [this] {
    ShowHeldTileLines(true);
    IndexGeometry(!show_geometry_action_->isChecked());
  });

  LoadRecentMissions();
  FillRecentMenu();
  UpdateTitle();
}

void MainWindow::ApplyFileLanguage(Language language) {
  file_texts_ = MissionFileTextsFor(language);
  file_language_ = language;
  FillRecentMenu();
}

QString MainWindow::StatusText() const { return status_bar_->currentMessage(); }

void MainWindow::ShowStatus(const QString& text) {
  status_bar_->showMessage(text, kStatusMilliseconds);
}

// Opening.

void MainWindow::OpenAtStart(const StartRequest& request) {
  const QString mission = QFileInfo(request.mission).absoluteFilePath();
  QString given = request.game_folder;
  if (!given.isEmpty()) given = QDir(given).absolutePath();
  OpenMissionFile(mission, given);
}

void MainWindow::OpenMissionFile(const QString& mission, const QString& game_folder) {
  RunGuarded(dialogs_, this, [&] {
    if (!ConfirmUnsavedWork(false)) return;
    // The file is read first: one that cannot be read leaves the mission open as it is.
    MissionDocument read;
    {
      BusyCursor busy;
      ReadMissionFile(mission, read);
      IndexMission(read);
    }
    QStringList candidates = {settings_.Folder(kGameFolder), QFileInfo(mission).absolutePath()};
    std::optional<QString> folder = ChooseGameFolder(
        game_folder, candidates, PictureFilesOfMission(read.lines, read.tiles));
    if (!folder) {
      QString start = settings_.Folder(kGameFolder);
      if (!QFileInfo(start).isDir()) start.clear();
      folder = dialogs_.BrowseFolder(this, QString::fromLatin1(kSelectFolderTitle), start);
      if (!folder) return;
    }
    ReplaceMission(mission, *folder, std::move(read));
  });
}

void MainWindow::ReplaceMission(const QString& path, const QString& game_folder,
                                std::optional<MissionDocument> read) {
  settings_.SetFolder(kMissionFolder, FolderOfFile(path));
  const bool indexed = read.has_value();
  if (!read) {
    read.emplace();
    BusyCursor busy;
    ReadMissionFile(path, *read);
  }
  ClearMission();
  settings_.SetFolder(kGameFolder, game_folder);
  mission_.Adopt(std::move(*read), path);
  ShowOpenedMission(indexed);
}

void MainWindow::ClearMission() {
  BusyCursor busy;
  ++missions_cleared_;
  file_watcher_->Stop();
  session_.DropFollowPlan();  // waits for a look-up still running
  // A check of the mission going away is stopped: it holds that mission's lines and pictures.
  check_run_.reset();
  map_picture_files_ = {};
  mission_.Clear();
}

void MainWindow::MissionReplaced() {
  // The pictures go with the controls that show them, before anything of the next mission is
  // made, so that the two never take memory together. The extraction copies go first: their
  // records read their places from the map's tile pictures.
  extraction_view_->Clear();
  map_view_->Clear();
  session_.ReleasePictures();
  poly_choice_list_->clear();
  tile_choice_list_->clear();
  export_memo_->SetLines({});
  // Built once the mission is indexed and its open says when.
  IndexGeometry(true);
}

void MainWindow::MissionOpened() {
  if (doc_.path.isEmpty()) return;
  AddRecentMission(recent_missions_, {doc_.path, settings_.Folder(kGameFolder)});
  // This runs as the open ends, however it ended, where nothing may be thrown: a list that cannot
  // be written (a full disk) is said in the error box, and the mission stays open and followed.
  RunGuarded(dialogs_, this, [this] { SaveRecentMissions(); });
  FillRecentMenu();
  FollowMissionFiles();
  UpdateTitle();
}

// The recent missions, kept in a file beside the settings file.

void MainWindow::LoadRecentMissions() {
  QString reason;
  const std::optional<std::string> content = TryReadFile(
      environment_.settings_folder + QString::fromLatin1(kRecentMissionsFileName), reason);
  recent_missions_ = content ? ParseRecentMissions(*content) : std::vector<RecentMission>();
}

void MainWindow::SaveRecentMissions() {
  // Written at once, so that a second editor started meanwhile or a crash loses nothing.
  WriteFileAtomic(environment_.settings_folder + QString::fromLatin1(kRecentMissionsFileName),
                  FormatRecentMissions(recent_missions_));
}

void MainWindow::FillRecentMenu() {
  if (!recent_menu_) return;
  recent_menu_->clear();
  bool any_missing = false;
  int number = 1;
  for (const RecentMission& entry : recent_missions_) {
    const bool exists = QFileInfo(entry.mission).isFile();
    any_missing = any_missing || !exists;
    QAction* action = recent_menu_->addAction(
        QStringLiteral("&%1 %2").arg(number++).arg(QDir::toNativeSeparators(entry.mission)));
    action->setObjectName(QStringLiteral("RecentMission"));
    action->setToolTip(PlainToolTip(QDir::toNativeSeparators(entry.game_folder)));
    action->setEnabled(exists);  // a missing file is greyed
    connect(action, &QAction::triggered, this, [this, entry] {
      OpenMissionFile(entry.mission, entry.game_folder);
    });
  }
  if (!recent_missions_.empty()) recent_menu_->addSeparator();
  QAction* remove_missing = recent_menu_->addAction(QString());
  remove_missing->setObjectName(QStringLiteral("RemoveMissingAction"));
  remove_missing->setEnabled(any_missing);
  connect(remove_missing, &QAction::triggered, this, [this] {
    RunGuarded(dialogs_, this, [this] {
      std::vector<QString> missing;
      for (const RecentMission& entry : recent_missions_) {
        if (!QFileInfo(entry.mission).isFile()) missing.push_back(entry.mission);
      }
      RemoveRecentMissions(recent_missions_, missing);
      SaveRecentMissions();
      FillRecentMenu();
    });
  });
  QAction* clear = recent_menu_->addAction(QString());
  clear->setObjectName(QStringLiteral("ClearRecentAction"));
  clear->setEnabled(!recent_missions_.empty());
  connect(clear, &QAction::triggered, this, [this] {
    RunGuarded(dialogs_, this, [this] {
      recent_missions_.clear();
      SaveRecentMissions();
      FillRecentMenu();
    });
  });
  // The captions of the two actions just made, in the language the interface speaks.
  for (QAction* action : {remove_missing, clear}) {
    const QByteArray name = action->objectName().toLatin1();
    action->setText(file_language_ ? CaptionText("MainWindow", name.constData(), *file_language_)
                                   : DesignedText("MainWindow", name.constData()));
  }
}

// Drops.

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (TakePackageDrag(event)) return;
  if (DraggedMission(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakePackageDrag(event)) QWidget::dragMoveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (TakePackageDrag(event)) return;
  const std::optional<QString> mission = DraggedMission(event->mimeData());
  if (!mission) return;
  event->acceptProposedAction();
  // Opened once the drag is over, so that the program the file came from is not held meanwhile.
  QMetaObject::invokeMethod(
      this, [this, path = QFileInfo(*mission).absoluteFilePath()] { OpenMissionFile(path); },
      Qt::QueuedConnection);
}

// The title.

void MainWindow::UpdateTitle() {
  if (doc_.path.isEmpty()) {
    // Before a mission is open the title is the window's caption, or the pointer's readout.
    SetTitleWithModifiedMarker(this, pointer_readout_.isEmpty() ? QString::fromLatin1(kMainCaption)
                                                                : pointer_readout_);
    return;
  }
  QString title = QString::fromLatin1(kMainCaption) + QStringLiteral(" - ") +
                  FileNameOf(doc_.path) + QStringLiteral("[*]");
  if (!pointer_readout_.isEmpty()) title += QStringLiteral(" - ") + pointer_readout_;
  setWindowTitle(title);
  setWindowModified(HasUnsavedMissionEdits());
}

// Following the mission and its pictures on disk.

void MainWindow::FollowMissionFiles() {
  picture_files_stale_ = false;
  // What the open looked up; otherwise looked up here, where whatever fails is reported.
  if (std::optional<MissionSession::FollowPlan> plan = session_.TakeFollowPlan()) {
    map_picture_files_ = std::move(plan->files);
    file_watcher_->Watch(std::move(plan->watch));
    return;
  }
  map_picture_files_ = FindMapPictureFiles(table_, settings_.Folder(kGameFolder));
  QStringList files = {QFileInfo(doc_.path).absoluteFilePath()};
  files += map_picture_files_.paths;
  file_watcher_->Watch(files, map_picture_files_.folders);
}

void MainWindow::FollowRefreshedFiles() {
  if (picture_files_stale_ && !doc_.path.isEmpty()) FollowMissionFiles();
}

void MainWindow::CheckFilesOnDiskNow() { file_watcher_->CheckNow(); }

void MainWindow::MissionWrittenByEditor() { file_watcher_->Acknowledge(doc_.path); }

void MainWindow::FilesChangedOnDisk(const QStringList& files) {
  if (doc_.path.isEmpty()) return;
  if (files.contains(QFileInfo(doc_.path).absoluteFilePath())) {
    // A reload reads the pictures again as well.
    MissionChangedOnDisk();
    return;
  }
  RedrawPictures(NamesOfChangedFiles(map_picture_files_, files, settings_.Folder(kGameFolder)));
}

void MainWindow::FoldersChangedOnDisk() {
  if (doc_.path.isEmpty() || map_picture_files_.missing.empty()) return;
  RedrawPictures(NamesOfChangedFiles(map_picture_files_, {}, settings_.Folder(kGameFolder)));
}

void MainWindow::MissionChangedOnDisk() {
  const QString name = FileNameOf(doc_.path);
  if (!QFileInfo(doc_.path).isFile()) {
    // Gone, or half way through a save by rename: the table stays; its return is a change again.
    ShowStatus(file_texts_.mission_gone.arg(name));
    return;
  }
  TakeTypedCell();
  if (HasUnsavedMissionEdits()) {
    const int choice = dialogs_.Choose(this, file_texts_.reload_question.arg(name),
                                       {file_texts_.reload_choice, file_texts_.keep_choice});
    if (choice != 0) {
      ShowStatus(file_texts_.edits_kept.arg(name));
      return;
    }
  }
  if (ReloadMissionChangedOnDisk()) ShowStatus(file_texts_.mission_reloaded.arg(name));
}

void MainWindow::ReloadFromDisk() {
  if (doc_.path.isEmpty()) return;
  const QString name = FileNameOf(doc_.path);
  TakeTypedCell();
  if (HasUnsavedMissionEdits()) {
    const int choice = dialogs_.Choose(this, file_texts_.reload_edits_question.arg(name),
                                       {file_texts_.reload_choice, file_texts_.keep_choice});
    if (choice != 0) return;
  }
  // Asked for: what stops it is said in the error box.
  ReloadMission();
  ShowStatus(file_texts_.reloaded.arg(name));
}

bool MainWindow::ReloadMissionChangedOnDisk() {
  // A file that cannot be read leaves the mission open as it was: no line of it stopped anything.
  const uint64_t cleared = missions_cleared_;
  QString failure;
  try {
    ReloadMission();
    return true;
  } catch (const Error& error) {
    failure = error.Text();
  } catch (const std::bad_alloc&) {
    failure = QStringLiteral("Out of memory");
  }
  // Said until something else is: the mission is open only as far as the reload got. The Problems
  // panel lists it too, from the check the reload started.
  const QString name = FileNameOf(doc_.path);
  const std::optional<size_t> line =
      missions_cleared_ != cleared ? LineWhereOpenStopped() : std::nullopt;
  status_bar_->showMessage(
      line ? file_texts_.reload_failed_at.arg(name, QString::number(*line), failure)
           : file_texts_.reload_failed.arg(name, failure));
  return false;
}

std::optional<size_t> MainWindow::LineWhereOpenStopped() const {
  const size_t tile_count = doc_.tiles.size();
  if (tile_count == 0) return std::nullopt;
  std::optional<int32_t> mission_line;
  if (static_cast<size_t>(export_memo_->LineCount()) != tile_count) {
    // The fill reads the POLY lines' Object values first, before the memo shows the tile lines.
    for (const TATile& tile : doc_.tiles) {
      if (tile.poly < 0 || static_cast<size_t>(tile.poly) >= doc_.polys.size()) continue;
      const int32_t poly_line = doc_.polys[static_cast<size_t>(tile.poly)].line;
      try {
        ReadObjectValue(doc_.lines[static_cast<size_t>(poly_line)]);
      } catch (const Error&) {
        mission_line = poly_line;
        break;
      }
    }
  } else if (table_.Cell(table_.RowCount() - 1, kColX).empty()) {
    // A tile's line stopped the fill: its row is the empty last one.
    mission_line = doc_.tiles[static_cast<size_t>(table_.RowCount() - 2)].line;
  } else {
    // The picture load stops at the tile whose picture it could not read; later tiles get none.
    for (size_t n = tile_count; n-- > 0;) {
      if (map_view_->Find(Role::kImage, static_cast<int>(n))) {
        mission_line = doc_.tiles[n].line;
        break;
      }
    }
  }
  if (!mission_line || *mission_line < 0) return std::nullopt;
  return doc_.lines.FileLineNumber(static_cast<size_t>(*mission_line));
}

void MainWindow::ReloadMission() {
  // The views and the table stay where the user had them; the zoom is the views' own and stays.
  struct Scroll {
    QAbstractScrollArea* area;
    int horizontal;
    int vertical;
  };
  std::vector<Scroll> scrolls;
  for (QAbstractScrollArea* area : std::initializer_list<QAbstractScrollArea*>{
           map_view_, extraction_view_, tile_grid_, export_memo_}) {
    scrolls.push_back(
        {area, area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()});
  }
  const auto restore = qScopeGuard([&] {
    for (const Scroll& scroll : scrolls) {
      scroll.area->horizontalScrollBar()->setValue(scroll.horizontal);
      scroll.area->verticalScrollBar()->setValue(scroll.vertical);
    }
  });
  const QString path = doc_.path;  // the document is emptied before the file is read again
  ReplaceMission(path, settings_.Folder(kGameFolder));
}

void MainWindow::RedrawPictures(const std::unordered_set<std::string>& names) {
  if (names.empty()) return;
  // The Problems panel follows the pictures as they are now, as after a refresh.
  const auto check = qScopeGuard([this] { CheckMission(); });
  BusyCursor busy;
  const std::vector<int32_t> tiles = TilesReadingNames(map_picture_files_, names);
  PictureStore store(settings_.Folder(kGameFolder));
  TileRefreshResult result;
  int redrawn = 0;
  {
    const HeldChanges hold(&map_view_->Stack());
    result = PlanTileRefreshOf(
        table_, tiles, store, [this](int tile) { return ExistingMapTile(tile); },
        [&](const TileRefresh& refresh) {
          ApplyTileRefresh(refresh);
          if (refresh.drawn) ++redrawn;
        },
        true);
  }
  map_view_->UpdateScrollRange();
  // A missing file that appeared is followed as a file from now on.
  const bool missing_found = std::any_of(
      map_picture_files_.missing.begin(), map_picture_files_.missing.end(),
      [&](const std::string& name) { return names.contains(name); });
  if (missing_found) FollowMissionFiles();
  // Nobody asked for this redraw: what failed is said in the status bar, not in an error box.
  if (result.error) {
    ShowStatus(file_texts_.pictures_failed.arg(result.error->Text()));
    return;
  }
  QStringList shown;
  for (const std::string& name : names) shown.push_back(ShownName(name));
  shown.sort();
  ShowStatus(file_texts_.pictures_redrawn.arg(redrawn).arg(shown.join(QStringLiteral(", "))));
}

ExistingTile MainWindow::ExistingMapTile(int tile) const {
  ExistingTile existing;
  if (TilePicture* image = map_view_->Find(Role::kImage, tile)) {
    existing.exists = true;
    existing.key = image->Key();
    existing.has_picture = image->HasPicture();
  }
  return existing;
}

void MainWindow::ApplyTileRefresh(const TileRefresh& refresh) {
  TilePicture* image = map_view_->Find(Role::kImage, refresh.tile);
  if (!image) return;
  image->SetGeometry(refresh.x, refresh.y, refresh.width, refresh.height);
  // The cells show the size taken from the picture, as after the load.
  const int row = refresh.tile + 1;
  for (const auto& [from_picture, col, size] :
       {std::tuple(refresh.width_from_picture, kColWidth, refresh.width),
        std::tuple(refresh.height_from_picture, kColHeight, refresh.height)}) {
    if (!from_picture || !refresh.drawn) continue;
    mission_.SetPictureSize(row, col, size);
  }
  if (refresh.drawn && refresh.map_later) {
    image->SetPictureLater(refresh.map_picture, refresh.mirror, refresh.key, refresh.start_x,
                           refresh.start_y);
    image->SetKey(refresh.key);
  } else if (refresh.drawn) {
    image->SetPicture(refresh.map_picture, refresh.start_x, refresh.start_y);
    image->SetKey(refresh.key);
  }
}

}  // namespace vesk
