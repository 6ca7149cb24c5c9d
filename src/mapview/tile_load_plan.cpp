#include "mapview/tile_load_plan.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "mission/mission_text.h"

namespace vesk {
namespace {

// An empty or "0" Width / Height cell takes the picture's own size, and the table shows it from
// then on; any other text must be a number.
int32_t SizeFromCell(TileTable& table, const TileRow& cells, int row, int col, int picture_size) {
  const std::string& cell = cells[col];
  if (!cell.empty() && cell != "0") return StrToInt(cell);
  table.SetCell(row, col, std::to_string(picture_size));
  return picture_size;
}

// Rows past the table's end read as empty cells, as unfilled grid cells do.
bool HasRow(const TileTable& table, int row) { return row < table.RowCount(); }

// The picture files a walk could not read, when it goes on without them.
struct SkippedFiles {
  std::vector<std::string>* names;
  std::unordered_set<std::string> seen;

  bool Contains(const std::string& name) const { return seen.contains(name); }
  void Add(const std::string& name) {
    if (seen.insert(name).second) names->push_back(name);
  }
};

// Reads the tile's files. With `skipped` given, a file that cannot be read (or could not before)
// is added there and the tile gets nothing: false.
bool ReadFiles(PictureStore& store, const PictureFiles& files, SkippedFiles* skipped,
               TilePictures& read) {
  if (!skipped) {
    read = ReadTilePictures(store, files);
    return true;
  }
  const auto get = [&](const std::string& name, const StoredPicture*& into) {
    // A file that failed once is not looked for again: a popular picture may be missing.
    if (skipped->Contains(name)) return false;
    try {
      into = &store.Get(name);
      return true;
    } catch (const Error&) {
      skipped->Add(name);
      return false;
    }
  };
  if (files.kind == PictureKind::kNone) return true;
  if (!get(files.picture, read.picture)) return false;
  return files.kind != PictureKind::kRle || get(files.mask, read.mask);
}

// Plans one tile into `placement`; errors propagate with the placement as far as it got. False
// when `skipped` is given and a file of the tile could not be read.
bool PlanTile(TileTable& table, const TileRow& cells, int row, PictureStore& store,
              KeyColourTracker& keys, SkippedFiles* skipped, const TileLoadMode& mode,
              TilePlacement& placement) {
  const bool map_only = mode.map_pictures_only;
  const PictureFiles files = PictureFilesOfTile(cells[kColFile]);
  placement.kind = files.kind;
  TilePictures read;
  if (!ReadFiles(store, files, skipped, read)) return false;
  const QImage picture = read.picture ? read.picture->image : QImage();
  if (files.kind == PictureKind::kRle) placement.key = keys.Next(read.mask->image, picture);

  placement.width = SizeFromCell(table, cells, row, kColWidth, picture.width());
  placement.height = SizeFromCell(table, cells, row, kColHeight, picture.height());

  const Mirror mirror = ReadMirror(cells[kColMirror]);
  placement.start_x = TileStart(StrToInt(cells[kColShiftLeft]), picture.width());
  placement.start_y = TileStart(StrToInt(cells[kColShiftUp]), picture.height());

  // A picture without pixels cannot be tiled: the tile shows nothing.
  if (picture.width() > 0 && picture.height() > 0) {
    if (map_only && placement.key) {
      placement.map_picture = store.KeyedTransparent(*read.picture, mirror, *placement.key);
      return true;
    }
    if (mode.extraction_pictures_later && !map_only) {
      if (placement.key) {
        placement.map_picture = store.KeyedTransparent(*read.picture, mirror, *placement.key);
      } else {
        placement.picture = store.Mirrored(*read.picture, mirror);
        placement.map_picture = placement.picture;
      }
      if (read.mask) {
        placement.mask = read.mask->image;
        placement.mask_mirror = mirror;
      }
      return true;
    }
    placement.picture = store.Mirrored(*read.picture, mirror);
    placement.map_picture = placement.key
                                ? store.KeyedTransparent(*read.picture, mirror, *placement.key)
                                : placement.picture;
    if (map_only) placement.picture = QImage();
    if (read.mask && !map_only) placement.mask = store.Mirrored(*read.mask, mirror);
  }
  return true;
}

// How many tiles pass between two progress reports.
constexpr int kProgressStep = 1024;

}  // namespace

PictureFiles PictureFilesOfTile(std::string_view file) {
  // The kind is what follows the first "."; a name without one names no kind (TileFormat would
  // give its first three characters, which are no ending).
  const std::string kind = file.find('.') == std::string::npos ? std::string() : TileFormat(file);
  return LookUpPictureFiles(kind, file);
}

TileLoadResult PlanTileLoad(TileTable& table, int tile_count, PictureStore& store,
                            const std::function<bool(int tile)>& has_picture,
                            const std::function<void(int tile)>& progress,
                            const TileLoadMode& mode) {
  TileLoadResult result;
  std::optional<SkippedFiles> skipped;
  if (mode.skipped_files) skipped.emplace(SkippedFiles{mode.skipped_files, {}});
  std::vector<StackEntry> entries(static_cast<size_t>(std::max(tile_count, 0)));
  KeyColourTracker keys;
  // Every tile may get a placement: no copying of placements as the list grows.
  if (!mode.place) result.placements.reserve(entries.size());
  for (int n = 0; n < tile_count; ++n) {
    if (progress && n % kProgressStep == 0) progress(n);
    const int row = n + 1;
    if (has_picture(n) || !HasRow(table, row)) continue;
    // One read of the row's cells for all of them; the size cells the walk sets are written to
    // the table, and are not read again here.
    const TileRow cells = table.Row(row);
    const std::string& x_cell = cells[kColX];
    if (x_cell.empty() || cells[kColFile].starts_with('-')) continue;
    try {
      TilePlacement placement;
      placement.tile = n;
      placement.x = StrToInt(x_cell);
      placement.y = StrToInt(cells[kColY]);
      result.placements.push_back(std::move(placement));
      TilePlacement& current = result.placements.back();
      const bool planned =
          PlanTile(table, cells, row, store, keys, skipped ? &*skipped : nullptr, mode, current);
      const int32_t object = StrToInt(cells[kColObject]);
      if (!planned) {
        // The tile is left out, but its Object value still orders the others as it would with
        // its picture.
        result.placements.pop_back();
        entries[n] = {-1, object};
        continue;
      }
      entries[n] = {n, object};
      current.complete = true;
      if (mode.place) {
        mode.place(current);
        result.placements.pop_back();
      }
    } catch (const Error& error) {
      result.error = error;
      if (mode.place && !result.placements.empty()) {
        mode.place(result.placements.back());
        result.placements.pop_back();
      }
      return result;
    }
  }
  result.stacking = OrderStacking(std::move(entries));
  return result;
}

namespace {

// Calls `visit` with the files and mirror of each tile the load gives a picture, in tile order.
template <typename Visit>
void VisitTilePictures(const MissionLines& lines, const std::vector<TATile>& tiles, Visit visit) {
  for (const TATile& tile : tiles) {
    // The fill of the table stops at the first line that does not read, and so does the load.
    TileFields fields;
    try {
      fields = ReadTileFields(lines[tile.line]);
    } catch (const Error&) {
      break;
    }
    if (fields.file.starts_with('-')) continue;
    visit(PictureFilesOfTile(fields.file), fields.mirror);
  }
}

}  // namespace

std::vector<std::string> PictureFilesOfMission(const MissionLines& lines,
                                               const std::vector<TATile>& tiles) {
  return PicturesOfMission(lines, tiles, false).names;
}

PicturesToRead PicturesOfMission(const MissionLines& lines, const std::vector<TATile>& tiles,
                                 bool with_variants) {
  PicturesToRead read;
  std::unordered_set<std::string> seen;
  const auto add = [&](const std::string& name) {
    if (!name.empty() && seen.insert(name).second) read.names.push_back(name);
  };
  std::unordered_set<std::string> variants_seen;
  VisitTilePictures(lines, tiles, [&](const PictureFiles& files, const std::string& mirror_cell) {
    add(files.picture);
    add(files.mask);
    if (!with_variants || files.kind == PictureKind::kNone) return;
    // What the load makes of the picture: with a mask, the picture keyed (and mirrored); without,
    // the mirrored picture, where there is a mirror.
    const Mirror mirror = ReadMirror(mirror_cell);
    const bool keyed = files.kind == PictureKind::kRle;
    if (!keyed && !mirror.left_right && !mirror.top_bottom) return;
    const std::string mask = keyed ? files.mask : std::string();
    std::string id = files.picture;
    id += '\0';
    id += mask;
    id += mirror.left_right ? 'X' : '-';
    id += mirror.top_bottom ? 'Y' : '-';
    if (!variants_seen.insert(std::move(id)).second) return;
    read.variants.push_back(VariantToMake{files.picture, mask, mirror, read.names.size()});
  });
  return read;
}

}  // namespace vesk
