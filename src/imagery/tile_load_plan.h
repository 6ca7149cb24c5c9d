#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagery/imagery.h"
#include "imagery/picture_store.h"
#include "imagery/stacking.h"
#include "mission/mission_document.h"
#include "mission/mission_text.h"
#include "mission/tile_table.h"
#include "platform/errors.h"

namespace vesk {

// What the picture load makes for one tile: the tile picture "Image" + tile on the map view, its
// extraction copy "ImageM" + tile and, for an RLE tile, the mask copy "MaskM" + tile, all three at
// (x, y) with the size width x height. The pictures are shared: an item paints its picture tiled
// from (start_x, start_y) with PaintTiled, or draws real pixels with TileInto.
struct TilePlacement {
  int32_t tile = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;   // 0 x 0 when the load stopped at this tile before the size was known;
  int32_t height = 0;  // a negative size (from the cells) shows nothing
  int64_t start_x = 0;
  int64_t start_y = 0;
  PictureKind kind = PictureKind::kNone;
  // The map's picture: mirrored and, for RLE, with the key colour transparent. Null when nothing
  // is drawn: a kind other than BMP or RLE, a picture without pixels, or the load stopped first.
  QImage map_picture;
  // The extraction copy's picture: mirrored, opaque. Null exactly when map_picture is.
  QImage picture;
  // RLE: the key colour, shown transparent in the tile picture and the extraction copy.
  std::optional<QRgb> key;
  // RLE: the mirrored mask, drawn into the mask copy with the picture's size as step:
  // TileInto(target, mask, start_x, start_y, picture.width(), picture.height()).
  QImage mask;
  // With TileLoadMode::extraction_pictures_later: how `mask` is still to be mirrored.
  Mirror mask_mirror;
  // With TileLoadMode::map_variants_later: map_picture is the picture file's picture as read, to
  // be mirrored as `map_mirror` says and, with `key`, keyed (TilePicture::SetPictureLater), and
  // `picture` stays null (the extraction copy shows the same).
  bool map_later = false;
  Mirror map_mirror;
  // False for the tile the load stopped at: it keeps its tile picture and extraction copy, with
  // whatever the load had given them when it failed.
  bool complete = false;
  // The cache keys of map_picture, picture and mask (0 for a null one), when the planner hands
  // them over: the tile pictures are then made without reading the pictures. Asked of the pictures
  // otherwise.
  std::optional<std::array<qint64, 3>> keys;

