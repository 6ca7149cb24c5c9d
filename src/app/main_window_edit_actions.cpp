// The main window's editing of the map: duplicate, delete, copy and paste tiles, add a tile, put
// object packages and the compositing window's code into the mission, and the figure panel. Each
// action is one step of undo on the mission; the views follow the mission's notices.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "app/main_window.h"
#include "compose/code_generation.h"
#include "compose/compose_window.h"
#include "imagery/stacking.h"
#include "imagery/tile_placing.h"
#include "mapview/map_surface.h"
#include "mission/commands/duplicate_tiles.h"
#include "mission/commands/edit_poly_fields.h"
#include "mission/commands/insert_statements.h"
#include "mission/commands/remove_figures.h"
#include "mission/commands/remove_tiles.h"
#include "mission/mission_edits.h"
#include "mission/mission_text.h"
#include "mission/tile_table_model.h"
#include "platform/code_page.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "widgets/dialogs.h"
#include "widgets/menu_items.h"

namespace vesk {
namespace {

// How far a duplicate's copies stand from their tiles.
constexpr int32_t kDuplicateOffset = 16;

// The name of an undo step: the English text of the control that makes it, without a mnemonic.
QString StepName(const char* form, const char* control) {
  return CaptionText(form, control, Language::kEnglish).remove(QLatin1Char('&'));
}

}  // namespace

// The result is ascending and holds only indexes below the number of tiles, so callers may index
// doc_.tiles with it unchecked. Selected rows with no tile behind them are dropped.
std::vector<int32_t> MainWindow::SelectedTiles() const {
  // The tile table's selected rows; row r of the view shows tile r.
  std::vector<int32_t> tiles;
  const int32_t count = static_cast<int32_t>(doc_.tiles.size());
  for (const QModelIndex& index : tile_grid_->selectionModel()->selectedRows()) {
    if (index.row() < count) tiles.push_back(index.row());
  }
  // selectedRows() gives no promise of row order. DeleteSelection compares neighbouring tiles and
  // SelectTiles takes the front entry as the first row, so the order is made here.
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

// Replaces the whole selection; an empty list clears it and leaves the current row where it was.
// The indexes are those of the mission as it is now, so after an edit this is called once the
// command has been pushed.
void MainWindow::SelectTiles(const std::vector<int32_t>& tiles) {
  QItemSelection selection;
  for (const int32_t tile : tiles) {
    selection.select(table_model_->index(tile, 0), table_model_->index(tile, kColFormat));
  }
  QItemSelectionModel* model = tile_grid_->selectionModel();
  if (!tiles.empty()) {
    // NoUpdate moves the current row without touching the selection, which is set in one go below.
    // The move can change the figure in the figure panel, as the panel follows the current row.
    model->setCurrentIndex(table_model_->index(tiles.front(), 0), QItemSelectionModel::NoUpdate);
    tile_grid_->scrollTo(table_model_->index(tiles.front(), 0));
  }
  // The Rows flag widens each range to the full row. SelectedTiles depends on this, because
  // selectedRows() returns only rows selected in every column.
  model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Needs the menu bar with its Edit menu, the table panel and the views to exist already: they are
// used without a null check. The last call sets the first enabled state of the actions and fills
// the panel.
void MainWindow::BuildEditActions() {
  // The selection the actions take may hold many rows.
  tile_grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* bar = findChild<QMenuBar*>(QStringLiteral("MenuBar"));
  auto* edit_menu = bar->findChild<QMenu*>(QStringLiteral("EditMenu"));
  edit_menu->addSeparator();
  // The keys work anywhere in the window; a text field keeps its own Copy, Paste and Del.
  const auto add_action = [&](const char* name, QList<QKeySequence> keys,
                              void (MainWindow::*handler)()) {
    QAction* action = AddMenuItem(this, edit_menu, name, std::move(keys));
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded(dialogs_, this, [&] { (this->*handler)(); }); });
    // Kept so that UpdateEditActions can switch all of these actions together.
    edit_actions_.push_back(action);
  };
  add_action("DuplicateAction", {QKeySequence(Qt::CTRL | Qt::Key_D)},
             &MainWindow::DuplicateSelection);
  add_action("DeleteAction", StandardKeys(QKeySequence::Delete), &MainWindow::DeleteSelection);
  add_action("CopyTilesAction", StandardKeys(QKeySequence::Copy), &MainWindow::CopySelection);
  add_action("PasteTilesAction", StandardKeys(QKeySequence::Paste), &MainWindow::PasteTiles);
  add_action("AddTileAction", {QKeySequence(Qt::Key_Insert)}, &MainWindow::AddTile);
  add_action("InsertPackageAction", {}, &MainWindow::InsertObjectPackage);

  // The figure panel: the current row's POLY, its name and X, Y, Z and h.
  figure_panel_ = new QGroupBox(table_panel_);
  figure_panel_->setObjectName(QStringLiteral("FigurePanel"));
  auto* name_label = new QLabel(figure_panel_);
  name_label->setObjectName(QStringLiteral("FigureNameLabel"));
  name_label->setTextFormat(Qt::PlainText);
  figure_name_ = new QLineEdit(figure_panel_);
  figure_name_->setObjectName(QStringLiteral("FigureName"));
  auto* grid = new QGridLayout(figure_panel_);
  grid->setContentsMargins(6, 2, 6, 4);
  grid->addWidget(name_label, 0, 0);
  // The grid has eight columns. The name field spans columns 1 to 7, and the row below holds four
  // pairs of label and field: for i = 2 the label stands in column 4 and its field in column 5.
  grid->addWidget(figure_name_, 0, 1, 1, 7);
  const char* const names[4] = {"FigureX", "FigureY", "FigureZ", "FigureH"};
  const char* const labels[4] = {"FigureXLabel", "FigureYLabel", "FigureZLabel", "FigureHLabel"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(figure_panel_);
    label->setObjectName(QString::fromLatin1(labels[i]));
    label->setTextFormat(Qt::PlainText);
    figure_fields_[i] = new QLineEdit(figure_panel_);
    figure_fields_[i]->setObjectName(QString::fromLatin1(names[i]));
    grid->addWidget(label, 1, 2 * i);
    grid->addWidget(figure_fields_[i], 1, 2 * i + 1);
  }
  for (QLineEdit* edit :
       {figure_name_, figure_fields_[0], figure_fields_[1], figure_fields_[2], figure_fields_[3]}) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
      // editingFinished also comes when a field merely loses the focus. setText resets the
      // modified flag, so values the panel filled in itself are not applied as an edit; text the
      // user typed is.
      if (edit->isModified()) RunGuarded(dialogs_, this, [this] { ApplyFigureFields(); });
    });
  }
  if (auto* panel = qobject_cast<QVBoxLayout*>(table_panel_->layout())) {
    panel->insertWidget(1, figure_panel_);
  }

  // The last position stays after the pointer leaves the map, so an action picked from the menu
  // still places its tiles where the pointer last was on the map.
  connect(map_view_, &MapSurface::PointerMoved, this,
          [this](QPoint map_point) { pointer_on_map_ = map_point; });
  connect(table_editing_box_, &QCheckBox::toggled, this, [this] { UpdateEditActions(); });
  connect(mode_tabs_, &QTabBar::currentChanged, this, [this] { UpdateEditActions(); });
  // The panel follows the current row, not the selection: with many rows selected it shows the
  // figure of the one current row.
  connect(tile_grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ShowCurrentFigure(); });
  connect(&mission_, &OpenedMission::LinesChanged, this, [this] { ShowCurrentFigure(); });
  connect(&mission_, &OpenedMission::Replaced, this, [this] {
    // The position belongs to the mission that went away. Until the pointer moves over the map
    // again, PlacePoint uses the centre of the view.
    pointer_on_map_.reset();
    UpdateEditActions();
  });
  connect(&mission_, &OpenedMission::TableReset, this, [this] { ShowCurrentFigure(); });
  // A figure's Z or h, set or undone, stacks its tiles anew.
  connect(&mission_, &OpenedMission::CellsChanged, this, [this](TileCells cells) {
    if (cells.Has(kColObject)) RestackMap();
  });
  UpdateEditActions();
}

