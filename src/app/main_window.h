#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/command_line.h"
#include "geometry/mission_geometry.h"
#include "imagery/mission_session.h"
#include "imagery/picture_watch.h"
#include "mission/mission_document.h"
#include "mission/opened_mission.h"
#include "mission/tile_table.h"
#include "platform/errors.h"
#include "platform/file_watcher.h"
#include "shared/recent_missions.h"
#include "shared/settings.h"
#include "shared/ui_texts.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabBar;
class QTableView;
class QTimer;
class QUndoStack;
class QVBoxLayout;

namespace vesk {

class Dialogs;
struct ExistingTile;
struct GeneratedCode;
struct TileRefresh;
class LineMemo;
class MapSurface;
class PictureStore;
class ViewZoom;
class TilePicture;
class ComposeWindow;
class CreationWindow;
class PackageLibraryPanel;
class TileTableModel;
class TileSelection;
class PictureStore;
class ProblemListModel;
class MissionCheckRun;

// Where the program runs: the dialogs to use and the folders the settings come from.
struct AppEnvironment {
  Dialogs* dialogs = nullptr;
  QString program_folder;   // the executable's folder, with a trailing separator
  QString settings_folder;  // where veskvol.ini lives, with a trailing separator
};

// The main window: map view, tile table and the extraction tools.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow(const AppEnvironment& environment, Settings& settings);
  ~MainWindow() override;

  // The other two windows; set once they exist.
  void SetOtherWindows(ComposeWindow* compose_window, CreationWindow* creation_window);

  bool InExtractionMode() const { return extraction_mode_; }
  const Settings& CurrentSettings() const { return settings_; }
  Settings& CurrentSettings() { return settings_; }
  const MissionDocument& Document() const { return doc_; }
  // The open mission, for the recovery journal that observes it.
  OpenedMission& Mission() { return mission_; }
  const TileTable& Table() const { return table_; }
  const MessageTexts& Messages() const { return messages_; }
  QString SettingsFilePath() const;

