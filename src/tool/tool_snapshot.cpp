// veskvol-tool snapshot: the map of a mission drawn into a BMP by the renderer library, through the
// same loader and call as the editor's "Prt Scr".

#include <QCoreApplication>
#include <QFileInfo>
#include <ostream>

#include "geometry/geometry_bmp.h"
#include "geometry/mission_geometry.h"
#include "mapview/snapshot_call.h"
#include "mission/mission_document.h"
#include "platform/errors.h"
#include "platform/file_access.h"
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

int RunSnapshot(const Args& args, std::ostream& /*out*/, std::ostream& err) {
  // --geometry is this command's own option; the others are those of every command with a game.
  Args rest;
  bool with_geometry = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (args[i] == "--geometry") {
      with_geometry = true;
    } else {
      rest.push_back(args[i]);
    }
  }
  const GameAndFiles parsed = ParseGameAndFiles("snapshot", rest);
  const std::optional<std::string>& game = parsed.game;
  const std::vector<std::string>& files = parsed.files;
  if (!game) throw UsageError("snapshot: --game DIR is required");
  if (files.size() != 2) throw UsageError("snapshot: expected a mission file and an output file");

  // The library reads the files on its own: it is given full paths, as the editor gives them.
  const QString mission = QFileInfo(PathArgument(files[0])).absoluteFilePath();
  const QString game_folder = QFileInfo(PathArgument(*game)).absoluteFilePath();
  const QString output = SnapshotOutput(files[1]);
  for (const QString& path : {mission, game_folder, output}) CheckFits(path);
  if (with_geometry && WrittenInPlace(output)) {
    Fail(QStringLiteral("--geometry draws over the written picture, which needs a regular file as "
                        "the output: %1")
             .arg(output));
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
    ReadMissionFile(mission, doc);
    IndexMission(doc);
  }
  const RendererOutcome outcome = CallRenderer(*library, mission, game_folder, output);
  if (outcome.failed) Fail(outcome.failure);
  if (!outcome.reported && !EntryExists(output)) {
    Fail(QStringLiteral("The snapshot library wrote no picture at %1").arg(output));
  }
  if (with_geometry) DrawGeometryOverBmp(output, MissionGeometry(doc));
  for (const std::string& name : outcome.skipped) {
    err << "picture file not read, its tiles are not drawn: " << TerminalName(name) << '\n';
  }
  return kExitOk;
}

}  // namespace vesk::tool
