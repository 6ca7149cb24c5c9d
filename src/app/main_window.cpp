#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QUndoStack>
#include <QWindow>

#include "compose/compose_window.h"
#include "create/creation_window.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "library/package_library_panel.h"
#include "mapview/map_surface.h"
#include "mission/tile_table_model.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "shared/captions.h"
#include "shared/translation.h"
#include "shared/view_preferences.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialogs.h"
#include "widgets/line_memo.h"
#include "widgets/qt_translation.h"
#include "widgets/window_title.h"

namespace vesk {

MainWindow::MainWindow(const AppEnvironment& environment, Settings& settings)
    : QWidget(nullptr),
      dialogs_(*environment.dialogs),
      environment_(environment),
      settings_(settings) {
  BuildControls();

  connect(mode_tabs_, &QTabBar::currentChanged, this, &MainWindow::SwitchMode);
  connect(open_button_, &QPushButton::clicked, this, [this] { ChooseAndOpenMission(); });
  connect(language_box_, &QComboBox::activated, this, [this] { ChangeLanguage(); });
  // Typing into the language box leaves no item selected.
  connect(language_box_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    {
      const QSignalBlocker block(language_box_);
      QLineEdit* edit = language_box_->lineEdit();
      const int cursor = edit->cursorPosition();
      language_box_->setCurrentIndex(-1);
      edit->setText(text);
      edit->setCursorPosition(cursor);
    }
    ChangeLanguage();
  });
  const auto guarded = [this](auto handler) {
    return [this, handler](auto&&... args) {
      RunGuarded(dialogs_, this, [&] { (this->*handler)(args...); });
    };
  };
  connect(map_view_, &MapSurface::PictureClicked, this, guarded(&MainWindow::TilePictureClicked));
  connect(map_view_, &MapSurface::PointerMoved, this, &MainWindow::ShowPointer);
  connect(extraction_view_, &MapSurface::PointerMoved, this, &MainWindow::ShowPointer);
  connect(reset_button_, &QPushButton::clicked, this, [this] { ShowAllTiles(); });
  connect(table_editing_box_, &QCheckBox::clicked, this, [this] { SetTableEditing(); });
  connect(refresh_button_, &QPushButton::clicked, this,
          [this] { RunGuarded(dialogs_, this, [this] { RefreshMap(); }); });
  connect(export_button_, &QPushButton::clicked, this,
          [this] { RunGuarded(dialogs_, this, [this] { ExportTiles(); }); });
  connect(save_mission_button_, &QPushButton::clicked, this,
          [this] { RunGuarded(dialogs_, this, [this] { SaveMission(); }); });
  connect(snapshot_button_, &QPushButton::clicked, this,
          [this] { RunGuarded(dialogs_, this, [this] { TakeSnapshot(); }); });
  connect(reset_choice_button_, &QPushButton::clicked, this, [this] { ResetChoice(); });
  connect(extract_button_, &QPushButton::clicked, this,
          [this] { RunGuarded(dialogs_, this, [this] { ExtractChosen(); }); });
  poly_choice_list_->viewport()->installEventFilter(this);
  tile_choice_list_->viewport()->installEventFilter(this);
  connect(table_model_, &TileTableModel::EncodingRefused, this, [this](const QString& text) {
    dialogs_.Message(this, messages_.encoding_refused.arg(text));
  });
  BuildFileControls();
  BuildEditActions();
  // The designed texts, also of the menus made after the controls, until the first switch.
  ApplyDesignedCaptions(this, "MainWindow");
  FollowRefresh();
  connect(&mission_, &OpenedMission::ModifiedChanged, this, &MainWindow::ShowMissionModified);
  ShowMissionModified();
}

MainWindow::~MainWindow() {
  // The mission's undo stack empties itself when it is destroyed, after the members declared after
  // the mission are gone: what it tells then must no longer reach them.
  mission_.UndoStack().disconnect(this);
  mission_.disconnect(this);
  // The grid and its model (a child of the grid) would outlive the mission, since children go after
  // the members: a grid hidden while the window is taken down would ask the model for rows of a
  // mission already gone.
  table_model_ = nullptr;
  delete tile_grid_;
  tile_grid_ = nullptr;
}

void MainWindow::SetOtherWindows(ComposeWindow* compose_window, CreationWindow* creation_window) {
  compose_window_ = compose_window;
  creation_window_ = creation_window;
  UsePackagesOf(compose_window);
  ConnectMissionInsert();
}