  // What the controls do. The settings are read when the window is first shown and written when it
  // closes.
  void LoadSettingsOnFirstShow();
  void SaveSettingsOnClose();
  // The places and sizes of the windows shown in this run and the division between the table
  // and the Problems panel, kept per user at the close for the next run; and the division taken
  // back.
  void SaveWindowPlaces();
  void RestorePanelSizes();
  // The mode tabs: main mode, extraction, and the two other windows.
  void SwitchMode(int index);
  void ChangeLanguage();
  // "Open": asks for the game folder and the mission, then opens it, replacing the mission open.
  void ChooseAndOpenMission();
  // Opens the mission the command line names, its game folder chosen as for a drop.
  void OpenAtStart(const StartRequest& request);
  // Opens `mission` in place of the one open (a recent mission, a file dropped on the window):
  // with `game_folder` when it is given and exists, else with the game folder of the settings or
  // the mission's own folder, whichever holds its pictures, else the one the folder browser names.
  void OpenMissionFile(const QString& mission, const QString& game_folder = {});
  // The missions opened last, newest first, with their game folders.
  const std::vector<RecentMission>& RecentMissions() const { return recent_missions_; }
  // Looks at the followed files now instead of after the settling time.
  void CheckFilesOnDiskNow();
  QString StatusText() const;
  // The map view.
  // The pictures of the mission's tiles, placed by the open's session (its read-ahead pictures
  // when it has them).
  void LoadTilePictures();
  void TilePictureClicked(TilePicture* picture);
  void ShowPointer(QPoint map_point);
  // "Reset": shows every tile picture again.
  void ShowAllTiles();
  void SetTableEditing();
  // "Refresh": redraws the tiles from the table's cells.
  void RefreshMap();
  // "Export TILE": the table's rows as TILE lines in the text box.
  void ExportTiles();
  // What a refresh of the open mission does: the map redrawn from the table's cells, the outline
  // index built anew, the files followed looked up again, the map's scroll range and place.
  void FollowRefresh();
  void RedrawMapFromTable();
  void RefreshedGeometry();
  void ScrollRefreshedMap();
  // Writes the table's edits into the mission file (Ctrl+S).
  void SaveMission();
  // Whether an open mission's table holds edits that its file lacks. The title shows "*" in
  // front while it does.
  bool HasUnsavedMissionEdits() const;
  // Asked before unsaved work would go (closing, or replacing the mission or the composition):
  // when the mission's table edits, or with `include_composition` the composition, are unsaved,
  // asks once, naming them, whether to save them. Save runs Save mission and the composition's save
  // (Save project's dialog when it has no project file yet). True when the caller may go on:
  // nothing was unsaved, the user chose Discard, or every save succeeded; false for Cancel or a
  // save that was cancelled or failed.
  bool ConfirmUnsavedWork(bool include_composition);
  // A cell whose editor is still open (typed into, neither Enter pressed nor the cell left) goes
  // into the table, as leaving the cell would take it.
  void TakeTypedCell();
  void TakeSnapshot();
  // The extraction panel.
  // A double-click on a choice list takes that choice back.
  void TakeBackPoly();
  void TakeBackTile();
  // "Reset" of the extraction panel: empties both choice lists and hides every extraction copy.
  void ResetChoice();
  void ExtractChosen();
  // The Problems panel: checks the opened mission's file and the game folder's pictures off the
  // window's thread and lists every problem when the check is done (a check still running is
  // stopped first). Runs after every open, refresh and save. The check of an open takes the lines
  // just read, sharing their bytes; after a refresh or a save the file is read as it is on disk,
  // which edits, saves and other programs may have changed since. An edit, an action on the map,
  // an undo or a redo checks again once the changes settle (kCheckAfterEditMs after the last):
  // the mission as Save would write it now, while it has unsaved changes.
  enum class CheckOf { kFileOnDisk, kLinesAsRead, kLinesAsEdited };
  void CheckMission(CheckOf what = CheckOf::kFileOnDisk);
  // A double-click on a problem: selects its tile's row and shows the tile on the map.
  void ShowProblem(int row);
  // The mission's geometry over both maps (main_window_geometry.cpp).
  // Builds the outline index anew from the mission lines: after the open, a save, a refresh and
  // whenever the mission is read again. The index of a mission with POLY statements is built on a
  // thread of its own, from copies of what it reads, while the window goes on with the open;
  // Geometry() waits for it the first time the outlines are needed (drawn, pointed at, clicked,
  // drawn into a snapshot). With `later` (an open with the outlines hidden), there is no build
  // until the outlines are first wanted, and the index is built there and then: the open neither
  // takes a core nor the index's memory for outlines that may never be shown.
  void IndexGeometry(bool later = false);
  const MissionGeometry& Geometry();
  // Shows or hides the outlines over both maps ("Geometry", Ctrl+G); remembered for the next run.
  void ShowGeometry(bool shown);
  // The pointer came onto an outline of a map (-1: left it): its POLY in the status bar.
  void OutlineHovered(int32_t outline);
  // A click on an outline of the map view: the POLY's first tile row and a blink of its tiles; in
  // the extraction mode the POLY is chosen as a Poly click on one of its tiles chooses it.
  void OutlineClicked(int32_t outline);
  // The Packages panel (main_window_packages.cpp): shown in the main mode while View → Packages is
  // ticked.
  PackageLibraryPanel* PackagePanel() const { return package_panel_; }
  // A package the extraction wrote under `base_path`: the library shows it at once.
  void PackageExtracted(const QString& base_path);
  // Editing the map (main_window_selection.cpp), while "table editing" is ticked in the main mode:
  // the tiles selected on the map and in the table, moved by dragging and by the arrow keys.
  const TileSelection& Selection() const { return *selection_; }
  bool EditsMap() const;
  // Edit -> Select figure: every tile of the current row's POLY.
  void SelectCurrentFigure();

  // Editing the map (main_window_edit_actions.cpp): in the main mode with "table editing" ticked,
  // each action is one step of undo on the mission. Duplicate (Ctrl+D) copies the selected tiles
  // 16 px right and down and selects the copies; Delete (Del) removes them, and a figure whose
  // every tile is selected with its lines after one question; Copy (Ctrl+C) puts their TILE lines
  // on the clipboard; Paste (Ctrl+V) puts the clipboard's TILE lines at the end of the current
  // POLY's tiles, the first at the pointer; Add a tile (Insert) asks for a picture of the game
  // folder and adds its tile there; Insert object package puts a package's code, generated as the
  // compositing window generates one object's, at the pointer.
  void DuplicateSelection();
  void DeleteSelection();
  void CopySelection();
  void PasteTiles();
  void AddTile();
  void InsertObjectPackage();
  // Inserts the code of the package whose text or picture is `file` at the map point `at`, as
  // Insert object package does (a package dropped from the Packages panel onto the map).
  void InsertPackageAt(const QString& file, QPoint at);
  // The compositing window's code appended to the mission (its single TILE statements, then its
  // POLY code), selected and shown; refused (with the reason) while the mission cannot take it.
  void InsertGeneratedCode(const GeneratedCode& code);
  std::optional<QString> InsertRefusal() const;
  bool PolyNameTaken(std::string_view name) const;
  // The tiles the actions work on, ascending, and the tiles an action's result selects: the
  // selection shared by the map and the tile table.
  std::vector<int32_t> SelectedTiles() const;
  void SelectTiles(const std::vector<int32_t>& tiles);

