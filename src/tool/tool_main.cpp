// veskvol-tool: the mission operations of the editor on the command line.

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/large_pages.h"
#include "tool/tool_commands.h"

namespace {

// Qt's libraries talk on the error output about what they meet on the way (a picture over their
// memory limit, a seek past the end of a buffer). The tool reports every failure in its own words;
// standard error carries those alone, so that a script can show it to a user as it is.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type == QtFatalMsg) {
    std::cerr << message.toLocal8Bit().constData() << '\n';
    std::abort();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The snapshot's library draws into this process's memory: on huge pages, as the editor's.
  vesk::StartLargeHeapPages();
  qInstallMessageHandler(KeepQtQuiet);
  // The application object knows the program's folder, where the renderer library lies.
  QCoreApplication application(argc, argv);
#ifdef _WIN32
  // Cells are bytes of the mission: no line-end translation on the way out, nor on the way in
  // of a mission read from standard input.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  const vesk::tool::Args args(argv + 1, argv + argc);
  return vesk::tool::RunTool(args, std::cout, std::cerr);
}
