// veskvol-tool export: the TILE export of a mission without the window.

#include <ostream>

#include "mapview/picture_store.h"
#include "mapview/tile_export.h"
#include "mapview/tile_load_plan.h"
#include "platform/file_access.h"
#include "tool/tool_commands.h"

namespace vesk::tool {

int RunExport(const Args& args, std::ostream& /*out*/, std::ostream& /*err*/) {
  std::optional<std::string> game;
  std::vector<std::string> files;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--game") {
      if (game) throw UsageError("export: --game given twice");
      if (i + 1 >= args.size()) throw UsageError("export: --game needs a folder");
      game = args[++i];
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      throw UsageError("export: unknown option '" + arg + "'");
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) throw UsageError("export: expected a mission file and an output file");

  MissionDocument doc;
  TileTable table;
  OpenMissionTable(files[0], doc, table);
  if (game) {
    // The picture load writes the pictures' sizes into Width and Height cells left empty or "0";
    // a load that stops leaves the export unwritten.
    PictureStore store(PathArgument(*game));
    const TileLoadResult load =
        PlanTileLoad(table, static_cast<int>(doc.tiles.size()), store, [](int) { return false; });
    if (load.error) throw *load.error;
  }
  WriteFileAtomic(PathArgument(files[1]), TileExportFileBytes(ExportTileLines(table)));
  return kExitOk;
}

}  // namespace vesk::tool