 signals:
  // The main window has closed: the program ends.
  void Closed();
  // The Problems panel lists the result of a finished check.
  void ProblemsShown();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Editing the map: the selection, its signals and the Edit menu's item.
  void BuildMapEditing();
  void UpdateMapEditing();
  void MapEditPressed(TilePicture* picture, int32_t outline, Qt::KeyboardModifiers modifiers);
  void MapEditClicked(TilePicture* picture, int32_t outline, Qt::KeyboardModifiers modifiers);
  void DragSelection(QPoint offset);
  void SelectInBand(QRect area, Qt::KeyboardModifiers modifiers);
  void PickFromStack(QPoint map_point);
  void NudgeSelection(int dx, int dy);
  // Moves the selection by (dx, dy) as one step of the move run `run` (0: a step of its own);
  // returns the offset made, cut to the 32-bit range.
  QPoint MoveSelection(int64_t dx, int64_t dy, uint64_t run);
  // Tile n's row current and shown, the selection as it is.
  void MakeTileRowCurrent(int tile);
  void ShowSelectionInTable();
  void TakeTableSelection();
  // The map follows the document: moved tiles' places, tiles renumbered by inserts, removals and
  // moves, new tiles' pictures once the lines have changed.
  void PlaceMovedTiles(const std::vector<int32_t>& tiles,
                       const std::vector<std::pair<int32_t, int32_t>>& places);
  void RenumberMapTiles(const std::vector<int32_t>& new_number, int32_t count);
  void FollowChangedLines();
  // The identities of the tiles the map's pictures stand for, by tile number, as the map last
  // took them (after a load, after following a change).
  void RememberMapTiles();
  // The File menu, the status bar, drops and the following of files on disk.
  void BuildFileControls();
  void ApplyFileLanguage(Language language);
  // The texts of the language chosen last (none before the first switch) on this window's
  // controls and in its messages.
  void ApplyLanguageTexts();
  // Reads the newest mission of `path` and opens it in place of the one open, with `game_folder`.
  // When the file cannot be read, nothing of the mission open changes. `read` holds the file's
  // lines when they were read (and indexed) already.
  void ReplaceMission(const QString& path, const QString& game_folder,
                      std::optional<MissionDocument> read = std::nullopt);
  // Destroys everything the open mission made: table, memo, both maps and their overviews,
  // extraction choices, undo history, pictures; their memory goes back.
  void ClearMission();
  // What follows every open, also one that failed after the file was read: the recent list, the
  // files followed on disk, the title.
  void MissionOpened();
  void LoadRecentMissions();
  void SaveRecentMissions();
  void FillRecentMenu();
  void FollowMissionFiles();
  // After a refresh: the files are looked up again when file cells were edited.
  void FollowRefreshedFiles();
  void FilesChangedOnDisk(const QStringList& files);
  void FoldersChangedOnDisk();
  void MissionChangedOnDisk();
  // Opens the mission again from its file, keeping the views' scroll positions and zoom.
  void ReloadMission();
  // "Reload" (F5): ReloadMission asked for by the user, who is asked first, as for a change on
  // disk, when the table holds unsaved edits.
  void ReloadFromDisk();
  // ReloadMission for a change on disk, which nobody asked for: what stops it is said in the
  // status bar (and by the check in the Problems panel), not in an error box. False when it
  // stopped.
  bool ReloadMissionChangedOnDisk();
  // The file line of the statement at which the open of the mission just read stopped, as the
  // open leaves the table, the TILE lines box and the map; none when the file was not read.
  std::optional<size_t> LineWhereOpenStopped() const;
  // Redraws the tiles that read the picture files `names`, as a refresh does for those files.
  void RedrawPictures(const std::unordered_set<std::string>& names);
  // The title: the application's name, the mission's file name with the modified marker, and the
  // pointer's readout.
  void UpdateTitle();
  void ShowStatus(const QString& text);
  // The table's edits were written to the mission file by the editor itself.
  void MissionWrittenByEditor();
  // What follows a save: the file watch, the outlines and the TILE lines box take the saved lines.
  void MissionSaved();
  // A new document (cleared, read, indexed, taken): the maps, the extraction choices, the TILE
  // lines box and the outlines start over.
  void MissionReplaced();
  // The TILE lines box shows the tiles' lines as the editor holds them (with `keep_scroll`, where
  // it was scrolled to).
  void ShowHeldTileLines(bool keep_scroll);
  // The tile picture of `tile` as a refresh finds it, and a refresh's new state given to it.
  ExistingTile ExistingMapTile(int tile) const;
  void ApplyTileRefresh(const TileRefresh& refresh);
  // The title's modified marker and Save mission's state follow the table's edits.
  void ShowMissionModified();
  // The Problems panel below `above` (the tile table), in a splitter that it returns.
  QWidget* BuildProblemsPanel(QWidget* above);
  void ApplyProblemsLanguage();
  void ShowProblemsTitle();
  // The View menu and the Geometry check boxes beside the zoom rows.
  void BuildGeometryControls();
  // The Packages panel, hidden until View → Packages; its menu item; the packages it shows.
  QWidget* BuildPackagePanel();
  void AddPackageMenuItem();
  void UsePackagesOf(ComposeWindow* compose_window);
  void ShowPackagePanel();
  // A package of the Packages panel dragged over the window (a drag entering, moving or dropped):
  // taken over the map while table editing is on, its drop inserted at the drop point. True when
  // `event` carries a package.
  bool TakePackageDrag(QDropEvent* event);
  void LoadSettings();
  void SaveSettings();
  void OpenMission(const QString& path);
  // Indexes the mission read into the document (unless `indexed` says it is), fills the table and
  // the memo, places the pictures.
  void ShowOpenedMission(bool indexed = false);
  // Fills the table and the memo from the indexed mission.
  void FillTileTableAndMemo();
  // Shows the tile pictures of these tiles again and hides their extraction copies.
  void TakeBackTiles(const std::vector<int32_t>& tiles);
  // "Finished.", and under it `header` and the files named, when there are any.
  QString FinishedText(const QString& header, const std::vector<std::string>& files) const;
  // The numbers of a choice list, in list order.
  std::vector<int32_t> ListNumbers(QListWidget* list) const;
  // Selects tile n's row of the grid (table row n + 1) and scrolls it into view.
  void ShowTileRow(int tile);
  // A choice by a click in the extraction mode: with Hide chosen its tiles leave the map, and with
  // Record its number joins `list` and its tiles' copies show on the extraction view.
  void TakeClickChoice(QListWidget* list, int32_t number, std::span<const int32_t> tiles);
  // The editing actions, the figure panel and what they follow (main_window_edit_actions.cpp).
  void BuildEditActions();
  // The compositing window's Insert into mission puts its code into this window's mission.
  void ConnectMissionInsert();
  bool EditingOn() const;
  void UpdateEditActions();
  // Where pasted and added tiles go: the pointer's last place on the map, or the middle of the
  // map's visible area when the pointer has not been over it.
  QPoint PlacePoint() const;
  // The POLY of the current row's tile; without one, the last POLY; -1 for a mission without POLY.
  int32_t CurrentPoly() const;
  // Puts trimmed statements at mission line `at` (-1: the end) as one step of undo, selects the
  // tiles among them and shows the first on the map.
  void InsertAndSelect(int32_t at, std::vector<std::string> statements, const QString& step);
  void ShowCurrentFigure();
  void ApplyFigureFields();
  // The map's pictures stacked anew by their tiles' Object values, as the load stacks them.
  void RestackMap();
  // The index of the language item selected, or -1 when none.
  int LanguageIndex() const;
  void SelectLanguage(int index);

