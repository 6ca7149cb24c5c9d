#include "tool/tool_extract.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "extract/extraction.h"
#include "imagery/mission_session.h"
#include "imagery/tile_load_plan.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"
#include "platform/errors.h"
#include "platform/shown_text.h"

namespace vesk::tool {
namespace {

constexpr std::string_view kCommand = "extract";

// Filled by ParseOptions, which guarantees that `game` is set and `files` holds exactly the
// mission and the base path, in that order. The numbers in `polys` and `tiles` are unchecked until
// CheckChoice has seen the mission.
struct ExtractOptions {
  std::optional<std::string> game;
  std::vector<int32_t> polys;
  std::vector<int32_t> tiles;
  bool renumber = true;
  QRgb fill = kDefaultFillColour;
  std::vector<std::string> files;
};

[[noreturn]] void Usage(const std::string& message) {
  throw UsageError(std::string(kCommand) + ": " + message);
}

// A POLY or tile number as the editor's lists hold them: decimal, an optional minus sign.
int32_t ParseNumber(std::string_view option, std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12x" stops at the x and is refused, as are "+5", a leading
  // space and 2147483648, which overflows int32_t.
  if (text.empty() || ec != std::errc() || ptr != end) {
    Usage(std::string(option) + " expects a whole number, not '" + std::string(text) + "'");
  }
  return value;
}

QRgb ParseColour(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
  // The length is tested as well because from_chars would accept "FFF" as a number. A "0x" prefix
  // fails too, since parsing stops at the x.
  if (text.size() != 6 || ec != std::errc() || ptr != end) {
    Usage("--fill expects six hexadecimal digits RRGGBB, not '" + std::string(text) + "'");
  }
  // Six digits fill only the low 24 bits, so the opaque alpha byte never overlaps them: "FF8000"
  // gives 0xFFFF8000.
  return 0xFF000000u | value;
}

ExtractOptions ParseOptions(const ParsedArgs& args) {
  ExtractOptions options;
  options.game = args.Value("--game");
  for (const std::string& value : args.Values("--poly"))
    options.polys.push_back(ParseNumber("--poly", value));
  for (const std::string& value : args.Values("--tile"))
    options.tiles.push_back(ParseNumber("--tile", value));
  options.renumber = !args.Has("--no-renumber");
  if (const std::optional<std::string> fill = args.Value("--fill"))
    options.fill = ParseColour(*fill);
  options.files = args.files;
  if (!options.game) Usage("--game DIR is required");
  if (options.files.size() != 2) Usage("expected a mission file and a base path");
  return options;
}

// Must run before ShownCopies, which indexes by these numbers without a bounds check. Valid
// numbers run from 0 to the count minus one.
void CheckChoice(const MissionDocument& doc, const ExtractOptions& options) {
  for (const int32_t p : options.polys) {
    if (p < 0 || static_cast<size_t>(p) >= doc.polys.size()) {
      Usage("--poly " + std::to_string(p) + " names no POLY of the mission (it has " +
            std::to_string(doc.polys.size()) + ")");
    }
  }
  for (const int32_t n : options.tiles) {
    if (n < 0 || static_cast<size_t>(n) >= doc.tiles.size()) {
      Usage("--tile " + std::to_string(n) + " names no tile of the mission (it has " +
            std::to_string(doc.tiles.size()) + ")");
    }
  }
}

// The extraction copies the choice shows: every tile of each chosen POLY and each chosen tile, as
// far as the picture load gave it one.
std::vector<ExtractionCopy> ShownCopies(const MissionDocument& doc, const ExtractOptions& options,
                                        const TileLoadResult& load) {
  // One flag per tile merges overlapping choices: a tile named by --tile that also belongs to a
  // chosen POLY is marked once. The copies follow the order of the load's placements, not that of
  // the options.
  std::vector<bool> shown(doc.tiles.size(), false);
  for (const int32_t p : options.polys) {
    for (const int32_t n : doc.polys[static_cast<size_t>(p)].tiles)
      shown[static_cast<size_t>(n)] = true;
  }
  for (const int32_t n : options.tiles) shown[static_cast<size_t>(n)] = true;
  std::vector<ExtractionCopy> copies;
  for (const TilePlacement& placement : load.placements) {
    if (shown[static_cast<size_t>(placement.tile)]) copies.push_back(ExtractionCopyOf(placement));
  }
  return copies;
}

}  // namespace

int RunExtract(const ParsedArgs& args, std::ostream& out, std::ostream& /*err*/) {
  const ExtractOptions options = ParseOptions(args);

  MissionDocument doc;
  TileTable table;
  OpenMissionTable(options.files[0], doc, table);
  CheckChoice(doc, options);

  const QString game_folder = PathArgument(*options.game);
  const TileLoadResult load =
      PlanMissionPictures(table, static_cast<int>(doc.tiles.size()), game_folder);
  // A load that stopped leaves the editor with part of the map; a script gets the error instead
  // of a package cut from an unfinished map.
  if (load.error) throw FileFailure(*options.game, *load.error);

  ExtractionRequest request;
  request.doc = &doc;
  request.table = &table;
  request.polys = options.polys;
  request.tiles = options.tiles;
  request.copies = ShownCopies(doc, options, load);
  request.game_folder = game_folder;
  request.base_path = PathArgument(options.files[1]);
  // The package is three files and a folder of copies found again by name; a name whose bytes are
  // no UTF-8 would be written under another name, so it is refused before anything is written.
  const QByteArray base_bytes = QByteArray::fromStdString(options.files[1]);
  if (QString::fromUtf8(base_bytes).toUtf8() != base_bytes) {
    throw FileFailure(options.files[1],
                      Error(ErrorKind::kFileCreate,
                            QStringLiteral("The package name %1 is not valid UTF-8; its files "
                                           "could not keep that name. Choose a name in UTF-8.")
                                .arg(QString::fromUtf8(options.files[1]))));
  }
  request.renumber = options.renumber;
  const QRgb fill = options.fill;
  request.ask_fill_colour = [fill] { return std::optional<QRgb>(fill); };

  // The extraction fails on a field of the mission, a picture of the game folder or a file of the
  // package.
  const ExtractionOutcome outcome = [&] {
    try {
      return ExtractObjects(request);
    } catch (const Error& error) {
      const ErrorKind kind = error.kind();
      const std::string& file = kind == ErrorKind::kFileCreate ? options.files[1]
                                : kind == ErrorKind::kConvert || kind == ErrorKind::kListIndex
                                    ? options.files[0]
                                    : *options.game;
      throw FileFailure(file, error);
    }
  }();
  for (const std::string& name : outcome.missing_files) out << TerminalName(name) << '\n';
  return kExitOk;
}

}  // namespace vesk::tool
