#pragma once

// The subcommands of veskvol-tool and the dispatcher that runs them. Everything here works on
// argument lists and streams, so a command runs the same in the program and in a test.

#include <QString>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mission/tile_table.h"
#include "platform/errors.h"
#include "tool/tool_options.h"

namespace vesk::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// One subcommand. `run` gets the command's parsed arguments (a help option among them is handled
// before), writes its result to `out` and returns an exit code. It reports a failure by throwing
// vesk::Error (FileFailure when it concerns a file named on the command line) and a wrong use by
// throwing UsageError.
struct Command {
  std::string_view name;
  std::string_view synopsis;  // the command with its arguments, as the usage text shows it
  std::string_view summary;   // what it does, for the usage text
  std::span<const OptionSpec> options;
  int (*run)(const ParsedArgs& args, std::ostream& out, std::ostream& err);
  // The command's output is its result also when it fails (a check that found errors).
  bool output_on_failure = false;
};

// Every subcommand, in the order the usage text lists them.
std::span<const Command> Commands();

// The help text: the synopsis, every subcommand, the options and the exit codes.
std::string UsageText();
// One command's help: its synopsis, what it does and its options.
std::string CommandUsageText(const Command& command);

// Runs a command line (without the program's name). "-h", "--help" or "help" prints the usage on
// `out`, "help COMMAND" or a help option after the command that command's usage, "--version" the
// version; each returns kExitOk. A command's output reaches `out` only when it succeeds: on failure
// `out` gets nothing and `err` gets "veskvol-tool: PATH: " and the error's text (as the error box
// shows it) and a line feed (kExitFailure); on a usage error `err` gets the message and a line
// naming the help to read (kExitUsage). What `err` gets is in the locale's encoding, escaped.
int RunTool(const Args& args, std::ostream& out, std::ostream& err);

// A failure that concerns one file named on the command line: the dispatcher prints it after the
// file's name as given.
class FileFailure : public Error {
 public:
  FileFailure(std::string path, const Error& error) : Error(error), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs `step`, its errors told as failures of the file `path` (as given on the command line).
template <typename Step>
decltype(auto) ForFile(const std::string& path, Step&& step) {
  try {
    return std::forward<Step>(step)();
  } catch (const FileFailure&) {
    throw;
  } catch (const Error& error) {
    throw FileFailure(path, error);
  }
}

// A path given on the command line, in the system's file-name encoding; bytes that are no UTF-8 are
// kept (see DecodeNativePath), so the file written is the one named.
QString PathArgument(const std::string& arg);

// An output file given on the command line: PathArgument, except that "-" is standard output.
QString OutputPathArgument(const std::string& arg);

// The bytes of the mission named on the command line, "-" being standard input. Throws the read's
// error as a failure of that file.
std::string MissionBytes(const std::string& arg);

// Throws the create error when the output file `output` is one of the `inputs` (the same name or
// the same file through another name or a link): writing it would replace what is being read.
// Standard input and output are never one file.
void RefuseOutputOverInput(const std::string& output, std::initializer_list<std::string> inputs);

// UTF-8 text for a person as the terminal takes it: control characters escaped (TerminalText),
// in the locale's encoding.
std::string ForPerson(std::string_view utf8);

// Opens a mission as the editor's open action does: reads and indexes it and fills the tile table.
// Throws the editor's errors as failures of the file `path` ("-": standard input).
void OpenMissionTable(const std::string& path, MissionDocument& doc, TileTable& table);

// `table [--raw] MISSION`: reads and indexes the mission, fills the tile table and writes every row
// that holds a tile, its cells decoded from code page 1251 for a person (ForPerson); with --raw
// the cells' bytes as they are.
int RunTable(const ParsedArgs& args, std::ostream& out, std::ostream& err);

// The first `tile_count` data rows of the table: each row's eleven cells joined by a tab, a line
// feed after each row; the cells' bytes are written unchanged when `raw`, else as ForPerson
// shows them decoded from code page 1251.
std::string FormatTileRows(const TileTable& table, size_t tile_count, bool raw = true);

// The --game option that several commands take.
inline constexpr OptionSpec kGameOption{"--game", "DIR",
                                        "The game folder whose pictures the mission's tiles name."};

// `export [--game DIR] MISSION OUT`: opens the mission; with --game also loads the pictures from
// DIR, so that Width and Height cells left empty or "0" take the pictures' sizes; writes the TILE
// export of the table to OUT as "Export TILE" does. On failure OUT is not written.
int RunExport(const ParsedArgs& args, std::ostream& out, std::ostream& err);

// `generate PROJECT TILES_OUT POLY_OUT`: reads a project file of the map compositing window and the
// package texts it names, generates the composition's mission code and writes the single TILE lines
// (headed by their count) to TILES_OUT and the POLY code to POLY_OUT, CR LF after every line. On
// failure neither file is written and the error reads as the window shows it.
int RunGenerate(const ParsedArgs& args, std::ostream& out, std::ostream& err);

// `snapshot [--geometry] --game DIR MISSION OUT`: has the renderer library (libVeskVolBmp.so beside the program,
// else the system's) draw the mission's map from the pictures in DIR into the BMP file OUT, with
// ".bmp" added unless OUT ends so in any letter case, as "Prt Scr" does. Writes the picture files
// it could not read to `err`, one a line, and still succeeds. Fails (nothing written) when the
// library is missing or fails, or a path is longer than the library takes. With --geometry every
// POLY's outline is then drawn over the picture, as the map view shows them at 1:1.
int RunSnapshot(const ParsedArgs& args, std::ostream& out, std::ostream& err);

// `check [--game DIR] [--json] MISSION`: every problem of the mission, sorted by line, one a line
// as "PATH:LINE: error: MESSAGE" or "PATH:LINE: warning: MESSAGE" (or, with --json, an array of
// objects {line, severity, message}); with --game the picture files are looked for in DIR as the
// open does. The counts go to `err`. Exits with kExitFailure when there is an error.
int RunCheck(const ParsedArgs& args, std::ostream& out, std::ostream& err);
// `geometry [--game DIR] MISSION OUT`: writes every POLY's outline of the mission to OUT as an
// SVG picture as large as the map's snapshot (with --game, Width and Height cells left empty or
// "0" take the pictures' sizes first). On failure OUT is not written.
int RunGeometry(const ParsedArgs& args, std::ostream& out, std::ostream& err);

}  // namespace vesk::tool
