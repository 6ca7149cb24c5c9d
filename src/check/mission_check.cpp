#include "check/mission_check.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "imagery/imagery.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "mission/mission_lines.h"
#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/shown_text.h"

namespace vesk {
namespace {

// The integer fields of the two statements, as the table's headers name them (CheckTexts).
constexpr int kPolyIntegers = CheckTexts::kPolyIntegers;  // X, Y, Z, h, corner count
constexpr int kTileIntegers =
    CheckTexts::kTileIntegers;  // X, Y, Width, Height, sh.left, sh.up, light
constexpr int kCornerField = 4;
constexpr int kXField = 0;
constexpr int kYField = 1;
constexpr int kWidthField = 2;
constexpr int kHeightField = 3;

// How many lines pass between two looks at the cancel flag.
constexpr int64_t kCancelStep = 4096;

// The reader's own message for a field that is no integer.
QString ConversionMessage(std::string_view field) {
  // The text exists only inside the exception, so it is thrown and caught here. There is no return
  // after the try block: the function relies on ThrowConvertError throwing an Error each time.
  try {
    ThrowConvertError(field);
  } catch (const Error& error) {
    return error.Text();
  }
}

// A field as a message quotes it: a field of a mission gone wrong can be megabytes long.
std::string_view Quotable(std::string_view field, std::string& elided) {
  return ShortenedBytes(field, elided);
}

// Mission bytes between brackets, so that blanks at either end can be seen.
QString Bracketed(std::string_view bytes) {
  return QLatin1Char('[') + ShownName(bytes) + QLatin1Char(']');
}

// One pass over the kept lines of a mission, in order.
// The figure of the POLY statement last met, while its lines are read. (Outside the checker, so
// that it is complete, and default-constructible, wherever the checker uses it.)
struct Figure {
  int64_t line = 0;
  // Stays empty when the POLY statement's corner count was not read, which is different from a
  // count of 0.
  std::optional<int32_t> corners;
  int64_t points = 0;
  int64_t radios = 0;
  int32_t first_tile = -1;
  size_t first_problem = 0;  // the problems found from its POLY line on
};

class Checker {
 public:
  // Without a game folder `store_` stays null and `shown` is dropped. Pictures then judges the
  // file name alone.
  Checker(const std::optional<QString>& game_folder, PicturesShown shown) {
    if (!game_folder) return;
    store_ = std::make_unique<PictureStore>(*game_folder);
    store_->ReuseUnchanged(std::move(shown));
  }

  // A line of the mission as the open keeps it; its bytes stay where they are until the check
  // ends.
  void Line(int64_t number, std::string_view line) {
    switch (StatementKind(line)) {
      case Statement::kPoly:
        Poly(number, line);
        break;
      case Statement::kTile:
        Tile(number, line);
        break;
      case Statement::kOther:
        // POINT and RADIO lines ahead of the first POLY have no figure to count for and are passed
        // over.
        if (figure_) {
          if (line.starts_with("POINT")) ++figure_->points;
          if (line.starts_with("RADIO")) ++figure_->radios;
        }
        break;
    }
  }

  // Problems of a running check go in through here, which keeps the two counts in step with the
  // list.
  void Add(MissionProblem problem) {
    (problem.severity == Severity::kError ? result_.errors : result_.warnings) += 1;
    result_.problems.push_back(std::move(problem));
  }

  MissionCheck Finish() {
    // Has to come before the sort: the figure remembers its problems by their place in the list,
    // and sorting moves them.
    EndFigure();
    std::stable_sort(
        result_.problems.begin(), result_.problems.end(),
        [](const MissionProblem& a, const MissionProblem& b) { return a.line < b.line; });
    return std::move(result_);
  }

  // The open figure is not closed and nothing is sorted, so the list stays in the order found and
  // some problems may still lack their figure's tile.
  MissionCheck Cancelled() {
    result_.cancelled = true;
    return std::move(result_);
  }

 private:
  static MissionProblem Problem(int64_t line, Severity severity, ProblemKind kind, int32_t tile) {
    MissionProblem problem;
    problem.line = line;
    problem.severity = severity;
    problem.kind = kind;
    problem.tile = tile;
    return problem;
  }

