// The main window's map while it is edited: selecting tiles and figures on the map and in the
// table, moving them, and the map following the mission's tiles as they are moved, inserted and
// removed.

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <tuple>
#include <unordered_map>

#include "app/main_window.h"
#include "mapview/map_surface.h"
#include "mission/commands/offset_tiles.h"
#include "mission/tile_selection.h"
#include "mission/tile_table_model.h"
#include "platform/integer_text.h"
#include "platform/shown_text.h"
#include "shared/captions.h"
#include "widgets/dialogs.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

}  // namespace

// Wires the map, the table and the mission to one TileSelection. Both views change the selection
// and are redrawn from its Changed signal, so neither has to know the other. The connections use
// the grid's selection model, the map view and the undo stack at once, so these must be built
// before this is called.
void MainWindow::BuildMapEditing() {
  selection_ = new TileSelection(mission_, this);
  map_view_->SetSelection(selection_);
  connect(selection_, &TileSelection::Changed, this, [this] {
    // moving_ is set while MoveSelection pushes its command. A selection change at another time
    // ends the run of arrow presses, so the next press gets a new run number.
    if (!moving_) arrow_run_ = 0;
    ShowSelectionInTable();
    map_view_->viewport()->update();
  });
  connect(tile_grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { TakeTableSelection(); });
  // The grid's model is reset with the table: its selection model stays.
  const auto guarded = [this](auto handler) {
    // The generic lambda forwards whatever arguments the signal carries, so one wrapper serves
    // handlers with different signatures.
    return [this, handler](auto&&... args) {
      RunGuarded(dialogs_, this, [&] { (this->*handler)(args...); });
    };
  };
  connect(map_view_, &MapSurface::EditPressed, this, guarded(&MainWindow::MapEditPressed));
  connect(map_view_, &MapSurface::EditClicked, this, guarded(&MainWindow::MapEditClicked));
  connect(map_view_, &MapSurface::SelectionDragged, this, guarded(&MainWindow::DragSelection));
  // With the run number at 0, DragSelection ignores further offsets until a press in
  // MapEditPressed starts a new drag.
  connect(map_view_, &MapSurface::SelectionDropped, this, [this] { drag_run_ = 0; });
  connect(map_view_, &MapSurface::BandSelected, this, guarded(&MainWindow::SelectInBand));
  connect(map_view_, &MapSurface::StackPicked, this, guarded(&MainWindow::PickFromStack));
  connect(map_view_, &MapSurface::MoveKeyPressed, this, guarded(&MainWindow::NudgeSelection));
  connect(map_view_, &MapSurface::ClearKeyPressed, selection_, &TileSelection::Clear);
  connect(map_view_, &MapSurface::SelectAllKeyPressed, selection_, &TileSelection::SelectAll);
  // Undo and redo end a run of arrow presses.
  connect(&mission_.UndoStack(), &QUndoStack::indexChanged, this, [this] {
    // A push by MoveSelection changes the index too; moving_ keeps that push from ending the run
    // it belongs to.
    if (!moving_) arrow_run_ = 0;
  });
  connect(&mission_, &OpenedMission::TilesPlaced, this, &MainWindow::PlaceMovedTiles);
  // Tiles came, went or moved (one by one, or many at once with the table reset): once the lines
  // have settled, the map's pictures follow their tiles by identity.
  for (const auto signal : {&OpenedMission::TilesInserted, &OpenedMission::TilesRemoved}) {
    // These signals only set a flag. The pictures are renumbered once, in FollowChangedLines,
    // however many signals one change sends.
    connect(&mission_, signal, this, [this] { map_tiles_changed_ = true; });
  }
  connect(&mission_, &OpenedMission::TilesMoved, this, [this] { map_tiles_changed_ = true; });
  connect(&mission_, &OpenedMission::TableReset, this, [this] { map_tiles_changed_ = true; });
  // The ids belong to the mission that was replaced. RememberMapTiles fills the list again after
  // the new mission's pictures are loaded.
  connect(&mission_, &OpenedMission::Replaced, this, [this] { map_tile_ids_.clear(); });
  connect(&mission_, &OpenedMission::LinesChanged, this, &MainWindow::FollowChangedLines);

  if (auto* edit = findChild<QMenu*>(QStringLiteral("EditMenu"))) {
    edit->addSeparator();
    select_figure_action_ = edit->addAction(DesignedText("MainWindow", "SelectFigureAction"));
    select_figure_action_->setObjectName(QStringLiteral("SelectFigureAction"));
    connect(select_figure_action_, &QAction::triggered, this,
            [this] { RunGuarded(dialogs_, this, [this] { SelectCurrentFigure(); }); });
  }
  // Comes last so that the menu action, if it was made, also starts with the enabled state that
  // fits the editing box.
  UpdateMapEditing();
}

