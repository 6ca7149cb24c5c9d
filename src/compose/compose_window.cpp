/*
 * Lets the user lay packages over a background picture and turn them into mission code. Buttons,
 * drops and the package panel lead to handlers that push commands on the undo stack of
 * composition_, the model that the grid and the view are both built on. A drag instead changes the
 * model directly as the pointer moves and pushes one command at the release, while opening a
 * project replaces the objects and clears the stack. Generation fills the two memos and can hand
 * the same code to the mission through mission_insert_. Rows count from 1 in pictures and
 * messages, from 0 in the grid widget and the model.
 */
#include "compose/compose_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "compose/code_generation.h"
#include "compose/commands/add_object.h"
#include "compose/commands/move_object.h"
#include "compose/commands/remove_object.h"
#include "compose/commands/set_background.h"
#include "compose/composition_grid.h"
#include "compose/composition_view.h"
#include "compose/object_picture.h"
#include "library/package_library_panel.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/pause.h"
#include "platform/shown_text.h"
#include "shared/captions.h"
#include "shared/settings.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialogs.h"
#include "widgets/menu_items.h"
#include "widgets/named_widget.h"
#include "widgets/one_line_cells.h"
#include "widgets/undo.h"
#include "widgets/view_zoom.h"
#include "widgets/window_title.h"

namespace vesk {
namespace {

constexpr int kColumnCount = CompositionGrid::kColumnCount;
// With the two working columns hidden the widths add up to 98 + 3 * 64 = 290, which fits the 329
// pixels of the right panel; all six columns need 418.
constexpr int kColumnWidths[kColumnCount] = {98, 64, 64, 64, 64, 64};
constexpr int kFolderColumn = 4;
constexpr int kBaseNameColumn = 5;
constexpr int kRightPanelWidth = 329;
constexpr int kMemoHeight = 89;
constexpr const char* kProjectFilter = "txt|*.txt";

// Lines are not wrapped, so one line of code stays one line of the memo, and a long one is reached
// by the scroll bar.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
  auto* memo = Named<QPlainTextEdit>(parent, name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setFixedHeight(kMemoHeight);
  return memo;
}

// The generated lines are CP1251 bytes and are decoded one by one, then set as a single text,
// which replaces what the memo showed before.
void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) texts.push_back(DecodeCp1251(line));
  memo->setPlainText(texts.join(QLatin1Char('\n')));
}

}  // namespace

ComposeWindow::ComposeWindow(Dialogs& dialogs, Settings& settings)
    : QWidget(nullptr), dialogs_(dialogs), settings_(settings) {
  // Must come first: the connections below use the control pointers that it fills.
  BuildControls();
  ApplyDesignedCaptions(this, "ComposeWindow");

  // Wraps a handler so that it runs inside RunGuarded with this window as parent. The inner lambda
  // copies the member pointer, because it is called long after this one has returned.
  const auto guarded = [this](void (ComposeWindow::*handler)()) {
    return [this, handler] { RunGuarded(dialogs_, this, [&] { (this->*handler)(); }); };
  };
  connect(add_object_button_, &QPushButton::clicked, this, guarded(&ComposeWindow::AddObject));
  connect(background_button_, &QPushButton::clicked, this,
          guarded(&ComposeWindow::ChooseBackground));
  connect(delete_object_button_, &QPushButton::clicked, this,
          guarded(&ComposeWindow::DeleteObject));
  connect(save_project_button_, &QPushButton::clicked, this, guarded(&ComposeWindow::SaveProject));
  connect(open_project_button_, &QPushButton::clicked, this, guarded(&ComposeWindow::OpenProject));
  connect(generate_button_, &QPushButton::clicked, this, guarded(&ComposeWindow::GenerateCode));
  connect(insert_button_, &QPushButton::clicked, this, guarded(&ComposeWindow::InsertIntoMission));
  // Press and move go straight to their handlers; the release below is guarded, as it is the one
  // that pushes an undo step.
  connect(view_, &CompositionView::Pressed, this, &ComposeWindow::PointerPressed);
  connect(view_, &CompositionView::Moved, this, &ComposeWindow::PointerMoved);
  connect(view_, &CompositionView::Released, this, [this](QPoint map_point) {
    RunGuarded(dialogs_, this, [&] { PointerReleased(map_point); });
  });
  connect(view_, &CompositionView::PackagesDropped, this,
          [this](const QStringList& text_paths, QPoint map_point) {
            RunGuarded(dialogs_, this, [&] { DropPackages(text_paths, map_point); });
          });
  connect(package_panel_, &PackageLibraryPanel::PackageActivated, this,
          [this](const QString& text_path) {
            RunGuarded(dialogs_, this, [&] { AddPackage(text_path, view_->VisibleTopLeft()); });
          });
  connect(package_panel_, &PackageLibraryPanel::FolderChosen, this,
          &ComposeWindow::SetObjectFolder);
}

