#pragma once

// The mission code of a composition: every object's package text moved to the object's place and
// altitude and numbered by its ordinal among the objects of the same base name.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compose/composition.h"

namespace vesk {

class CompositionModel;

// How far one object moves: dx = X0 - Xc, dy = Y0 - Yc from its package header (X0, Y0) and its
// cells (Xc, Yc); z0 the header's base height, h the object's altitude.
struct ObjectShift {
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t z0 = 0;
  int32_t h = 0;
};

// The package header ";X0,Y0,Z0": the three numbers. Throws the conversion error.
struct PackageHeader {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};
PackageHeader ReadPackageHeader(std::string_view header);

// The base name of a package: from the first body line whose text up to its first comma holds a
// "!", the text between its first double quote and that "!". Empty when no line has a mark.
std::string PackageBaseName(const std::vector<std::string>& body);
std::string PackageBaseName(std::span<const std::string_view> body);

// The ordinal as written over a number mark: two digits below 10 ("01"), plain decimal above.
std::string OrdinalText(int ordinal);

// A marked POLY statement moved: X - dx; Y such that Y·cos50 - Z·cos40 grows by -dy, rounded half
// to even; Z - z0 + h. Fields after Z are kept as they are. Throws the conversion error.
std::string ShiftPolyLine(std::string_view line, const ObjectShift& shift);

// A TILE statement moved by (-dx, -dy), in the TILE export's prefix form: a tab, "TILE", two
// spaces, X, ",", Y, ",", then the rest of the statement as it stood. Throws the conversion error.
std::string ShiftTileLine(std::string_view line, const ObjectShift& shift);

// Reads a package text: folder F and name N, the file F + N + ".TXT" found without regard to case.
using PackageTextReader = std::function<std::string(const QString& folder, const QString& name)>;
std::string ReadPackageText(const QString& folder, const QString& name);

// One object's code as the generation makes it: its package body moved to its place, every line
// ending in CR LF. The lines before its first POLY statement are single TILE statements.
struct GeneratedObject {
  std::string_view single_tiles;
  size_t single_tile_count = 0;
  std::string_view poly;
};

// Generates the code of the rows one object at a time, so that a caller may write each object out
// before the next is made: it holds one object's lines and each package text the rows name (read
// once, however many rows name it), never the whole code.
//
// With `name_taken`, an object's ordinal skips every number that would give one of its marked POLY
// statements a name `name_taken` says is taken (a mission's own names, for code that goes into the
// mission); a mark outside the name is no part of the name.
using PolyNameTaken = std::function<bool(std::string_view name)>;
class MissionCodeGenerator {
 public:
  MissionCodeGenerator(std::span<const CompositionRow> rows, PackageTextReader read,
                       PolyNameTaken name_taken = {});
  ~MissionCodeGenerator();
  MissionCodeGenerator(const MissionCodeGenerator&) = delete;
  MissionCodeGenerator& operator=(const MissionCodeGenerator&) = delete;

  // The next row's object, valid until the next call; null after the last row. A failure throws
  // the editor's error; the object that failed gives no lines.
  const GeneratedObject* Next();
  // The base name of each row reached so far, in row order: the rows made, and the row that
  // failed once its package was read.
  std::span<const std::string_view> BaseNames() const { return base_names_; }

 private:
  struct Package;
  std::span<const CompositionRow> rows_;
  size_t next_row_ = 0;
  PackageTextReader read_;
  PolyNameTaken name_taken_;
  std::map<std::string, int> ordinals_;
  std::map<std::pair<QString, QString>, std::unique_ptr<Package>> packages_;
  std::vector<std::string_view> base_names_;
  std::string moved_;
  GeneratedObject object_;
};

// What the generation has made so far.
struct GeneratedCode {
  // The single TILE statements, headed by their count; the count line is empty until the end.
  std::vector<std::string> single_tiles;
  // Everything from each object's first POLY statement on.
  std::vector<std::string> poly;
  // The base name of each row generated so far, in row order.
  std::vector<std::string> base_names;
};

// Generates the code of the rows in order into `code` (which is emptied first). A failure throws
// the editor's error and leaves in `code` what was made before it; the objects are whole: an object
// that fails adds no lines.
void GenerateMissionCode(const std::vector<CompositionRow>& rows, const PackageTextReader& read,
                         GeneratedCode& code, const PolyNameTaken& name_taken = {});

// Generates the code of the composition's objects in order, as above, and gives each object reached
// the base name of its package (the object that failed too, once its package was read).
void GenerateMissionCode(CompositionModel& composition, const PackageTextReader& read,
                         GeneratedCode& code, const PolyNameTaken& name_taken = {});

// The generation's one failure message: "<error word> <kind>: <text>".
QString GenerationFailureText(const QString& error_word, const char* kind_name,
                              const QString& text);

}  // namespace vesk
