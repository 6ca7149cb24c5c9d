#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "mapview/imagery.h"

namespace vesk {

// One decoded picture file of the game folder.
struct StoredPicture {
  int id = 0;    // distinct per store
  QString path;  // the real path the name was found at
  QImage image;  // Format_RGB32; null when the file holds no pixels
};

// The picture files of one action (a load or a refresh). Each file is read and decoded once,
// whatever number of tiles names it and however the names differ in letter case; the mirrored and
// colour-keyed variants are made once per distinct picture, mirror and key, and handed out as
// implicitly shared QImages, so map items keep them after the store is gone.
class PictureStore {
 public:
  explicit PictureStore(QString game_folder);

  const QString& GameFolder() const { return game_folder_; }

  // The picture of the file `name`, written as the mission writes it (code page 1251 bytes, "\"
  // between folders), found in the game folder without regard to letter case. Throws the open error
  // "Cannot open file "<game folder>\<name>". <reason>" when the file is missing, cannot be read or
  // is no valid BMP picture. The reference stays valid for the store's life.
  const StoredPicture& Get(std::string_view name);

  // The picture mirrored as `mirror` asks.
  QImage Mirrored(const StoredPicture& picture, Mirror mirror);

  // The mirrored picture with the pixels of `key` transparent (see MakeKeyTransparent).
  QImage KeyedTransparent(const StoredPicture& picture, Mirror mirror, QRgb key);

  // How many files this store has read from disk.
  int FilesRead() const { return files_read_; }

  // The bytes of pixel memory the store's pictures and variants hold.
  int64_t PixelBytes() const;

 private:
  static uint64_t VariantKey(const StoredPicture& picture, Mirror mirror);

  QString game_folder_;
  std::deque<StoredPicture> pictures_;
  std::unordered_map<std::string, int> by_name_;
  QHash<QString, int> by_path_;
  std::unordered_map<uint64_t, QImage> mirrored_;
  std::unordered_map<uint64_t, QImage> keyed_;
  int files_read_ = 0;
};

// The pictures a tile reads: none for PictureKind::kNone, the picture, and for RLE also the mask.
struct TilePictures {
  const StoredPicture* picture = nullptr;
  const StoredPicture* mask = nullptr;
};

// Reads the picture, then the mask, of `files` through the store (errors as PictureStore::Get).
TilePictures ReadTilePictures(PictureStore& store, const PictureFiles& files);

}  // namespace vesk