// ShowModified reads composition_, so a signal sent while that member is being destroyed would
// reach into it. The connections are therefore cut here, while everything still exists.
ComposeWindow::~ComposeWindow() {
  // The composition goes before the controls; its undo stack tells the title nothing on the way.
  composition_.UndoStack()->disconnect(this);
}

void ComposeWindow::BuildControls() {
  setObjectName(QStringLiteral("Form2"));
  setWindowIcon(ProgramIcon());
  // No language is chosen yet, so this shows the designed title.
  ShowTitle();
  resize(1121, 655);
  setMinimumSize(850, 550);

  open_project_button_ = Named<QPushButton>(this, "Button5");
  save_project_button_ = Named<QPushButton>(this, "Button4");
  for (QPushButton* button : {open_project_button_, save_project_button_}) {
    button->setMinimumSize(65, 33);
  }
  altitude_label_ = Named<QLabel>(this, "Label3");
  altitude_edit_ = Named<QLineEdit>(this, "Edit1");
  // Starts as a number because the text is copied into the altitude cell of each added package,
  // and the code generation converts that cell to an integer.
  altitude_edit_->setText(QStringLiteral("0"));
  // Line breaks pasted into the field never reach a cell and the project file.
  altitude_edit_->setValidator(new LineBreakDropper(&WithoutLineBreaks, altitude_edit_));
  altitude_edit_->setFixedWidth(73);
  background_button_ = Named<QPushButton>(this, "Button3");
  background_button_->setFixedWidth(75);
  add_object_button_ = Named<QPushButton>(this, "Button1");
  delete_object_button_ = Named<QPushButton>(this, "Button6");
  for (QPushButton* button : {add_object_button_, delete_object_button_})
    button->setMinimumWidth(105);
  template_picture_ = Named<QLabel>(this, "Image0");
  template_picture_->setFixedSize(105, 105);
  template_picture_->hide();
  generate_button_ = Named<QPushButton>(this, "Button2");
  generate_button_->setMinimumWidth(145);
  insert_button_ = Named<QPushButton>(this, "InsertIntoMission");
  insert_button_->setMinimumWidth(145);
  view_ = new CompositionView(this);
  view_->setBackgroundBrush(palette().window());
  zoom_ = new ViewZoom(view_);

  single_tiles_label_ = Named<QLabel>(this, "Label1");
  single_tiles_memo_ = MakeMemo(this, "Memo2");
  poly_label_ = Named<QLabel>(this, "Label2");
  poly_memo_ = MakeMemo(this, "Memo1");
  grid_ = Named<QTableWidget>(this, "StringGrid1");
  grid_->setColumnCount(kColumnCount);
  // This one row is the empty last row, which stands below the objects and is there even when
  // there are none.
  grid_->setRowCount(1);
  for (int column = 0; column < kColumnCount; ++column) {
    grid_->setColumnWidth(column, kColumnWidths[column]);
    // Title cells without a text until the language switch gives them one.
    grid_->setHorizontalHeaderItem(column, new QTableWidgetItem(QString()));
  }
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(24);
  // As in a grid with a title row, the first row below the titles is current from the start.
  grid_->setCurrentCell(0, 0);
  grid_content_ = new CompositionGrid(grid_, composition_);
  view_->Show(composition_);
  package_panel_ = new PackageLibraryPanel(dialogs_, this);
  package_panel_->SetModel(&packages_);

  // Buttons along the top; the view takes the room the window gains.
  auto* project_column = new QVBoxLayout;
  project_column->addWidget(open_project_button_);
  project_column->addWidget(save_project_button_);
  project_column->addStretch();
  auto* altitude_column = new QVBoxLayout;
  altitude_column->setSpacing(2);
  altitude_column->addWidget(altitude_label_);
  altitude_column->addWidget(altitude_edit_);
  altitude_column->addSpacing(8);
  altitude_column->addWidget(background_button_);
  altitude_column->addStretch();
  auto* object_column = new QVBoxLayout;
  object_column->addWidget(add_object_button_);
  object_column->addStretch();
  object_column->addWidget(delete_object_button_);
  auto* top_row = new QHBoxLayout;
  top_row->addLayout(project_column);
  top_row->addSpacing(16);
  top_row->addLayout(altitude_column);
  top_row->addSpacing(16);
  top_row->addLayout(object_column);
  top_row->addStretch();
  top_row->addWidget(template_picture_, 0, Qt::AlignTop);
  auto* code_column = new QVBoxLayout;
  code_column->addWidget(generate_button_);
  code_column->addWidget(insert_button_);
  code_column->addStretch();
  top_row->addLayout(code_column);
  auto* left = new QVBoxLayout;
  left->addLayout(top_row);
  left->addWidget(view_, 1);
  left->addWidget(zoom_->Controls(this));

  // The memos and the grid keep their width and follow the right edge; the grid takes the height.
  auto* right = new QVBoxLayout;
  right->addWidget(single_tiles_label_);
  right->addWidget(single_tiles_memo_);
  right->addWidget(poly_label_);
  right->addWidget(poly_memo_);
  right->addSpacing(8);
  right->addWidget(grid_, 1);
  auto* right_panel = new QWidget(this);
  right_panel->setLayout(right);
  right->setContentsMargins(0, 0, 0, 0);
  right_panel->setFixedWidth(kRightPanelWidth);

  auto* layout = new QHBoxLayout(this);
  // The zoom must exist by now, as the menu bar is given it. The help texts are read from
  // messages_ when the lambda is called, so they follow a later language switch.
  QMenuBar* menu_bar = MakeWindowMenuBar(this, composition_.UndoStack(), zoom_, dialogs_, [this] {
    return HelpTexts{messages_.shortcuts_title, messages_.about};
  });
  layout->setMenuBar(menu_bar);
  // The menu is found by its object name, so renaming it where the menu bar is made would break
  // the lines below.
  auto* view_menu = menu_bar->findChild<QMenu*>(QStringLiteral("ViewMenu"));
  view_menu->addSeparator();
  QAction* show_packages = AddMenuItem(this, view_menu, "ShowPackagesAction");
  show_packages->setCheckable(true);
  show_packages->setChecked(true);
  connect(show_packages, &QAction::toggled, package_panel_, &QWidget::setVisible);
  // The panel's close button is the menu item's unticking.
  connect(package_panel_, &PackageLibraryPanel::Closed, show_packages,
          [show_packages] { show_packages->setChecked(false); });
  // Every change of the composition is a step of undo, and so is every undo of one; a save and an
  // opening set what counts as saved.
  connect(composition_.UndoStack(), &QUndoStack::indexChanged, this, &ComposeWindow::ShowModified);
  connect(&composition_, &CompositionModel::Saved, this, &ComposeWindow::ShowModified);
  connect(&composition_, &CompositionModel::Replaced, this, &ComposeWindow::ShowModified);
  layout->setContentsMargins(8, 8, 8, 8);
  // The Packages panel at the left, the packages dragged from it to the view beside it.
  package_panel_->setMaximumWidth(420);
  layout->addWidget(package_panel_);
  layout->addLayout(left, 1);
  layout->addWidget(right_panel);
}

