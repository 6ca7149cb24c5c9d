// veskvol-tool: the mission operations of the editor on the command line.

#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tool/tool_commands.h"

int main(int argc, char** argv) {
  // The application object knows the program's folder, where the renderer library lies.
  QCoreApplication application(argc, argv);
#ifdef _WIN32
  // Cells are bytes of the mission: no line-end translation on the way out.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const vesk::tool::Args args(argv + 1, argv + argc);
  return vesk::tool::RunTool(args, std::cout, std::cerr);
}