  // What `number` and `number2` mean depends on the kind; ProblemMessage has to read them the same
  // way.
  void Warn(int64_t line, ProblemKind kind, int32_t tile, QString subject = {}, int64_t number = 0,
            int64_t number2 = 0) {
    MissionProblem problem = Problem(line, Severity::kWarning, kind, tile);
    problem.subject = std::move(subject);
    problem.number = number;
    problem.number2 = number2;
    Add(std::move(problem));
  }

  // Reads `count` integer pieces of `rest` as the reader does (each up to the next comma, the rest
  // trimmed after it), reporting each one that is no integer. A missing comma ends the fields:
  // false, and the pieces from there on are not read.
  bool ReadIntegers(int64_t line, int32_t tile, ProblemKind kind, std::string_view& rest, int count,
                    int32_t* values, bool* read) {
    // All flags are cleared first because the loop below can stop early, and callers look at flags
    // of fields it never reached.
    for (int i = 0; i < count; ++i) read[i] = false;
    for (int i = 0; i < count; ++i) {
      // A field counts only if a comma follows it. For two fields in "10,20" the first piece is
      // 10, but the second is empty and not 20, since no comma comes after it.
      const size_t comma = rest.find(',');
      const std::string_view piece =
          comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
      read[i] = TryStrToInt(piece, values[i]);
      // A bad field does not stop the loop, so one statement can report several. Both the message
      // and the subject are made from the shortened piece, which keeps a huge field out of the
      // list.
      if (!read[i]) {
        MissionProblem problem = Problem(line, Severity::kError, kind, tile);
        problem.field = i;
        std::string elided;
        const std::string_view quoted = Quotable(piece, elided);
        problem.text = ConversionMessage(quoted);
        problem.subject = DecodeCp1251(quoted);
        Add(std::move(problem));
      }
      if (comma == std::string_view::npos) return false;
      rest = TrimView(rest.substr(comma + 1));
    }
    return true;
  }

  // Runs the checks that need the whole figure. With no figure open it does nothing, so the first
  // POLY and a mission without any can call it freely.
  void EndFigure() {
    if (!figure_) return;
    const Figure& figure = *figure_;
    // Without a corner count there is nothing to compare. A count of 0 asks for at least one RADIO
    // line and ignores POINT lines; any other count has to equal the POINT lines, so 4 corners
    // with 3 points warns with 4 and 3.
    if (figure.corners) {
      if (*figure.corners == 0 && figure.radios == 0) {
        Warn(figure.line, ProblemKind::kNoCornersNoRadius, figure.first_tile);
      } else if (*figure.corners != 0 && figure.points != *figure.corners) {
        Warn(figure.line, ProblemKind::kCornersDiffer, figure.first_tile, {}, *figure.corners,
             figure.points);
      }
    }
    // The figure's own lines show its first tile.
    for (size_t i = figure.first_problem; i < result_.problems.size(); ++i) {
      // Problems of TILE statements already carry their own tile and keep it. If the figure has no
      // tile, the value stays -1.
      if (result_.problems[i].tile < 0) result_.problems[i].tile = figure.first_tile;
    }
    figure_.reset();
  }

  // The name of a POLY statement as ReadPolyName cuts it, as a view of the mission's bytes.
  static std::string_view PolyNameView(std::string_view text) {
    // The name lies between the first two double quotes. If either is missing the view is empty,
    // and Poly then skips both name checks.
    const size_t open = text.find('"');
    if (open == std::string_view::npos) return {};
    const size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return text.substr(open + 1, close - open - 1);
  }

