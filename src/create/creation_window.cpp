// The creation window's frame: its controls' wiring, the language switch, the surface's mouse,
// the arrow buttons, the shared stacking steps and the code writer.

#include "create/creation_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUndoStack>

#include "create/creation_surface.h"
#include "create/object_code.h"
#include "create/point_grid_model.h"
#include "create/spin_edit.h"
#include "platform/code_page.h"
#include "shared/captions.h"
#include "shared/settings.h"
#include "widgets/dialogs.h"
#include "widgets/window_title.h"

namespace vesk {
namespace {

// Runs a handler once for each choice the user makes in a list: a press on a row (also on the
// row already chosen, which a change signal alone would miss) or a move of the current row by the
// keyboard. Rows the program selects run nothing.
class ListChoiceRelay : public QObject {
 public:
  // The list owns the relay, so a caller creates one with new and keeps no pointer to it.
  ListChoiceRelay(QListWidget* list, std::function<void()> handler)
      : QObject(list), handler_(std::move(handler)) {
    // Mouse presses reach a list through its viewport, and a filter there runs before the list
    // handles them. The flag is thus cleared before either signal of the same press arrives.
    list->viewport()->installEventFilter(this);
    // This signal also fires when code sets the current row, so code that selects a row itself has
    // to block the list's signals if the handler is not to run.
    connect(list, &QListWidget::currentRowChanged, this, [this] {
      handled_press_ = true;
      handler_();
    });
    connect(list, &QListWidget::itemPressed, this, [this] {
      // The list changes its current row before it emits itemPressed. With row 2 current, a press
      // on row 3 runs the handler above and is skipped here; a press on row 2 changes no row,
      // leaves the flag false and runs the handler here.
      if (!handled_press_) handler_();
      handled_press_ = true;
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) handled_press_ = false;
    return false;
  }

 private:
  std::function<void()> handler_;
  // True once the latest press has had its handler run; the filter clears it when the next press
  // begins.
  bool handled_press_ = true;
};

}  // namespace

// The controls must exist before signals are attached to them, and the stacking steps at the end
// need the surface in place.
CreationWindow::CreationWindow(Dialogs& dialogs, Settings& settings)
    : QWidget(nullptr), dialogs_(dialogs), settings_(settings), model_(new CreationModel(this)) {
  BuildControls();
  ConnectControls();
  ConnectModel();
  // The sketch starts hidden, behind everything; the overlay and the handles lie on top.
  surface_->SendToBack(surface_->Sketch());
  RaiseOverlayAndHandles();
}

CreationWindow::~CreationWindow() = default;

void CreationWindow::Guarded(const std::function<void()>& work) {
  RunGuarded(dialogs_, this, work);
}

void CreationWindow::ConnectControls() {
  // The clicked signal does not fire on setChecked, so a check box wired here can be set from code
  // without running its handler.
  const auto on_click = [this](QAbstractButton* button, void (CreationWindow::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { Guarded([&] { (this->*handler)(); }); });
  };
  on_click(refresh_button_, &CreationWindow::RedrawOutlines);
  on_click(sketch_shown_box_, &CreationWindow::ShowSketch);
  on_click(sketch_lock_box_, &CreationWindow::ShowSketch);
  on_click(sketch_button_, &CreationWindow::LoadSketch);
  connect(colour_box_, &QComboBox::currentIndexChanged, this, [this] { SurfaceColourChanged(); });
  // The order is up, left, right, down, with y growing downwards. SetArrowCaptions labels the same
  // buttons by index, so both arrays must keep one order.
  const QPoint arrow_steps[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    const QPoint step = arrow_steps[i];
    connect(arrow_buttons_[i], &QPushButton::clicked, this,
            [this, step] { Guarded([&] { Nudge(step.x(), step.y()); }); });
  }
  // A radio button also emits toggled when it is switched off, hence the test; without it, leaving
  // this mode would show the outlines again.
  connect(view_figure_button_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ShowOutlines(true);
  });
  connect(move_images_button_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ShowOutlines(false);
  });
  const Look looks[3] = {Look::kAll, Look::kBase, Look::kDestroyed};
  for (int i = 0; i < 3; ++i) {
    const Look look = looks[i];
    connect(all_figures_filters_[i], &QPushButton::clicked, this,
            [this, look] { ShowAllFiguresPictures(look); });
    connect(current_figure_filters_[i], &QPushButton::clicked, this,
            [this, look] { ShowCurrentFigureItems(look); });
  }
  // The first three buttons of each row pick a look; the fourth, at index 3, hides instead.
  on_click(all_figures_filters_[3], &CreationWindow::HideAllPictures);
  on_click(current_figure_filters_[3], &CreationWindow::HideCurrentFigureItems);
  on_click(write_button_, &CreationWindow::WriteCode);
  connect(scale_edit_, &QLineEdit::textChanged, this, [this] { ScaleChanged(); });

