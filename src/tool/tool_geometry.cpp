// veskvol-tool geometry: every POLY's outline of a mission written as an SVG picture of its map.

#include "geometry/geometry_svg.h"
#include "geometry/mission_geometry.h"
#include "imagery/map_snapshot.h"
#include "imagery/mission_session.h"
#include "imagery/tile_load_plan.h"
#include "platform/atomic_write.h"
#include "tool/tool_commands.h"

namespace vesk::tool {

int RunGeometry(const ParsedArgs& args, std::ostream& /*out*/, std::ostream& /*err*/) {
  const std::optional<std::string> game = args.Value("--game");
  const std::vector<std::string>& files = args.files;
  if (files.size() != 2) {
    throw UsageError("geometry: expected a mission file and an output file");
  }
  MissionDocument doc;
  TileTable table;
  OpenMissionTable(files[0], doc, table);
  const int tile_count = static_cast<int>(doc.tiles.size());
  if (game) {
    // Width and Height cells left empty or "0" take the pictures' sizes, as in the snapshot, read
    // from the files' headers.
    if (const std::optional<Error> error =
            FillPictureSizes(table, tile_count, PathArgument(*game))) {
      throw FileFailure(*game, *error);
    }
  }
  const MissionGeometry geometry(doc);
  const MapPictureSize size = MapPictureSizeOfTable(table, tile_count);
  const std::string svg = GeometrySvg(doc, geometry, size.width, size.height);
  ForFile(files[1], [&] { WriteFileAtomic(OutputPathArgument(files[1]), svg); });
  return kExitOk;
}

}  // namespace vesk::tool
