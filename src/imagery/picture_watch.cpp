#include "imagery/picture_watch.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

#include "imagery/imagery.h"
#include "imagery/tile_load_plan.h"
#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_lookup.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

// The files of row r as a refresh reads them; none for a row without a tile picture.
PictureFiles FilesOfRow(const TileRow& row) {
  if (row[kColX].empty() || row[kColFile].starts_with('-')) return {};
  return LookUpPictureFiles(row[kColFormat], row[kColFile]);
}

// The deepest existing folder on the way to the file `name` (folders separated by "\" or "/"),
// found as a lookup would find them, without regard to letter case.
QString DeepestFolderOf(const QString& game_folder, const std::string& name,
                        FolderListings& listings) {
  QString folder = listings.CanonicalFolder(game_folder);
  if (folder.isEmpty()) return QDir(game_folder).absolutePath();
  QStringList parts = DecodeCp1251(name).replace('\\', '/').split('/', Qt::SkipEmptyParts);
  if (!parts.isEmpty()) parts.removeLast();  // the file's own name
  for (const QString& part : parts) {
    if (part == QLatin1String(".") || part == QLatin1String("..")) break;
    const QString entry = listings.Find(folder, part);
    if (entry.isEmpty() || !IsFolderPath(folder + '/' + entry)) break;
    folder += '/' + entry;
  }
  return folder;
}

}  // namespace

namespace {

// The files that `for_each_tile` names: it calls its argument with each tile's files and number.
template <typename ForEachTile>
MapPictureFiles CollectPictureFiles(const QString& game_folder, ForEachTile for_each_tile) {
  MapPictureFiles files;
  std::unordered_set<std::string> seen;
  FolderListings listings;
  QSet<QString> folders;
  // Gives the list of the tiles that read `name`, or null for no name.
  const auto add = [&](const std::string& name, int32_t tile) -> std::vector<int32_t>* {
    if (name.empty()) return nullptr;
    std::vector<int32_t>& tiles = files.tiles_of_name[name];
    if (tiles.empty() || tiles.back() != tile) tiles.push_back(tile);
    if (!seen.insert(name).second) return &tiles;
    if (const std::optional<QString> path = FindInFolder(game_folder, name, listings)) {
      const QString absolute = QFileInfo(*path).absoluteFilePath();
      std::vector<std::string>& names = files.names_of_path[absolute];
      if (names.empty()) files.paths.push_back(absolute);
      names.push_back(name);
    } else {
      files.missing.push_back(name);
      const QString folder = DeepestFolderOf(game_folder, name, listings);
      if (!folders.contains(folder)) {
        folders.insert(folder);
        files.folders.push_back(folder);
      }
    }
    return &tiles;
  };
  for_each_tile([&](const PictureFiles& tile_files, int32_t tile) {
    return std::array<std::vector<int32_t>*, 2>{add(tile_files.picture, tile),
                                                add(tile_files.mask, tile)};
  });
  // The lists grew by doubling: kept for the mission's whole time open, they give the unused part
  // back (some 4 MB at a million tiles).
  for (auto& [name, tiles] : files.tiles_of_name) tiles.shrink_to_fit();
  return files;
}

}  // namespace

MapPictureFiles FindMapPictureFiles(const TileTable& table, const QString& game_folder) {
  return CollectPictureFiles(game_folder, [&](const auto& add) {
    for (int r = 1; r < table.RowCount(); ++r) add(FilesOfRow(table.Row(r)), r - 1);
  });
}

MapPictureFiles FindMapPictureFiles(const MissionLines& lines, const QString& game_folder) {
  return CollectPictureFiles(game_folder, [&](const auto& add) {
    // The lists of tiles of the names of each file cell text met: the many tiles of a cell met
    // before join them without the names being made and looked up again.
    std::unordered_map<std::string, std::array<std::vector<int32_t>*, 2>, CellTextHash,
                       std::equal_to<>>
        tiles_of_cell;
    // A row read from its line has its X cell, and its format cell made from the file cell.
    VisitTileFiles(lines, [&](const TileFieldViews& fields, int32_t tile) {
      const auto known = tiles_of_cell.find(fields.file);
      if (known == tiles_of_cell.end()) {
        tiles_of_cell.emplace(std::string(fields.file),
                              add(LookUpPictureFiles(TileFormat(fields.file), fields.file), tile));
        return;
      }
      for (std::vector<int32_t>* tiles_of_name : known->second) {
        if (tiles_of_name && tiles_of_name->back() != tile) tiles_of_name->push_back(tile);
      }
    });
  });
}

std::unordered_set<std::string> NamesOfChangedFiles(const MapPictureFiles& files,
                                                    const QStringList& changed_paths,
                                                    const QString& game_folder) {
  std::unordered_set<std::string> names;
  for (const QString& path : changed_paths) {
    const auto found = files.names_of_path.constFind(QFileInfo(path).absoluteFilePath());
    if (found != files.names_of_path.constEnd()) names.insert(found->begin(), found->end());
  }
  FolderListings listings;
  for (const std::string& name : files.missing) {
    if (FindInFolder(game_folder, name, listings)) names.insert(name);
  }
  return names;
}

std::vector<int32_t> TilesReadingNames(const MapPictureFiles& files,
                                       const std::unordered_set<std::string>& names) {
  std::vector<int32_t> tiles;
  for (const std::string& name : names) {
    const auto found = files.tiles_of_name.find(name);
    if (found != files.tiles_of_name.end()) {
      tiles.insert(tiles.end(), found->second.begin(), found->second.end());
    }
  }
  std::sort(tiles.begin(), tiles.end());
  tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
  return tiles;
}

}  // namespace vesk