  bool HasMaskCopy() const { return complete && kind == PictureKind::kRle; }
};

// The outcome of the picture load; on failure, what was made before it and the error to show.
struct TileLoadResult {
  std::vector<TilePlacement> placements;  // in tile order
  // The stacking list in the order in which the tiles are brought to the front (the last on top);
  // entries of tile -1 are passed over. Empty when the load stopped on an error.
  std::vector<StackEntry> stacking;
  std::optional<Error> error;
};

// What a load that only draws the map does differently.
struct TileLoadMode {
  // Placements get their map picture only: no extraction picture and no mask (left null), which
  // spares the pictures' memory when nothing will be extracted.
  bool map_pictures_only = false;
  // The extraction pictures that the map picture does not already give are left to be made when
  // a tile is extracted: an RLE placement's `picture` stays null (it is the map picture with the
  // key colour put back, RestoreKeyColour) and its `mask` is the mask file's picture as read, to
  // be mirrored as `mask_mirror` says. Most tiles are never extracted, and this spares the memory
  // and time of two pictures per RLE picture and mirror.
  bool extraction_pictures_later = false;
  // With extraction_pictures_later: the map pictures too are left to be made, mirrored and keyed,
  // by the tile pictures that show them, when they are first drawn (TilePlacement::map_later); the
  // store only counts them against its budget. A map shows a few of them at a time.
  bool map_variants_later = false;
  // Only the size cells are filled in: the pictures' sizes come from their files' headers
  // (PictureStore::HeaderSize), nothing is decoded and no placement gets a picture. The same
  // errors stop the walk, but for faults in a file's pixels alone, which go unnoticed. Not with
  // skipped_files.
  bool sizes_only = false;
  // When given, each placement is handed here as soon as it is planned, in tile order, the one the
  // walk stopped at included, and `placements` stays empty: a caller that makes its tile pictures
  // at once holds no list of every tile's placement.
  std::function<void(const TilePlacement&)> place;
  // When given, called on the caller's thread once the walk has handed every placement and goes
  // on to find the stacking order (not after a walk stopped by an error): where
  // PlanTileLoadAlongside waits for that order, the caller may use the wait.
  std::function<void()> placed_all;
  // When given, a tile whose picture or mask file cannot be read is left out instead of stopping
  // the walk: it gets no placement, and its stacking entry is tile -1 with its own Object value, so
  // that the others stack as they would with its picture. Each such file's name, as the mission
  // writes it, is added here once, in the order met.
  std::vector<std::string>* skipped_files = nullptr;
};

// The files the load reads for a tile whose file cell is `file`: the kind is what follows its first
// "." ("BMP" or "RLE", exactly); a name without "." names no kind and no file.
PictureFiles PictureFilesOfTile(std::string_view file);

// Plans the pictures of tiles 0 .. tile_count - 1 from the tile table (row n + 1 for tile n):
// - a tile for which `has_picture` is true already has its tile pictures and is left alone;
// - a tile whose X cell is empty, or whose file cell begins with "-", gets no tile pictures;
// - otherwise the tile pictures stand at X, Y; the picture kind is the file cell's TileFormat
// ("BMP" or
//   "RLE", exactly; a cell without "." has no kind) and the files are read through `store`; the key
//   colour of an RLE tile comes from its mask (the last one found carries on when a mask gives
//   none); the size comes from the Width and Height cells, or from the picture when a cell is empty
//   or exactly "0", and then that cell is set to the number (this is the only change to the table);
//   the mirror, start point and tiling follow.
// The first conversion error or unreadable file stops the walk: the tiles before keep their
// placements, the current one keeps a placement that is not complete (none when its X or Y cell is
// no number), later tiles get none, and no stacking order is made.
// `progress`, when given, hears every so many tiles which tile the walk has reached.
TileLoadResult PlanTileLoad(TileTable& table, int tile_count, PictureStore& store,
                            const std::function<bool(int tile)>& has_picture,
                            const std::function<void(int tile)>& progress = {},
                            const TileLoadMode& mode = {});

// The same load, planned on a thread of its own while the calling thread makes what it is handed:
// the two cores share the walk. `has_picture` is asked for every tile before the walk begins, and
// `progress`, `mode.place` (or the listing of the placements) and the filling in of the table's
// size cells happen on the calling thread, in batches, as the planning thread gets ahead; the table
// may thus be shown and `place` may make tile pictures meanwhile. The planning thread reads a copy
// of the table and is the only one to use `store` until this returns; `mode.skipped_files` is
// written there too. The outcome is that of PlanTileLoad, the table's cells and the order of every
// call included.
TileLoadResult PlanTileLoadAlongside(TileTable& table, int tile_count, PictureStore& store,
                                     const std::function<bool(int tile)>& has_picture,
                                     const std::function<void(int tile)>& progress = {},
                                     const TileLoadMode& mode = {});

// A hash of cell texts for maps keyed by them, so that a cell's text is looked up without making a
// string of it.
struct CellTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// One tile of VisitTileFiles: its line read and visited when its file cell names a file; false
// when the line does not read, where the visit stops.
template <typename Visit>
bool VisitTileFile(std::string_view line, int32_t tile, Visit& visit) {
  TileFieldViews fields;
  try {
    fields = ReadTileFieldViews(line);
  } catch (const Error&) {
    return false;
  }
  // A name longer than any path names no file either.
  if (!fields.file.starts_with('-') && fields.file.size() <= kMaxPathBytes) visit(fields, tile);
  return true;
}

// Calls `visit(fields, tile)` for each tile of `tiles` whose file cell names a file ("-" does
// not, nor a name longer than any path; the fields are views into `lines`), in tile order, as the
// table that FillTileTable makes of `lines` holds them: up to the first line that does not read,
// where the fill stops.
template <typename Visit>
void VisitTileFiles(const MissionLines& lines, const std::vector<TATile>& tiles, Visit visit) {
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (!VisitTileFile(lines[tiles[i].line], static_cast<int32_t>(i), visit)) return;
  }
}

// VisitTileFiles over the lines' TILE statements, which are the tiles of the mission's index in
// their order.
template <typename Visit>
void VisitTileFiles(const MissionLines& lines, Visit visit) {
  int32_t tile = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (StatementKind(line) != Statement::kTile) continue;
    if (!VisitTileFile(line, tile++, visit)) return;
  }
}

// The picture files that the load of the tiles of a mission, its tile table just filled from
// `lines` and `tiles`, would read: each once, in the order the load first meets them (for reading
// them ahead while the table fills).
std::vector<std::string> PictureFilesOfMission(const MissionLines& lines,
                                               const std::vector<TATile>& tiles);

// The same files, and with `with_variants` the variants that the window's load (extraction
// pictures later) makes of them, for reading and making them ahead (PictureStore::Prefetch).
PicturesToRead PicturesOfMission(const MissionLines& lines, const std::vector<TATile>& tiles,
                                 bool with_variants);
// The same from the lines alone, whose TILE statements are the tiles in their order: for reading
// ahead while the mission is still being indexed.
PicturesToRead PicturesOfMission(const MissionLines& lines, bool with_variants);

}  // namespace vesk