  Dialogs& dialogs_;
  AppEnvironment environment_;
  ComposeWindow* compose_window_ = nullptr;
  CreationWindow* creation_window_ = nullptr;

  Settings& settings_;  // shared with the other two windows
  bool extraction_mode_ = false;  // the mode switch: the main mode or the extraction mode
  bool shown_ = false;
  bool closed_ = false;
  MessageTexts messages_ = InitialMessages();
  QColor fill_colour_ = Qt::white;  // the colour dialog offers the colour chosen last
  // The open mission, which every view of it observes, and its index and table, read through it.
  OpenedMission mission_{this};  // a child that dies before the window (a member goes first)
  const MissionDocument& doc_ = mission_.Indexed();
  const TileTable& table_ = mission_.Table();
  std::vector<RecentMission> recent_missions_;
  // The picture files the map reads, as last looked up, and the watch on them and the mission.
  MapPictureFiles map_picture_files_;
  FileWatcher* file_watcher_ = nullptr;
  bool picture_files_stale_ = false;  // file cells edited since the files were looked up
  uint64_t missions_cleared_ = 0;     // counts ClearMission
  MissionFileTexts file_texts_ = MissionFileTextsFor(Language::kEnglish);
  QString pointer_readout_;
  std::optional<Language> file_language_;  // none until the language switch names one
  std::optional<Language> language_;       // the same, for the window's texts
  // The open of the mission: its threads, the pictures of the last load or refresh (which the next
  // refresh hands out again where their files are unchanged) and the outline index.
  MissionSession session_{this};
  // While a refresh runs: what stopped it, the error of a picture it could not read, the map's
  // scroll place.
  std::exception_ptr refresh_failure_;
  std::optional<Error> refresh_error_;
  QPoint refresh_scroll_;

