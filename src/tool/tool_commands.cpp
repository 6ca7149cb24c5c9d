#include "tool/tool_commands.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "mission/mission_document.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/shown_text.h"
#include "tool/tool_extract.h"

namespace vesk::tool {
namespace {

constexpr std::string_view kProgram = "veskvol-tool";

constexpr std::array kCommands = {
    Command{"table", "table MISSION",
            "Print the tile table of a mission: one line per tile, its 11 cells separated by tabs.",
            &RunTable},
    Command{"extract",
            "extract --game DIR [--poly P]... [--tile N]... [--no-renumber] [--fill RRGGBB] "
            "MISSION BASE",
            "Write the object package BASE.txt, BASE.bmp, BASE_WAD of the chosen POLYs and tiles.",
            &RunExtract},
    Command{"export", "export [--game DIR] MISSION OUT",
            "Write the TILE export of a mission's tile table to OUT; with --game the pictures' "
            "sizes fill Width and Height cells that are empty or 0.",
            &RunExport},
    Command{"generate", "generate PROJECT TILES_OUT POLY_OUT",
            "Generate the mission code of a map composition saved as PROJECT: the single TILE "
            "lines, headed by their count, to TILES_OUT and the POLY code to POLY_OUT.",
            &RunGenerate},
    Command{"snapshot", "snapshot [--geometry] --game DIR MISSION OUT",
            "Draw the whole map of a mission into the 24-bit BMP file OUT (\".bmp\" added unless "
            "OUT ends so) through the renderer library, as \"Prt Scr\" does; picture files that "
            "cannot be read are named on standard error and their tiles left out. --geometry "
            "draws every POLY's outline over the map.",
            &RunSnapshot},
    Command{"check", "check [--game DIR] [--json] MISSION",
            "List every problem of a mission, sorted by line, as PATH:LINE: error|warning: "
            "MESSAGE (--json: an array of {line, severity, message}); with --game also the "
            "picture files the open would not find or read; the counts on standard error. Exit "
            "status 1 when there is an error, 0 for warnings only.",
            &RunCheck, true},
    Command{"geometry", "geometry [--game DIR] MISSION OUT",
            "Write every POLY's outline (bottom and top, in the game's oblique view) to OUT as an "
            "SVG picture the size of the map's snapshot; with --game the pictures' sizes fill "
            "Width and Height cells that are empty or 0.",
            &RunGeometry},
};

bool IsHelp(std::string_view arg) { return arg == "-h" || arg == "--help"; }

// A help option anywhere before "--" asks for the usage, whatever else stands on the line.
bool AsksForHelp(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (IsHelp(arg)) return true;
  }
  return false;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Messages on the error stream are for a person: what they quote of a mission or of the arguments
// shows its control bytes escaped.
void WriteUsageError(std::ostream& err, std::string_view message) {
  err << kProgram << ": " << TerminalText(message) << "\n\n" << UsageText();
}

// A command's output, held until the command has finished: a command that fails half-way must leave
// standard output empty. A plain string behind the stream, so a command that writes its result in
// one piece costs one copy (a string stream would copy it again on every growth).
class HeldOutput : public std::streambuf {
 public:
  std::string Take() && { return std::move(text_); }
  // Takes a command's whole result without copying it: a table of a big mission is as big as the
  // mission, and a second copy of it would be most of the command's memory.
  void Adopt(std::string&& text) {
    if (text_.empty()) {
      text_ = std::move(text);
    } else {
      text_ += text;
    }
  }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      text_.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    text_.append(data, static_cast<size_t>(size));
    return size;
  }

 private:
  std::string text_;
};

int RunHeld(const Command& command, const Args& args, std::ostream& out, std::ostream& err) {
  HeldOutput held;
  std::ostream held_stream(&held);
  int code = kExitFailure;
  try {
    code = command.run(args, held_stream, err);
  } catch (const UsageError& e) {
    WriteUsageError(err, e.what());
    return kExitUsage;
  } catch (const Error& e) {
    err << TerminalText(e.Text().toUtf8().toStdString()) << '\n';
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    err << "Out of memory\n";
    return kExitFailure;
  }
  if (code != kExitOk && !command.output_on_failure) return code;
  const std::string text = std::move(held).Take();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    err << "Cannot write the output\n";
    return kExitFailure;
  }
  return code;
}

}  // namespace

// The arguments that are not options. "--" ends the options, so a file named "-x" can be given;
// "-" alone is an argument. Commands with options of their own will take them before calling this.
std::vector<std::string> Positionals(std::string_view command, const Args& args) {
  std::vector<std::string> positionals;
  bool options_done = false;
  for (const std::string& arg : args) {
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      throw UsageError(std::string(command) + ": unknown option '" + arg + "'");
    } else {
      positionals.push_back(arg);
    }
  }
  return positionals;
}