  void Poly(int64_t line, std::string_view text) {
    EndFigure();
    figure_.emplace();
    figure_->line = line;
    figure_->first_problem = result_.problems.size();

    const std::string_view name = PolyNameView(text);
    if (name.find(',') != std::string_view::npos) {
      Warn(line, ProblemKind::kPolyNameComma, -1, ShownName(name));
    }
    if (!name.empty()) {
      const auto [first, inserted] = poly_names_.try_emplace(name, line);
      if (!inserted) {
        Warn(line, ProblemKind::kPolyNameRepeated, -1, ShownName(first->first), first->second);
      }
    }

    // The keyword with the name, then the integers, counted by commas as the reader counts them.
    std::string_view rest = TrimView(text);
    const size_t comma = rest.find(',');
    rest = comma == std::string_view::npos ? std::string_view() : TrimView(rest.substr(comma + 1));
    int32_t values[kPolyIntegers];
    bool read[kPolyIntegers];
    ReadIntegers(line, -1, ProblemKind::kPolyFieldNotInteger, rest, kPolyIntegers, values, read);
    if (read[kCornerField]) figure_->corners = values[kCornerField];
  }

  void Tile(int64_t line, std::string_view text) {
    const int32_t tile = tile_count_++;
    if (!figure_) {
      Warn(line, ProblemKind::kTileBeforePoly, tile);
    } else if (figure_->first_tile < 0) {
      figure_->first_tile = tile;
    }

    std::string_view rest = TrimView(text);
    rest.remove_prefix(rest.starts_with("TILEID") ? 6 : 4);
    rest = TrimView(rest);
    int32_t values[kTileIntegers];
    bool read[kTileIntegers];
    if (!ReadIntegers(line, tile, ProblemKind::kTileFieldNotInteger, rest, kTileIntegers, values,
                      read)) {
      return;  // without its commas the line has no file or mirror to speak of
    }
    if ((read[kWidthField] && values[kWidthField] < 0) ||
        (read[kHeightField] && values[kHeightField] < 0)) {
      Warn(line, ProblemKind::kNegativeSize, tile, {}, values[kWidthField], values[kHeightField]);
    }

    // The file and the mirror are cut by position, as the reader cuts them.
    const size_t comma = rest.find(',');
    const std::string_view piece =
        comma == std::string_view::npos ? rest : rest.substr(0, comma);
    const std::string_view file = comma != std::string_view::npos && comma > 2
                                      ? rest.substr(1, comma - 2)
                                      : std::string_view();
    if (file.find('"') != std::string_view::npos) {
      Warn(line, ProblemKind::kFileFieldQuote, tile, Bracketed(file));
    } else if (piece.size() < 2 || piece.front() != '"' || piece.back() != '"') {
      Warn(line, ProblemKind::kFileFieldUnquoted, tile, Bracketed(file));
    }
    rest = comma == std::string_view::npos ? TrimView(rest) : TrimView(rest.substr(comma + 1));
    const std::string_view mirror =
        rest.size() >= 3 ? rest.substr(1, rest.size() - 2) : std::string_view();
    if (mirror.size() != 3) {
      Warn(line, ProblemKind::kMirrorLength, tile, Bracketed(mirror),
           static_cast<int64_t>(mirror.size()));
    }
    const QSize picture = Pictures(line, tile, file, mirror);
    OutOfRange(line, tile, values, read, picture);
  }

  // A rectangle that reaches past the 32-bit range of map coordinates: what lies beyond cannot be
  // shown. A Width or Height of 0 stands for the picture's, when it could be read.
  void OutOfRange(int64_t line, int32_t tile, const int32_t* values, const bool* read,
                  QSize picture) {
    const auto last = [&](int field, int size_field, int picture_size) -> std::optional<int64_t> {
      if (!read[field] || !read[size_field]) return std::nullopt;
      const int64_t size = values[size_field] == 0 ? picture_size : values[size_field];
      if (size <= 0) return std::nullopt;
      return int64_t{values[field]} + size - 1;
    };
    const std::optional<int64_t> right = last(kXField, kWidthField, picture.width());
    const std::optional<int64_t> bottom = last(kYField, kHeightField, picture.height());
    if (!right || !bottom || (*right <= INT32_MAX && *bottom <= INT32_MAX)) return;
    Warn(line, ProblemKind::kTileOutOfRange, tile, {}, *right, *bottom);
  }

