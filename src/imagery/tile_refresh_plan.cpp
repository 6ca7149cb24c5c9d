#include "imagery/tile_refresh_plan.h"

#include <string>

#include "mission/mission_text.h"

namespace vesk {
namespace {

// Draws one placed tile into `tile`. Everything is worked out before `tile` changes, so an error
// leaves it placed but with its former picture and transparency.
void DrawTile(const TileRow& row, PictureStore& store, KeyColourTracker& keys, bool later,
              TileRefresh& tile) {
  // Unlike the load, the kind comes from the format cell: the user may have edited it.
  const PictureFiles files = LookUpPictureFiles(row[kColFormat], row[kColFile]);
  const TilePictures read = ReadTilePictures(store, files);
  const QImage picture = read.picture ? read.picture->image : QImage();
  // The size the load leaves to the picture, for a tile whose picture it could not read.
  if (tile.width_from_picture) tile.width = picture.width();
  if (tile.height_from_picture) tile.height = picture.height();
  std::optional<QRgb> key = tile.key;
  if (files.kind == PictureKind::kRle) key = keys.Next(read.mask->image, picture);

  const Mirror mirror = ReadMirror(row[kColMirror]);
  const int64_t start_x = TileStart(StrToInt(row[kColShiftLeft]), tile.width);
  const int64_t start_y = TileStart(StrToInt(row[kColShiftUp]), tile.height);
  if (picture.width() > 0 && picture.height() > 0 && later) {
    store.CountVariant(*read.picture, mirror, key, true);
    tile.map_picture = picture;
    tile.map_later = true;
    tile.mirror = mirror;
  } else if (picture.width() > 0 && picture.height() > 0) {
    tile.map_picture = key ? store.KeyedTransparent(*read.picture, mirror, *key)
                           : store.Mirrored(*read.picture, mirror);
  }
  tile.key = key;
  tile.start_x = start_x;
  tile.start_y = start_y;
  tile.drawn = true;
}

// Plans row r into `result`; false when the walk is to stop there.
bool RefreshRow(const TileTable& table, int r, PictureStore& store, KeyColourTracker& keys,
                bool later, const std::function<ExistingTile(int tile)>& existing,
                const std::function<void(const TileRefresh&)>& apply, TileRefreshResult& result) {
  const int n = r - 1;
  const ExistingTile state = existing(n);
  const TileRow& row = table.Row(r);
  if (!state.exists || row[kColX].empty() || row[kColFile].starts_with('-')) return true;
  try {
    TileRefresh tile;
    tile.tile = n;
    tile.key = state.key;
    tile.x = StrToInt(row[kColX]);
    tile.y = StrToInt(row[kColY]);
    const auto from_picture = [&state](const std::string& cell) {
      return !state.has_picture && (cell.empty() || cell == "0");
    };
    tile.width_from_picture = from_picture(row[kColWidth]);
    tile.height_from_picture = from_picture(row[kColHeight]);
    tile.width = tile.width_from_picture ? 0 : StrToInt(row[kColWidth]);
    tile.height = tile.height_from_picture ? 0 : StrToInt(row[kColHeight]);
    result.tiles.push_back(std::move(tile));
    DrawTile(row, store, keys, later, result.tiles.back());
    if (apply) {
      apply(result.tiles.back());
      result.tiles.pop_back();
    }
  } catch (const Error& error) {
    result.error = error;
    if (apply && !result.tiles.empty()) {
      apply(result.tiles.back());
      result.tiles.pop_back();
    }
    return false;
  }
  return true;
}

}  // namespace

TileRefreshResult PlanTileRefresh(const TileTable& table, PictureStore& store,
                                  const std::function<ExistingTile(int tile)>& existing,
                                  const std::function<void(const TileRefresh&)>& apply,
                                  bool variants_later) {
  TileRefreshResult result;
  // Every row may be redrawn: no copying of the list as it grows.
  if (!apply) result.tiles.reserve(static_cast<size_t>(table.RowCount() - 1));
  KeyColourTracker keys;
  for (int r = 1; r < table.RowCount(); ++r) {
    if (!RefreshRow(table, r, store, keys, variants_later, existing, apply, result)) break;
  }
  return result;
}

TileRefreshResult PlanTileRefreshOf(const TileTable& table, const std::vector<int32_t>& tiles,
                                    PictureStore& store,
                                    const std::function<ExistingTile(int tile)>& existing,
                                    const std::function<void(const TileRefresh&)>& apply,
                                    bool variants_later) {
  TileRefreshResult result;
  KeyColourTracker keys;
  for (int32_t tile : tiles) {
    if (tile < 0 || tile + 1 >= table.RowCount()) continue;
    if (!RefreshRow(table, tile + 1, store, keys, variants_later, existing, apply, result)) break;
  }
  return result;
}

}  // namespace vesk
