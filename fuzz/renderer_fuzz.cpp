// The renderer library's C entry point on any mission text: the input is the mission file, drawn
// from a game folder of a few small pictures. 0 must leave a whole BMP of the size its header
// gives at the output and nothing else; 1 must say why and leave nothing at all. Tiles may lie
// anywhere in the 32-bit range: the work is bounded, not the coordinates. A map whose picture would
// pass the 4 GB of a BMP file is refused before anything is drawn, which is quick, and must say
// so; one of some megabytes up to that is valid but slow to draw, and passed over.

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

#include "formats/bmp_file.h"
#include "fuzz_game_folder.h"
#include "fuzz_input.h"
#include "imagery/map_snapshot.h"
#include "map_shot_api/map_shot_api.h"
#include "mission/mission_document.h"
#include "mission/mission_lines.h"
#include "mission/mission_text.h"
#include "platform/errors.h"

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

const Scratch& Folders() {
  static const Scratch scratch = [] {
    const vesk::fuzz::GameFolder& folder = vesk::fuzz::ScratchGameFolder("renderer");
    Scratch s{folder.root, folder.game, folder.root + QStringLiteral("/m.vol"),
              folder.root + QStringLiteral("/out/map.bmp")};
    QDir().mkpath(s.root + QStringLiteral("/out"));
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

// The pictures drawn at most, in bytes of the BMP file, and the tiles.
constexpr int64_t kMaxDrawnBytes = int64_t{16} << 20;
constexpr int64_t kMaxTiles = 4096;

struct Heard {
  bool failed = false;
  std::string reason;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const vesk::fuzz::MissionWork work = vesk::fuzz::WorkOf(text);
  const int64_t bytes =
      work.right > 0 && work.bottom > 0 ? vesk::SnapshotFileBytes(work.right, work.bottom) : 0;
  const bool refused = bytes > vesk::kMaxBmpFileBytes;
  if (work.tiles > kMaxTiles || (bytes > kMaxDrawnBytes && !refused)) return 0;
  const Scratch& s = Folders();
  {
    QFile mission(s.mission);
    if (!mission.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    mission.write(text.data(), static_cast<qint64>(text.size()));
  }
  QFile::remove(s.output);

  Heard heard;
  VeskMapShotReport report{};
  report.context = &heard;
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

  const QStringList left = QDir(s.root + QStringLiteral("/out"))
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  if (result == 0) {
    Check(!refused, "a map too large for a BMP file is never drawn");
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
    // Refused for its size (rather than for a bad number, found first): with the true size.
    if (refused && heard.reason.starts_with("The map is ")) {
      const std::string told = vesk::SnapshotFileBytesText(work.right, work.bottom);
      Check(heard.reason.find(" would take " + told + " bytes") != std::string::npos,
            "a map too large for a BMP file is refused with its true size");
    }
    Check(heard.failed && !heard.reason.empty(), "a failure says why");
    Check(left.isEmpty(), "a failure leaves nothing");
  }
  return 0;
}
