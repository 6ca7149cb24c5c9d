#include "imagery/mission_session.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <new>

#include "imagery/picture_store.h"
#include "imagery/tile_placing.h"
#include "imagery/tile_stack.h"
#include "mission/mission_text.h"
#include "platform/file_access.h"
#include "platform/large_pages.h"

namespace vesk {

void IndexAndFillTable(MissionDocument& doc, TileTable& table) {
  IndexMission(doc);
  FillTileTable(doc, table);
}

void ReadMissionTable(MissionDocument& doc, const QString& path, std::string bytes,
                      TileTable& table) {
  doc.path = path;
  doc.lines = {};
  doc.lines = SplitMissionLines(std::move(bytes));
  IndexAndFillTable(doc, table);
}

TileTable ReadMissionTable(const QString& path, int& tile_count) {
  return ReadMissionTable(path, ReadFileOrOpenError(path), tile_count);
}

TileTable ReadMissionTable(const QString& path, std::string bytes, int& tile_count) {
  MissionDocument doc;
  TileTable table;
  ReadMissionTable(doc, path, std::move(bytes), table);
  tile_count = static_cast<int>(doc.tiles.size());
  return table;
}

TileLoadResult PlanMissionPictures(TileTable& table, int tile_count, const QString& game_folder,
                                   const TileLoadMode& mode,
                                   const std::function<void(int tile)>& progress,
                                   std::vector<std::string> read_ahead) {
  PictureStore store(game_folder);
  if (!read_ahead.empty()) store.Prefetch(std::move(read_ahead));
  return PlanMissionPictures(table, tile_count, store, mode, progress);
}

TileLoadResult PlanMissionPictures(TileTable& table, int tile_count, PictureStore& store,
                                   const TileLoadMode& mode,
                                   const std::function<void(int tile)>& progress) {
  return PlanTileLoad(
      table, tile_count, store, [](int) { return false; }, progress, mode);
}

std::optional<Error> FillPictureSizes(TileTable& table, int tile_count,
                                      const QString& game_folder) {
  TileLoadMode mode;
  mode.sizes_only = true;
  mode.place = [](const TilePlacement&) {};
  return PlanMissionPictures(table, tile_count, game_folder, mode).error;
}

MissionSession::MissionSession(QObject* parent) : QObject(parent) {}

// The threads still running end before what they read goes.
MissionSession::~MissionSession() = default;

void MissionSession::Open(const MissionDocument& doc, const QString& path,
                          const QString& game_folder, bool outlines_later, const OpenSteps& steps) {
  const auto opened = qScopeGuard([this] {
    read_ahead_.reset();
    emit Opened();
  });
  // The picture files are listed, read and decoded on the other core while the mission is
  // indexed and the table fills; their mirrored and colour-keyed variants are made by the map
  // where it first draws them.
  read_ahead_ = std::make_shared<PictureStore>(game_folder);
  read_ahead_->Prefetch(std::function<PicturesToRead()>(
      [lines = doc.lines] { return PicturesOfMission(lines, false); }));
  AdviseHeapGrowth();
  if (steps.index) steps.index();
  // Outlines that are not shown are indexed where they are first wanted (shown, or drawn into a
  // snapshot), not during the open: a map of a million tiles may never need them.
  IndexOutlines(doc, outlines_later);
  AdviseHeapGrowth();
  if (steps.fill) steps.fill();
  // The load waits for the first tiles' pictures: the files are looked up for following once they
  // are read, while the load places the tiles.
  PlanFollowing(doc, path, game_folder, read_ahead_->ReadAheadDone());
  AdviseHeapGrowth();
  if (steps.load) steps.load();
}

MissionSession::LoadOutcome MissionSession::LoadPictures(
    TileTable& table, int tile_count, TileStack& map, TileStack& extraction,
    const QString& game_folder, const std::function<void(int tile)>& progress) {
  std::shared_ptr<PictureStore> pictures = std::exchange(read_ahead_, nullptr);
  if (!pictures) pictures = std::make_shared<PictureStore>(game_folder);
  // Whatever the load makes, it holds instead of the pictures of the mission before.
  last_pictures_ = pictures;
  // The tiles are planned on another thread and their tile pictures made here as the plan goes,
  // without a list of every tile's placement; the extraction copies are only recorded, and made
  // with their own pictures when a tile is chosen for extraction.
  TileLoadMode mode;
  mode.extraction_pictures_later = true;
  // The map makes the variants it shows when it first draws them.
  mode.map_variants_later = true;
  mode.place = [&map, &extraction](const TilePlacement& placement) {
    PlaceTilePictures({&placement, 1}, map, &extraction);
  };
  map.ReserveTilePictures(tile_count);
  extraction.ReserveCopies(tile_count);
  // While the stacking order is found, the map's index for the first paint is built: stacking
  // keeps it.
  mode.placed_all = [&map] { map.PrepareIndex(); };
  TileLoadResult result;
  {
    const HeldChanges hold_map(&map);
    const HeldChanges hold_extraction(&extraction);
    result = PlanTileLoadAlongside(
        table, tile_count, *pictures,
        [&map](int tile) { return map.Find(TilePicture::Role::kImage, tile) != nullptr; },
        [&](int tile) {
          AdviseHeapGrowth();
          if (progress) progress(tile);
        },
        mode);
  }
  LoadOutcome outcome;
  if (result.error) {
    outcome.error = std::move(result.error);
    return outcome;
  }
  outcome.stacking_text = StackTilePictures(result.stacking, map, &extraction);
  return outcome;
}

std::shared_ptr<const PictureStore> MissionSession::TakePictures() {
  return std::exchange(last_pictures_, nullptr);
}

void MissionSession::KeepPictures(std::shared_ptr<const PictureStore> pictures) {
  last_pictures_ = std::move(pictures);
}

void MissionSession::ReleasePictures() { last_pictures_.reset(); }

void MissionSession::PlanFollowing(const MissionDocument& doc, const QString& path,
                                   const QString& game_folder, std::shared_future<void> after) {
  if (path.isEmpty()) return;
  // The table has just been filled from these lines; the load changes no cell that names a file.
  follow_plan_ = std::async(std::launch::async, [lines = doc.lines, folder = game_folder,
                                                 mission = path, after = std::move(after)] {
    after.wait();
    FollowPlan plan;
    plan.files = FindMapPictureFiles(lines, folder);
    QStringList files = {QFileInfo(mission).absoluteFilePath()};
    files += plan.files.paths;
    plan.watch = FileWatcher::PlanWatch(files, plan.files.folders);
    return plan;
  });
}

std::optional<MissionSession::FollowPlan> MissionSession::TakeFollowPlan() {
  if (!follow_plan_.valid()) return std::nullopt;
  try {
    return follow_plan_.get();
  } catch (const std::exception&) {
    // The caller looks the files up again, where whatever fails is reported.
    return std::nullopt;
  }
}

void MissionSession::DropFollowPlan() { follow_plan_ = {}; }

void MissionSession::IndexOutlines(const MissionDocument& doc, bool later) {
  // A build still running for the lines before ends first; then the old index goes.
  outlines_build_ = {};
  outlines_ = MissionGeometry();
  outlines_of_ = &doc;
  outlines_later_ = !doc.polys.empty();
  emit OutlinesIndexed();
  if (!later) StartOutlinesLeftForLater();
}

void MissionSession::StartOutlinesLeftForLater() {
  if (!outlines_later_ || !outlines_of_) return;
  // Should the build not start (no thread, no memory), the outlines stay left for later and are
  // built where first wanted.
  outlines_build_ = std::async(
      std::launch::async, [lines = outlines_of_->lines, poly_lines = PolyLines(*outlines_of_)] {
        return MissionGeometry(lines, poly_lines);
      });
  outlines_later_ = false;
}

const MissionGeometry& MissionSession::Outlines() {
  try {
    if (outlines_later_ && outlines_of_) {
      // Wanted before its build was started: built here, as the build would have.
      outlines_later_ = false;
      outlines_ = MissionGeometry(outlines_of_->lines, PolyLines(*outlines_of_));
    }
    if (outlines_build_.valid()) outlines_ = outlines_build_.get();
  } catch (const std::bad_alloc&) {
    // Asked for from painting, where nothing may be thrown: without the memory for the index the
    // outlines are not shown.
    outlines_ = MissionGeometry();
  }
  return outlines_;
}

}  // namespace vesk
