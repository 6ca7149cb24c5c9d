#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "create/creation_model.h"
#include "create/creation_state.h"
#include "shared/ui_texts.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QUndoStack;

namespace vesk {

class Dialogs;
struct Settings;
class CreationSurface;
class PointGridModel;
class SpinEdit;
class SurfaceItem;
class ViewZoom;
class CreationCommand;
class ShownSteps;

// The object creation window: figures drawn in the game's oblique projection over a sketch, with
// their pictures and explosion areas, and the object's mission code. Everything it builds lasts
// for the run; closing only hides it.
class CreationWindow : public QWidget {
  Q_OBJECT

 public:
  CreationWindow(Dialogs& dialogs, Settings& settings);
  ~CreationWindow() override;

  // The language switch: control texts and message texts.
  void ApplyLanguage(Language language);
  // The four arrow buttons show arrows pointing up, left, right and down.
  void SetArrowCaptions();

  const MessageTexts& Messages() const { return messages_; }
  // The object built: figures, handles, pictures, areas, sketch and scale.
  const CreationModel& Model() const { return *model_; }
  CreationModel& Model() { return *model_; }
  // The choices and the drag in progress.
  const CreationState& State() const { return state_; }
  CreationSurface* Surface() const { return surface_; }
  ViewZoom* Zoom() const { return zoom_; }

  // Figures.
  void AddOrdinaryFigure();
  void AddExplosionFigure();
  void AddBackgroundDetails();
  void RenameFigure();
  void SelectFigure();
  void MakePrism();
  void MakeCylinder();
  void ElevationChanged(int value);
  void HeightChanged(int value);
  void PointCountChanged(int value);
  void RadiusChanged(int value);
  void RedrawOutlines();
  void ShowOutlines(bool shown);
  // Pictures and explosion areas.
  void AddPicture();
  void ReplacePicture();
  void SelectAttachedItem();
  enum class Look { kAll, kBase, kDestroyed };
  void ShowCurrentFigureItems(Look look);
  void HideCurrentFigureItems();
  void ShowAllFiguresPictures(Look look);
  void HideAllPictures();
  void AddExplosionArea();
  void PhaseChanged();
  // A phase typed into the phase box: the phase of that name, "-EXPLO00" for any other text.
  void PhaseTyped();
  void SeeThroughChanged();
  // Sketch and view.
  void LoadSketch();
  void ShowSketch();
  void SurfaceColourChanged();
  void ScaleChanged();
  // Arrow buttons: move the item last pressed or selected by one pixel.
  void Nudge(int dx, int dy);
  // "Write": the object's code into the text box.
  void WriteCode();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The title: the window's name and the pointer's readout.
  void ShowTitle();

 private:
  void BuildControls();
  void ConnectControls();
  void Guarded(const std::function<void()>& work);

  // The surface's mouse: press, move and release on an item, and the pointer readout.
  void ItemPressed(SurfaceItem* item, QPoint inside);
  void ItemMoved(SurfaceItem* item, QPoint inside);
  void ItemReleased(SurfaceItem* item);
  void ShowPointer(QPoint surface_point);
  // Moves a handle, picture, area or the sketch to a surface place, as a drag's step does.
  void MoveShown(SurfaceItem* item, QPoint top_left);

  // Shared steps of the handlers.
  void HideAllShapes();
  void HideAllFigurePictures();
  void HideExplosionAreas();
  void RaiseHandles();
  void RaiseOverlayAndHandles();
  // A new ordinary or explosion figure named `name` (bytes).
  void AddPolyFigure(FigureKind kind, std::string name);
  // Gives a figure the handles it lacks, corner points 1..count, at their start places, and drops
  // those beyond.
  void PlaceCornerHandles(Figure& figure, int count) const;
  void EnableFigureControls();
  // The current figure, or nothing; the current figure when it has handles (not the background
  // details), or nothing.
  const Figure* Current() const;
  const Figure* CurrentPoly() const;
  // The name typed in the name field as bytes, or nothing after telling the user why not.
  // An empty name gives `empty_name` when there is one, else the "name needed" message.
  std::optional<std::string> TypedName(const char* empty_name);
  // The picture dialog, starting in the creation picture folder; remembers the chosen folder.
  std::optional<QString> PickPicture();
  // Reads a picture file; throws the open error naming the file when it cannot be read.
  QImage LoadPictureFile(const QString& path);
  // Shows and raises the current figure's items of a look (explosion areas count as any look).
  void ShowItemsOf(int f, Look look, bool pictures_only);