// Does nothing until the compositing window exists, so it has to be called after that window is
// made. The three callbacks capture this window and read the mission at the time of each call, so
// they also see what was inserted since.
void MainWindow::ConnectMissionInsert() {
  if (!compose_window_) return;
  ComposeWindow::MissionInsert target;
  target.refusal = [this] { return InsertRefusal(); };
  target.name_taken = [this](std::string_view name) { return PolyNameTaken(name); };
  target.insert = [this](const GeneratedCode& code) { InsertGeneratedCode(code); };
  compose_window_->SetMissionInsert(std::move(target));
}

// Every editing action asks this again at its start, although its menu item is disabled while it
// is false, because some of them can be reached without the menu item.
bool MainWindow::EditingOn() const {
  return table_editing_box_->isChecked() && !extraction_mode_ && !doc_.path.isEmpty();
}

void MainWindow::UpdateEditActions() {
  const bool on = EditingOn();
  for (QAction* action : edit_actions_) action->setEnabled(on);
  ShowCurrentFigure();
}

// Gives a point in map coordinates. Without a known pointer position it takes the middle of the
// visible part; mapToScene accounts for scroll and zoom.
QPoint MainWindow::PlacePoint() const {
  if (pointer_on_map_) return *pointer_on_map_;
  return map_view_->mapToScene(map_view_->viewport()->rect().center()).toPoint();
}