bool MainWindow::EditsMap() const { return table_editing_box_->isChecked() && !extraction_mode_; }

// Run whenever something EditsMap depends on changes. When editing ends the selection is cleared,
// and the Changed signal then takes the marks off the table rows as well.
void MainWindow::UpdateMapEditing() {
  const bool editing = EditsMap();
  map_view_->SetEditing(editing);
  tile_grid_->setSelectionMode(editing ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
  if (select_figure_action_) select_figure_action_->setEnabled(editing);
  if (!editing) selection_->Clear();
}

// Moves the grid's current cell without touching the selected rows: NoUpdate leaves them as they
// are, and showing_selection_ makes TakeTableSelection ignore signals sent meanwhile. The earlier
// flag value is put back, not false, so the call can be nested in another guarded step.
void MainWindow::MakeTileRowCurrent(int tile) {
  const QModelIndex index = table_model_->index(tile, 0);
  const bool was = std::exchange(showing_selection_, true);
  tile_grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  showing_selection_ = was;
  tile_grid_->scrollTo(index);
}

// An outline wins over a picture when both are given. Pressing a figure, or a tile without Ctrl,
// prepares a drag; toggling a tile with Ctrl and pressing empty ground return before that.
void MainWindow::MapEditPressed(TilePicture* picture, int32_t outline,
                                Qt::KeyboardModifiers modifiers) {
  arrow_run_ = 0;
  const bool adding = modifiers & Qt::ControlModifier;
  if (outline >= 0) {
    const auto& outlines = Geometry().Outlines();
    if (static_cast<size_t>(outline) >= outlines.size()) return;
    selection_->SelectFigure(outlines[static_cast<size_t>(outline)].poly, adding);
  } else if (picture) {
    const int tile = picture->Tile();
    if (adding) {
      selection_->Toggle(tile);
      return;
    }
    // A press on a tile that is already selected keeps the whole selection, so the group can be
    // dragged. With tiles 3, 4 and 5 selected, pressing 4 and dragging moves all three; a plain
    // click on 4 is narrowed to that tile in MapEditClicked.
    if (!selection_->Contains(tile)) {
      const int32_t only[] = {tile};
      selection_->Select(only);
    }
  } else {
    if (!adding) selection_->Clear();
    return;
  }
  // dragged_ is the part of the drag already applied. It starts at zero along with a fresh run
  // number, which sets this drag's commands apart from those of earlier moves.
  dragged_ = QPoint();
  drag_run_ = next_move_run_++;
  map_view_->BeginDrag();
}

void MainWindow::MapEditClicked(TilePicture* picture, int32_t outline,
                                Qt::KeyboardModifiers modifiers) {
  // The press has already toggled the tile or added the figure, so selecting here would undo that;
  // only the current row follows.
  if (modifiers & Qt::ControlModifier) {
    if (picture) MakeTileRowCurrent(picture->Tile());
    return;
  }
  if (outline >= 0) {
    // The figure stays selected; its first tile's row is shown and its tiles blink, as without
    // editing.
    const auto& outlines = Geometry().Outlines();
    if (static_cast<size_t>(outline) >= outlines.size()) return;
    const std::vector<int32_t>& tiles =
        doc_.polys[static_cast<size_t>(outlines[static_cast<size_t>(outline)].poly)].tiles;
    // A POLY can have no tiles, and front() on an empty list is undefined.
    if (tiles.empty()) return;
    MakeTileRowCurrent(tiles.front());
    std::vector<TilePicture*> blinking;
    for (const int32_t k : tiles) {
      TilePicture* image = map_view_->Find(Role::kImage, k);
      if (image && image->isVisible()) blinking.push_back(image);
    }
    map_view_->BlinkPictures(blinking);
    return;
  }
  if (!picture) return;
  // A click selects the tile alone, makes its row current and blinks it.
  const int32_t only[] = {picture->Tile()};
  selection_->Select(only);
  MakeTileRowCurrent(picture->Tile());
  TilePicture* const blinking[] = {picture};
  map_view_->BlinkPictures(blinking);
}

// Pushes one move of the selected tiles and figures and returns the offset the command reports.
// When the command moves nothing, no undo step is pushed and the result is a zero offset.
QPoint MainWindow::MoveSelection(int64_t dx, int64_t dy, uint64_t run) {
  const std::vector<int32_t> tiles = selection_->Tiles();
  const std::vector<int32_t> polys = selection_->Polys();
  auto command = std::make_unique<OffsetTiles>(mission_, tiles, polys, dx, dy, run);
  if (!command->Moves()) return {};
  // Read before the push: the undo stack takes ownership and deletes a command that it merges into
  // the previous one.
  const QPoint made(static_cast<int>(command->Dx()), static_cast<int>(command->Dy()));
  command->setText(QStringLiteral("Move"));
  const bool was = std::exchange(moving_, true);
  mission_.UndoStack().push(command.release());
  moving_ = was;
  return made;
}

// The offset counts from the press, not from the last call, so only the difference is moved. After
// (5, 0), an offset of (8, 0) moves by 3. The sum grows by what was really made: if that step made
// only 2, dragged_ is 7 and the next call asks for the rest.
void MainWindow::DragSelection(QPoint offset) {
  if (drag_run_ == 0) return;
  dragged_ += MoveSelection(offset.x() - dragged_.x(), offset.y() - dragged_.y(), drag_run_);
}

void MainWindow::NudgeSelection(int dx, int dy) {
  QUndoStack& stack = mission_.UndoStack();
  // The run continues only while the stack stands where the last arrow move left it. Another index
  // means that something else was done, undone or redone in between.
  if (arrow_run_ == 0 || stack.index() != arrow_run_index_) arrow_run_ = next_move_run_++;
  const uint64_t run = arrow_run_;
  MoveSelection(dx, dy, run);
  // The number is written back from the local copy, so a reset during the move does not split the
  // run. The index is read after the push, for the next press to compare with.
  arrow_run_ = run;
  arrow_run_index_ = stack.index();
}

// With Ctrl the touched tiles join the selection; otherwise they replace it, even when the band
// touches none.
void MainWindow::SelectInBand(QRect area, Qt::KeyboardModifiers modifiers) {
  arrow_run_ = 0;
  const std::vector<int32_t> tiles = map_view_->TilesTouching(area);
  if (modifiers & Qt::ControlModifier) {
    selection_->Add(tiles);
  } else {
    selection_->Select(tiles);
  }
}

// Steps through the tiles lying under one point. Repeated picks there with tiles 7, 4 and 2 select
// 7, 4, 2 and then 7 again.
void MainWindow::PickFromStack(QPoint map_point) {
  std::vector<int32_t> tiles = map_view_->TilesUnder(map_point);
  if (tiles.empty()) {
    stack_pick_tiles_.clear();
    status_bar_->clearMessage();
    return;
  }
  // The tile list is compared as well as the point. If a tile was moved, added or removed there,
  // the picking starts over, and the kept index stays within the list.
  if (map_point == stack_pick_point_ && tiles == stack_pick_tiles_) {
    stack_pick_index_ = (stack_pick_index_ + 1) % tiles.size();
  } else {
    stack_pick_index_ = 0;
  }
  stack_pick_point_ = map_point;
  stack_pick_tiles_ = std::move(tiles);
  const int32_t tile = stack_pick_tiles_[stack_pick_index_];
  const int32_t only[] = {tile};
  selection_->Select(only);
  MakeTileRowCurrent(tile);
  // A negative poly marks a tile that stands before every POLY; its figure name is shown empty.
  const int32_t poly = doc_.tiles[static_cast<size_t>(tile)].poly;
  const QString poly_name =
      poly >= 0 ? ShownName(doc_.polys[static_cast<size_t>(poly)].name) : QString();
  status_bar_->showMessage(messages_.stack_pick.arg(stack_pick_index_ + 1)
                               .arg(stack_pick_tiles_.size())
                               .arg(ShownName(table_.Cell(tile + 1, kColFile)))
                               .arg(tile + 1)
                               .arg(poly_name));
}

void MainWindow::SelectCurrentFigure() {
  if (!EditsMap()) return;
  const int row = tile_grid_->currentIndex().row();
  if (row < 0 || static_cast<size_t>(row) >= doc_.tiles.size()) return;
  const int32_t poly = doc_.tiles[static_cast<size_t>(row)].poly;
  if (poly >= 0) selection_->SelectFigure(poly);
}

// Marks the selected tiles' rows, one range for each run of neighbours: tiles 2, 3, 4 and 7 give
// the ranges 2 to 4 and 7 to 7. It does nothing while the selection is being taken from the table,
// which would otherwise be rewritten under the user's hand.
void MainWindow::ShowSelectionInTable() {
  if (showing_selection_) return;
  const bool was = std::exchange(showing_selection_, true);
  QItemSelection rows;
  const int last_column = kTileColumnCount - 1;
  const std::vector<int32_t> tiles = selection_->Tiles();
  for (size_t i = 0; i < tiles.size();) {
    size_t end = i + 1;
    while (end < tiles.size() && tiles[end] == tiles[end - 1] + 1) ++end;
    rows.select(table_model_->index(tiles[i], 0), table_model_->index(tiles[end - 1], last_column));
    i = end;
  }
  tile_grid_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  showing_selection_ = was;
}

void MainWindow::TakeTableSelection() {
  if (showing_selection_ || !EditsMap()) return;
  const bool was = std::exchange(showing_selection_, true);
  std::vector<int32_t> tiles;
  const auto tile_count = static_cast<int>(doc_.tiles.size());
  for (const QItemSelectionRange& range : tile_grid_->selectionModel()->selection()) {
    // Rows past the last tile are left out, since the selection's numbers are used to index
    // doc_.tiles.
    for (int row = range.top(); row <= range.bottom() && row < tile_count; ++row) {
      tiles.push_back(row);
    }
  }
  // Ranges may share rows: 2 to 4 and 4 to 5 give 2, 3, 4, 4, 5, which becomes 2, 3, 4, 5. The
  // sorted order also lets ShowSelectionInTable join neighbours.
  std::sort(tiles.begin(), tiles.end());
  tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
  selection_->Select(tiles);
  showing_selection_ = was;
}

void MainWindow::PlaceMovedTiles(const std::vector<int32_t>& tiles,
                                 const std::vector<std::pair<int32_t, int32_t>>& places) {
  const HeldChanges hold(&map_view_->Stack());
  for (size_t i = 0; i < tiles.size(); ++i) {
    const int32_t tile = tiles[i];
    TilePicture* picture = map_view_->Find(Role::kImage, tile);
    if (!picture) continue;
    int32_t x = 0;
    int32_t y = 0;
    // places is either empty or runs parallel to tiles. When it is empty the coordinates come from
    // the table, where tile n is in row n + 1; a cell that is not a whole number leaves the
    // picture where it is.
    if (!places.empty()) {
      std::tie(x, y) = places[i];
    } else if (!TryStrToInt(table_.Cell(tile + 1, kColX), x) ||
               !TryStrToInt(table_.Cell(tile + 1, kColY), y)) {
      continue;
    }
    picture->SetGeometry(x, y, picture->Width(), picture->Height());
  }
  map_view_->UpdateScrollRange();
}

// new_number is indexed by the old tile number and holds the new one, or -1 for a tile that is
// gone. Both views are renumbered together, so they agree on which tile a picture belongs to.
void MainWindow::RenumberMapTiles(const std::vector<int32_t>& new_number, int32_t count) {
  for (MapSurface* view : {map_view_, extraction_view_}) {
    const HeldChanges hold(&view->Stack());
    view->Stack().RenumberTiles(new_number, count);
  }
  map_view_->UpdateScrollRange();
  extraction_view_->UpdateScrollRange();
}

// Records which tile identity each picture number stands for, the state FollowChangedLines
// compares with later. The flag is cleared because the map now matches the mission.
void MainWindow::RememberMapTiles() {
  map_tiles_changed_ = false;
  const auto tiles = static_cast<int32_t>(doc_.tiles.size());
  map_tile_ids_.resize(static_cast<size_t>(tiles));
  for (int32_t tile = 0; tile < tiles; ++tile) {
    map_tile_ids_[static_cast<size_t>(tile)] = mission_.TileId(tile);
  }
}

void MainWindow::FollowChangedLines() {
  // (The outlines and the TILE lines box follow the lines in main_window_files.cpp.)
  if (!std::exchange(map_tiles_changed_, false)) return;
  const auto tiles = static_cast<int32_t>(doc_.tiles.size());
  if (tiles == 0) {
    map_tile_ids_.clear();
    if (!map_view_->All(Role::kImage).empty()) {
      map_view_->Clear();
      extraction_view_->Clear();
    }
    return;
  }
  // Each tile the map showed goes to its tile's new number, or away with it; tiles it did not
  // know are new.
  std::unordered_map<StatementId, int32_t> number_of_id;
  number_of_id.reserve(static_cast<size_t>(tiles));
  for (int32_t tile = 0; tile < tiles; ++tile) number_of_id.emplace(mission_.TileId(tile), tile);
  // For example, ids a, b, c that have become a, c, d give 0, -1, 1: b's picture goes, c's becomes
  // number 1, and known is 2 of 3, so a load follows for d.
  std::vector<int32_t> new_number(map_tile_ids_.size(), -1);
  bool same = map_tile_ids_.size() == static_cast<size_t>(tiles);
  size_t known = 0;
  for (size_t old = 0; old < map_tile_ids_.size(); ++old) {
    const auto it = number_of_id.find(map_tile_ids_[old]);
    if (it != number_of_id.end()) {
      new_number[old] = it->second;
      ++known;
    }
    same = same && new_number[old] == static_cast<int32_t>(old);
  }
  // Done before the load below, so the pictures already shown carry the current tile numbers when
  // the new ones are added.
  if (!same) RenumberMapTiles(new_number, tiles);
  RememberMapTiles();
  // Every present tile was already on the map, as after a pure move or removal, so no picture has
  // to be loaded.
  if (known == static_cast<size_t>(tiles)) return;
  const MissionSession::LoadOutcome outcome =
      session_.LoadPictures(mission_.TableForPictureSizes(), tiles, map_view_->Stack(),
                            extraction_view_->Stack(), settings_.Folder(kGameFolder), {});
  mission_.PictureSizesFilled();
  RestackMap();
  map_view_->UpdateScrollRange();
  extraction_view_->UpdateScrollRange();
  // What could not be read is said without an error box: the change itself has been made.
  if (outcome.error) status_bar_->showMessage(outcome.error->Text());
}

}  // namespace vesk