  // --- The surface follows the model (creation_window_model.cpp) -----------------------------

  void ConnectModel();
  void FigureAdded(int f);
  void FigureRemoved(int f);
  void FigureChanged(int f);
  void HandleMoved(int f, int n, QPoint top_left, const std::vector<int>& rows_read);
  void ItemAttached(int f, int k);
  void ItemDetached(int f, int k);
  void PictureReplaced(int f, int k);
  void PhaseShown(int f, int k);
  void ScaleShown(int32_t scale);
  void ModelReplaced();
  // A handle's figure and number (f, n), or nothing for any other item.
  std::optional<std::pair<int, int>> HandleOf(const SurfaceItem* item) const;

  // --- Undo (creation_window_undo.cpp): one step per user action -------------------------------

  // A figure as a step keeps it: its record with its handles' places, and the point grid's cells.
  struct FigureShot {
    int index = -1;
    Figure figure;
    std::vector<std::pair<QString, QString>> grid;
  };
  // What the window shows: the choices, the fields that a selection leaves as they are, and every
  // surface item's visibility and stacking. Steps that add a figure, a picture or an area are
  // undone and redone to the window as it was.
  struct ViewShot {
    struct ItemLook {
      QString name;
      bool shown = false;
      qreal stacking = 0;
    };
    std::vector<ItemLook> items;
    int current_figure = -1;
    int current_image = -1;
    QString last_control_name;
    int item_row = -1;
    bool replace_enabled = false;
    bool figure_controls_enabled = false;
    bool cylinder_shown = false;
    int radius_shown = 0;
    std::vector<std::pair<QString, QString>> grid;
  };
  // While one lives, the handlers that an action runs on its way make no steps of their own.
  class QuietSteps {
   public:
    explicit QuietSteps(CreationWindow* window) : window_(window) { ++window_->quiet_; }
    ~QuietSteps() { --window_->quiet_; }
    QuietSteps(const QuietSteps&) = delete;
    QuietSteps& operator=(const QuietSteps&) = delete;

   private:
    CreationWindow* window_;
  };
  class ShownFigure;
  class ShownView;

  FigureShot ShotOf(int f) const;
  // What a figure step puts back besides the model: the grid, and for the current figure its
  // fields and, when the shape changed, its shape's controls and handles.
  void ShowFigure(const FigureShot& shot, bool shape_changed);
  ViewShot TakeViewShot() const;
  void RestoreView(const ViewShot& shot);
  // Runs `edit` on a copy of figure f and makes it one step of kind `Command` when it changes the
  // figure; `shown` is what the window shows of it itself.
  template <typename Command>
  void EditFigure(int f, const std::function<void(Figure&)>& edit,
                  const std::function<void()>& shown = {});
  // The window's side of a figure step from one shot to another.
  std::unique_ptr<ShownSteps> ShownFigureSteps(const FigureShot& before, const FigureShot& after);
  // Records that an item moved from `from` to where it is; `before` is the figure that was read
  // back on the way, as it was.
  void RecordMove(SurfaceItem* item, QPoint from, const std::optional<FigureShot>& before);
  // Makes, selects and records the figure of "+", "EXP1" or "0".
  void AddFigure(Figure figure);
  // Pushes a step that adds something (`command`); `before` is the window before it. The window
  // as it is at the end of `show` (run after the push) is the window the step is redone to.
  void PushAddition(CreationCommand* command, const ViewShot& before,
                    const std::function<void()>& show);