void ComposeWindow::ApplyLanguage(Language language) {
  // Stored before ShowTitle reads it below, and kept so that changeEvent can take the texts of the
  // same language again.
  language_ = language;
  ApplyCaptions(this, "ComposeWindow", language);
  messages_ = MessagesFor(language);
  package_panel_->ApplyLanguage(language);
  const PackageLibraryTexts texts = PackageLibraryTextsFor(language);
  packages_.SetFailureTexts({texts.no_header, texts.no_picture});
  ShowTitle();
}

// Called again for each pointer move, as the title also carries the readout. The modified marker
// is part of the text set here, so that the state given to setWindowModified still shows after the
// title is rewritten.
void ComposeWindow::ShowTitle() {
  const QString name = language_ ? CaptionText("ComposeWindow", "Form2", *language_)
                                 : DesignedText("ComposeWindow", "Form2");
  SetTitleWithModifiedMarker(this, TitleWithReadout(name, readout_));
}

// Until ApplyLanguage has run once, language_ is empty and a language change leaves the designed
// captions as they are.
void ComposeWindow::changeEvent(QEvent* event) {
  // A catalogue installed or changed: the texts of the language chosen are taken again.
  if (event->type() == QEvent::LanguageChange && language_) ApplyLanguage(*language_);
  QWidget::changeEvent(event);
}

