#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "imagery/imagery.h"
#include "imagery/picture_store.h"
#include "mission/tile_table.h"
#include "platform/errors.h"

namespace vesk {

// A tile picture of the map view as the refresh finds it.
struct ExistingTile {
  bool exists = false;
  std::optional<QRgb> key;  // its colour-key transparency, when switched on
  // Whether it shows a picture: not the tile whose file a load could not read. Such a tile has not
  // had its size from its picture yet.
  bool has_picture = true;
};

// The new state of one tile picture "Image" + tile after the refresh. Its extraction copy, mask
// copy, stacking and visibility are not touched.
struct TileRefresh {
  int32_t tile = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;  // as the cells say, 0 included; a negative size shows nothing
  int32_t height = 0;
  // The size taken from the picture, as the load takes it, for a tile that had no picture: its
  // Width (Height) cell is to show it.
  bool width_from_picture = false;
  bool height_from_picture = false;
  // False for the tile the refresh stopped at: it has its new place and size and keeps the
  // picture and start point it had.
  bool drawn = false;
  int64_t start_x = 0;
  int64_t start_y = 0;
  // The picture tiled from the start point, mirrored and keyed by `key`; null when nothing is
  // drawn (a format other than BMP or RLE, or a picture without pixels).
  QImage map_picture;
  // With variants later (PlanTileRefresh): map_picture is the picture file's picture as read,
  // still to be mirrored as `mirror` says and keyed by `key` (TilePicture::SetPictureLater).
  bool map_later = false;
  Mirror mirror;
  // The transparency in force afterwards: the new key for an RLE tile, otherwise the one the tile
  // picture had (the refresh never switches transparency off).
  std::optional<QRgb> key;
};

struct TileRefreshResult {
  std::vector<TileRefresh> tiles;  // in row order
  std::optional<Error> error;
};

// Plans the redraw of the tile pictures from the table's current cells, row by row. A row is
// passed over when `existing` says tile row - 1 has no tile picture, its X cell is empty or its
// file cell begins with "-". Otherwise X, Y, Width and Height place and size the picture as they
// stand (0 means 0; no cell is written), except for a tile that has no picture yet (the load could
// not read its file): an empty or "0" Width or Height cell of that tile takes the picture's size,
// as the load would have; the format cell, compared exactly, names the kind ("BMP":
// the file cell's own file; "RLE": base + "BMP" and base + "MASK.BMP", the key colour found from
// them before any flip, the last one found in this refresh carrying on, black before any); the
// mirror cell flips the picture; the start point takes the tile's new width and height for a
// negative shift. The first conversion error or unreadable file stops the walk: rows before keep
// their new state, the current tile gets its new place and size when X, Y, Width and Height were
// numbers, and the error is returned.
// `apply`, when given, hears each tile's new state as soon as it is planned, the one the walk
// stopped at included, and `tiles` stays empty: no list of every tile's state is held.
// With `variants_later`, the mirrored and keyed pictures are left to the tile pictures, which make
// them when they first draw them (TileRefresh::map_later); the store counts them against its
// budget, where it does not reuse them from the store before (ReuseUnchanged).
TileRefreshResult PlanTileRefresh(const TileTable& table, PictureStore& store,
                                  const std::function<ExistingTile(int tile)>& existing,
                                  const std::function<void(const TileRefresh&)>& apply = {},
                                  bool variants_later = false);

// The same for the rows of `tiles` only (tile numbers in the order to walk them), as when a few
// picture files changed on disk: the other tile pictures are not looked at.
TileRefreshResult PlanTileRefreshOf(const TileTable& table, const std::vector<int32_t>& tiles,
                                    PictureStore& store,
                                    const std::function<ExistingTile(int tile)>& existing,
                                    const std::function<void(const TileRefresh&)>& apply = {},
                                    bool variants_later = false);

}  // namespace vesk
