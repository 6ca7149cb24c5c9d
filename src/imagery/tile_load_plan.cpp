#include "imagery/tile_load_plan.h"

#include <QScopeGuard>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "mission/mission_text.h"

namespace vesk {
namespace {

// A row as the walk reads it: the texts of its cells, each made a number when it is needed, so
// that the first cell that is no number stops the walk where it always did.
class CellTexts {
 public:
  explicit CellTexts(const TileRow& cells) : cells_(cells) {}
  bool HasPicture() const { return !cells_[kColX].empty() && !cells_[kColFile].starts_with('-'); }
  std::string_view File() const { return cells_[kColFile]; }
  std::string_view MirrorCell() const { return cells_[kColMirror]; }
  int32_t Number(int col) const { return StrToInt(cells_[col]); }
  // An empty or "0" Width / Height cell; any other text must be a number.
  bool SizeUnset(int col) const { return cells_[col].empty() || cells_[col] == "0"; }

 private:
  const TileRow& cells_;
};

// The same row read from its TILE line, whose cells are the decimal texts of these numbers.
class LineValues {
 public:
  LineValues(const TileFieldViews& fields, int32_t object) : fields_(fields), object_(object) {}
  bool HasPicture() const { return !fields_.file.starts_with('-'); }
  std::string_view File() const { return fields_.file; }
  std::string_view MirrorCell() const { return fields_.mirror; }
  int32_t Number(int col) const {
    switch (col) {
      case kColX:
        return fields_.x;
      case kColY:
        return fields_.y;
      case kColShiftLeft:
        return fields_.shift_left;
      case kColShiftUp:
        return fields_.shift_up;
      case kColWidth:
        return fields_.width;
      case kColHeight:
        return fields_.height;
      case kColObject:
        return object_;
      default:
        return 0;
    }
  }
  bool SizeUnset(int col) const { return Number(col) == 0; }

