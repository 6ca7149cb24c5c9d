#pragma once

// The game folder the map targets draw from: a few small pictures (an opaque one, an RLE picture
// with its mask, and a file that is no picture), made once per process in a scratch folder.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imagery/imagery.h"
#include "imagery/tile_load_plan.h"
#include "mission/mission_lines.h"
#include "mission/mission_text.h"
#include "platform/errors.h"

namespace vesk::fuzz {

struct GameFolder {
  QString root;  // a scratch folder of the process's own
  QString game;  // root/game, holding the pictures
};

// The pictures' sizes, for bounding the work a mission asks for.
inline constexpr int kPictureA[] = {8, 6};  // A.BMP
inline constexpr int kPictureR[] = {5, 9};  // R.BMP and R.MASK.BMP

inline void WritePicture(const QString& path, int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  image.setPixel(0, 0, qRgb(0, 0, 0));
  image.save(path, "BMP");
}

// Made on the first call under $TMPDIR (or /tmp), named after `target`.
inline const GameFolder& ScratchGameFolder(const char* target) {
  static const GameFolder folder = [target] {
    GameFolder f;
    const char* tmp = std::getenv("TMPDIR");
    f.root = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") +
             QStringLiteral("/veskvol-fuzz-%1-%2").arg(QString::fromLatin1(target)).arg(::getpid());
    f.game = f.root + QStringLiteral("/game");
    QDir().mkpath(f.game);
    WritePicture(f.game + QStringLiteral("/A.BMP"), kPictureA[0], kPictureA[1], qRgb(200, 10, 10));
    WritePicture(f.game + QStringLiteral("/R.BMP"), kPictureR[0], kPictureR[1], qRgb(10, 200, 10));
    WritePicture(f.game + QStringLiteral("/R.MASK.BMP"), kPictureR[0], kPictureR[1],
                 qRgb(255, 255, 255));
    QFile bad(f.game + QStringLiteral("/BAD.BMP"));
    if (bad.open(QIODevice::WriteOnly)) bad.write("BM not a picture");
    return f;
  }();
  return folder;
}

// What a mission asks of the map: its TILE statements, and the far edges (X + Width, Y + Height,
// in 64 bits) of the tiles that get a picture control with a size: those that name no picture
// kind (their cells give the size) and those that show one of the folder's pictures (a size of 0
// standing for the picture's); a tile whose picture cannot be read is left out, as the snapshot
// leaves it. The targets bound their work by these, never by the coordinates themselves.
struct MissionWork {
  int64_t tiles = 0;
  int64_t right = 0;
  int64_t bottom = 0;
};

inline MissionWork WorkOf(const std::string& text) {
  MissionWork work;
  for (const std::string_view line : SplitMissionLines(text)) {
    if (StatementKind(line) != Statement::kTile) continue;
    ++work.tiles;
    try {
      const TileFields f = ReadTileFields(line);
      const PictureFiles files = PictureFilesOfTile(f.file);
      std::string name = files.picture;
      std::transform(name.begin(), name.end(), name.begin(),
                     [](char c) { return std::toupper(c); });
      static constexpr int kNoPicture[] = {0, 0};
      const int* size = files.kind == PictureKind::kNone ? kNoPicture
                        : name == "A.BMP"                ? kPictureA
                        : name == "R.BMP"                ? kPictureR
                                                         : nullptr;
      if (!size || f.file.starts_with('-')) continue;
      const int64_t width = f.width == 0 ? size[0] : f.width;
      const int64_t height = f.height == 0 ? size[1] : f.height;
      if (width <= 0 || height <= 0) continue;
      work.right = std::max(work.right, f.x + width);
      work.bottom = std::max(work.bottom, f.y + height);
    } catch (const Error&) {
    }
  }
  return work;
}

}  // namespace vesk::fuzz