  on_click(ordinary_figure_button_, &CreationWindow::AddOrdinaryFigure);
  on_click(explosion_figure_button_, &CreationWindow::AddExplosionFigure);
  on_click(details_button_, &CreationWindow::AddBackgroundDetails);
  new ListChoiceRelay(figure_list_, [this] { Guarded([this] { SelectFigure(); }); });
  on_click(rename_button_, &CreationWindow::RenameFigure);
  connect(elevation_edit_, &SpinEdit::Changed, this, &CreationWindow::ElevationChanged);
  connect(height_edit_, &SpinEdit::Changed, this, &CreationWindow::HeightChanged);
  connect(point_count_edit_, &SpinEdit::Changed, this, &CreationWindow::PointCountChanged);
  connect(radius_edit_, &SpinEdit::Changed, this, &CreationWindow::RadiusChanged);
  connect(prism_button_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) MakePrism();
  });
  connect(cylinder_button_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) MakeCylinder();
  });

  on_click(see_through_box_, &CreationWindow::SeeThroughChanged);
  new ListChoiceRelay(item_list_, [this] { Guarded([this] { SelectAttachedItem(); }); });
  on_click(add_explosion_button_, &CreationWindow::AddExplosionArea);
  // Every pick counts, also that of the phase the box already shows (it may show the phase of
  // another area than the chosen one).
  connect(phase_box_, &QComboBox::activated, this, [this] { PhaseChanged(); });
  // The box must be editable, since lineEdit() is null otherwise. The signal comes on Return or
  // when the field loses focus, so a half-typed phase is not taken.
  connect(phase_box_->lineEdit(), &QLineEdit::editingFinished, this, [this] { PhaseTyped(); });
  on_click(add_picture_button_, &CreationWindow::AddPicture);
  on_click(replace_picture_button_, &CreationWindow::ReplacePicture);

  connect(surface_, &CreationSurface::Pressed, this, &CreationWindow::ItemPressed);
  connect(surface_, &CreationSurface::Moved, this, &CreationWindow::ItemMoved);
  connect(surface_, &CreationSurface::Released, this, &CreationWindow::ItemReleased);
  connect(surface_, &CreationSurface::PointerMoved, this, &CreationWindow::ShowPointer);
}

// The title is rebuilt last, from the new language and the pointer readout kept in readout_.
void CreationWindow::ApplyLanguage(Language language) {
  language_ = language;
  ApplyCaptions(this, "CreationWindow", language);
  messages_ = MessagesFor(language);
  ShowTitle();
}

// Until a language has been applied, language_ is empty and the designed text serves as the name.
void CreationWindow::ShowTitle() {
  const QString name = language_ ? CaptionText("CreationWindow", "Form3", *language_)
                                 : DesignedText("CreationWindow", "Form3");
  setWindowTitle(TitleWithReadout(name, readout_));
}