QString MainWindow::SettingsFilePath() const {
  return environment_.settings_folder + QString::fromLatin1(kSettingsFileName);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shown_) {
    shown_ = true;
    LoadSettingsOnFirstShow();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!closed_ && !ConfirmUnsavedWork(true)) {
    event->ignore();
    return;
  }
  if (!closed_) {
    closed_ = true;
    SaveSettingsOnClose();
  }
  event->accept();
  emit Closed();
}

bool MainWindow::HasUnsavedMissionEdits() const { return mission_.IsModified(); }

void MainWindow::ShowMissionModified() {
  const bool modified = HasUnsavedMissionEdits();
  setWindowModified(modified);
  save_mission_button_->setEnabled(modified);
}

void MainWindow::TakeTypedCell() {
  if (QWidget* editor = tile_grid_->indexWidget(tile_grid_->currentIndex())) {
    QMetaObject::invokeMethod(tile_grid_, "commitData", Qt::DirectConnection,
                              Q_ARG(QWidget*, editor));
  }
}

bool MainWindow::ConfirmUnsavedWork(bool include_composition) {
  TakeTypedCell();
  const bool mission = HasUnsavedMissionEdits();
  const bool composition =
      include_composition && compose_window_ && compose_window_->HasUnsavedChanges();
  if (!mission && !composition) return true;
  const QString mission_name = QFileInfo(doc_.path).fileName();
  const QString question = !composition ? messages_.unsaved_mission.arg(mission_name)
                           : !mission   ? messages_.unsaved_composition
                                        : messages_.unsaved_both.arg(mission_name);
  switch (dialogs_.AskToSave(this, question)) {
    case SaveChoice::kCancel:
      return false;
    case SaveChoice::kDiscard:
      return true;
    case SaveChoice::kSave:
      break;
  }
  if (mission) {
    RunGuarded(dialogs_, this, [this] { SaveMission(); });
    if (HasUnsavedMissionEdits()) return false;
  }
  return !composition || compose_window_->SaveUnsavedChanges();
}

void MainWindow::LoadSettingsOnFirstShow() { LoadSettings(); }

void MainWindow::SaveSettingsOnClose() {
  // The program ends even when the settings cannot be written; the user has seen the error box.
  SaveSettings();
  SaveWindowPlaces();
  mission_.Clear();
}

void MainWindow::SaveWindowPlaces() {
  for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(compose_window_),
                          static_cast<QWidget*>(creation_window_)}) {
    // A window never shown has no place of its own yet.
    if (!window || !window->windowHandle()) continue;
    SetWindowStatePreference(window->objectName(), kPlacePart, window->saveGeometry());
  }
  if (auto* splitter = findChild<QSplitter*>(QStringLiteral("ProblemsSplitter"))) {
    SetWindowStatePreference(objectName(), splitter->objectName(), splitter->saveState());
  }
}

void MainWindow::RestorePanelSizes() {
  if (auto* splitter = findChild<QSplitter*>(QStringLiteral("ProblemsSplitter"))) {
    splitter->restoreState(WindowStatePreference(objectName(), splitter->objectName()));
  }
}

void MainWindow::LoadSettings() {
  for (int slot = kMissionFolder; slot < kFolderSlotCount; ++slot) settings_.folders[slot].clear();
  SelectLanguage(0);
  RunGuarded(dialogs_, this, [this] {
    program_folder_label_->setText(environment_.program_folder);
    const QString path = SettingsFilePath();
    if (!QFileInfo::exists(path)) return;
    const std::string content = ReadFileOrOpenError(path);
    const int language = ApplySettingsFile(content, settings_);
    SelectLanguage(language == 0 || language == 1 ? language : -1);
  });
  ChangeLanguage();
  // The package library lists the object folder the settings name.
  if (compose_window_) compose_window_->FollowObjectFolder();
}

void MainWindow::SaveSettings() {
  RunGuarded(dialogs_, this, [this] {
    WriteFileAtomic(SettingsFilePath(), FormatSettings(settings_, LanguageIndex()));
  });
}

int MainWindow::LanguageIndex() const { return language_box_->currentIndex(); }

void MainWindow::SelectLanguage(int index) {
  const QSignalBlocker block(language_box_);
  language_box_->setCurrentIndex(index);
}

void MainWindow::ChangeLanguage() {
  const int index = LanguageIndex();
  if (index == 0 || index == 1) {
    const Language language = index == 1 ? Language::kRussian : Language::kEnglish;
    language_ = language;
    // tr() everywhere and Qt's own texts follow; the windows take the texts at once.
    InstallCatalogue(language);
    UseQtTranslation(language == Language::kRussian);
    ApplyLanguageTexts();
    if (compose_window_) compose_window_->ApplyLanguage(language);
    if (creation_window_) creation_window_->ApplyLanguage(language);
  }
  tile_grid_->setColumnHidden(kColObject, true);
  ApplyProblemsLanguage();
  if (compose_window_) compose_window_->HideSpareColumns();
  if (creation_window_) creation_window_->SetArrowCaptions();
}