 private:
  const TileFieldViews& fields_;
  int32_t object_;
};

// A Width / Height cell left unset takes the picture's own size, and the table shows it from then
// on (`set_size`).
template <typename Cells, typename SetSize>
int32_t TileSize(const Cells& cells, const SetSize& set_size, int row, int col, int picture_size) {
  if (!cells.SizeUnset(col)) return cells.Number(col);
  set_size(row, col, picture_size);
  return picture_size;
}

// The pictures that the tiles of one file cell were given for one mirror and key: the store hands
// out the same ones for the same mirror and key, and most cells are met for many tiles.
struct GivenPictures {
  Mirror mirror;
  std::optional<QRgb> key;
  QImage map_picture;
  QImage picture;
  QImage mask;
  uint32_t number = 0;  // 0, 1, 2, ... over the walk, in the order made
};

// Gives the placement the pictures.
void TakePictures(TilePlacement& placement, const GivenPictures& given) {
  placement.map_picture = given.map_picture;
  placement.picture = given.picture;
  placement.mask = given.mask;
}

// The files a file cell names and their pictures, once read, for the tiles of a walk that name the
// same file: found by the cell's text without making a string of it.
struct FilesOfCell {
  PictureKind kind;
  TilePictures read;
  // RLE: the key colour that the mask gives, if it gives one (FindKeyColour).
  std::optional<QRgb> own_key;
  // The picture's size (0 x 0 without one), kept here so that each tile does not ask it again.
  int width = 0;
  int height = 0;
  // A deque: what a placement was handed stays where it is while the walk goes on.
  std::deque<GivenPictures> given;
};
// The walk's file cells, and how many pictures it gave out.
struct FilesOfCells {
  std::unordered_map<std::string, FilesOfCell, CellTextHash, std::equal_to<>> cells;
  uint32_t given_count = 0;
};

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
// when `skipped` is given and a file of the tile could not be read. The placement's pictures are
// those `given` is set to, which the placement is not given itself; null for no pictures.
template <typename Cells, typename SetSize>
bool PlanTile(const SetSize& set_size, const Cells& cells, int row, PictureStore& store,
              QRgb& last_key, SkippedFiles* skipped, const TileLoadMode& mode,
              FilesOfCells& files_of_cells, TilePlacement& placement, const GivenPictures*& given) {
  given = nullptr;
  const bool map_only = mode.map_pictures_only;
  auto known = files_of_cells.cells.find(cells.File());
  if (known == files_of_cells.cells.end() && mode.sizes_only) {
    // The sizes from the files' headers; the mask is weighed too, as it would be read.
    const PictureFiles files = PictureFilesOfTile(cells.File());
    FilesOfCell found{files.kind, {}, std::nullopt, 0, 0, {}};
    if (files.kind != PictureKind::kNone) {
      const QSize size = store.HeaderSize(files.picture);
      if (files.kind == PictureKind::kRle) store.HeaderSize(files.mask);
      found.width = size.width();
      found.height = size.height();
    }
    known = files_of_cells.cells.emplace(std::string(cells.File()), std::move(found)).first;
  } else if (known == files_of_cells.cells.end()) {
    const PictureFiles files = PictureFilesOfTile(cells.File());
    placement.kind = files.kind;
    TilePictures read;
    if (!ReadFiles(store, files, skipped, read)) return false;
    FilesOfCell found{files.kind, read, std::nullopt, 0, 0, {}};
    if (read.picture) {
      found.width = read.picture->image.width();
      found.height = read.picture->image.height();
    }
    if (files.kind == PictureKind::kRle) {
      found.own_key = FindKeyColour(read.mask->image, read.picture->image);
    }
    known = files_of_cells.cells.emplace(std::string(cells.File()), std::move(found)).first;
  }
  FilesOfCell& cell = known->second;
  const TilePictures& read = cell.read;
  placement.kind = cell.kind;
  const int width = cell.width;
  const int height = cell.height;
  // The key colour of an RLE tile: its mask's, or the last one found when its mask gives none.
  if (cell.kind == PictureKind::kRle) {
    if (cell.own_key) last_key = *cell.own_key;
    placement.key = last_key;
  }

  placement.width = TileSize(cells, set_size, row, kColWidth, width);
  placement.height = TileSize(cells, set_size, row, kColHeight, height);

  const Mirror mirror = ReadMirror(cells.MirrorCell());
  placement.start_x = TileStart(cells.Number(kColShiftLeft), width);
  placement.start_y = TileStart(cells.Number(kColShiftUp), height);

  // A picture without pixels cannot be tiled: the tile shows nothing.
  if (width <= 0 || height <= 0 || mode.sizes_only) return true;
  if (mode.extraction_pictures_later && !map_only && read.mask) placement.mask_mirror = mirror;
  const bool map_later = mode.extraction_pictures_later && mode.map_variants_later && !map_only;
  if (map_later) {
    placement.map_later = true;
    placement.map_mirror = mirror;
  }
  for (const GivenPictures& earlier : cell.given) {
    if (earlier.mirror == mirror && earlier.key == placement.key) {
      given = &earlier;
      return true;
    }
  }
  // Made in this order, so that a load stopped by the budget keeps what was made before.
  if (map_only && placement.key) {
    placement.map_picture = store.KeyedTransparent(*read.picture, mirror, *placement.key);
  } else if (map_later) {
    // Taken from the budget as the store's variant would be.
    store.CountVariant(*read.picture, mirror, placement.key);
    placement.map_picture = read.picture->image;
    if (read.mask) placement.mask = read.mask->image;
  } else if (mode.extraction_pictures_later && !map_only) {
    if (placement.key) {
      placement.map_picture = store.KeyedTransparent(*read.picture, mirror, *placement.key);
    } else {
      placement.picture = store.Mirrored(*read.picture, mirror);
      placement.map_picture = placement.picture;
    }
    if (read.mask) placement.mask = read.mask->image;
  } else {
    placement.picture = store.Mirrored(*read.picture, mirror);
    placement.map_picture = placement.key
                                ? store.KeyedTransparent(*read.picture, mirror, *placement.key)
                                : placement.picture;
    if (map_only) placement.picture = QImage();
    if (read.mask && !map_only) placement.mask = store.Mirrored(*read.mask, mirror);
  }
  given = &cell.given.emplace_back(GivenPictures{mirror, placement.key, placement.map_picture,
                                                 placement.picture, placement.mask,
                                                 files_of_cells.given_count++});
  return true;
}

// How many tiles pass between two progress reports.
constexpr int kProgressStep = 1024;

// Hears each placement of a walk: with `given`, the placement's pictures are those, which the
// placement itself was not given; without, the placement holds its own (or none).
using PlaceGiven = std::function<void(TilePlacement& placement, const GivenPictures* given)>;

// The walk of PlanTileLoad over a table that it only reads: each size cell the walk fills in is
// told to `set_size(row, col, value)` (the walk does not read a row again once it has planned it),
// and with `place` given each placement is handed there instead of listed (it may be moved from).
// The pictures the placements are given are kept in `files_of_cells`.
template <typename SetSize>
TileLoadResult Walk(const TileTable& table, int tile_count, PictureStore& store,
                    const std::function<bool(int tile)>& has_picture,
                    const std::function<void(int tile)>& progress, const TileLoadMode& mode,
                    const SetSize& set_size, FilesOfCells& files_of_cells, const PlaceGiven& place,
                    const std::function<void()>& placed_all) {
  TileLoadResult result;
  std::optional<SkippedFiles> skipped;
  if (mode.skipped_files) skipped.emplace(SkippedFiles{mode.skipped_files, {}});
  std::vector<StackEntry> entries(static_cast<size_t>(std::max(tile_count, 0)));
  QRgb last_key = qRgb(0, 0, 0);  // black until a mask gives a key colour
  // Every tile may get a placement: no copying of placements as the list grows.
  if (!place) result.placements.reserve(entries.size());
  // Plans the tile n; false when an error stopped the walk.
  const auto plan_row = [&](const auto& cells, int n) {
    if (!cells.HasPicture()) return true;
    const int row = n + 1;
    const GivenPictures* given = nullptr;
    try {
      TilePlacement placement;
      placement.tile = n;
      placement.x = cells.Number(kColX);
      placement.y = cells.Number(kColY);
      result.placements.push_back(std::move(placement));
      TilePlacement& current = result.placements.back();
      const bool planned =
          PlanTile(set_size, cells, row, store, last_key, skipped ? &*skipped : nullptr, mode,
                   files_of_cells, current, given);
      const int32_t object = cells.Number(kColObject);
      if (!planned) {
        // The tile is left out, but its Object value still orders the others as it would with
        // its picture.
        result.placements.pop_back();
        entries[n] = {-1, object};
        return true;
      }
      entries[n] = {n, object};
      current.complete = true;
      if (place) {
        place(current, given);
        result.placements.pop_back();
      } else if (given) {
        TakePictures(current, *given);
      }
      return true;
    } catch (const Error& error) {
      result.error = error;
      // A tile stopped after it was given its pictures (at its Object cell) keeps them.
      if (given) TakePictures(result.placements.back(), *given);
      if (place && !result.placements.empty()) {
        place(result.placements.back(), nullptr);
        result.placements.pop_back();
      }
      return false;
    }
  };
  for (int n = 0; n < tile_count; ++n) {
    if (progress && n % kProgressStep == 0) progress(n);
    const int row = n + 1;
    if (has_picture(n) || !HasRow(table, row)) continue;
    // One read of the row for all of its cells; the size cells the walk sets are written to the
    // table, and are not read again here.
    TileFieldViews fields;
    int32_t object_value = 0;
    std::optional<TileRow> cells;
    if (!table.LineFields(row, fields, object_value)) cells = table.Row(row);
    const bool go_on =
        cells ? plan_row(CellTexts(*cells), n) : plan_row(LineValues(fields, object_value), n);
    if (!go_on) return result;
  }
  if (placed_all) placed_all();
  result.stacking = OrderStacking(std::move(entries));
  return result;
}

// What the planning thread of PlanTileLoadAlongside hands over at a time: the tiles from one
// progress report to the next.
struct PlannedTiles {
  int reached = -1;  // the tile of the progress report the batch begins with, if any
  struct SizeCell {
    int row;
    int col;
    int32_t value;
  };
  std::vector<SizeCell> sizes;  // the size cells to fill in, before the placements are made
  // The placements without their pictures' handles when they have `given` ones: a handle copied
  // on one core and read or dropped on the other costs each time, a million times over.
  struct Handed {
    TilePlacement placement;
    const GivenPictures* given;
  };
  std::vector<Handed> placements;
  bool placed_all = false;  // the walk's last placement is in this batch or an earlier one

