#include "compose/code_generation.h"

#include <QScopeGuard>
#include <utility>

#include "compose/composition_model.h"
#include "geometry/projection.h"
#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/text_lines.h"

namespace vesk {
namespace {

// Takes the text up to the first comma of `rest` and drops it with its comma. Without a comma the
// field is empty (and so no integer) and nothing is dropped.
int32_t TakeField(std::string_view& rest) {
  const size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return StrToInt(std::string_view());
  const int32_t value = StrToInt(rest.substr(0, comma));
  rest.remove_prefix(comma + 1);
  return value;
}

}  // namespace

PackageHeader ReadPackageHeader(std::string_view header) {
  // X0 lies between the ";" and the first comma, Y0 between the first and the second comma, and Z0
  // is the rest of the line.
  const size_t semicolon = header.find(';');
  std::string_view rest =
      semicolon == std::string_view::npos ? header : header.substr(semicolon + 1);
  PackageHeader result;
  result.x = TakeField(rest);
  result.y = TakeField(rest);
  result.z = StrToInt(rest);
  return result;
}

std::string PackageBaseName(const std::vector<std::string>& body) {
  const std::vector<std::string_view> views(body.begin(), body.end());
  return PackageBaseName(std::span<const std::string_view>(views));
}

std::string PackageBaseName(std::span<const std::string_view> body) {
  for (const std::string_view line : body) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const size_t mark = line.find('!');
    if (mark == std::string::npos || mark > comma) continue;
    const size_t quote = line.find('"');
    const size_t from = quote == std::string::npos ? 0 : quote + 1;
    return from < mark ? std::string(line.substr(from, mark - from)) : std::string();
  }
  return {};
}

std::string OrdinalText(int ordinal) {
  std::string text = std::to_string(ordinal);
  if (ordinal < 10) text.insert(text.begin(), '0');
  return text;
}

std::string ShiftPolyLine(std::string_view line, const ObjectShift& shift) {
  const size_t comma = line.find(',');
  const std::string_view head =
      comma == std::string_view::npos ? std::string_view() : line.substr(0, comma + 1);
  std::string_view rest = comma == std::string_view::npos ? line : line.substr(comma + 1);
  const int32_t x = TakeField(rest);
  const int32_t y = TakeField(rest);
  const int32_t z = TakeField(rest);
  const int64_t new_x = int64_t{x} - shift.dx;
  // The statement's screen height Y·cos50 - Z·cos40 must grow by Yc - Y0 while Z becomes
  // Z - z0 + h; solved for Y in real arithmetic and rounded half to even.
  using P = ObliqueProjection;
  const long double v =
      ((P::kGround * y - P::kElevation * shift.z0) - shift.dy) + P::kElevation * shift.h;
  const int64_t new_y = NearestEven(v / P::kGround);
  const int64_t new_z = int64_t{z} - shift.z0 + shift.h;
  std::string out(head);
  out += std::to_string(new_x) + ',' + std::to_string(new_y) + ',' + std::to_string(new_z) + ',';
  out += rest;
  return out;
}

std::string ShiftTileLine(std::string_view line, const ObjectShift& shift) {
  size_t keyword = line.find("TILE");
  if (keyword == std::string_view::npos) {
    keyword = 0;
  } else {
    // A TILEID statement's fields follow its longer keyword; it is written back as TILE, as the
    // TILE export writes it.
    keyword += line.substr(keyword).starts_with("TILEID") ? 6 : 4;
  }
  std::string_view rest = TrimView(line.substr(keyword));
  const int32_t x = TakeField(rest);
  const int32_t y = TakeField(rest);
  std::string out = "\tTILE  ";
  out += std::to_string(int64_t{x} - shift.dx) + ',' + std::to_string(int64_t{y} - shift.dy) + ',';
  out += rest;
  return out;
}

std::string ReadPackageText(const QString& folder, const QString& name) {
  return ReadFileOrOpenError(PackageFilePath(folder, name, QStringLiteral(".TXT")));
}

