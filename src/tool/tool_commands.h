#pragma once

// The subcommands of veskvol-tool and the dispatcher that runs them. Everything here works on
// argument lists and streams, so a command runs the same in the program and in a test.

#include <QString>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "mission/tile_table.h"

namespace vesk::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

using Args = std::vector<std::string>;

// A wrong use of the command line. The dispatcher prints the message and the usage text on the
// error stream and exits with kExitUsage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One subcommand. `run` gets the arguments after the command's name (a help option among them is
// handled before), writes its result to `out` and returns an exit code. It reports a failure by
// throwing vesk::Error and a wrong use by throwing UsageError.
struct Command {
  std::string_view name;
  std::string_view synopsis;  // the command with its arguments, as the usage text shows it
  std::string_view summary;   // one line for the usage text
  int (*run)(const Args& args, std::ostream& out, std::ostream& err);
  // The command's output is its result also when it fails (a check that found errors).
  bool output_on_failure = false;
};

// Every subcommand, in the order the usage text lists them.
std::span<const Command> Commands();

// The help text: the synopsis, every subcommand, the options and the exit codes.
std::string UsageText();

// Runs a command line (without the program's name). "-h" or "--help" prints the usage on `out` and
// returns kExitOk. A command's output reaches `out` only when it succeeds: on failure `out` gets
// nothing and `err` gets the error's text (as the error box shows it, UTF-8) and a line feed
// (kExitFailure); on a usage error `err` gets the message and the usage text (kExitUsage).
int RunTool(const Args& args, std::ostream& out, std::ostream& err);

// A path given on the command line, in the system's file-name encoding; bytes that are no UTF-8 are
// kept (see DecodeNativePath), so the file written is the one named.
QString PathArgument(const std::string& arg);

// An output file given on the command line: PathArgument, except that "-" is standard output.
QString OutputPathArgument(const std::string& arg);

// Throws the create error when the output file `output` is one of the `inputs` (the same name or
// the same file through another name or a link): writing it would replace what is being read.
void RefuseOutputOverInput(const std::string& output, std::initializer_list<std::string> inputs);

// Opens a mission as the editor's open action does: reads and indexes it and fills the tile table.
// Throws the editor's errors.
void OpenMissionTable(const std::string& path, MissionDocument& doc, TileTable& table);

// `table MISSION`: reads and indexes the mission, fills the tile table and writes every row that
// holds a tile.
int RunTable(const Args& args, std::ostream& out, std::ostream& err);

// The first `tile_count` data rows of the table: each row's eleven cells joined by a tab, a line
// feed after each row; the cells' bytes are written unchanged.
std::string FormatTileRows(const TileTable& table, size_t tile_count);

// The arguments of a command that takes an optional --game DIR and files: the folder, and the
// other arguments in order ("--" ends the options). Throws UsageError for --game given twice or
// without a folder, or for another option; `command` names the command in the message.
struct GameAndFiles {
  std::optional<std::string> game;
  std::vector<std::string> files;
};
GameAndFiles ParseGameAndFiles(std::string_view command, const Args& args);

// `export [--game DIR] MISSION OUT`: opens the mission; with --game also loads the pictures from
// DIR, so that Width and Height cells left empty or "0" take the pictures' sizes; writes the TILE
// export of the table to OUT as "Export TILE" does. On failure OUT is not written.
int RunExport(const Args& args, std::ostream& out, std::ostream& err);

// `generate PROJECT TILES_OUT POLY_OUT`: reads a project file of the map compositing window and the
// package texts it names, generates the composition's mission code and writes the single TILE lines
// (headed by their count) to TILES_OUT and the POLY code to POLY_OUT, CR LF after every line. On
// failure neither file is written and the error reads as the window shows it.
int RunGenerate(const Args& args, std::ostream& out, std::ostream& err);

// The arguments that are not options ("--" ends the options); an option throws UsageError.
std::vector<std::string> Positionals(std::string_view command, const Args& args);

// `snapshot [--geometry] --game DIR MISSION OUT`: has the renderer library (libVeskVolBmp.so beside the program,
// else the system's) draw the mission's map from the pictures in DIR into the BMP file OUT, with
// ".bmp" added unless OUT ends so in any letter case, as "Prt Scr" does. Writes the picture files
// it could not read to `err`, one a line, and still succeeds. Fails (nothing written) when the
// library is missing or fails, or a path is longer than the library takes. With --geometry every
// POLY's outline is then drawn over the picture, as the map view shows them at 1:1.
int RunSnapshot(const Args& args, std::ostream& out, std::ostream& err);

// `check [--game DIR] [--json] MISSION`: every problem of the mission, sorted by line, one a line
// as "PATH:LINE: error: MESSAGE" or "PATH:LINE: warning: MESSAGE" (or, with --json, an array of
// objects {line, severity, message}); with --game the picture files are looked for in DIR as the
// open does. The counts go to `err`. Exits with kExitFailure when there is an error.
int RunCheck(const Args& args, std::ostream& out, std::ostream& err);
// `geometry [--game DIR] MISSION OUT`: writes every POLY's outline of the mission to OUT as an
// SVG picture as large as the map's snapshot (with --game, Width and Height cells left empty or
// "0" take the pictures' sizes first). On failure OUT is not written.
int RunGeometry(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace vesk::tool