void MainWindow::ApplyLanguageTexts() {
  if (!language_) return;
  ApplyCaptions(this, "MainWindow", *language_);
  messages_ = MessagesFor(*language_);
  edit_texts_ = EditTextsFor(*language_);
  ApplyFileLanguage(*language_);
  package_panel_->ApplyLanguage(*language_);
}

void MainWindow::changeEvent(QEvent* event) {
  // A catalogue installed or changed (another language's, Qt's own): the texts are taken again.
  if (event->type() == QEvent::LanguageChange) {
    ApplyLanguageTexts();
    ShowProblemsTitle();
  }
  QWidget::changeEvent(event);
}

void MainWindow::ShowTileRow(int tile) {
  tile_grid_->selectRow(tile);
  tile_grid_->scrollTo(table_model_->index(tile, 0));
}

void MainWindow::SwitchMode(int index) {
  const bool extraction = index == 1;
  table_panel_->setVisible(!extraction);
  extraction_panel_->setVisible(extraction);
  extraction_mode_ = extraction;
  ShowPackagePanel();
  if (index == 2 || index == 3) {
    QWidget* other = index == 2 ? static_cast<QWidget*>(creation_window_)
                                : static_cast<QWidget*>(compose_window_);
    if (other) {
      other->show();
      other->raise();
      other->activateWindow();
    }
    const QSignalBlocker block(mode_tabs_);
    mode_tabs_->setCurrentIndex(0);
  }
}

void MainWindow::ChooseAndOpenMission() {
  RunGuarded(dialogs_, this, [this] {
    if (!ConfirmUnsavedWork(false)) return;
    // The game folder is the open mission's while one is open: the folder chosen here becomes it
    // only once a mission opens from it. Before any mission, the choice is kept at once.
    const bool mission_open = !doc_.path.isEmpty();
    QString start = settings_.Folder(kGameFolder);
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
      if (!mission_open) settings_.folders[kGameFolder].clear();
      start.clear();
    }
    const std::optional<QString> folder =
        dialogs_.BrowseFolder(this, QString::fromLatin1(kSelectFolderTitle), start);
    if (!folder) return;
    if (!mission_open) settings_.SetFolder(kGameFolder, *folder);

    FileRequest request;
    request.start_folder = settings_.Folder(kMissionFolder);
    request.filter = QString::fromLatin1(kMissionFilter);
    const std::optional<QString> file = dialogs_.OpenFile(this, request);
    if (!file) return;

    if (doc_.path.isEmpty()) {
      OpenMission(*file);
    } else {
      ReplaceMission(*file, *folder);
    }
  });
}

void MainWindow::OpenMission(const QString& path) {
  settings_.SetFolder(kMissionFolder, FolderOfFile(path));
  {
    BusyCursor busy;
    // A file that cannot be read is listed among the problems too.
    auto check = qScopeGuard([this] { CheckMission(); });
    mission_.ReadFile(path);
    check.dismiss();
  }
  ShowOpenedMission();
}

void MainWindow::ShowOpenedMission(bool indexed) {
  // Whatever of the load fails, the mission is open: it is followed on disk and remembered, and
  // the check lists every problem, also after a load that stopped at the first one.
  const auto opened = qScopeGuard([this] { MissionOpened(); });
  // The lines were read from the file just now and are not changed by the load.
  const auto check = qScopeGuard([this] { CheckMission(CheckOf::kLinesAsRead); });
  // The session reads the pictures ahead, advises the heap and indexes the outlines (those not
  // shown once the tiles are placed, however the load ends) around the window's own steps.
  MissionSession::OpenSteps steps;
  if (!indexed)
    steps.index = [this] {
      BusyCursor busy;
      mission_.Index();
    };
  steps.fill = [this] { FillTileTableAndMemo(); };
  steps.load = [this] { LoadTilePictures(); };
  session_.Open(doc_, doc_.path, settings_.Folder(kGameFolder), !show_geometry_action_->isChecked(),
                steps);
}

void MainWindow::FillTileTableAndMemo() {
  BusyCursor busy;
  // An error in a POLY line leaves the memo as it was; one in a TILE line leaves every tile line in
  // it.
  mission_.FillTable([this] { ShowHeldTileLines(false); });
}

}  // namespace vesk