void CreationWindow::changeEvent(QEvent* event) {
  // A catalogue installed or changed: the texts of the language chosen are taken again.
  if (event->type() == QEvent::LanguageChange && language_) ApplyLanguage(*language_);
  QWidget::changeEvent(event);
}

void CreationWindow::SetArrowCaptions() {
  const char16_t arrows[4] = {u'\u2191', u'\u2190', u'\u2192', u'\u2193'};
  for (int i = 0; i < 4; ++i) arrow_buttons_[i]->setText(QString(QChar(arrows[i])));
}

// --- The surface's mouse -------------------------------------------------------------------

void CreationWindow::ItemPressed(SurfaceItem* item, QPoint inside) {
  state_.down = inside;
  state_.last_control_name = item->Name();
  // A whole drag is one step of undo: where the item lay, and the figure a handle reads back.
  press_name_ = item->Name();
  press_from_ = item->TopLeft();
  // The shot stays empty unless a handle was pressed, so one from an earlier press cannot be
  // recorded with this item.
  press_shot_.reset();
  if (const auto handle = HandleOf(item)) press_shot_ = ShotOf(handle->first);
  // ItemReleased compares this index with the one at release to tell whether the undo stack moved
  // during the drag.
  press_step_ = undo_stack_->index();
  switch (item->kind()) {
    case SurfaceItem::Kind::kHandle:
      state_.dragged_handle_name = item->Name();
      return;
    case SurfaceItem::Kind::kSketch:
      state_.dragging = !sketch_lock_box_->isChecked();
      break;
    case SurfaceItem::Kind::kPicture:
    case SurfaceItem::Kind::kExplosion:
      // Only the current figure's items follow the pointer; others are just chosen for the
      // arrow buttons.
      state_.dragging = item->Figure() == state_.current_figure;
      break;
    case SurfaceItem::Kind::kOverlay:
      return;
  }
  // Raising the item puts it above the overlay and the handles too, so these must be raised again
  // right after.
  surface_->BringToFront(item);
  RaiseOverlayAndHandles();
}

void CreationWindow::MoveShown(SurfaceItem* item, QPoint top_left) {
  // The model follows the pointer; the surface follows the model.
  switch (item->kind()) {
    case SurfaceItem::Kind::kHandle:
      if (const auto handle = HandleOf(item)) {
        Guarded([&] { model_->MoveHandle(handle->first, handle->second, top_left); });
      }
      return;
    case SurfaceItem::Kind::kSketch:
      model_->MoveSketch(top_left);
      return;
    case SurfaceItem::Kind::kPicture:
    case SurfaceItem::Kind::kExplosion:
      // An item the model does not know stays where it is.
      if (const auto found = model_->FindItem(item->Name())) {
        model_->MoveItem(found->first, found->second, top_left);
      }
      return;
    case SurfaceItem::Kind::kOverlay:
      return;
  }
}

void CreationWindow::ItemMoved(SurfaceItem* item, QPoint inside) {
  if (item->kind() == SurfaceItem::Kind::kHandle) {
    // Only the handle that took the press moves. It is remembered by name, so no pointer can
    // dangle if the item is removed during the drag.
    if (item->Name() != state_.dragged_handle_name) return;
  } else if (!state_.dragging) {
    return;
  }
  // An item at (100, 50) pressed at (4, 3) inside, with the pointer then 10 pixels further right,
  // reports (14, 3) and goes to (110, 50). The surface maps the next event against the new
  // position, so steps do not add up twice.
  MoveShown(item, item->TopLeft() + inside - state_.down);
}

void CreationWindow::ItemReleased(SurfaceItem* item) {
  if (item->kind() == SurfaceItem::Kind::kHandle) {
    state_.dragged_handle_name.clear();
  } else {
    state_.dragging = false;
  }
  // If another step was pushed or undone during the drag, the start noted at the press no longer
  // matches the stack's state, and the move is not recorded.
  if (item->Name() == press_name_ && undo_stack_->index() == press_step_) {
    RecordMove(item, press_from_, press_shot_);
  }
  // With the name cleared, a release that no press came before records nothing.
  press_name_.clear();
  press_shot_.reset();
}