// A row without a figure, or no current row, falls back to the mission's last figure. With three
// figures that is index 2; with none the result is -1, which callers must expect.
int32_t MainWindow::CurrentPoly() const {
  const int row = tile_grid_->currentIndex().row();
  if (row >= 0 && static_cast<size_t>(row) < doc_.tiles.size()) {
    const int32_t poly = doc_.tiles[static_cast<size_t>(row)].poly;
    if (poly >= 0) return poly;
  }
  return static_cast<int32_t>(doc_.polys.size()) - 1;
}

// Returns the text to show the user, or nullopt when statements may go in. The checks run from the
// broadest cause to the narrowest, so a missing mission is named before the editing box is.
std::optional<QString> MainWindow::InsertRefusal() const {
  if (doc_.path.isEmpty()) return edit_texts_.no_mission;
  if (!table_editing_box_->isChecked()) return edit_texts_.editing_off;
  // An open that stopped at a conversion error left the table short of the index: its last row
  // is one the fill did not reach (no Object value), or rows are missing.
  const size_t tiles = doc_.tiles.size();
  // Table row n + 1 belongs to tile n. Five tiles therefore need a row count of 6 and an Object
  // value in row 5. A mission without tiles has no such row to look at and passes at once.
  const bool whole = tiles == 0 || (static_cast<size_t>(table_.RowCount() - 1) == tiles &&
                                    !table_.Cell(table_.RowCount() - 1, kColObject).empty());
  if (whole) return std::nullopt;
  const std::optional<size_t> line = LineWhereOpenStopped();
  return edit_texts_.open_stopped.arg(line ? QString::number(*line) : QStringLiteral("?"));
}

// Compares the name byte for byte, so case matters, and in the mission's code page: the caller
// passes encoded bytes, not interface text.
bool MainWindow::PolyNameTaken(std::string_view name) const {
  return std::any_of(doc_.polys.begin(), doc_.polys.end(),
                     [name](const TAPoly& poly) { return poly.name == name; });
}