  void Clear() {
    reached = -1;
    placed_all = false;
    sizes.clear();
    placements.clear();
  }
};

// The batches on their way from the planning thread to the caller's, with room for a few only, so
// that a caller slower than the plan does not make it hold every tile's placement at once.
class PlannedQueue {
 public:
  // Thrown on the planning thread when the caller's side gave up (it threw).
  struct Abandoned {};

  // On the planning thread: waits for room and hands the batch over.
  void Push(PlannedTiles batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return abandoned_ || batches_.size() < kRoom; });
    if (abandoned_) throw Abandoned{};
    batches_.push_back(std::move(batch));
    ready_.notify_one();
  }
  // On the planning thread, last: the walk is over, with `result` or with `failure`.
  void Finish(TileLoadResult result, std::exception_ptr failure) {
    const std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
    failure_ = std::move(failure);
    finished_ = true;
    ready_.notify_one();
  }
  // On the planning thread: an empty batch, one the caller has given back when there is one, so
  // that the batches' memory is taken once and not anew for each.
  PlannedTiles Empty() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!spare_.empty()) {
        PlannedTiles batch = std::move(spare_.back());
        spare_.pop_back();
        return batch;
      }
    }
    PlannedTiles batch;
    batch.placements.reserve(kProgressStep);
    return batch;
  }
  // On the caller's thread: a batch it is done with.
  void GiveBack(PlannedTiles batch) {
    batch.Clear();
    const std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(batch));
  }
  // On the caller's thread: the next batch, or nothing once the walk is over and every batch taken.
  std::optional<PlannedTiles> Pop() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return finished_ || !batches_.empty(); });
    if (batches_.empty()) return std::nullopt;
    PlannedTiles batch = std::move(batches_.front());
    batches_.pop_front();
    room_.notify_one();
    return batch;
  }
  // On the caller's thread, after Pop gave nothing: the walk's outcome; rethrows what it threw.
  TileLoadResult Outcome() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
    return std::move(result_);
  }
  // On the caller's thread when it stops taking batches early: the planning thread stops too.
  void Abandon() {
    const std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
    room_.notify_one();
  }

 private:
  static constexpr size_t kRoom = 8;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<PlannedTiles> batches_;
  std::vector<PlannedTiles> spare_;
  bool finished_ = false;
  bool abandoned_ = false;
  TileLoadResult result_;
  std::exception_ptr failure_;
};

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
  const auto set_size = [&table](int row, int col, int32_t value) {
    table.SetSize(row, col, value);
  };
  PlaceGiven place;
  if (mode.place) {
    place = [&mode](TilePlacement& placement, const GivenPictures* given) {
      if (given) TakePictures(placement, *given);
      mode.place(placement);
    };
  }
  FilesOfCells files_of_cells;
  return Walk(table, tile_count, store, has_picture, progress, mode, set_size, files_of_cells,
              place, mode.placed_all);
}

