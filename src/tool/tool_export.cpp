// veskvol-tool export: the TILE export of a mission without the window.

#include <ostream>

#include "imagery/mission_session.h"
#include "imagery/tile_load_plan.h"
#include "mission/tile_export.h"
#include "platform/atomic_write.h"
#include "tool/tool_commands.h"

namespace vesk::tool {

int RunExport(const ParsedArgs& args, std::ostream& /*out*/, std::ostream& /*err*/) {
  const std::optional<std::string> game = args.Value("--game");
  const std::vector<std::string>& files = args.files;
  if (files.size() != 2) throw UsageError("export: expected a mission file and an output file");

  RefuseOutputOverInput(files[1], {files[0]});
  MissionDocument doc;
  TileTable table;
  OpenMissionTable(files[0], doc, table);
  if (game) {
    // The picture load writes the pictures' sizes into Width and Height cells left empty or "0",
    // read from the files' headers; a load that stops leaves the export unwritten.
    if (const std::optional<Error> error =
            FillPictureSizes(table, static_cast<int>(doc.tiles.size()), PathArgument(*game))) {
      throw FileFailure(*game, *error);
    }
  }
  const std::string bytes = TileExportFileBytes(ExportTileLines(table));
  ForFile(files[1], [&] { WriteFileAtomic(OutputPathArgument(files[1]), bytes); });
  return kExitOk;
}

}  // namespace vesk::tool