// The common end of pasting, adding a tile and inserting generated code: one undo step, then the
// new tiles selected and the map centred on the first. A negative `at` means the end of the
// mission.
void MainWindow::InsertAndSelect(int32_t at, std::vector<std::string> statements,
                                 const QString& step) {
  // Nothing to put in (an empty composition) is no step of undo.
  if (std::all_of(statements.begin(), statements.end(),
                  [](const std::string& text) { return TrimView(text).empty(); })) {
    return;
  }
  const int32_t line = at < 0 ? static_cast<int32_t>(doc_.lines.size()) : at;
  // The first new tile takes the place of the first tile at or after the line.
  const auto first = std::lower_bound(doc_.tiles.begin(), doc_.tiles.end(), line,
                                      [](const TATile& tile, int32_t l) { return tile.line < l; });
  const int32_t first_tile = static_cast<int32_t>(first - doc_.tiles.begin());
  const size_t tiles_before = doc_.tiles.size();
  auto* command = new InsertStatements(mission_, line, std::move(statements));
  command->setText(step);
  // The stack takes ownership of the command and runs it at once, so doc_ and the table already
  // hold the new statements on the next line.
  mission_.UndoStack().push(command);
  // Counted from the document and not from the statements, because a statement need not be a tile:
  // POLY code brings other lines too.
  const int32_t added = static_cast<int32_t>(doc_.tiles.size() - tiles_before);
  std::vector<int32_t> tiles;
  for (int32_t tile = first_tile; tile < first_tile + added; ++tile) tiles.push_back(tile);
  SelectTiles(tiles);
  if (!tiles.empty()) {
    const TileRow row = table_.Row(tiles.front() + 1);
    int32_t x = 0;
    int32_t y = 0;
    // Coordinates that do not read as integers leave the view where it is; the insertion stands
    // all the same.
    if (TryStrToInt(row[kColX], x) && TryStrToInt(row[kColY], y)) map_view_->centerOn(x, y);
  }
}

void MainWindow::DuplicateSelection() {
  if (!EditingOn()) return;
  const std::vector<int32_t> tiles = SelectedTiles();
  if (tiles.empty()) return;
  auto* command = new DuplicateTiles(mission_, tiles, kDuplicateOffset, kDuplicateOffset);
  command->setText(StepName("MainWindow", "DuplicateAction"));
  mission_.UndoStack().push(command);
  // The copies become the selection, so repeating the action copies the copies: a tile at x = 100
  // gives one at 116, then one at 132.
  SelectTiles(DuplicateTiles::CopiesOf(tiles));
}

// Asks the user only when at least one figure is selected whole. With tiles 4 and 5 selected of a
// figure that owns 4, 5 and 6, no question comes and just the two tiles are removed.
void MainWindow::DeleteSelection() {
  if (!EditingOn()) return;
  const std::vector<int32_t> tiles = SelectedTiles();
  if (tiles.empty()) return;
  // A figure counts as selected when every one of its tiles is.
  const std::unordered_set<int32_t> selected(tiles.begin(), tiles.end());
  std::vector<int32_t> figures;
  QStringList names;
  for (const int32_t tile : tiles) {
    const int32_t poly = doc_.tiles[static_cast<size_t>(tile)].poly;
    // Tiles arrive in ascending order, so a figure's tiles follow each other and comparing with
    // the last figure found is enough to list it once.
    if (poly < 0 || (!figures.empty() && figures.back() == poly)) continue;
    const std::vector<int32_t>& own = doc_.polys[static_cast<size_t>(poly)].tiles;
    if (std::all_of(own.begin(), own.end(), [&](int32_t t) { return selected.contains(t); })) {
      figures.push_back(poly);
      names << QStringLiteral("\"%1\"").arg(
          DecodeCp1251(doc_.polys[static_cast<size_t>(poly)].name));
    }
  }
  QUndoCommand* command = nullptr;
  if (!figures.empty()) {
    const int choice =
        dialogs_.Choose(this, edit_texts_.delete_figures.arg(names.join(QStringLiteral(", "))),
                        {edit_texts_.delete_figures_choice, edit_texts_.delete_tiles_choice,
                         edit_texts_.cancel_choice});
    // Every answer except the first two ends the action with nothing changed; no command exists
    // yet at this point.
    if (choice != 0 && choice != 1) return;
    if (choice == 0) {
      std::vector<int32_t> others;
      for (const int32_t tile : tiles) {
        const int32_t poly = doc_.tiles[static_cast<size_t>(tile)].poly;
        // Tiles of partly selected figures and tiles without a figure (-1) still have to go, and
        // are handed over separately. The binary search needs `figures` ascending, which follows
        // from the ascending tiles as long as figures are numbered in tile order.
        if (!std::binary_search(figures.begin(), figures.end(), poly)) others.push_back(tile);
      }
      command = new RemoveFigures(mission_, figures, others);
    }
  }
  // Reached with no command when no figure was selected whole or when the user chose to delete the
  // tiles only.
  if (!command) command = new RemoveTiles(mission_, tiles);
  command->setText(StepName("MainWindow", "DeleteAction"));
  mission_.UndoStack().push(command);
  // The indexes now name other tiles, so a selection left standing would let a second Delete take
  // tiles nobody picked.
  tile_grid_->selectionModel()->clearSelection();
}