  // Controls.
  QTabBar* mode_tabs_ = nullptr;
  QPushButton* open_button_ = nullptr;
  QPushButton* reset_button_ = nullptr;
  QPushButton* snapshot_button_ = nullptr;
  QComboBox* language_box_ = nullptr;
  MapSurface* map_view_ = nullptr;
  ViewZoom* map_zoom_ = nullptr;
  QWidget* table_panel_ = nullptr;
  QWidget* extraction_panel_ = nullptr;
  QLabel* template_picture_ = nullptr;
  QLabel* template_copy_ = nullptr;
  QLabel* program_folder_label_ = nullptr;
  QPushButton* refresh_button_ = nullptr;
  QCheckBox* table_editing_box_ = nullptr;
  QPushButton* export_button_ = nullptr;
  QPushButton* save_mission_button_ = nullptr;
  LineMemo* export_memo_ = nullptr;
  QTableView* tile_grid_ = nullptr;
  TileTableModel* table_model_ = nullptr;
  QLabel* poly_label_ = nullptr;
  QLabel* tile_label_ = nullptr;
  QListWidget* poly_choice_list_ = nullptr;
  QListWidget* tile_choice_list_ = nullptr;
  QPushButton* reset_choice_button_ = nullptr;
  QRadioButton* poly_mode_button_ = nullptr;
  QRadioButton* tile_mode_button_ = nullptr;
  QCheckBox* hide_chosen_box_ = nullptr;
  QCheckBox* record_box_ = nullptr;
  QPushButton* extract_button_ = nullptr;
  QCheckBox* renumber_box_ = nullptr;
  MapSurface* extraction_view_ = nullptr;
  ViewZoom* extraction_zoom_ = nullptr;

  // The Problems panel and the check running for it.
  QGroupBox* problems_panel_ = nullptr;
  QTableView* problem_list_ = nullptr;
  ProblemListModel* problem_model_ = nullptr;
  struct CheckRunStop {
    void operator()(MissionCheckRun* run) const;  // stops the check and waits for its thread
  };
  std::unique_ptr<MissionCheckRun, CheckRunStop> check_run_;
  static constexpr int kCheckAfterEditMs = 300;
  QTimer* check_after_edit_ = nullptr;
  QAction* show_geometry_action_ = nullptr;
  PackageLibraryPanel* package_panel_ = nullptr;
  QAction* show_packages_action_ = nullptr;
  QMenu* recent_menu_ = nullptr;
  QStatusBar* status_bar_ = nullptr;

  // Editing the map.
  TileSelection* selection_ = nullptr;
  QAction* select_figure_action_ = nullptr;
  bool showing_selection_ = false;  // the table's rows are being set from the selection
  uint64_t next_move_run_ = 1;
  uint64_t drag_run_ = 0;
  QPoint dragged_;  // the offset a drag has made so far
  // A run of arrow presses merges into one step while nothing else happens: its number, and the
  // undo stack's index after its last step.
  uint64_t arrow_run_ = 0;
  int arrow_run_index_ = -1;
  bool moving_ = false;         // a move's command is being pushed
  bool map_tiles_changed_ = false;  // tiles came, went or moved: the map follows once lines settle
  std::vector<StatementId> map_tile_ids_;
  // Alt+click: the point, the tiles stacked there (top first) and the one picked last.
  QPoint stack_pick_point_;
  std::vector<int32_t> stack_pick_tiles_;
  size_t stack_pick_index_ = 0;
  EditTexts edit_texts_ = EditTextsFor(Language::kEnglish);
  std::optional<QPoint> pointer_on_map_;
  std::vector<QAction*> edit_actions_;
  QGroupBox* figure_panel_ = nullptr;
  QLineEdit* figure_name_ = nullptr;
  QLineEdit* figure_fields_[4] = {};  // X, Y, Z, h
};

}  // namespace vesk
