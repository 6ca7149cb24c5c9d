// veskvol-tool generate: the mission code of a saved composition without the window.

#include <ostream>
#include <string>

#include "compose/code_generation.h"
#include "compose/composition.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "tool/tool_commands.h"

namespace vesk::tool {
namespace {

// The window's one failure message, in English.
[[noreturn]] void ThrowAsTheWindowSaysIt(const Error& error) {
  throw Error(error.kind(),
              GenerationFailureText(QStringLiteral("Error!"), error.KindName(), error.Text()));
}

}  // namespace

int RunGenerate(const Args& args, std::ostream& /*out*/, std::ostream& /*err*/) {
  const std::vector<std::string> files = Positionals("generate", args);
  if (files.size() != 3) {
    throw UsageError("generate: expected a project file and the two output files");
  }
  RefuseOutputOverInput(files[1], {files[0]});
  RefuseOutputOverInput(files[2], {files[0], files[1]});
  ProjectContent project;
  try {
    project = ParseProjectFile(ReadFileOrOpenError(PathArgument(files[0])));
    if (!project.complete) {
      throw Error(ErrorKind::kInOut, QStringLiteral("The project promises %1 objects but holds %2")
                                         .arg(project.row_count - 2)
                                         .arg(project.rows.size()));
    }
  } catch (const Error& error) {
    ThrowAsTheWindowSaysIt(error);
  }
  // Each object is written out as soon as it is made, so memory follows the packages, not the
  // rows. Neither output replaces its file unless both are complete on the disk; the single TILE
  // statements wait in a scratch file until their count, the first line, is known.
  const QString single_tiles_path = OutputPathArgument(files[1]);
  AtomicFileWriter single_tiles(single_tiles_path);
  AtomicFileWriter poly(OutputPathArgument(files[2]));
  ScratchFile single_tiles_body(single_tiles.ScratchFolder(), single_tiles_path);
  size_t single_tile_count = 0;
  MissionCodeGenerator generator(project.rows, ReadPackageText);
  for (;;) {
    const GeneratedObject* object = nullptr;
    try {
      object = generator.Next();
    } catch (const Error& error) {
      ThrowAsTheWindowSaysIt(error);
    }
    if (!object) break;
    single_tiles_body.Write(object->single_tiles);
    single_tile_count += object->single_tile_count;
    poly.Write(object->poly);
  }
  single_tiles.Write(std::to_string(single_tile_count) + "\r\n");
  single_tiles_body.CopyTo(single_tiles);
  single_tiles.Finish();
  poly.Finish();
  single_tiles.Replace();
  poly.Replace();
  return kExitOk;
}

}  // namespace vesk::tool
