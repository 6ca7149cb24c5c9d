// veskvol-tool generate: the mission code of a saved composition without the window.

#include <optional>
#include <ostream>
#include <string>

#include "compose/code_generation.h"
#include "compose/composition.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "tool/tool_commands.h"

namespace vesk::tool {
namespace {

// The window's one failure message, in English, as a failure of the project (whose packages the
// generation reads).
[[noreturn]] void ThrowAsTheWindowSaysIt(const std::string& project, const Error& error) {
  throw FileFailure(
      project, Error(error.kind(), GenerationFailureText(QStringLiteral("Error!"), error.KindName(),
                                                         error.Text())));
}

}  // namespace

int RunGenerate(const ParsedArgs& args, std::ostream& /*out*/, std::ostream& /*err*/) {
  const std::vector<std::string>& files = args.files;
  if (files.size() != 3) {
    throw UsageError("generate: expected a project file and the two output files");
  }
  RefuseOutputOverInput(files[1], {files[0]});
  RefuseOutputOverInput(files[2], {files[0], files[1]});
  const std::string& project_path = files[0];
  ProjectContent project;
  try {
    project = ParseProjectFile(ReadFileOrOpenError(PathArgument(project_path)));
    if (!project.complete) {
      throw Error(ErrorKind::kInOut, QStringLiteral("The project promises %1 objects but holds %2")
                                         .arg(project.row_count - 2)
                                         .arg(project.rows.size()));
    }
  } catch (const Error& error) {
    ThrowAsTheWindowSaysIt(project_path, error);
  }
  // Each object is written out as soon as it is made, so memory follows the packages, not the
  // rows. Neither output replaces its file unless both are complete on the disk; the single TILE
  // statements wait in a scratch file until their count, the first line, is known.
  const std::string& tiles_path = files[1];
  const std::string& poly_path = files[2];
  const QString single_tiles_path = OutputPathArgument(tiles_path);
  std::optional<AtomicFileWriter> single_tiles;
  std::optional<AtomicFileWriter> poly;
  std::optional<ScratchFile> single_tiles_body;
  ForFile(tiles_path, [&] {
    single_tiles.emplace(single_tiles_path);
    single_tiles_body.emplace(single_tiles->ScratchFolder(), single_tiles_path);
  });
  ForFile(poly_path, [&] { poly.emplace(OutputPathArgument(poly_path)); });
  size_t single_tile_count = 0;
  MissionCodeGenerator generator(project.rows, ReadPackageText);
  for (;;) {
    const GeneratedObject* object = nullptr;
    try {
      object = generator.Next();
    } catch (const Error& error) {
      ThrowAsTheWindowSaysIt(project_path, error);
    }
    if (!object) break;
    ForFile(tiles_path, [&] { single_tiles_body->Write(object->single_tiles); });
    single_tile_count += object->single_tile_count;
    ForFile(poly_path, [&] { poly->Write(object->poly); });
  }
  ForFile(tiles_path, [&] {
    single_tiles->Write(std::to_string(single_tile_count) + "\r\n");
    single_tiles_body->CopyTo(*single_tiles);
    single_tiles->Finish();
  });
  ForFile(poly_path, [&] { poly->Finish(); });
  ForFile(tiles_path, [&] { single_tiles->Replace(); });
  ForFile(poly_path, [&] { poly->Replace(); });
  return kExitOk;
}

}  // namespace vesk::tool
