#include "tool/tool_commands.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "imagery/mission_session.h"
#include "mission/mission_document.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/shown_text.h"
#include "tool/tool_extract.h"
#include "veskvol_build.h"

namespace vesk::tool {
namespace {

constexpr std::string_view kProgram = "veskvol-tool";

constexpr std::array kTableOptions = {
    OptionSpec{"--raw", "",
               "Print the cells' bytes as the mission holds them (code page 1251), as data, not "
               "decoded for the terminal."},
};
constexpr std::array kExtractOptions = {
    kGameOption,
    OptionSpec{"--poly", "P", "A POLY to extract, by its number (given once for each).", true},
    OptionSpec{"--tile", "N", "A single tile to extract, by its number (given once for each).",
               true},
    OptionSpec{"--no-renumber", "",
               "Write the POLY statements without the number marks that the compositing window "
               "fills with each object's ordinal."},
    OptionSpec{"--fill", "RRGGBB",
               "The colour around the figures in the package's picture, in hexadecimal red, "
               "green, blue (default FFFFFF, white)."},
};
constexpr std::array kGameOptions = {kGameOption};
constexpr std::array kSnapshotOptions = {
    OptionSpec{"--geometry", "", "Draw every POLY's outline over the map."},
    kGameOption,
};
constexpr std::array kCheckOptions = {
    kGameOption,
    OptionSpec{"--json", "", "Print the problems as a JSON array of {line, severity, message}."},
};

constexpr std::array kCommands = {
    Command{"table", "table [--raw] MISSION",
            "Print the tile table of a mission: one line per tile, its 11 cells separated by tabs.",
            kTableOptions, &RunTable},
    Command{"extract",
            "extract --game DIR [--poly P]... [--tile N]... [--no-renumber] [--fill RRGGBB] "
            "MISSION BASE",
            "Write the object package BASE.txt, BASE.bmp, BASE_WAD of the chosen POLYs and tiles.",
            kExtractOptions, &RunExtract},
    Command{"export", "export [--game DIR] MISSION OUT",
            "Write the TILE export of a mission's tile table to OUT; with --game the pictures' "
            "sizes fill Width and Height cells that are empty or 0.",
            kGameOptions, &RunExport},
    Command{"generate",
            "generate PROJECT TILES_OUT POLY_OUT",
            "Generate the mission code of a map composition saved as PROJECT: the single TILE "
            "lines, headed by their count, to TILES_OUT and the POLY code to POLY_OUT.",
            {},
            &RunGenerate},
    Command{"snapshot", "snapshot [--geometry] --game DIR MISSION OUT",
            "Draw the whole map of a mission into the 24-bit BMP file OUT (\".bmp\" added unless "
            "OUT ends so) through the renderer library, as \"Prt Scr\" does; picture files that "
            "cannot be read are named on standard error and their tiles left out. --geometry "
            "draws every POLY's outline over the map.",
            kSnapshotOptions, &RunSnapshot},
    Command{"check", "check [--game DIR] [--json] MISSION",
            "List every problem of a mission, sorted by line, as PATH:LINE: error|warning: "
            "MESSAGE (--json: an array of {line, severity, message}); with --game also the "
            "picture files the open would not find or read; the counts on standard error. Exit "
            "status 1 when there is an error, 0 for warnings only.",
            kCheckOptions, &RunCheck, true},
    Command{"geometry", "geometry [--game DIR] MISSION OUT",
            "Write every POLY's outline (bottom and top, in the game's oblique view) to OUT as an "
            "SVG picture the size of the map's snapshot; with --game the pictures' sizes fill "
            "Width and Height cells that are empty or 0.",
            kGameOptions, &RunGeometry},
};

constexpr std::string_view kHelpSynopsis = "help [COMMAND]";
constexpr std::string_view kHelpSummary = "Show the help of COMMAND, or this help.";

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

// A wrong use: the message on one line, then where to read how it is used (the command's own help
// when the command is known). What the message quotes of the arguments shows its control bytes
// escaped.
int WriteUsageError(std::ostream& err, std::string_view message, const Command* command) {
  err << ForPerson(std::string(kProgram) + ": " + std::string(message)) << '\n'
      << "Try '" << kProgram
      << (command ? " help " + std::string(command->name) : std::string(" --help"))
      << "' for more information.\n";
  return kExitUsage;
}

// A failure, as "veskvol-tool: PATH: TEXT" when it concerns a file named on the command line.
void WriteFailure(std::ostream& err, const std::string* path, const QString& text) {
  std::string line = std::string(kProgram) + ": ";
  if (path) line += *path + ": ";
  err << ForPerson(line + text.toUtf8().toStdString()) << '\n';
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
    code = command.run(ParseArgs(command.name, command.options, args), held_stream, err);
  } catch (const UsageError& e) {
    return WriteUsageError(err, e.what(), &command);
  } catch (const FileFailure& e) {
    WriteFailure(err, &e.path(), e.Text());
    return kExitFailure;
  } catch (const Error& e) {
    WriteFailure(err, nullptr, e.Text());
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    WriteFailure(err, nullptr, QStringLiteral("Out of memory"));
    return kExitFailure;
  }
  if (code != kExitOk && !command.output_on_failure) return code;
  const std::string text = std::move(held).Take();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    const std::string standard_output = "-";
    WriteFailure(err, &standard_output, QStringLiteral("Cannot write the output"));
    return kExitFailure;
  }
  return code;
}

