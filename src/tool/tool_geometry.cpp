// veskvol-tool geometry: every POLY's outline of a mission written as an SVG picture of its map.

#include "geometry/geometry_svg.h"
#include "geometry/mission_geometry.h"
#include "mapview/map_snapshot.h"
#include "mapview/picture_store.h"
#include "mapview/tile_load_plan.h"
#include "platform/file_access.h"
#include "tool/tool_commands.h"

namespace vesk::tool {

int RunGeometry(const Args& args, std::ostream& /*out*/, std::ostream& /*err*/) {
  const GameAndFiles parsed = ParseGameAndFiles("geometry", args);
  if (parsed.files.size() != 2) {
    throw UsageError("geometry: expected a mission file and an output file");
  }
  MissionDocument doc;
  TileTable table;
  OpenMissionTable(parsed.files[0], doc, table);
  const int tile_count = static_cast<int>(doc.tiles.size());
  if (parsed.game) {
    // Width and Height cells left empty or "0" take the pictures' sizes, as in the snapshot.
    PictureStore store(PathArgument(*parsed.game));
    const TileLoadResult load = PlanTileLoad(table, tile_count, store, [](int) { return false; });
    if (load.error) throw *load.error;
  }
  const MissionGeometry geometry(doc);
  const MapPictureSize size = MapPictureSizeOfTable(table, tile_count);
  WriteFileAtomic(OutputPathArgument(parsed.files[1]),
                  GeometrySvg(doc, geometry, size.width, size.height));
  return kExitOk;
}

}  // namespace vesk::tool