  // The picture files of a tile, looked up and read as the load does, in the load's order; the
  // picture's size when it was read (an empty size otherwise).
  QSize Pictures(int64_t line, int32_t tile, std::string_view file, std::string_view mirror) {
    if (file.starts_with('-')) return {};  // no picture, by the mission's wish
    const PictureFiles files = PictureFilesOfTile(file);
    if (files.kind == PictureKind::kNone) {
      Warn(line, ProblemKind::kNoPictureKind, tile, Bracketed(file));
      return {};
    }
    if (!store_) return {};
    const StoredPicture* picture = Read(line, tile, files.picture);
    if (!picture) return {};
    std::optional<QRgb> key;
    if (files.kind == PictureKind::kRle) {
      const StoredPicture* mask = Read(line, tile, files.mask);
      if (!mask) return {};
      key = keys_.Next(mask->image, picture->image);
    }
    if (picture->image.isNull() || picture->image.width() == 0 || picture->image.height() == 0) {
      Warn(line, ProblemKind::kPictureEmpty, tile, DecodeCp1251(files.picture));
      return {};
    }
    try {
      store_->CountVariant(*picture, ReadMirror(mirror), key);
    } catch (const Error& error) {
      PictureError(line, tile, error.Text());
    }
    return picture->image.size();
  }

  // The picture of a file through the store, or null with the store's error reported. A file that
  // failed once fails again without being looked for: a popular picture may be missing.
  const StoredPicture* Read(int64_t line, int32_t tile, const std::string& name) {
    // While nothing has failed, this saves a lookup for every file read.
    if (!failed_files_.empty()) {
      if (const auto failed = failed_files_.find(name); failed != failed_files_.end()) {
        PictureError(line, tile, failed->second);
        return nullptr;
      }
    }
    try {
      return &store_->Get(name);
    } catch (const Error& error) {
      // The message is kept with the name, so 500 tiles naming one missing file ask the store once
      // and still report 500 errors.
      failed_files_.emplace(name, error.Text());
      PictureError(line, tile, error.Text());
      return nullptr;
    }
  }

  void PictureError(int64_t line, int32_t tile, const QString& message) {
    MissionProblem problem = Problem(line, Severity::kError, ProblemKind::kPictureNotRead, tile);
    problem.text = message;
    Add(std::move(problem));
  }