void MainWindow::CopySelection() {
  if (!EditingOn()) return;
  const std::vector<int32_t> tiles = SelectedTiles();
  if (tiles.empty()) return;
  // The clipboard gets Unicode text decoded from the mission's code page, and PasteTiles encodes
  // it back. With nothing selected the clipboard keeps what it had.
  QApplication::clipboard()->setText(DecodeCp1251(TileLinesText(mission_, tiles)));
}

void MainWindow::PasteTiles() {
  if (!EditingOn()) return;
  if (const std::optional<QString> refusal = InsertRefusal()) {
    dialogs_.Message(this, *refusal);
    return;
  }
  const QString text = QApplication::clipboard()->text();
  const std::optional<std::string> bytes = EncodeCp1251(text);
  // The whole clipboard text is converted before the tile statements are picked out of it, so a
  // character the code page lacks refuses the paste even if it stands outside any tile.
  if (!bytes) {
    dialogs_.Message(this, messages_.encoding_refused.arg(text));
    return;
  }
  std::vector<std::string> statements = TileStatementsIn(*bytes);
  if (statements.empty()) {
    ShowStatus(edit_texts_.nothing_to_paste);
    return;
  }
  const QPoint at = PlacePoint();
  statements = MovedToPoint(std::move(statements), at.x(), at.y());
  // Taken now because the statements are moved away in the next call.
  const size_t count = statements.size();
  InsertAndSelect(LineAfterTilesOf(doc_, CurrentPoly()), std::move(statements),
                  StepName("MainWindow", "PasteTilesAction"));
  ShowStatus(edit_texts_.tiles_pasted.arg(count));
}

void MainWindow::AddTile() {
  if (!EditingOn()) return;
  if (const std::optional<QString> refusal = InsertRefusal()) {
    dialogs_.Message(this, *refusal);
    return;
  }
  const QString game_folder = settings_.Folder(kGameFolder);
  FileRequest request;
  request.start_folder = game_folder;
  request.filter = edit_texts_.picture_filter;
  const std::optional<QString> picture = dialogs_.OpenPicture(this, request);
  if (!picture) return;
  // The file field names the picture inside the game folder, with "\" between folders.
  const QString relative =
      QDir(game_folder).relativeFilePath(QFileInfo(*picture).absoluteFilePath());
  // A picture in another folder tree gives a path that starts with "..", and one on another drive
  // gives an absolute path. An empty setting is refused too, since QDir would then mean the
  // working directory.
  if (game_folder.isEmpty() || relative.startsWith(QStringLiteral("..")) ||
      QDir::isAbsolutePath(relative)) {
    dialogs_.Message(this, edit_texts_.picture_outside_game_folder.arg(*picture));
    return;
  }
  QString field = relative;
  field.replace(QLatin1Char('/'), QLatin1Char('\\'));
  // A picture with its mask beside it (or the mask itself) is an RLE tile, as the load reads one:
  // NAME.BMP with NAME.MASK.BMP.
  const QString mask_ending = QStringLiteral(".MASK.BMP");
  const QString bmp_ending = QStringLiteral(".BMP");
  // The mask ending is tested first because it ends in ".BMP" as well. HOUSE.MASK.BMP becomes
  // HOUSE.RLE; HOUSE.BMP becomes HOUSE.RLE only if HOUSE.MASK.BMP is found in the game folder, and
  // otherwise keeps its name.
  if (field.endsWith(mask_ending, Qt::CaseInsensitive)) {
    field = field.chopped(mask_ending.size()) + QStringLiteral(".RLE");
  } else if (field.endsWith(bmp_ending, Qt::CaseInsensitive) &&
             FindInFolder(game_folder, field.chopped(bmp_ending.size()) + mask_ending)) {
    field = field.chopped(bmp_ending.size()) + QStringLiteral(".RLE");
  }
  const std::optional<std::string> bytes = EncodeCp1251(field);
  // The name becomes part of a statement's text, where quotes and commas have a meaning of their
  // own, so a name that contains either is refused.
  if (!bytes || bytes->find_first_of("\",") != std::string::npos) {
    dialogs_.Message(this, messages_.picture_name_refused.arg(field));
    return;
  }
  const QPoint at = PlacePoint();
  InsertAndSelect(LineAfterTilesOf(doc_, CurrentPoly()), {NewTileStatement(*bytes, at.x(), at.y())},
                  StepName("MainWindow", "AddTileAction"));
}