// Standard input read whole, as a mission file is.
std::string ReadStandardInput() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
    bytes.append(buffer, got);
    if (static_cast<int64_t>(bytes.size()) > kMaxReadFileBytes) {
      throw Error(ErrorKind::kInOut, QStringLiteral("The input is longer than %1 bytes, more "
                                                    "than any mission.")
                                         .arg(kMaxReadFileBytes));
    }
    if (got < sizeof buffer) break;
  }
  if (std::ferror(stdin)) throw Error(ErrorKind::kInOut, QStringLiteral("I/O error %1").arg(errno));
  return bytes;
}

// Each byte of code page 1251 as a person is shown it: a character once decoded, control
// characters escaped, in the locale's encoding. The code page has one byte a character, so a cell
// is shown byte after byte.
const std::array<std::string, 256>& ShownBytes() {
  static const std::array<std::string, 256> shown = [] {
    std::array<std::string, 256> bytes;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      bytes[static_cast<size_t>(b)] =
          ForPerson(DecodeCp1251(std::string_view(&byte, 1)).toUtf8().toStdString());
    }
    return bytes;
  }();
  return shown;
}

// Appends `bytes` as ShownBytes shows them: printable ASCII, which shows as itself, in runs.
void AppendShown(std::string& text, std::string_view bytes,
                 const std::array<std::string, 256>& shown) {
  const auto plain = [](char c) { return c >= 0x20 && c < 0x7f; };
  while (!bytes.empty()) {
    const size_t run =
        static_cast<size_t>(std::find_if_not(bytes.begin(), bytes.end(), plain) - bytes.begin());
    text.append(bytes.substr(0, run));
    if (run == bytes.size()) break;
    text += shown[static_cast<unsigned char>(bytes[run])];
    bytes.remove_prefix(run + 1);
  }
}

