#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "compose/code_generation.h"
#include "compose/composition.h"
#include "compose/composition_model.h"
#include "library/package_list_model.h"
#include "shared/ui_texts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vesk {

class CompositionGrid;
class CompositionView;
class Dialogs;
class ObjectPicture;
class ObjectPictureCache;
class PackageLibraryPanel;
class ViewZoom;
struct Settings;

// The map compositing window: object packages laid over a background picture of the map, moved to
// their places, saved as a project, and turned into mission code.
//
// The composition is a CompositionModel; the handlers change it through its commands, and the grid
// and the view show it. The grid holds one row per placed object in the order added, and always an
// empty last row where the next object goes. Grid row r (from 1, below the title row) and the
// picture "Image" + r stay paired.
class ComposeWindow : public QWidget {
  Q_OBJECT

 public:
  ComposeWindow(Dialogs& dialogs, Settings& settings);
  ~ComposeWindow() override;

  // The language switch: control texts and message texts.
  void ApplyLanguage(Language language);
  // Hides the grid's two working columns (the package folder and the base name).
  void HideSpareColumns();

  const MessageTexts& Messages() const { return messages_; }

  // Whether the objects, their places or the background differ from the project file last saved
  // or opened (from the empty composition before either). The window's title shows "*" in front
  // while they do.
  bool HasUnsavedChanges() const;
  // Saves the composition before unsaved work would go: into its project file when it has one,
  // through Save project's dialog otherwise. False when the dialog was cancelled or the save
  // failed (the error box has been shown).
  bool SaveUnsavedChanges();

  // Loads a BMP file as the background picture, at map (0, 0) under every object: one step of
  // undo, whether the background button or the snapshot loads it. Throws the open error when the
  // file cannot be read as a BMP picture; the background then stays as it was. The composition
  // keeps the path and whether the snapshot loaded it.
  void LoadBackground(const QString& bmp_path, bool from_snapshot = false);

  // What the window shows and its handlers change.
  CompositionModel& Composition() { return composition_; }

  // The placed objects' rows, in grid order.
  std::vector<CompositionRow> Rows() const;
  // The grid's row count: title row, object rows and the empty last row.
  int GridRowCount() const;
  CompositionView* View() const { return view_; }
  ViewZoom* Zoom() const { return zoom_; }

  // The package library: the packages of the object folder (settings slot 4) and the Packages
  // panel that shows them. The main window's panel shows the same packages.
  PackageListModel& Packages() { return packages_; }
  PackageLibraryPanel* PackagePanel() const { return package_panel_; }
  // The library lists the object folder as the settings now hold it.
  void FollowObjectFolder();
  // The object folder becomes `folder` (the library's folder chooser), and the library lists it.
  void SetObjectFolder(const QString& folder);
  // Adds the package whose text or picture is `file` as Add object adds it, its picture's top-left
  // at the map point `top_left`: its X and Y cells "0" as Add object leaves them, or, with
  // `placed_by_pointer` (a drop), the place as a drag to `top_left` gives it. One step of undo.
  void AddPackage(const QString& file, QPoint top_left, bool placed_by_pointer = false);
  // Where "Insert into mission" puts the generated code: why it cannot take code now (nothing:
  // it can), which POLY names it holds (the ordinals skip them), and the insert itself.
  struct MissionInsert {
    std::function<std::optional<QString>()> refusal;
    PolyNameTaken name_taken;
    std::function<void(const GeneratedCode&)> insert;
  };
  void SetMissionInsert(MissionInsert target) { mission_insert_ = std::move(target); }

  // Handlers, one per button.
  void AddObject();
  void ChooseBackground();
  void DeleteObject();
  void SaveProject();
  void OpenProject();
  void GenerateCode();
  // "Insert into mission": the code generated as GenerateCode makes it, numbered around the
  // mission's POLY names, shown in the memos and put into the mission; a failure puts nothing in.
  void InsertIntoMission();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The title: the window's name and the pointer's readout.
  void ShowTitle();

 private:
  void BuildControls();
  // The generation into the two memos; a failure is shown and gives false.
  bool GenerateIntoMemos(GeneratedCode& code, const PolyNameTaken& name_taken);
  // Shows in the title whether there is unsaved work.
  void ShowModified();
  // A cell holding a line break would break the project file's layout: says which row holds one
  // and returns true, or returns false when there is none.
  bool RefusesLineBreaks();
  // Pointer events of the view, in map coordinates.
  void PointerPressed(QPoint map_point);
  void PointerMoved(QPoint map_point);
  void PointerReleased(QPoint map_point);
  // A press and release without movement over an object: its row becomes current and it blinks.
  void ClickObject(ObjectPicture* picture);
  // Packages dropped from the library onto the view: one step of undo.
  void DropPackages(const QStringList& text_paths, QPoint map_point);

  Dialogs& dialogs_;
  Settings& settings_;  // shared with the other two windows
  MessageTexts messages_ = InitialMessages();
  std::optional<Language> language_;  // none until the first language switch
  QString readout_;                   // the pointer's place, once it has been over the surface
  CompositionModel composition_;  // what the grid and the view show
  PackageListModel packages_;     // the package library

  // The drag in progress.
  QPointer<ObjectPicture> drag_picture_;
  QPoint grab_point_;  // the pointer's place inside the picture when the button went down
  ObjectPlace drag_start_;  // the object's place when the button went down
  bool moved_ = false;

  // Controls.
  QPushButton* open_project_button_ = nullptr;
  QPushButton* save_project_button_ = nullptr;
  QLabel* altitude_label_ = nullptr;
  QLineEdit* altitude_edit_ = nullptr;
  QPushButton* background_button_ = nullptr;
  QPushButton* add_object_button_ = nullptr;
  QPushButton* delete_object_button_ = nullptr;
  QLabel* template_picture_ = nullptr;
  QPushButton* generate_button_ = nullptr;
  QPushButton* insert_button_ = nullptr;
  MissionInsert mission_insert_;
  CompositionView* view_ = nullptr;
  ViewZoom* zoom_ = nullptr;  // the view's zoom and the row of its controls
  QLabel* single_tiles_label_ = nullptr;
  QPlainTextEdit* single_tiles_memo_ = nullptr;
  QLabel* poly_label_ = nullptr;
  QPlainTextEdit* poly_memo_ = nullptr;
  QTableWidget* grid_ = nullptr;
  CompositionGrid* grid_content_ = nullptr;
  PackageLibraryPanel* package_panel_ = nullptr;
};

}  // namespace vesk