void MainWindow::InsertObjectPackage() {
  if (!EditingOn()) return;
  if (const std::optional<QString> refusal = InsertRefusal()) {
    dialogs_.Message(this, *refusal);
    return;
  }
  FileRequest request;
  request.start_folder = settings_.Folder(kObjectFolder);
  request.filter = edit_texts_.package_filter;
  const std::optional<QString> file = dialogs_.OpenFile(this, request);
  if (!file) return;
  // Remembered before the package is read, so the next file dialog starts in this folder even if
  // the insertion fails.
  settings_.SetFolder(kObjectFolder, FolderOfFile(*file));
  InsertPackageAt(*file, PlacePoint());
}

void MainWindow::InsertPackageAt(const QString& file, QPoint at) {
  if (!EditingOn()) return;
  if (const std::optional<QString> refusal = InsertRefusal()) {
    dialogs_.Message(this, *refusal);
    return;
  }
  // As the compositing window adds it: the package name is the file's name without its last four
  // characters, and the object stands at `at` with altitude 0.
  const QFileInfo info(file);
  CompositionRow row;
  // chopped() must not be asked for more characters than there are, hence the minimum: "BARN.OBJ"
  // gives "BARN", and a name of three characters gives an empty one.
  row.name = info.fileName().chopped(std::min<qsizetype>(4, info.fileName().size()));
  row.x = QString::number(at.x());
  row.y = QString::number(at.y());
  row.altitude = QStringLiteral("0");
  row.folder = info.absolutePath() + QLatin1Char('/');
  GeneratedCode code;
  try {
    // The code is generated in full before the mission is touched, so a package that fails here
    // leaves no half-made insertion and no undo step.
    GenerateMissionCode({row}, ReadPackageText, code,
                        [this](std::string_view name) { return PolyNameTaken(name); });
  } catch (const Error& error) {
    dialogs_.Message(this, edit_texts_.package_unread.arg(error.Text()));
    return;
  }
  InsertGeneratedCode(code);
}

void MainWindow::InsertGeneratedCode(const GeneratedCode& code) {
  if (const std::optional<QString> refusal = InsertRefusal()) {
    dialogs_.Message(this, *refusal);
    return;
  }
  std::vector<std::string> statements;
  // The single TILE statements (below their count line), then the POLY code.
  if (!code.single_tiles.empty()) {
    // The first entry is the count line and is skipped: three entries give two statements. The
    // check for empty keeps begin() + 1 inside the vector.
    statements.assign(code.single_tiles.begin() + 1, code.single_tiles.end());
  }
  statements.insert(statements.end(), code.poly.begin(), code.poly.end());
  const size_t polys_before = doc_.polys.size();
  const size_t tiles_before = doc_.tiles.size();
  InsertAndSelect(-1, std::move(statements), StepName("ComposeWindow", "InsertIntoMission"));
  // The counts are differences in the document, so an empty composition, which InsertAndSelect
  // ignores, reports 0 and 0.
  ShowStatus(edit_texts_.inserted.arg(doc_.polys.size() - polys_before)
                 .arg(doc_.tiles.size() - tiles_before));
}

