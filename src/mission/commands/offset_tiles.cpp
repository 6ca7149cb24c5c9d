#include "mission/commands/offset_tiles.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <tuple>

#include "mission/mission_text.h"
#include "platform/integer_text.h"

namespace vesk {
namespace {

constexpr int kOffsetTilesId = 0x4f54;  // "OT"

// The comma-separated pieces of a POLY statement: the keyword with the name, then X, then Y (the
// game counts commas, not quotes). The views lie in the statement.
struct PolyPlace {
  std::string_view x;
  std::string_view y;
};

std::optional<PolyPlace> PolyPlaceOf(std::string_view statement) {
  const size_t first = statement.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = statement.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  size_t third = statement.find(',', second + 1);
  if (third == std::string_view::npos) third = statement.size();
  return PolyPlace{statement.substr(first + 1, second - first - 1),
                   statement.substr(second + 1, third - second - 1)};
}

bool ReadPolyPlace(std::string_view statement, int32_t& x, int32_t& y) {
  const std::optional<PolyPlace> place = PolyPlaceOf(statement);
  return place && TryStrToInt(place->x, x) && TryStrToInt(place->y, y);
}

// The range of offsets that keeps `value` within 32 bits, cut into [low, high].
void KeepInRange(int32_t value, int64_t& low, int64_t& high) {
  low = std::max<int64_t>(low, int64_t{INT32_MIN} - value);
  high = std::min<int64_t>(high, int64_t{INT32_MAX} - value);
}

// A tile's X and Y, read once for the range and the cells: from its line's fields where the row
// is its line's (the cells are their decimal texts), else from the cells.
struct TilePlace {
  int row = 0;
  int32_t x = 0;
  int32_t y = 0;
  std::string x_text;  // kept only for a tile whose cells are not their numbers' decimal texts
  std::string y_text;
  bool plain = true;  // both cells are their numbers' decimal texts
};

std::vector<TilePlace> ReadPlaces(const TileTable& table, std::span<const int32_t> tiles) {
  std::vector<TilePlace> places;
  places.reserve(tiles.size());
  for (const int32_t tile : tiles) {
    TilePlace place;
    place.row = tile + 1;
    TileFieldViews fields;
    int32_t object = 0;
    if (table.LineFields(place.row, fields, object)) {
      place.x = fields.x;
      place.y = fields.y;
    } else {
      place.x_text = table.Cell(place.row, kColX);
      place.y_text = table.Cell(place.row, kColY);
      if (!TryStrToInt(place.x_text, place.x) || !TryStrToInt(place.y_text, place.y)) continue;
      place.plain =
          place.x_text == std::to_string(place.x) && place.y_text == std::to_string(place.y);
      if (place.plain) {
        place.x_text = {};
        place.y_text = {};
      }
    }
    places.push_back(std::move(place));
  }
  return places;
}

std::pair<int64_t, int64_t> CutPlaces(const MissionDocument& doc, std::span<const TilePlace> places,
                                      std::span<const int32_t> polys, int64_t dx, int64_t dy);

}  // namespace

std::pair<int64_t, int64_t> OffsetTiles::CutToRange(const OpenedMission& mission,
                                                    std::span<const int32_t> tiles,
                                                    std::span<const int32_t> polys, int64_t dx,
                                                    int64_t dy) {
  return CutPlaces(mission.Indexed(), ReadPlaces(mission.Table(), tiles), polys, dx, dy);
}

namespace {

std::pair<int64_t, int64_t> CutPlaces(const MissionDocument& doc, std::span<const TilePlace> places,
                                      std::span<const int32_t> polys, int64_t dx, int64_t dy) {
  int64_t x_low = INT64_MIN;
  int64_t x_high = INT64_MAX;
  int64_t y_low = INT64_MIN;
  int64_t y_high = INT64_MAX;
  for (const TilePlace& place : places) {
    KeepInRange(place.x, x_low, x_high);
    KeepInRange(place.y, y_low, y_high);
  }
  for (const int32_t poly : polys) {
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadPolyPlace(doc.lines[doc.polys[static_cast<size_t>(poly)].line], x, y)) continue;
    KeepInRange(x, x_low, x_high);
    KeepInRange(y, y_low, y_high);
  }
  return {std::clamp(dx, std::min<int64_t>(x_low, 0), std::max<int64_t>(x_high, 0)),
          std::clamp(dy, std::min<int64_t>(y_low, 0), std::max<int64_t>(y_high, 0))};
}

}  // namespace

std::optional<std::string> OffsetTiles::MovedPolyStatement(std::string_view statement, int64_t dx,
                                                           int64_t dy) {
  const std::optional<PolyPlace> place = PolyPlaceOf(statement);
  int32_t x = 0;
  int32_t y = 0;
  if (!place || !TryStrToInt(place->x, x) || !TryStrToInt(place->y, y)) return std::nullopt;
  // Each field keeps the blanks around its number.
  const auto moved = [](std::string_view field, int64_t value) {
    const size_t begin = field.find_first_not_of(" \t");
    const size_t end = field.find_last_not_of(" \t") + 1;
    return std::string(field.substr(0, begin)) + std::to_string(value) +
           std::string(field.substr(end));
  };
  const size_t x_at = static_cast<size_t>(place->x.data() - statement.data());
  const size_t y_end = static_cast<size_t>(place->y.data() - statement.data()) + place->y.size();
  return std::string(statement.substr(0, x_at)) + moved(place->x, x + dx) + "," +
         moved(place->y, y + dy) + std::string(statement.substr(y_end));
}