std::span<const Command> Commands() { return kCommands; }

std::string UsageText() {
  // Synopses differ too much in length for columns: each summary goes on its own line below.
  std::ostringstream text;
  text << "Usage: " << kProgram << " COMMAND [ARGUMENTS]\n\nCommands:\n";
  for (const Command& command : kCommands) {
    text << "  " << command.synopsis << "\n      " << command.summary << '\n';
  }
  text << "\nOptions:\n  -h, --help\n      Show this help and exit.\n"
       << "\nOutput files are replaced whole once complete; \"-\" is standard output, and an "
          "output that is a device or a FIFO is written in place, in order.\n"
       << "\nExit status: 0 on success, 1 on failure (the error on standard error), 2 on wrong "
          "usage.\n";
  return std::move(text).str();
}

int RunTool(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    WriteUsageError(err, "no command given");
    return kExitUsage;
  }
  if (IsHelp(args[0])) {
    out << UsageText();
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    WriteUsageError(err, "unknown command '" + args[0] + "'");
    return kExitUsage;
  }
  const Args rest(args.begin() + 1, args.end());
  if (AsksForHelp(rest)) {
    out << UsageText();
    return kExitOk;
  }
  return RunHeld(*command, rest, out, err);
}

QString PathArgument(const std::string& arg) {
  return DecodeNativePath(QByteArray::fromStdString(arg));
}

QString OutputPathArgument(const std::string& arg) {
  return arg == "-" ? QStringLiteral("/dev/stdout") : PathArgument(arg);
}

void RefuseOutputOverInput(const std::string& output, std::initializer_list<std::string> inputs) {
  struct stat out_info {};
  const bool out_exists = ::stat(output.c_str(), &out_info) == 0;
  const QString out_path = QFileInfo(PathArgument(output)).absoluteFilePath();
  for (const std::string& input : inputs) {
    struct stat in_info {};
    const bool same_file = out_exists && ::stat(input.c_str(), &in_info) == 0 &&
                           in_info.st_dev == out_info.st_dev && in_info.st_ino == out_info.st_ino;
    if (same_file || QFileInfo(PathArgument(input)).absoluteFilePath() == out_path) {
      ThrowCreateError(QDir::toNativeSeparators(PathArgument(output)),
                       QStringLiteral("It is also an input of this command; choose another "
                                      "output file."));
    }
  }
}

GameAndFiles ParseGameAndFiles(std::string_view command, const Args& args) {
  const std::string name(command);
  GameAndFiles parsed;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--game") {
      if (parsed.game) throw UsageError(name + ": --game given twice");
      if (i + 1 >= args.size()) throw UsageError(name + ": --game needs a folder");
      parsed.game = args[++i];
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      throw UsageError(name + ": unknown option '" + arg + "'");
    } else {
      parsed.files.push_back(arg);
    }
  }
  return parsed;
}

void OpenMissionTable(const std::string& path, MissionDocument& doc, TileTable& table) {
  ReadMissionFile(PathArgument(path), doc);
  IndexMission(doc);
  FillTileTable(doc, table);
}

int RunTable(const Args& args, std::ostream& out, std::ostream& /*err*/) {
  const std::vector<std::string> files = Positionals("table", args);
  if (files.size() != 1) throw UsageError("table: expected one mission file");

  MissionDocument doc;
  TileTable table;
  OpenMissionTable(files[0], doc, table);

  std::string text = FormatTileRows(table, doc.tiles.size());
  if (auto* held = dynamic_cast<HeldOutput*>(out.rdbuf())) {
    held->Adopt(std::move(text));
  } else {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return kExitOk;
}

std::string FormatTileRows(const TileTable& table, size_t tile_count) {
  const int rows =
      static_cast<int>(std::min(tile_count, static_cast<size_t>(table.RowCount() - 1)));
  // Each row is read from its mission line when it is written, so the table never exists as
  // separate cells. Room is reserved for the longest text the rows can give: memory reserved but
  // never written costs nothing, while growing the string would hold two copies of it for a
  // moment.
  size_t bound = 0;
  for (int r = 1; r <= rows; ++r) bound += table.CellBytesBound(r) + kTileColumnCount;
  std::string text;
  text.reserve(bound);
  for (int r = 1; r <= rows; ++r) {
    const TileRow row = table.Row(r);
    for (int col = 0; col < kTileColumnCount; ++col) {
      text += row[col];
      text += col + 1 < kTileColumnCount ? '\t' : '\n';
    }
  }
  return text;
}

}  // namespace vesk::tool