void MainWindow::ShowCurrentFigure() {
  const int32_t poly = doc_.path.isEmpty() ? -1 : CurrentPoly();
  figure_panel_->setEnabled(EditingOn() && poly >= 0);
  QLineEdit* const edits[5] = {figure_name_, figure_fields_[0], figure_fields_[1],
                               figure_fields_[2], figure_fields_[3]};
  // Emptied first, so that numbers of the figure shown before cannot remain when the new one's
  // cannot be read.
  for (QLineEdit* edit : edits) edit->clear();
  if (poly < 0) return;
  const std::string_view line = doc_.lines[static_cast<size_t>(doc_.polys[poly].line)];
  // The name is read apart from the numbers and so still appears when one of them is faulty.
  figure_name_->setText(DecodeCp1251(ReadPolyName(line)));
  try {
    const PolyFields fields = ReadPolyFields(line);
    const int32_t values[4] = {fields.x, fields.y, fields.z, fields.h};
    for (int i = 0; i < 4; ++i) figure_fields_[i]->setText(QString::number(values[i]));
  } catch (const Error&) {
    // A field that is no integer: the numbers stay empty; the Problems panel names it.
  }
}

// Checks the name first, and on a refusal puts the mission's own values back into the fields. The
// fields are written together as one undo step.
void MainWindow::ApplyFigureFields() {
  const int32_t poly = CurrentPoly();
  if (!EditingOn() || poly < 0) return;
  const std::optional<std::string> name = EncodeCp1251(figure_name_->text());
  if (!name) {
    dialogs_.Message(this, messages_.name_not_encodable.arg(figure_name_->text()));
    ShowCurrentFigure();
    return;
  }
  if (name->find_first_of("\",") != std::string::npos) {
    dialogs_.Message(this, messages_.name_quote_or_comma);
    ShowCurrentFigure();
    return;
  }
  PolyFields fields;
  fields.name = *name;
  int32_t* const values[4] = {&fields.x, &fields.y, &fields.z, &fields.h};
  for (int i = 0; i < 4; ++i) *values[i] = StrToInt(figure_fields_[i]->text().toStdString());
  const std::string_view line = doc_.lines[static_cast<size_t>(doc_.polys[poly].line)];
  // Compared with the mission's line, so retyping the same values makes no undo step.
  if (ReadPolyFields(line) == fields) return;
  auto* command = new EditPolyFields(mission_, poly, fields);
  command->setText(StepName("MainWindow", "FigurePanel"));
  mission_.UndoStack().push(command);
  ShowCurrentFigure();
}

void MainWindow::RestackMap() {
  // Tiles without a picture take part with (-1, 0), as in the load.
  const int32_t count = static_cast<int32_t>(doc_.tiles.size());
  // One entry per tile, at the tile's own index, so that every tile keeps its place in the order
  // even when it has no picture or its Object value is not an integer.
  std::vector<StackEntry> entries(static_cast<size_t>(count), StackEntry{-1, 0});
  for (int32_t tile = 0; tile < count; ++tile) {
    int32_t object = 0;
    if (map_view_->Find(TilePicture::Role::kImage, tile) &&
        TryStrToInt(table_.Cell(tile + 1, kColObject), object)) {
      entries[static_cast<size_t>(tile)] = {tile, object};
    }
  }
  // The same order goes to both views, which keeps the extraction copies stacked like the map.
  StackTilePictures(OrderStacking(std::move(entries)), map_view_->Stack(),
                    &extraction_view_->Stack());
  map_view_->viewport()->update();
}

}  // namespace vesk