  MissionCheck result_;
  // Empty until the first POLY statement, which is how a tile ahead of it is recognised.
  std::optional<Figure> figure_;
  int32_t tile_count_ = 0;
  std::unordered_map<std::string_view, int64_t> poly_names_;  // name -> line of its first POLY
  // Null when the check has no game folder.
  std::unique_ptr<PictureStore> store_;
  KeyColourTracker keys_;
  std::unordered_map<std::string, QString> failed_files_;
};

}  // namespace

QString ProblemMessage(const MissionProblem& problem, Language language) {
  const CheckTexts& texts = CheckTextsFor(language);
  const QString& subject = problem.subject;
  const QString number = QString::number(problem.number);
  const QString number2 = QString::number(problem.number2);
  switch (problem.kind) {
    case ProblemKind::kPolyFieldNotInteger:
    case ProblemKind::kTileFieldNotInteger: {
      const bool poly = problem.kind == ProblemKind::kPolyFieldNotInteger;
      const int count = poly ? kPolyIntegers : kTileIntegers;
      const QString name =
          problem.field >= 0 && problem.field < count
              ? (poly ? texts.poly_fields[problem.field] : texts.tile_fields[problem.field])
              : QString();
      // The Russian message quotes the field; the English one is the reader's own.
      const bool quotes_field = language == Language::kRussian;
      return texts.field_not_integer.arg(name, quotes_field ? subject : problem.text);
    }
    case ProblemKind::kPictureNotRead:
      return texts.picture_not_read.arg(problem.text);
    case ProblemKind::kMissionNotRead:
      return texts.mission_not_read.arg(problem.text);
    case ProblemKind::kCornersDiffer:
      return texts.corners_differ.arg(number, number2);
    case ProblemKind::kNoCornersNoRadius:
      return texts.no_corners_no_radius;
    case ProblemKind::kPolyNameRepeated:
      return texts.poly_name_repeated.arg(subject, number);
    case ProblemKind::kPolyNameComma:
      return texts.poly_name_comma.arg(subject);
    case ProblemKind::kFileFieldQuote:
      return texts.file_field_quote.arg(subject);
    case ProblemKind::kFileFieldUnquoted:
      return texts.file_field_unquoted.arg(subject);
    case ProblemKind::kMirrorLength:
      return texts.mirror_length.arg(subject, number);
    case ProblemKind::kNoPictureKind:
      return texts.no_picture_kind.arg(subject);
    case ProblemKind::kPictureEmpty:
      return texts.picture_empty.arg(subject);
    case ProblemKind::kNegativeSize:
      return texts.negative_size.arg(number, number2);
    case ProblemKind::kTileOutOfRange:
      return texts.tile_out_of_range.arg(number, number2);
    case ProblemKind::kTileBeforePoly:
      return texts.tile_before_poly;
    case ProblemKind::kUndefinedByte:
      return texts.undefined_byte.arg(number);
    case ProblemKind::kTextAfterEnd:
      return texts.text_after_end.arg(number);
  }
  return {};
}

MissionCheck MissionNotRead(const QString& message) {
  MissionCheck check;
  MissionProblem problem;
  problem.kind = ProblemKind::kMissionNotRead;
  problem.text = message;
  check.problems.push_back(std::move(problem));
  check.errors = 1;
  return check;
}

QString ProblemCounts(int64_t errors, int64_t warnings, Language language) {
  const CheckTexts& texts = CheckTextsFor(language);
  return texts.counts.arg((errors == 1 ? texts.one_error : texts.errors).arg(errors),
                          (warnings == 1 ? texts.one_warning : texts.warnings).arg(warnings));
}

MissionCheck CheckMissionLines(const MissionLines& lines,
                               const std::optional<QString>& game_folder,
                               const std::atomic<bool>* cancel, PicturesShown shown) {
  Checker checker(game_folder, std::move(shown));
  const std::vector<MissionLines::Place>& undefined = lines.UndefinedBytes();
  auto next_undefined = undefined.begin();
  const size_t count = lines.size();
  for (size_t i = 0; i < count; ++i) {
    // The flag is first looked at on the 4096th line, so a shorter mission is checked to its end
    // even if the flag is set.
    if (cancel && (i + 1) % kCancelStep == 0 && cancel->load()) return checker.Cancelled();
    const auto number = static_cast<int64_t>(lines.FileLineNumber(i));
    // The places are walked alongside the lines, one step at most per line. They have to be in
    // rising order with no line twice: a place that is passed by would never match again and would
    // hold back all those after it.
    if (next_undefined != undefined.end() && next_undefined->line == i) {
      MissionProblem problem;
      problem.line = number;
      problem.severity = Severity::kWarning;
      problem.kind = ProblemKind::kUndefinedByte;
      problem.number = static_cast<int64_t>(next_undefined->column);
      checker.Add(std::move(problem));
      ++next_undefined;
    }
    checker.Line(number, lines[i]);
  }
  // Added before Finish, which sorts it in with the rest. Its line goes into the problem as it
  // stands, whereas an undefined byte's line is an index into `lines`.
  if (const std::optional<MissionLines::Place> end = lines.TextAfterEnd()) {
    MissionProblem problem;
    problem.line = static_cast<int64_t>(end->line);
    problem.severity = Severity::kWarning;
    problem.kind = ProblemKind::kTextAfterEnd;
    problem.number = static_cast<int64_t>(end->column);
    checker.Add(std::move(problem));
  }
  return checker.Finish();
}

MissionCheck CheckMissionBytes(std::string_view bytes, const std::optional<QString>& game_folder,
                               const std::atomic<bool>* cancel) {
  // The split lines are a temporary that lasts until the call returns. That is long enough, since
  // the checker with its views is gone by then and the problems own their text.
  return CheckMissionLines(SplitMissionLines(bytes), game_folder, cancel);
}

// An error from reading the file passes through to the caller; it is not turned into a problem
// here.
MissionCheck CheckMissionFile(const QString& path, const std::optional<QString>& game_folder,
                              const std::atomic<bool>* cancel, PicturesShown shown) {
  // The lines are made in the bytes read, without a second copy.
  return CheckMissionLines(SplitMissionLines(ReadFileBytes(path)), game_folder, cancel,
                           std::move(shown));
}

}  // namespace vesk