void ComposeWindow::HideSpareColumns() {
  grid_->setColumnHidden(kFolderColumn, true);
  grid_->setColumnHidden(kBaseNameColumn, true);
}

bool ComposeWindow::HasUnsavedChanges() const { return composition_.IsModified(); }

void ComposeWindow::ShowModified() { setWindowModified(HasUnsavedChanges()); }

// Saves to the project's own file, or asks for one when there is none. The answer comes from the
// model and not from the steps taken: a cancelled dialog or a refused line break leaves the
// composition modified, and so gives false.
bool ComposeWindow::SaveUnsavedChanges() {
  RunGuarded(dialogs_, this, [this] {
    if (composition_.ProjectFile().isEmpty()) {
      SaveProject();
    } else if (!RefusesLineBreaks()) {
      composition_.SaveProject(composition_.ProjectFile());
    }
  });
  return !HasUnsavedChanges();
}

// Counts the title row too, so that the result fits row numbers starting at 1. With no objects it
// is 2 (the titles and the empty last row), with two objects 4.
int ComposeWindow::GridRowCount() const { return grid_->rowCount() + 1; }

std::vector<CompositionRow> ComposeWindow::Rows() const { return composition_.Rows(); }

void ComposeWindow::LoadBackground(const QString& bmp_path, bool from_snapshot) {
  // The picture is read before the command is made, so if reading throws, the old background stays
  // and no undo step is left.
  CompositionBackground background{bmp_path, from_snapshot, ReadBackground(bmp_path)};
  composition_.UndoStack()->push(new compose::SetBackground(composition_, std::move(background)));
}

void ComposeWindow::FollowObjectFolder() { packages_.SetFolder(settings_.Folder(kObjectFolder)); }

// Ends the folder in a separator, because package paths are made by joining folder and name
// directly: "C:/maps" with "House" would otherwise give "C:/mapsHouse". Either kind of slash
// counts as present, and an empty folder stays empty, as a lone "/" would name the root.
void ComposeWindow::SetObjectFolder(const QString& folder) {
  QString with_separator = folder;
  if (!with_separator.isEmpty() && !with_separator.endsWith(QLatin1Char('/')) &&
      !with_separator.endsWith(QLatin1Char('\\'))) {
    with_separator += QLatin1Char('/');
  }
  settings_.SetFolder(kObjectFolder, with_separator);
  FollowObjectFolder();
}

void ComposeWindow::AddObject() {
  FileRequest request;
  request.start_folder = settings_.Folder(kObjectFolder);
  const std::optional<QString> file = dialogs_.OpenFile(this, request);
  if (!file) return;
  // Remembered before the package is read, so the next dialog starts in this folder even if adding
  // the package fails.
  settings_.SetFolder(kObjectFolder, FolderOfFile(*file));
  FollowObjectFolder();
  AddPackage(*file, view_->VisibleTopLeft());
}