  Dialogs& dialogs_;
  Settings& settings_;  // shared with the other two windows
  MessageTexts messages_ = InitialMessages();
  std::optional<Language> language_;  // none until the first language switch
  QString readout_;                   // the pointer's place, once it has been over the surface
  CreationModel* model_ = nullptr;
  CreationState state_;
  QUndoStack* undo_stack_ = nullptr;  // the model's: figure, handle, picture and area edits
  int quiet_ = 0;                     // see QuietSteps
  // The item under the held mouse button: its name, place and figure at the press, and the undo
  // step it was pressed at (a drag that outlives an undo is not recorded).
  QString press_name_;
  QPoint press_from_;
  std::optional<FigureShot> press_shot_;
  int press_step_ = -1;
  ViewZoom* zoom_ = nullptr;  // the surface's zoom and its control row

  // Controls, named for their role; their object names are the designed ones.
  QPushButton* refresh_button_ = nullptr;           // Button6
  QCheckBox* sketch_shown_box_ = nullptr;           // CheckBox1
  QPushButton* sketch_button_ = nullptr;            // Button13
  QCheckBox* sketch_lock_box_ = nullptr;            // CheckBox3
  QComboBox* colour_box_ = nullptr;                 // ComboBox1
  QPushButton* arrow_buttons_[4] = {};              // Button9..Button12: up, left, right, down
  QLabel* mode_label_ = nullptr;                    // Label8
  QRadioButton* view_figure_button_ = nullptr;      // RadioButton3
  QRadioButton* move_images_button_ = nullptr;      // RadioButton4
  QCheckBox* all_figures_box_ = nullptr;            // CheckBox2
  QPushButton* all_figures_filters_[4] = {};        // Button19..Button22: all, base, dest, hide
  QPushButton* write_button_ = nullptr;             // Button7
  QLabel* scale_label_ = nullptr;                   // Label7
  QLineEdit* scale_edit_ = nullptr;                 // Edit2
  QPlainTextEdit* code_memo_ = nullptr;             // Memo1
  CreationSurface* surface_ = nullptr;              // ScrollBox1
  QFrame* figure_panel_ = nullptr;                  // Panel1
  QPushButton* details_button_ = nullptr;           // Button3 "0"
  QPushButton* explosion_figure_button_ = nullptr;  // Button2 "EXP1"
  QPushButton* ordinary_figure_button_ = nullptr;   // Button1 "+"
  QListWidget* figure_list_ = nullptr;              // ListBox1
  QFrame* name_panel_ = nullptr;                    // Panel2
  QPushButton* rename_button_ = nullptr;            // Button5
  QLineEdit* name_edit_ = nullptr;                  // Edit1
  SpinEdit* elevation_edit_ = nullptr;              // SpinEdit1
  SpinEdit* height_edit_ = nullptr;                 // SpinEdit2
  QRadioButton* prism_button_ = nullptr;            // RadioButton1
  QRadioButton* cylinder_button_ = nullptr;         // RadioButton2
  QFrame* points_panel_ = nullptr;                  // Panel4
  SpinEdit* point_count_edit_ = nullptr;            // SpinEdit3
  QTableView* point_grid_ = nullptr;                // StringGrid1
  PointGridModel* point_grid_model_ = nullptr;
  QFrame* radius_panel_ = nullptr;                 // Panel5
  SpinEdit* radius_edit_ = nullptr;                // SpinEdit4
  QFrame* items_panel_ = nullptr;                  // Panel3
  QPushButton* current_figure_filters_[4] = {};    // Button15..Button18: all, base, dest, hide
  QCheckBox* see_through_box_ = nullptr;           // CheckBox4
  QListWidget* item_list_ = nullptr;               // ListBox2
  QFrame* explosion_panel_ = nullptr;              // Panel6
  QPushButton* add_explosion_button_ = nullptr;    // Button4
  QComboBox* phase_box_ = nullptr;                 // ComboBox2
  QFrame* picture_panel_ = nullptr;                // Panel7
  QPushButton* add_picture_button_ = nullptr;      // Button8
  QPushButton* replace_picture_button_ = nullptr;  // Button14
};

}  // namespace vesk