TileLoadResult PlanTileLoadAlongside(TileTable& table, int tile_count, PictureStore& store,
                                     const std::function<bool(int tile)>& has_picture,
                                     const std::function<void(int tile)>& progress,
                                     const TileLoadMode& mode) {
  // What the planning thread reads is fixed before it starts: which tiles have pictures, and a
  // copy of the table (its rows are references to the shared mission lines, eight bytes a tile),
  // which the size cells filled in here do not change under it.
  std::vector<bool> has(static_cast<size_t>(std::max(tile_count, 0)));
  for (int n = 0; n < tile_count; ++n) has[static_cast<size_t>(n)] = has_picture(n);
  const TileTable cells = table;
  // The pictures the placements are handed with stay until every batch has been made.
  FilesOfCells files_of_cells;
  PlannedQueue queue;
  std::thread planning([&] {
    TileLoadResult result;
    std::exception_ptr failure;
    try {
      PlannedTiles batch = queue.Empty();
      const auto hand_over = [&] {
        if (batch.reached < 0 && batch.sizes.empty() && batch.placements.empty() &&
            !batch.placed_all) {
          return;
        }
        queue.Push(std::move(batch));
        batch = queue.Empty();
      };
      const auto set_size = [&batch](int row, int col, int32_t value) {
        batch.sizes.push_back({row, col, value});
      };
      const PlaceGiven place = [&batch](TilePlacement& placement, const GivenPictures* given) {
        if (given) {
          // A placement made the pictures it is given: its own handles go here, on this thread.
          placement.map_picture = QImage();
          placement.picture = QImage();
          placement.mask = QImage();
        }
        batch.placements.push_back({std::move(placement), given});
      };
      const std::function<void(int)> reached = [&](int tile) {
        hand_over();
        batch.reached = tile;
      };
      const std::function<void()> placed_all = [&] {
        batch.placed_all = true;
        hand_over();
      };
      result = Walk(
          cells, tile_count, store, [&has](int tile) { return has[static_cast<size_t>(tile)]; },
          reached, mode, set_size, files_of_cells, place, placed_all);
      hand_over();
    } catch (const PlannedQueue::Abandoned&) {
    } catch (...) {
      failure = std::current_exception();
    }
    queue.Finish(std::move(result), std::move(failure));
  });
  // However the caller's side ends, the planning thread is stopped and waited for before what it
  // uses goes.
  struct Joined {
    PlannedQueue& queue;
    std::thread& thread;
    ~Joined() {
      queue.Abandon();
      thread.join();
    }
  } joined{queue, planning};
  std::vector<TilePlacement> listed;
  // The handles of the given pictures on this thread, by their number, each copied once: a
  // placement borrows them for the call of `place`.
  struct Handles {
    QImage map_picture;
    QImage picture;
    QImage mask;
    std::array<qint64, 3> keys;
  };
  std::vector<std::optional<Handles>> handles;
  const auto borrow = [](TilePlacement& placement, Handles& from) {
    placement.map_picture.swap(from.map_picture);
    placement.picture.swap(from.picture);
    placement.mask.swap(from.mask);
  };
  while (std::optional<PlannedTiles> batch = queue.Pop()) {
    if (progress && batch->reached >= 0) progress(batch->reached);
    for (const PlannedTiles::SizeCell& size : batch->sizes) {
      table.SetSize(size.row, size.col, size.value);
    }
    for (PlannedTiles::Handed& handed : batch->placements) {
      TilePlacement& placement = handed.placement;
      const GivenPictures* const given = handed.given;
      if (!mode.place) {
        if (given) TakePictures(placement, *given);
        listed.push_back(std::move(placement));
        continue;
      }
      if (!given) {
        mode.place(placement);
        continue;
      }
      if (given->number >= handles.size()) handles.resize(given->number + 1);
      std::optional<Handles>& own = handles[given->number];
      if (!own) {
        own = Handles{
            given->map_picture,
            given->picture,
            given->mask,
            {given->map_picture.cacheKey(), given->picture.cacheKey(), given->mask.cacheKey()}};
      }
      borrow(placement, *own);
      placement.keys = own->keys;
      // Whatever `place` throws, the handles are given back before the placement goes.
      const auto give_back = qScopeGuard([&] { borrow(placement, *own); });
      mode.place(placement);
    }
    const bool placed_all = batch->placed_all;
    queue.GiveBack(std::move(*batch));
    if (placed_all && mode.placed_all) mode.placed_all();
  }
  TileLoadResult result = queue.Outcome();
  if (!mode.place) result.placements = std::move(listed);
  return result;
}