// Shared by the button, the panel and drops. The picture is read before anything is pushed, and
// the new object goes in after the existing ones. Only with placed_by_pointer do the x and y cells
// take the numbers of top_left; otherwise they stay "0" although the picture lies elsewhere, which
// marks an object not yet dragged.
void ComposeWindow::AddPackage(const QString& file, QPoint top_left, bool placed_by_pointer) {
  // A package whose picture cannot be read leaves nothing behind: the last row stays empty.
  const PackageRef package = PackageOfFile(file);
  ComposedObject object;
  object.picture = ObjectPictureCache().Get(package.folder, package.name);
  object.cells = {package.name,           QStringLiteral("0"), QStringLiteral("0"),
                  altitude_edit_->text(), package.folder,      QString()};
  object.top_left = top_left;
  if (placed_by_pointer) {
    // Put in place by the pointer, as a drag puts it: the cells say where it lies.
    const ObjectPlace place = DraggedPlace(top_left);
    object.cells.x = place.x;
    object.cells.y = place.y;
  }
  object.stacking = composition_.NewStacking();
  // The row goes in above the empty last row, which the current row does not follow.
  const int current_row = grid_->currentRow();
  const int current_column = grid_->currentColumn();
  const int index = composition_.ObjectCount();
  composition_.UndoStack()->push(new compose::AddObject(composition_, index, std::move(object)));
  // Inserting above the current row pushes it down by one. In an empty composition, index and
  // current row are both 0 and the insertion would make row 1 current; going back to 0 selects the
  // object just added.
  if (current_row == index && grid_->currentRow() != current_row) {
    grid_->setCurrentCell(current_row, current_column);
  }
}

void ComposeWindow::DropPackages(const QStringList& text_paths, QPoint map_point) {
  QUndoStack* stack = composition_.UndoStack();
  if (text_paths.size() == 1) {
    AddPackage(text_paths.front(), map_point, true);
    return;
  }
  // Several packages at once are one step of undo; the ones added before a failure stay.
  stack->beginMacro(QStringLiteral("Add objects"));
  try {
    // All packages land at the same drop point, stacked on one another.
    for (const QString& path : text_paths) AddPackage(path, map_point, true);
  } catch (...) {
    // The macro must be closed on failure too: while one is open, the stack can neither undo nor
    // redo, and later commands would be drawn into this step.
    stack->endMacro();
    throw;
  }
  stack->endMacro();
}

void ComposeWindow::ChooseBackground() {
  FileRequest request;
  request.start_folder = settings_.Folder(kBackgroundFolder);
  request.filter = QStringLiteral("Bitmaps|*.bmp|All|*");
  const std::optional<QString> file = dialogs_.OpenPicture(this, request);
  if (!file) return;
  settings_.SetFolder(kBackgroundFolder, FolderOfFile(*file));
  BusyCursor busy;
  LoadBackground(*file);
}

void ComposeWindow::DeleteObject() {
  // Counted from 1, like the rows of the pictures. With two objects GridRowCount is 4 and last is
  // 3, so rows 1 and 2 can be deleted while row 3, the empty one, is refused; no current row gives
  // 0 and is refused as well.
  const int row = grid_->currentRow() + 1;
  const int last = GridRowCount() - 1;
  if (row < 1 || row >= last) {
    dialogs_.Message(this, messages_.object_not_selected);
    return;
  }
  if (!view_->Find(row)) {
    dialogs_.Message(this, messages_.compositing_error);
    return;
  }
  composition_.UndoStack()->push(new compose::RemoveObject(composition_, row - 1));
  // The object below has moved up into this row, or the empty last row if the last object went.
  // The column is -1 when no cell is current, hence the lower bound of 0.
  grid_->setCurrentCell(row - 1, std::max(grid_->currentColumn(), 0));
}

