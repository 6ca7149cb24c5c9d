#pragma once

// The picture folder of an object package: copies of the extracted tiles' picture files, taken
// from the game folder under the names the mission gives them.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mission/tile_table.h"
#include "platform/file_lookup.h"

namespace vesk {

// The picture files of tile `tile` as the file cell of its table row names them (mission bytes):
// the kind is TileFormat of the cell, compared exactly; "BMP" gives the cell itself, "RLE" the cell
// up to and including its first "." followed by "BMP", then the same followed by "MASK.BMP";
// anything else, or a tile without a table row, gives none.
std::vector<std::string> TilePictureFileNames(const TileTable& table, int32_t tile);

// The entries of the folders below one picture folder, each folder listed once and kept up to date
// by what is added through it: a copy into a folder of many files must not list it again for
// every new file.
using FolderEntries = FolderListings;

// The path that the relative name `name` (mission bytes, "\" or "/" between folders) takes inside
// `folder`, making the folders on the way. A part of the name that matches an existing entry
// without regard to letter case takes that entry (the game's names come from a case-insensitive
// system, where they would name the same file); other parts are used as written. Nothing when the
// folder does not exist, the name is empty or absolute (a leading separator or a drive), has a "."
// or ".." part, leads through or to an existing link that points outside the folder, ends on a
// folder, or a folder on the way cannot be made. `entries` remembers the folders' listings between
// calls; without it each call lists what it needs.
std::optional<QString> PlaceInFolder(const QString& folder, std::string_view name,
                                     FolderEntries* entries = nullptr);

// Copies picture files from the game folder into a picture folder during one extraction. A source
// is found with FindInFolder (letter case ignored, never outside the game folder); the copy is
// written atomically over any file of that name (PlaceInFolder). A file that already holds exactly
// the source's bytes is left as it is, and a name this copier has copied already is not copied
// again: either write would leave the same bytes under the same name. A source the game folder
// does not have goes to the list of missing files; any other failure (a source that cannot be
// read, no place for the copy, a failed write) throws the editor's error naming the file and the
// reason.
class PictureFolderCopier {
 public:
  PictureFolderCopier(QString game_folder, QString picture_folder);

  // Copies one file; false when the game folder has no such file. Throws on any other failure.
  bool Copy(const std::string& name);

  // Copies the picture files of a tile (TilePictureFileNames), in order.
  void CopyTile(const TileTable& table, int32_t tile);

  // The names that could not be copied, each once, in the order they first failed.
  const std::vector<std::string>& Missing() const { return missing_; }

 private:
  QString game_folder_;
  QString picture_folder_;
  FolderEntries entries_;  // the game folder's and the picture folder's, for the whole extraction
  std::unordered_map<std::string, bool> done_;  // name -> copied
  std::vector<std::string> missing_;
};

}  // namespace vesk