namespace {

// The lines of a text as views of its bytes, split as SplitFileLines splits them.
std::vector<std::string_view> LineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

// A package text read once per generation, however many rows name it.
struct MissionCodeGenerator::Package {
  std::string text;
  std::vector<std::string_view> lines;
  std::string base_name;
};

MissionCodeGenerator::MissionCodeGenerator(std::span<const CompositionRow> rows,
                                           PackageTextReader read, PolyNameTaken name_taken)
    : rows_(rows), read_(std::move(read)), name_taken_(std::move(name_taken)) {}

namespace {

// Whether ordinal `ordinal` gives a marked POLY statement of `body` a name that is taken.
bool OrdinalGivesTakenName(std::span<const std::string_view> body, int ordinal,
                           const PolyNameTaken& name_taken) {
  for (const std::string_view text : body) {
    const size_t mark = text.find('!');
    if (mark == std::string_view::npos) continue;
    const size_t open = text.find('"');
    const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
    if (close == std::string_view::npos || mark < open || mark > close) continue;
    std::string line(text);
    line.replace(mark, 1, OrdinalText(ordinal));
    if (name_taken(ReadPolyName(line))) return true;
  }
  return false;
}

}  // namespace

MissionCodeGenerator::~MissionCodeGenerator() = default;

const GeneratedObject* MissionCodeGenerator::Next() {
  if (next_row_ == rows_.size()) return nullptr;
  const CompositionRow& row = rows_[next_row_];
  // Rows that name the same package share its text and its lines; rows name packages by the
  // folder and name their project holds.
  std::unique_ptr<Package>& package = packages_[{row.folder, row.name}];
  if (!package) {
    auto read = std::make_unique<Package>();
    read->text = read_(row.folder, row.name);
    read->lines = LineViews(read->text);
    // A text without lines has no header: the line list's first position is out of bounds.
    if (read->lines.empty()) ThrowListIndexError(0);
    read->base_name = PackageBaseName(std::span(read->lines).subspan(1));
    package = std::move(read);
  }
  const std::span<const std::string_view> body = std::span(package->lines).subspan(1);
  base_names_.push_back(package->base_name);
  const PackageHeader header = ReadPackageHeader(package->lines[0]);
  ObjectShift shift;
  shift.dx = static_cast<int32_t>(int64_t{header.x} - CellToInt(row.x));
  shift.dy = static_cast<int32_t>(int64_t{header.y} - CellToInt(row.y));
  shift.z0 = header.z;
  shift.h = CellToInt(row.altitude);
  int& last_ordinal = ordinals_[package->base_name];
  int ordinal = last_ordinal + 1;
  while (name_taken_ && OrdinalGivesTakenName(body, ordinal, name_taken_)) ++ordinal;
  last_ordinal = ordinal;

  // The moved lines go into one text, so that an object of millions of lines costs its bytes and
  // not a string for each line.
  moved_.clear();
  size_t first_poly = std::string::npos;
  size_t single_tile_count = 0;
  for (const std::string_view text : body) {
    const size_t line_start = moved_.size();
    const size_t mark = text.find('!');
    if (mark == std::string_view::npos && text.find("TILE") == std::string_view::npos) {
      moved_ += text;
    } else {
      std::string line(text);
      if (mark != std::string_view::npos) {
        line.replace(mark, 1, OrdinalText(ordinal));
        line = ShiftPolyLine(line, shift);
      }
      if (line.find("TILE") != std::string::npos) line = ShiftTileLine(line, shift);
      moved_ += line;
    }
    if (first_poly == std::string::npos) {
      if (std::string_view(moved_).substr(line_start).find("POLY") != std::string_view::npos) {
        first_poly = line_start;
      } else {
        ++single_tile_count;
      }
    }
    moved_ += "\r\n";
  }
  ++next_row_;
  const std::string_view lines(moved_);
  if (first_poly == std::string::npos) first_poly = lines.size();
  object_ = {lines.substr(0, first_poly), single_tile_count, lines.substr(first_poly)};
  return &object_;
}

namespace {

// Adds the lines of a text whose every line ends in CR LF.
void AddLines(std::string_view text, std::vector<std::string>& lines) {
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
}

}  // namespace

void GenerateMissionCode(const std::vector<CompositionRow>& rows, const PackageTextReader& read,
                         GeneratedCode& code, const PolyNameTaken& name_taken) {
  code = {};
  code.single_tiles.emplace_back();
  MissionCodeGenerator generator(rows, read, name_taken);
  // The base names reached so far, the failing row's among them, whatever stops the generation.
  const auto take_base_names = qScopeGuard([&] {
    code.base_names.assign(generator.BaseNames().begin(), generator.BaseNames().end());
  });
  while (const GeneratedObject* object = generator.Next()) {
    AddLines(object->single_tiles, code.single_tiles);
    AddLines(object->poly, code.poly);
  }
  code.single_tiles.front() = std::to_string(code.single_tiles.size() - 1);
}

void GenerateMissionCode(CompositionModel& composition, const PackageTextReader& read,
                         GeneratedCode& code, const PolyNameTaken& name_taken) {
  const auto give_base_names = qScopeGuard([&] {
    std::vector<QString> base_names;
    base_names.reserve(code.base_names.size());
    for (const std::string& name : code.base_names) base_names.push_back(DecodeCp1251(name));
    composition.SetBaseNames(base_names);
  });
  GenerateMissionCode(composition.Rows(), read, code, name_taken);
}

QString GenerationFailureText(const QString& error_word, const char* kind_name,
                              const QString& text) {
  return error_word + QLatin1Char(' ') + QLatin1String(kind_name) + QStringLiteral(": ") + text;
}

}  // namespace vesk
