// veskvol-tool generate: the mission code of a saved composition without the window.

#include <ostream>

#include "compose/code_generation.h"
#include "compose/composition.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/text_lines.h"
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
  GeneratedCode code;
  try {
    const ProjectContent project = ParseProjectFile(ReadFileOrOpenError(PathArgument(files[0])));
    if (!project.complete) {
      throw Error(ErrorKind::kInOut, QStringLiteral("The project promises %1 objects but holds %2")
                                         .arg(project.row_count - 2)
                                         .arg(project.rows.size()));
    }
    GenerateMissionCode(project.rows, ReadPackageText, code);
  } catch (const Error& error) {
    ThrowAsTheWindowSaysIt(error);
  }
  // Both outputs are written only once the whole code is made, and neither replaces its file
  // unless both are complete on the disk.
  const std::string single_tiles = JoinCrLf(code.single_tiles);
  code.single_tiles = {};
  const std::string poly = JoinCrLf(code.poly);
  code.poly = {};
  const std::pair<QString, std::string_view> outputs[] = {{PathArgument(files[1]), single_tiles},
                                                          {PathArgument(files[2]), poly}};
  WriteFilesAtomic(outputs);
  return kExitOk;
}

}  // namespace vesk::tool
