// veskvol-tool snapshot: the map of a mission drawn into a BMP by the renderer library, through the
// same loader and call as the editor's "Prt Scr".

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <optional>
#include <ostream>

#include "geometry/geometry_bmp.h"
#include "geometry/mission_geometry.h"
#include "imagery/snapshot_call.h"
#include "mission/mission_document.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/native_files.h"
#include "platform/renderer_library.h"
#include "platform/shown_text.h"
#include "shared/ui_texts.h"
#include "tool/tool_commands.h"

namespace vesk::tool {
namespace {

[[noreturn]] void Fail(const QString& text) { throw Error(ErrorKind::kFileCreate, text); }

void CheckFits(const QString& path) {
  if (!RendererPathString(path)) {
    Fail(QStringLiteral("The path is longer than %1 bytes, which the snapshot library cannot "
                        "take: %2")
             .arg(kMaxRendererPathBytes)
             .arg(path));
  }
}

// The picture's file: ".bmp" added unless the name ends so, as "Prt Scr" has it, except for
// standard output ("-") and an output that stands already and is no regular file (a device, a
// FIFO), which are written in place as they are named.
QString SnapshotOutput(const std::string& arg) {
  const QString named = OutputPathArgument(arg);
  if (WrittenInPlace(named)) return named;
  return SnapshotOutputPath(QFileInfo(named).absoluteFilePath());
}

}  // namespace

int RunSnapshot(const ParsedArgs& args, std::ostream& /*out*/, std::ostream& err) {
  const std::optional<std::string> game = args.Value("--game");
  const std::vector<std::string>& files = args.files;
  const bool with_geometry = args.Has("--geometry");
  if (!game) throw UsageError("snapshot: --game DIR is required");
  if (files.size() != 2) throw UsageError("snapshot: expected a mission file and an output file");

  // The library reads the files on its own: it is given full paths, as the editor gives them. A
  // mission on standard input is given to it in a scratch copy.
  std::optional<QTemporaryFile> input_copy;
  const bool from_input = files[0] == "-";
  const std::string mission_bytes = from_input ? MissionBytes(files[0]) : std::string();
  if (from_input) {
    input_copy.emplace(QDir::tempPath() + QStringLiteral("/veskvol-tool-XXXXXX.vol"));
    ForFile(files[0], [&] {
      if (!input_copy->open() ||
          input_copy->write(mission_bytes.data(), static_cast<qint64>(mission_bytes.size())) !=
              static_cast<qint64>(mission_bytes.size()) ||
          !input_copy->flush()) {
        Fail(QStringLiteral("Cannot copy standard input to %1: %2")
                 .arg(input_copy->fileName(), input_copy->errorString()));
      }
    });
  }
  const QString mission =
      from_input ? input_copy->fileName() : QFileInfo(PathArgument(files[0])).absoluteFilePath();
  const QString game_folder = QFileInfo(PathArgument(*game)).absoluteFilePath();
  const QString output = SnapshotOutput(files[1]);
  ForFile(files[0], [&] { CheckFits(mission); });
  ForFile(*game, [&] { CheckFits(game_folder); });
  ForFile(files[1], [&] { CheckFits(output); });
  if (with_geometry && WrittenInPlace(output)) {
    ForFile(files[1], [&] {
      Fail(QStringLiteral("--geometry draws over the written picture, which needs a regular file "
                          "as the output: %1")
               .arg(output));
    });
  }

  QString reason;
  const std::unique_ptr<RendererLibrary> library =
      RendererLibrary::Load(QCoreApplication::applicationDirPath(), &reason);
  if (!library) Fail(MissingLibraryMessage() + QStringLiteral("\n") + reason);
  if (!library->HasEntryPoint()) {
    Fail(QStringLiteral("%1 has no entry point %2").arg(library->Path(), VESK_CREATE_MAP_SHOT));
  }
  // A mission the editor cannot read is refused before the library is called.
  MissionDocument doc;
  if (with_geometry) {
    ForFile(files[0], [&] {
      ReadMissionFile(mission, doc);
      IndexMission(doc);
    });
  }
  const RendererOutcome outcome = CallRenderer(*library, mission, game_folder, output);
  // The library fails on what it reads of the mission or of the pictures that the mission names.
  if (outcome.failed) ForFile(files[0], [&] { Fail(outcome.failure); });
  if (!outcome.reported && !EntryExists(output)) {
    ForFile(files[1], [&] {
      Fail(QStringLiteral("The snapshot library wrote no picture at %1").arg(output));
    });
  }
  if (with_geometry) ForFile(files[1], [&] { DrawGeometryOverBmp(output, MissionGeometry(doc)); });
  for (const std::string& name : outcome.skipped) {
    err << "picture file not read, its tiles are not drawn: " << TerminalName(name) << '\n';
  }
  return kExitOk;
}

}  // namespace vesk::tool
