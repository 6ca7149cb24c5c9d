#pragma once

// Opening a mission for drawing, the one way the editor's window, the snapshot and the command-line
// tool take: the picture files read ahead on other threads while the mission is indexed and its
// table filled, the tiles planned on a thread of their own while the caller's thread makes their
// tile pictures, the heap advised as it grows, the POLY outlines indexed on a thread of their own
// when the open says so, and the picture files looked up for following once they are read. The
// session starts and ends every thread of the open; whoever opens gives it the steps that are
// theirs (the index, the table) and observes what it tells.

#include <QObject>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/mission_geometry.h"
#include "imagery/picture_watch.h"
#include "imagery/tile_load_plan.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"
#include "platform/errors.h"
#include "platform/file_watcher.h"

namespace vesk {

class PictureStore;
class TileStack;

// Indexes the mission read into `doc` and fills `table` from it, as every open does; throws what
// the index or the fill throws.
void IndexAndFillTable(MissionDocument& doc, TileTable& table);

// The open of a mission without a window: `doc` takes the mission `bytes` read from `path` as its
// lines, is indexed, and fills `table`. Throws what the index or the fill throws.
void ReadMissionTable(MissionDocument& doc, const QString& path, std::string bytes,
                      TileTable& table);

// The tile table of the mission file at `path` (read, indexed and filled) and its number of tiles,
// for an open without a window: the mission's lines and index are gone once the table is filled.
TileTable ReadMissionTable(const QString& path, int& tile_count);
// The same from the mission `bytes` already read from `path`.
TileTable ReadMissionTable(const QString& path, std::string bytes, int& tile_count);

// The pictures of tiles 0 .. tile_count - 1 of `table` planned from the picture files of
// `game_folder`, for an open without a window (no tile has its picture yet): PlanTileLoad on this
// thread, the Width and Height cells left empty or "0" taking the pictures' sizes. `progress`
// hears which tile the plan has reached.
// `read_ahead`, when not empty, names the picture files in the order the plan will meet them:
// they are read and decoded on two other threads meanwhile (PictureStore::Prefetch).
TileLoadResult PlanMissionPictures(TileTable& table, int tile_count, const QString& game_folder,
                                   const TileLoadMode& mode = {},
                                   const std::function<void(int tile)>& progress = {},
                                   std::vector<std::string> read_ahead = {});
// The same from the pictures of `store`, whose read-ahead may have started before the table was
// read.
TileLoadResult PlanMissionPictures(TileTable& table, int tile_count, PictureStore& store,
                                   const TileLoadMode& mode,
                                   const std::function<void(int tile)>& progress);

// The Width and Height cells left empty or "0" of tiles 0 .. tile_count - 1 filled in with the
// sizes of their pictures in `game_folder`, read from the files' headers (TileLoadMode::sizes_only;
// no placement is kept): for an answer that needs the sizes and no pixels. The error that stopped
// the walk, as PlanMissionPictures gives it.
std::optional<Error> FillPictureSizes(TileTable& table, int tile_count, const QString& game_folder);

class MissionSession : public QObject {
  Q_OBJECT

 public:
  // The steps of an open that belong to whoever opens, run in this order on the caller's thread.
  struct OpenSteps {
    std::function<void()> index;  // the mission indexed; none when it already is
    std::function<void()> fill;   // the tile table (and whatever shows it) filled
    std::function<void()> load;   // the pictures placed (LoadPictures)
  };

  // The picture files of the mission and the watch on them and on the mission's file.
  struct FollowPlan {
    MapPictureFiles files;
    FileWatcher::Plan watch;
  };

  // What a load of the pictures ended with.
  struct LoadOutcome {
    std::optional<Error> error;            // the first picture that could not be read
    std::optional<QString> stacking_text;  // a stacking entry whose tile pictures were not found
  };

  explicit MissionSession(QObject* parent = nullptr);
  ~MissionSession() override;
  MissionSession(const MissionSession&) = delete;
  MissionSession& operator=(const MissionSession&) = delete;

  // Opens the mission `doc` (read from `path`, its pictures in `game_folder`): the pictures are
  // read ahead, then the steps run with the heap advised before each; the outlines are indexed
  // after the index step, their build left until they are first wanted when `outlines_later`
  // (Outlines); the picture files are looked up for following once the
  // pictures are read. What a step throws ends the open and goes up; Opened is told in any case.
  void Open(const MissionDocument& doc, const QString& path, const QString& game_folder,
            bool outlines_later, const OpenSteps& steps);

  // Places the pictures of tiles 0 .. tile_count - 1 of `table` on `map` and records their
  // extraction copies on `extraction`, planned on another thread while this one makes the
  // tile pictures (PlanTileLoadAlongside), then stacks them unless a picture could not be read. The
  // pictures read ahead by Open are used; without them a store of `game_folder` is made. Tiles
  // that already have their tile picture on `map` are left alone. `progress` hears which tile the
  // plan has reached, every so many tiles.
  LoadOutcome LoadPictures(TileTable& table, int tile_count, TileStack& map, TileStack& extraction,
                           const QString& game_folder,
                           const std::function<void(int tile)>& progress);

  // The pictures of the last load or refresh, which a refresh hands out again where their files
  // are unchanged; Keep sets them, Take hands them over, Release lets them go.
  std::shared_ptr<const PictureStore> Pictures() const { return last_pictures_; }
  std::shared_ptr<const PictureStore> TakePictures();
  void KeepPictures(std::shared_ptr<const PictureStore> pictures);
  void ReleasePictures();

  // The picture files of the open mission looked up on another thread once `after` is ready; the
  // lines and tiles are copied. TakeFollowPlan waits for the look-up and hands its result over:
  // nothing when none was planned or it failed. DropFollowPlan waits for it and forgets it.
  void PlanFollowing(const MissionDocument& doc, const QString& path, const QString& game_folder,
                     std::shared_future<void> after);
  std::optional<FollowPlan> TakeFollowPlan();
  void DropFollowPlan();

  // The POLY outlines of `doc` indexed again (the index of before goes once a build still running
  // for it ends): on another thread at once, or with `later` once StartOutlinesLeftForLater says.
  // `doc` must outlive the index; its lines are copied for the build. Tells OutlinesIndexed.
  void IndexOutlines(const MissionDocument& doc, bool later = false);
  void StartOutlinesLeftForLater();
  // Whether the outlines were left for later and their build has not started yet.
  bool OutlinesLeftForLater() const { return outlines_later_; }
  // The outlines, waited for (or built here when wanted before their build started). Without the
  // memory for them, none.
  const MissionGeometry& Outlines();

 signals:
  // The outline index was replaced; the one handed out before is gone.
  void OutlinesIndexed();
  // The open ended, however it ended.
  void Opened();

 private:
  std::shared_ptr<PictureStore> read_ahead_;
  std::shared_ptr<const PictureStore> last_pictures_;
  std::future<FollowPlan> follow_plan_;
  const MissionDocument* outlines_of_ = nullptr;
  MissionGeometry outlines_;
  std::future<MissionGeometry> outlines_build_;  // outlines_ still being built
  bool outlines_later_ = false;                  // outlines_ still to be built
};

}  // namespace vesk