// "help" with what follows it: the whole usage, or one command's.
int RunHelp(const Args& rest, std::ostream& out, std::ostream& err) {
  if (rest.empty()) {
    out << UsageText();
    return kExitOk;
  }
  if (rest.size() > 1) return WriteUsageError(err, "help: expected one command", nullptr);
  if (IsHelp(rest[0]) || rest[0] == "help") {
    out << UsageText();
    return kExitOk;
  }
  const Command* command = FindCommand(rest[0]);
  if (command == nullptr) {
    return WriteUsageError(err, "help: unknown command '" + rest[0] + "'", nullptr);
  }
  out << CommandUsageText(*command);
  return kExitOk;
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

std::string UsageText() {
  // Synopses differ too much in length for columns: each summary goes on its own lines below.
  std::ostringstream text;
  text << "Usage: " << kProgram << " COMMAND [ARGUMENTS]\n\nCommands:\n";
  for (const Command& command : kCommands) {
    text << "  " << command.synopsis << '\n' << Wrapped(command.summary, 6);
  }
  text << "  " << kHelpSynopsis << '\n'
       << Wrapped(kHelpSummary, 6) << "\nOptions:\n  -h, --help\n"
       << Wrapped("Show this help and exit; after a command, that command's help.", 6)
       << "  --version\n"
       << Wrapped("Show the version and exit.", 6) << '\n'
       << Wrapped(
              "An option's value is the next argument or follows an equals sign: "
              "\"--game DIR\" is \"--game=DIR\". \"--\" ends the options. A MISSION of "
              "\"-\" is read from standard input.",
              0)
       << '\n'
       << Wrapped(
              "Output files are replaced whole once complete; \"-\" is standard output, and "
              "an output that is a device or a FIFO is written in place, in order. Text for "
              "a person (the table, the check, errors) is printed in the locale's encoding, "
              "the game's names decoded from code page 1251; files keep the game's bytes.",
              0)
       << '\n'
       << Wrapped(
              "Exit status: 0 on success, 1 on failure (the error on standard error), 2 on "
              "wrong usage.",
              0);
  return std::move(text).str();
}

std::string CommandUsageText(const Command& command) {
  std::ostringstream text;
  text << "Usage: " << kProgram << ' ' << command.synopsis << "\n\n"
       << Wrapped(command.summary, 0) << "\nOptions:\n";
  for (const OptionSpec& option : command.options) {
    text << "  " << option.name;
    if (!option.value_name.empty()) text << ' ' << option.value_name;
    text << '\n' << Wrapped(option.help, 6);
  }
  text << "  -h, --help\n" << Wrapped("Show this help and exit.", 6);
  return std::move(text).str();
}

int RunTool(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return WriteUsageError(err, "no command given", nullptr);
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "help") return RunHelp(rest, out, err);
  if (IsHelp(args[0])) {
    out << UsageText();
    return kExitOk;
  }
  if (args[0] == "--version") {
    out << kProgram << ' ' << VESK_VERSION << '\n';
    return kExitOk;
  }
  if (args[0].starts_with('-')) {
    return WriteUsageError(err, "unknown option '" + args[0].substr(0, args[0].find('=')) + "'",
                           nullptr);
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    return WriteUsageError(err, "unknown command '" + args[0] + "'", nullptr);
  }
  if (AsksForHelp(rest)) {
    out << CommandUsageText(*command);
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

std::string MissionBytes(const std::string& arg) {
  return ForFile(
      arg, [&] { return arg == "-" ? ReadStandardInput() : ReadFileBytes(PathArgument(arg)); });
}

void RefuseOutputOverInput(const std::string& output, std::initializer_list<std::string> inputs) {
  if (output == "-") return;
  struct stat out_info {};
  const bool out_exists = ::stat(output.c_str(), &out_info) == 0;
  const QString out_path = QFileInfo(PathArgument(output)).absoluteFilePath();
  for (const std::string& input : inputs) {
    if (input == "-") continue;
    struct stat in_info {};
    const bool same_file = out_exists && ::stat(input.c_str(), &in_info) == 0 &&
                           in_info.st_dev == out_info.st_dev && in_info.st_ino == out_info.st_ino;
    if (same_file || QFileInfo(PathArgument(input)).absoluteFilePath() == out_path) {
      ForFile(output, [&] {
        ThrowCreateError(QDir::toNativeSeparators(PathArgument(output)),
                         QStringLiteral("It is also an input of this command; choose another "
                                        "output file."));
      });
    }
  }
}

void OpenMissionTable(const std::string& path, MissionDocument& doc, TileTable& table) {
  const QString doc_path = path == "-" ? QStringLiteral("-") : PathArgument(path);
  std::string bytes = MissionBytes(path);
  ForFile(path, [&] { ReadMissionTable(doc, doc_path, std::move(bytes), table); });
}

int RunTable(const ParsedArgs& args, std::ostream& out, std::ostream& /*err*/) {
  if (args.files.size() != 1) throw UsageError("table: expected one mission file");

  MissionDocument doc;
  TileTable table;
  OpenMissionTable(args.files[0], doc, table);

  std::string text = FormatTileRows(table, doc.tiles.size(), args.Has("--raw"));
  if (auto* held = dynamic_cast<HeldOutput*>(out.rdbuf())) {
    held->Adopt(std::move(text));
  } else {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return kExitOk;
}

std::string FormatTileRows(const TileTable& table, size_t tile_count, bool raw) {
  const int rows =
      static_cast<int>(std::min(tile_count, static_cast<size_t>(table.RowCount() - 1)));
  // Each row is read from its mission line when it is written, so the table never exists as
  // separate cells. Room is reserved for the longest text the rows can give as bytes: memory
  // reserved but never written costs nothing, while growing the string would hold two copies of it
  // for a moment (only names decoded into longer text grow it).
  size_t bound = 0;
  for (int r = 1; r <= rows; ++r) bound += table.CellBytesBound(r) + kTileColumnCount;
  std::string text;
  text.reserve(bound);
  const std::array<std::string, 256>* shown = raw ? nullptr : &ShownBytes();
  for (int r = 1; r <= rows; ++r) {
    const TileRow row = table.Row(r);
    for (int col = 0; col < kTileColumnCount; ++col) {
      // The table writes the numbers in decimal: only the file, the mirror and the format are the
      // mission's bytes, to be shown decoded.
      if (shown && col >= kColFile && col <= kColFormat) {
        AppendShown(text, row[col], *shown);
      } else {
        text += row[col];
      }
      text += col + 1 < kTileColumnCount ? '\t' : '\n';
    }
  }
  return text;
}

std::string ForPerson(std::string_view utf8) {
  std::string text = TerminalText(utf8);
#ifdef _WIN32
  text = QString::fromUtf8(text).toLocal8Bit().toStdString();
#endif
  // Elsewhere Qt takes the locale's encoding to be UTF-8, as the text already is.
  return text;
}

}  // namespace vesk::tool
