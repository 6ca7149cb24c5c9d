#pragma once

// The editor's command line: veskvol [--game DIR] [MISSION].

#include <QString>
#include <QStringList>
#include <optional>

namespace vesk {

// What the command line asks the editor to do at start.
struct StartRequest {
  QString mission;      // the mission to open; empty: none
  QString game_folder;  // --game; empty: not given
};

struct CommandLine {
  StartRequest request;
  // Set when the program is to end at once with this code, printing `output` (to the standard
  // output for 0, else to the standard error): --help, --version, or a faulty command line.
  std::optional<int> exit_code;
  QString output;
};

// Whether the arguments ask only for help or the version, which must be answered without a
// display (the windowing system is not started for them).
bool AsksHelpOrVersion(int argc, const char* const* argv);

// Parses the arguments, the program's name first. Needs a QCoreApplication (or QApplication) for
// the program's name and version.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace vesk
