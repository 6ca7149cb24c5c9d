#pragma once

// Which picture files of the game folder a map's tiles read, so that the map can follow them on
// disk: a file written or replaced redraws the tiles that read it, and a missing file that appears
// draws them, as a refresh would for just those files.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mission/mission_document.h"
#include "mission/tile_table.h"

namespace vesk {

struct MapPictureFiles {
  // The files found, each once, as real paths, with the names (as the table writes them) that
  // lead to each.
  QStringList paths;
  QHash<QString, std::vector<std::string>> names_of_path;
  // The names found nowhere, each once.
  std::vector<std::string> missing;
  // Where a missing name's file would appear: the deepest existing folder on its way, the game
  // folder at least; each once.
  QStringList folders;
  // The tiles (row - 1) that read each name, in row order.
  std::unordered_map<std::string, std::vector<int32_t>> tiles_of_name;
};

// The picture and mask files that the rows of the table read (a row's format cell names the kind,
// as for a refresh; rows whose file cell begins with "-" or whose X cell is empty read none),
// looked up in `game_folder` without regard to letter case.
MapPictureFiles FindMapPictureFiles(const TileTable& table, const QString& game_folder);
// The same for the table that FillTileTable makes of the lines' TILE statements (the tiles of the
// mission's index in their order), without the table or the index: for a thread other than the
// table's, which holds no copy of the index.
MapPictureFiles FindMapPictureFiles(const MissionLines& lines, const QString& game_folder);

// The names (as the table writes them) of the files among `changed_paths`, and of the missing
// names that are now found in the game folder.
std::unordered_set<std::string> NamesOfChangedFiles(const MapPictureFiles& files,
                                                    const QStringList& changed_paths,
                                                    const QString& game_folder);

// The tiles (row - 1), in row order, whose picture or mask file has one of `names`, as the table
// stood when `files` was made.
std::vector<int32_t> TilesReadingNames(const MapPictureFiles& files,
                                       const std::unordered_set<std::string>& names);

}  // namespace vesk