void CreationWindow::ShowPointer(QPoint surface_point) {
  readout_ = QStringLiteral("X: %1; Y: %2").arg(surface_point.x()).arg(surface_point.y());
  ShowTitle();
}

// Moves the item pressed last by one step, as an undo step of its own. Nothing happens before the
// first press or once that item is gone, because Find then returns null.
void CreationWindow::Nudge(int dx, int dy) {
  SurfaceItem* item = surface_->Find(state_.last_control_name);
  if (!item) return;
  const bool locked_sketch =
      item->kind() == SurfaceItem::Kind::kSketch && sketch_lock_box_->isChecked();
  const QPoint from = item->TopLeft();
  std::optional<FigureShot> before;
  // The figure must be read before MoveShown changes the model.
  if (const auto handle = HandleOf(item)) before = ShotOf(handle->first);
  if (!locked_sketch) MoveShown(item, item->TopLeft() + QPoint(dx, dy));
  RecordMove(item, from, before);
}

// --- Shared stacking steps -----------------------------------------------------------------

void CreationWindow::HideAllShapes() {
  for (SurfaceItem* item : surface_->ItemsBackToFront()) {
    if (item->IsShape()) item->hide();
  }
}

void CreationWindow::HideAllFigurePictures() {
  for (int f = 0; f < model_->FigureCount(); ++f) {
    for (int k = 0; k < model_->FigureAt(f).ImageCount(); ++k) {
      // Names are built from the model's counts, and an index without a picture of that name on
      // the surface is skipped.
      if (SurfaceItem* item = surface_->Find(PictureName(static_cast<int>(f), k))) item->hide();
    }
  }
}

void CreationWindow::HideExplosionAreas() {
  for (SurfaceItem* item : surface_->ItemsBackToFront()) {
    if (item->IsShape() && item->Name().startsWith(QLatin1String(kExplosionPrefix))) item->hide();
  }
}

// Explosion areas are shapes too, so the name test keeps them below. The list is a sorted copy,
// which lets z values change during the loop while the handles keep their order among themselves:
// with the front at 9, handles at 3 and 7 become 10 and 11.
void CreationWindow::RaiseHandles() {
  for (SurfaceItem* item : surface_->ItemsBackToFront()) {
    if (item->IsShape() && !item->Name().startsWith(QLatin1String(kExplosionPrefix))) {
      surface_->BringToFront(item);
    }
  }
}

// The overlay goes first. Raised after the handles, it would cover them while shown and catch the
// presses meant for them.
void CreationWindow::RaiseOverlayAndHandles() {
  surface_->BringToFront(surface_->Overlay());
  RaiseHandles();
}

// --- Writing the code ----------------------------------------------------------------------

void CreationWindow::WriteCode() {
  // The result holds either a refusal or the lines. On a refusal the memo keeps its earlier text.
  const auto result = WriteObjectCode(*model_);
  if (const auto* refusal = std::get_if<ObjectCodeRefusal>(&result)) {
    dialogs_.Message(this, *refusal == ObjectCodeRefusal::kSketchNeeded ? messages_.sketch_needed
                                                                        : messages_.no_poly);
    return;
  }
  // Every line ends with its line break, the last one too, so that the code pasted before a line
  // of a mission stays apart from it.
  QString text;
  for (const std::string& line : std::get<std::vector<std::string>>(result)) {
    // The writer's lines are bytes in code page 1251 and must be decoded, or Cyrillic text in them
    // would come out garbled.
    text += DecodeCp1251(line) + QChar('\n');
  }
  // This replaces the whole text and also resets the memo's own undo history.
  code_memo_->setPlainText(text);
}

}  // namespace vesk
