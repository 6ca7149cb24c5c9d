#pragma once

// The mission check: every problem of a mission file found in one pass over its text and, with a
// game folder, over the picture files its tiles name. The check reads with the open's own rules
// (the integer conversion, the cutting of fields, the picture lookup and the picture store's
// reading and budget), so a line it passes is one the open reads, and a picture it passes is one
// the open finds. Lines are the file's own lines from 1, as a text editor numbers them.

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/ui_texts.h"

namespace vesk {

enum class Severity { kError, kWarning };

// What a problem is about; each kind has its message in both languages (ProblemMessage).
enum class ProblemKind {
  // Errors.
  kPolyFieldNotInteger,  // field: X, Y, Z, h or corner count; text: the reader's message
  kTileFieldNotInteger,  // field: X .. light; text: the reader's message
  kPictureNotRead,       // text: the picture load's message (missing, unreadable, budget)
  kMissionNotRead,       // line 0; text: the open's message for a mission file it cannot read
  // Warnings.
  kCornersDiffer,      // number: corner count, number2: POINT lines
  kNoCornersNoRadius,  // a figure with corner count 0 and no RADIO line
  kPolyNameRepeated,   // subject: the name; number: the line of the first POLY of that name
  kPolyNameComma,      // subject: the name: the fields after it are read shifted
  kFileFieldQuote,     // subject: the file field, which holds a double quote
  kFileFieldUnquoted,  // subject: the file field, which was not written between double quotes
  kMirrorLength,       // subject: the mirror field; number: its length
  kNoPictureKind,      // subject: the file field, which names neither BMP nor RLE
  kPictureEmpty,       // subject: the file name; the picture holds no pixels
  kNegativeSize,       // number: width, number2: height
  kTileOutOfRange,     // number, number2: the last column and row the tile's rectangle reaches
  kTileBeforePoly,     // a TILE statement before the first POLY statement
  kUndefinedByte,      // number: the column (from 1) of the first byte 0x98 on the line
  kTextAfterEnd,       // number: the lines after byte 26, which are not read
};

struct MissionProblem {
  int64_t line = 0;  // the file's line, from 1; 0 for the file as a whole
  Severity severity = Severity::kError;
  ProblemKind kind = ProblemKind::kPictureNotRead;
  // The tile to show for the problem: the line's own tile for a TILE statement, else the first
  // tile of the figure the line belongs to; -1 when there is none.
  int32_t tile = -1;
  int field = -1;  // the field's place among its statement's integer fields, from 0
  // The reader's or the picture load's own (English) message, where there is one. Implicitly
  // shared: a missing picture's message costs one text for all its tiles.
  QString text;
  QString subject;      // the field, name or file the problem is about, decoded for display
  int64_t number = 0;   // see ProblemKind
  int64_t number2 = 0;  // see ProblemKind
};

// The problems of one mission, sorted by line (those of a line in the order found), and their
// counts.
struct MissionCheck {
  std::vector<MissionProblem> problems;
  int64_t errors = 0;
  int64_t warnings = 0;
  bool cancelled = false;  // the check was stopped before it was done: the list is not whole
};

// The check of a mission file that could not be read: one error, the open's `message`.
MissionCheck MissionNotRead(const QString& message);

// The message of a problem in an interface language.
QString ProblemMessage(const MissionProblem& problem, Language language);

// "2 errors, 1 warning" and the like, in an interface language.
QString ProblemCounts(int64_t errors, int64_t warnings, Language language);

class MissionLines;
class PictureStore;

// Pictures an earlier action made (a load's or a refresh's store, no longer changed): a picture
// file that still holds the pixels of one of them is checked without decoding it into a copy of
// its own.
using PicturesShown = std::shared_ptr<const PictureStore>;

// Checks a mission from its lines as SplitMissionLines made them of the file (which keeps what
// the check needs of the bytes it drops), sharing their bytes. Without a game folder the pictures
// are not looked for. `cancel`, when given and set, stops the check early (a result with
// `cancelled` set).
MissionCheck CheckMissionLines(const MissionLines& lines, const std::optional<QString>& game_folder,
                               const std::atomic<bool>* cancel = nullptr,
                               PicturesShown shown = nullptr);

// Checks a mission's bytes. Without a game folder the pictures are not looked for. `cancel`, when
// given and set, stops the check early (a result with `cancelled` set).
MissionCheck CheckMissionBytes(std::string_view bytes, const std::optional<QString>& game_folder,
                               const std::atomic<bool>* cancel = nullptr);

// Reads the mission file and checks it. A file that cannot be read throws the open's error.
// (MissionNotRead makes the one problem a list shows for it.)
MissionCheck CheckMissionFile(const QString& path, const std::optional<QString>& game_folder,
                              const std::atomic<bool>* cancel = nullptr,
                              PicturesShown shown = nullptr);

}  // namespace vesk