void ComposeWindow::SaveProject() {
  // Tested before the dialog, so the user is not asked for a file that would then not be written.
  if (RefusesLineBreaks()) return;
  FileRequest request;
  request.start_folder = settings_.Folder(kProjectFolder);
  request.filter = QString::fromLatin1(kProjectFilter);
  const std::optional<QString> file = dialogs_.SaveFile(this, request);
  if (!file) return;
  settings_.SetFolder(kProjectFolder, FolderOfFile(*file));
  composition_.SaveProject(ProjectFileName(*file));
}

// Tells the user of the first row found with a line break and returns true, in which case the
// caller must not save. RowWithLineBreak counts from 1 and gives 0 for none, hence the row - 1
// into the vector.
bool ComposeWindow::RefusesLineBreaks() {
  const std::vector<CompositionRow> rows = Rows();
  const int row = RowWithLineBreak(rows);
  if (row == 0) return false;
  dialogs_.Message(this, messages_.project_line_break.arg(row).arg(ShownText(rows[row - 1].name)));
  return true;
}

void ComposeWindow::OpenProject() {
  // Above 2 means that there is at least one object. A project is opened only into an empty
  // composition, so no object is lost by the Replace below.
  if (GridRowCount() > 2) {
    dialogs_.Message(this, messages_.field_not_empty);
    return;
  }
  FileRequest request;
  request.start_folder = settings_.Folder(kObjectFolder);
  const std::optional<QString> file = dialogs_.OpenFile(this, request);
  if (!file) return;
  settings_.SetFolder(kObjectFolder, FolderOfFile(*file));
  FollowObjectFolder();
  // Steps undone before the opening refer to rows the project now fills.
  composition_.UndoStack()->clear();

  BusyCursor busy;
  ProjectContent project;
  try {
    // The objects have not been touched yet, so a file that cannot be read or parsed leaves the
    // composition empty as it was.
    project = ParseProjectFile(ReadFileOrOpenError(*file));
  } catch (const Error&) {
    // A file that is no project is not taken as one.
    dialogs_.Message(this, messages_.compositing_error);
    return;
  }
  // Every row the file holds comes into the grid with its cells as read, so that a later save
  // writes all of them back. An object whose picture cannot be read stands as a placeholder, one
  // whose place is no number at 0, 0; the message lists them.
  ObjectPictureCache cache;
  QStringList failures;
  std::vector<ComposedObject> objects;
  objects.reserve(project.rows.size());
  for (const CompositionRow& cells : project.rows) {
    // The row as the user counts it, from 1, for the failure message; it equals the position this
    // object is about to take.
    const int row = static_cast<int>(objects.size()) + 1;
    ComposedObject object;
    object.cells = cells;
    QString failure;
    object.picture = PictureOrPlaceholder(cache, cells, &failure);
    if (!failure.isEmpty()) failures << failure;
    try {
      // Both cells are converted before the assignment, so a good x beside a bad y, such as "12"
      // and "abc", does not leave the object half placed.
      object.top_left = QPoint(CellToInt(cells.x), CellToInt(cells.y));
    } catch (const Error& error) {
      failures << messages_.project_row_failure.arg(row).arg(ShownText(cells.name), error.Text());
    }
    object.stacking = composition_.NewStacking();
    objects.push_back(std::move(object));
  }
  composition_.Replace(std::move(objects), *file);
  // The messages wait until the rows are in place; a file that breaks off is still loaded as far
  // as it was read.
  if (!project.complete) dialogs_.Message(this, messages_.compositing_error);
  if (!failures.isEmpty()) {
    dialogs_.Message(
        this, messages_.project_objects_not_shown + QChar('\n') + failures.join(QChar('\n')));
  }
}

void ComposeWindow::GenerateCode() {
  GeneratedCode code;
  GenerateIntoMemos(code, {});
}