std::vector<std::string> PictureFilesOfMission(const MissionLines& lines,
                                               const std::vector<TATile>& tiles) {
  return PicturesOfMission(lines, tiles, false).names;
}

namespace {

// PicturesOfMission over the tiles that `visit_tiles(visit)` visits as VisitTileFiles does.
template <typename VisitTiles>
PicturesToRead ListPictures(const VisitTiles& visit_tiles, bool with_variants) {
  PicturesToRead read;
  std::unordered_set<std::string> seen;
  const auto add = [&](const std::string& name) {
    if (!name.empty() && seen.insert(name).second) read.names.push_back(name);
  };
  std::unordered_set<std::string> variants_seen;
  // A file cell and mirror met before add nothing: the mirrors met with each file cell text, one
  // bit each. The few distinct cells of a big mission are then read once each, not once a tile.
  std::unordered_map<std::string, uint8_t, CellTextHash, std::equal_to<>> mirrors_of_cell;
  visit_tiles([&](const TileFieldViews& fields, int32_t) {
    const Mirror mirror = ReadMirror(fields.mirror);
    const uint8_t mirror_bit = 1 << ((mirror.left_right ? 1 : 0) | (mirror.top_bottom ? 2 : 0));
    auto cell = mirrors_of_cell.find(fields.file);
    if (cell == mirrors_of_cell.end()) {
      cell = mirrors_of_cell.emplace(std::string(fields.file), 0).first;
    }
    if ((cell->second & mirror_bit) != 0) return;
    cell->second |= mirror_bit;

    const PictureFiles files = PictureFilesOfTile(fields.file);
    add(files.picture);
    add(files.mask);
    if (!with_variants || files.kind == PictureKind::kNone) return;
    // What the load makes of the picture: with a mask, the picture keyed (and mirrored); without,
    // the mirrored picture, where there is a mirror.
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

}  // namespace

PicturesToRead PicturesOfMission(const MissionLines& lines, const std::vector<TATile>& tiles,
                                 bool with_variants) {
  return ListPictures([&](const auto& visit) { VisitTileFiles(lines, tiles, visit); },
                      with_variants);
}

PicturesToRead PicturesOfMission(const MissionLines& lines, bool with_variants) {
  return ListPictures([&](const auto& visit) { VisitTileFiles(lines, visit); }, with_variants);
}

}  // namespace vesk
