/*
 * Reads the command line in two steps: a scan of the raw arguments that needs no Qt application
 * object, and a full parse that gives either a start request or an exit code with its text.
 * Neither step prints or exits; that is left to the caller.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

namespace vesk {

// A true answer is only a hint: in "--game --help" the parser takes "--help" as the folder, and
// the program starts normally.
bool AsksHelpOrVersion(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    // After "--" everything is positional, so "-- --help" names a mission.
    if (std::strcmp(argument, "--") == 0) return false;
    for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
      if (std::strcmp(argument, option) == 0) return true;
    }
  }
  return false;
}

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Editor of the game's mission files (.vol): the map, the tile table, object extraction,\n"
      "map compositing and object creation."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption game(
      QStringLiteral("game"),
      QStringLiteral("The game folder that holds the mission's pictures (default: the one last "
                     "used when it holds them, else the mission's own folder when it does, else "
                     "the editor asks)."),
      QStringLiteral("DIR"));
  parser.addOption(game);
  parser.addPositionalArgument(QStringLiteral("MISSION"),
                               QStringLiteral("The mission file (.vol) to open at start."),
                               QStringLiteral("[MISSION]"));

  CommandLine result;
  // parse() returns false on a fault, where process() would end the program itself. Faults come
  // before help: "--help --nonsense" gives exit code 1.
  if (!parser.parse(arguments)) {
    result.exit_code = 1;
    result.output = parser.errorText() + '\n';
    return result;
  }
  if (parser.isSet(help)) {
    result.exit_code = 0;
    result.output = parser.helpText();
    return result;
  }
  if (parser.isSet(version)) {
    result.exit_code = 0;
    result.output = QCoreApplication::applicationName() + ' ' +
                    QCoreApplication::applicationVersion() + '\n';
    return result;
  }
  const QStringList missions = parser.positionalArguments();
  if (missions.size() > 1) {
    result.exit_code = 1;
    result.output = QStringLiteral("Only one mission can be opened at start; %1 were given.\n")
                        .arg(missions.size());
    return result;
  }
  if (!missions.isEmpty()) result.request.mission = missions.front();
  result.request.game_folder = parser.value(game);
  return result;
}

}  // namespace vesk