// Shows the generated code in both memos and returns whether all of it was made. On a failure the
// memos still show the objects finished before it, with the count line at the head of the single
// tiles left empty, since the count is written last.
bool ComposeWindow::GenerateIntoMemos(GeneratedCode& code, const PolyNameTaken& name_taken) {
  QString failure;
  try {
    GenerateMissionCode(composition_, ReadPackageText, code, name_taken);
  } catch (const Error& error) {
    failure = GenerationFailureText(messages_.compositing_error, error.KindName(), error.Text());
  }
  ShowLines(single_tiles_memo_, code.single_tiles);
  ShowLines(poly_memo_, code.poly);
  // Told only after the memos are filled, so the partial code is already there when the message
  // appears.
  if (!failure.isEmpty()) dialogs_.Message(this, failure);
  return failure.isEmpty();
}

void ComposeWindow::InsertIntoMission() {
  // Without a receiver for the code the button does nothing. Whoever sets insert must set refusal
  // too, as it is called next without a test.
  if (!mission_insert_.insert) return;
  // Asked before the generation, so a refusal leaves the memos and the base names as they were.
  if (const std::optional<QString> refusal = mission_insert_.refusal()) {
    dialogs_.Message(this, *refusal);
    return;
  }
  GeneratedCode code;
  // The mission's names are passed on so that ordinals skip those already taken: if 01 and 02
  // would give taken names, the object gets 03. Code cut short by a failure is shown but never
  // inserted.
  if (GenerateIntoMemos(code, mission_insert_.name_taken)) mission_insert_.insert(code);
}

// Begins a possible drag; a press beside all pictures starts none. The place is noted now, because
// the moves that follow overwrite it in the model and undo needs the original.
void ComposeWindow::PointerPressed(QPoint map_point) {
  ObjectPicture* picture = view_->PictureAt(map_point);
  if (!picture) return;
  drag_picture_ = picture;
  grab_point_ = map_point - picture->MapTopLeft();
  drag_start_ = composition_.PlaceOf(picture->Row() - 1);
}

void ComposeWindow::PointerMoved(QPoint map_point) {
  readout_ = QStringLiteral("X: %1; Y: %2").arg(map_point.x()).arg(map_point.y());
  ShowTitle();
  if (!drag_picture_) return;
  // The grabbed point stays under the pointer; the object follows it, and the drag becomes one
  // step of undo when the button goes up.
  const QPoint top_left = map_point - grab_point_;
  // With the picture at (100, 50) and a press at (110, 60), the grab point is (10, 10), and a
  // pointer at (150, 90) puts the corner at (140, 80). An unchanged corner returns before moved_
  // is set, so a press without movement still counts as a click.
  if (top_left == drag_picture_->MapTopLeft()) return;
  moved_ = true;
  composition_.SetPlace(drag_picture_->Row() - 1, DraggedPlace(top_left));
}

void ComposeWindow::PointerReleased(QPoint) {
  ObjectPicture* picture = drag_picture_;
  // Cleared before anything that may throw, so that the object does not go on following the
  // pointer after a failed release.
  drag_picture_ = nullptr;
  if (!picture) return;
  if (moved_) {
    moved_ = false;
    // A whole drag is one step of undo. The cells before it may have been the "0" of an object
    // never dragged: undo gives them back as they were.
    const int index = picture->Row() - 1;
    // The second place is read back from the model, where the last move left it. Once moved_ was
    // set the step is pushed even if the drag ended where it began.
    composition_.UndoStack()->push(
        new compose::MoveObject(composition_, index, drag_start_, composition_.PlaceOf(index)));
    return;
  }
  ClickObject(picture);
}

// Makes the clicked object's row current, scrolls to it and blinks the picture. The picture is
// hidden during the marked phase, and the view is repainted at once so that each phase is seen.
void ComposeWindow::ClickObject(ObjectPicture* picture) {
  const int row = picture->Row();
  grid_->setCurrentCell(row - 1, std::max(grid_->currentColumn(), 0));
  grid_->scrollToItem(grid_->item(row - 1, 0));
  Blink([picture](bool marked) { picture->setVisible(!marked); }, [this] { view_->RepaintNow(); });
}

}  // namespace vesk