OffsetTiles::OffsetTiles(OpenedMission& mission, std::span<const int32_t> tiles,
                         std::span<const int32_t> polys, int64_t dx, int64_t dy, uint64_t run,
                         QUndoCommand* parent)
    : QUndoCommand(parent),
      mission_(mission),
      tiles_(tiles.begin(), tiles.end()),
      polys_(polys.begin(), polys.end()),
      run_(run) {
  std::sort(tiles_.begin(), tiles_.end());
  std::sort(polys_.begin(), polys_.end());
  tiles = tiles_;
  polys = polys_;
  std::vector<TilePlace> places = ReadPlaces(mission.Table(), tiles);
  std::tie(dx_, dy_) = CutPlaces(mission.Indexed(), places, polys, dx, dy);
  if (dx_ == 0 && dy_ == 0) return;
  offset_tiles_.reserve(places.size());
  first_places_.reserve(places.size());
  for (TilePlace& place : places) {
    if (place.plain) {
      offset_tiles_.push_back(place.row - 1);
      first_places_.emplace_back(place.x, place.y);
      continue;
    }
    if (dx_ != 0) {
      cells_.push_back({place.row, kColX, std::move(place.x_text), std::to_string(place.x + dx_)});
    }
    if (dy_ != 0) {
      cells_.push_back({place.row, kColY, std::move(place.y_text), std::to_string(place.y + dy_)});
    }
  }
  const MissionDocument& doc = mission.Indexed();
  for (const int32_t poly : polys) {
    const int32_t line = doc.polys[static_cast<size_t>(poly)].line;
    std::optional<std::string> moved = MovedPolyStatement(doc.lines[line], dx_, dy_);
    if (!moved) continue;
    poly_lines_.removed.push_back(line);
    PlacedLine placed;
    placed.line = line;
    placed.text = std::move(*moved);
    placed.id = mission.PolyId(poly);
    poly_lines_.inserted.push_back(std::move(placed));
  }
}

void OffsetTiles::redo() {
  mission_.ApplyOffset(offset_tiles_, dx_, dy_, first_places_);
  first_places_ = {};
  mission_.ApplyMovedCells(cells_, false);
  if (!poly_lines_.removed.empty()) poly_lines_back_ = mission_.ApplyLineChange(poly_lines_);
}

void OffsetTiles::undo() {
  if (!poly_lines_.removed.empty()) poly_lines_ = mission_.ApplyLineChange(poly_lines_back_);
  mission_.ApplyMovedCells(cells_, true);
  mission_.ApplyOffset(offset_tiles_, -dx_, -dy_);
}

int OffsetTiles::id() const { return run_ != 0 ? kOffsetTilesId : -1; }

bool OffsetTiles::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const OffsetTiles*>(other);
  if (!next || next->run_ != run_ || next->tiles_ != tiles_ || next->polys_ != polys_) return false;
  // Both were made from the same tiles, ascending, each tile's X before its Y: cell by cell, the
  // first's before and the second's after, where both moved the cell. A tile the first kept by
  // its cells and the second moves by the offset (the first made them decimal texts) takes the
  // second's offset; the second's tiles moved by the offset are the first's and those.
  std::vector<CellChange> merged;
  merged.reserve(std::max(cells_.size(), next->cells_.size()));
  const auto key = [](const CellChange& change) { return std::pair(change.row, change.column); };
  size_t i = 0;
  size_t j = 0;
  while (i < cells_.size() || j < next->cells_.size()) {
    if (j == next->cells_.size() || (i < cells_.size() && key(cells_[i]) < key(next->cells_[j]))) {
      merged.push_back(std::move(cells_[i++]));
      const int64_t by = merged.back().column == kColX ? next->dx_ : next->dy_;
      if (by != 0) merged.back().after = std::to_string(StrToInt(merged.back().after) + by);
    } else if (i == cells_.size() || key(next->cells_[j]) < key(cells_[i])) {
      merged.push_back(next->cells_[j++]);
    } else {
      merged.push_back(std::move(cells_[i++]));
      merged.back().after = next->cells_[j++].after;
    }
  }
  // A cell of such a tile that the first left alone: as the second found it, and where it is now.
  std::vector<int32_t> newly_offset;
  std::set_difference(next->offset_tiles_.begin(), next->offset_tiles_.end(), offset_tiles_.begin(),
                      offset_tiles_.end(), std::back_inserter(newly_offset));
  const auto has_cell = [&merged, &key](int row, int column) {
    return std::binary_search(
        merged.begin(), merged.end(), CellChange{row, column, {}, {}},
        [&key](const CellChange& a, const CellChange& b) { return key(a) < key(b); });
  };
  std::vector<CellChange> added;
  for (const int32_t tile : newly_offset) {
    for (const auto [column, by] : {std::pair(kColX, next->dx_), std::pair(kColY, next->dy_)}) {
      if (by == 0 || has_cell(tile + 1, column)) continue;
      const int32_t now = StrToInt(mission_.Table().Cell(tile + 1, column));
      added.push_back({tile + 1, column, std::to_string(now - by), std::to_string(now)});
    }
  }
  if (!added.empty()) {
    merged.insert(merged.end(), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    std::sort(merged.begin(), merged.end(),
              [&key](const CellChange& a, const CellChange& b) { return key(a) < key(b); });
  }
  cells_ = std::move(merged);
  // The lines as the second left them; undone, back to what the first found.
  if (!next->poly_lines_.removed.empty()) {
    if (poly_lines_.removed.empty()) poly_lines_back_ = next->poly_lines_back_;
    poly_lines_ = next->poly_lines_;
  }
  dx_ += next->dx_;
  dy_ += next->dy_;
  return true;
}

}  // namespace vesk
