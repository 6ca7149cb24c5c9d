// The renderer library's C entry point on any mission text: the input is the mission file, drawn
// from a game folder of a few small pictures. 0 must leave a whole BMP of the size its header
// gives at the output and nothing else; 1 must say why and leave nothing at all. Missions whose
// map would be larger than a few thousand pixels are passed over: they are valid, only slow.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "mapview/bmp_file.h"
#include "mapview/map_snapshot.h"
#include "mission/mission_document.h"
#include "mission/mission_lines.h"
#include "mission/mission_text.h"
#include "platform/errors.h"
#include "renderer/map_shot_api.h"

// The three strings are passed as byte buffers in the form Prefixed builds, and the report carries
// the callback that tells why a run failed.
extern "C" int32_t CreateMapShotReported(const unsigned char* mission,
                                         const unsigned char* game_folder,
                                         const unsigned char* output, int32_t reserved,
                                         const VeskMapShotReport* report);

using vesk::fuzz::Check;

namespace {

// Filled once by Folders and reused by every run. The mission file lies outside the output's
// folder, so a listing of that folder shows only what the renderer left there.
struct Scratch {
  QString root;
  QString game;
  QString mission;
  QString output;
};

void WritePicture(const QString& path, int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  // One black corner pixel gives each picture a second colour. Qt writes these at 24 bits per
  // pixel, so a row of 8 pixels takes 24 bytes without padding, while a row of 5 takes 15 and is
  // padded to 16.
  image.setPixel(0, 0, qRgb(0, 0, 0));
  image.save(path, "BMP");
}

const Scratch& Folders() {
  // Built on the first call and kept for the life of the process. The process id in the root's
  // name keeps fuzzers running side by side out of each other's files.
  static const Scratch scratch = [] {
    Scratch s;
    const char* tmp = std::getenv("TMPDIR");
    s.root = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") +
             QStringLiteral("/veskvol-fuzz-renderer-%1").arg(::getpid());
    s.game = s.root + QStringLiteral("/game");
    QDir().mkpath(s.game);
    QDir().mkpath(s.root + QStringLiteral("/out"));
    WritePicture(s.game + QStringLiteral("/A.BMP"), 8, 6, qRgb(200, 10, 10));
    WritePicture(s.game + QStringLiteral("/R.BMP"), 5, 9, qRgb(10, 200, 10));
    // R.BMP has a mask of its own size, while A.BMP has none, so a mission can reach both cases.
    WritePicture(s.game + QStringLiteral("/R.MASK.BMP"), 5, 9, qRgb(255, 255, 255));
    // Starts with the BMP signature but holds no usable header, so a mission that names it reaches
    // the decoder's failure.
    QFile bad(s.game + QStringLiteral("/BAD.BMP"));
    if (bad.open(QIODevice::WriteOnly)) bad.write("BM not a picture");
    s.mission = s.root + QStringLiteral("/m.vol");
    s.output = s.root + QStringLiteral("/out/map.bmp");
    return s;
  }();
  return scratch;
}

// Gives a length byte, the path's bytes, then zeros up to the fixed size: "/tmp/a" becomes a 6,
// its six characters and the filling. The length has one byte, so the encoded path must not exceed
// 255 bytes, and it must fit the buffer together with that byte.
std::string Prefixed(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  std::string text(1, static_cast<char>(bytes.size()));
  text += bytes.toStdString();
  text.resize(VESK_MAP_SHOT_STRING_BYTES, '\0');
  return text;
}

// Whether every tile's rectangle lies within a few thousand pixels of the origin.
bool SmallMap(const std::string& text) {
  const vesk::MissionLines lines = vesk::SplitMissionLines(text);
  for (const std::string_view line : lines) {
    if (vesk::StatementKind(line) != vesk::Statement::kTile) continue;
    // A tile whose fields cannot be read does not rule the mission out: the renderer still gets it
    // and has to answer for it.
    try {
      const vesk::TileFields f = vesk::ReadTileFields(line);
      // Place and size are limited separately, so a tile may still end at 4000 + 4000 = 8000.
      for (const int32_t v : {f.x, f.y, f.width, f.height}) {
        if (v < -4000 || v > 4000) return false;
      }
    } catch (const vesk::Error&) {
    }
  }
  return true;
}

struct Heard {
  bool failed = false;
  std::string reason;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!SmallMap(text)) return 0;
  const Scratch& s = Folders();
  {
    // The block closes the file, and so flushes it, before the renderer opens it by name.
    QFile mission(s.mission);
    if (!mission.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    mission.write(text.data(), static_cast<qint64>(text.size()));
  }
  // The picture of an earlier successful run would otherwise be counted as something a failing run
  // left behind.
  QFile::remove(s.output);

  Heard heard;
  VeskMapShotReport report{};
  report.context = &heard;
  // A lambda without captures converts to the plain function pointer C needs, so the Heard object
  // travels through the context. The reason is copied by its length, without relying on a closing
  // zero.
  report.failed = [](void* context, const char* why, int32_t length) {
    auto* h = static_cast<Heard*>(context);
    h->failed = true;
    h->reason.assign(why, static_cast<size_t>(length));
  };
  const std::string mission = Prefixed(s.mission);
  const std::string game = Prefixed(s.game);
  const std::string output = Prefixed(s.output);
  const int32_t result =
      CreateMapShotReported(reinterpret_cast<const unsigned char*>(mission.data()),
                            reinterpret_cast<const unsigned char*>(game.data()),
                            reinterpret_cast<const unsigned char*>(output.data()), 0, &report);

  // Hidden entries are listed too, so a leftover whose name starts with a dot is also noticed.
  const QStringList left = QDir(s.root + QStringLiteral("/out"))
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  if (result == 0) {
    Check(!heard.failed, "success reports no failure");
    Check(left == QStringList{QStringLiteral("map.bmp")}, "the picture alone is left");
    QFile file(s.output);
    Check(file.open(QIODevice::ReadOnly), "the picture can be read");
    const QByteArray bytes = file.readAll();
    const std::optional<QSize> claimed =
        vesk::BmpSize(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    Check(claimed && claimed->width() > 0 && claimed->height() > 0, "a BMP header with a size");
    Check(bytes.size() == vesk::SnapshotFileBytes(claimed->width(), claimed->height()),
          "every row of the picture is there");
  } else {
    Check(result == 1, "the result is 0 or 1");
    Check(heard.failed && !heard.reason.empty(), "a failure says why");
    Check(left.isEmpty(), "a failure leaves nothing");
  }
  return 0;
}
