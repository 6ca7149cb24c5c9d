#include "mission/mission_text.h"

#include "platform/errors.h"

namespace vesk {
namespace {

constexpr std::string_view kPolyKeyword = "POLY";
constexpr std::string_view kTileKeyword = "TILE";
constexpr std::string_view kTileIdKeyword = "TILEID";

// The integer before the first comma of `rest`; then `rest` loses that piece and its comma and is
// trimmed. Without a comma the piece is empty (a conversion error) and nothing is removed.
int32_t TakeIntegerPiece(std::string_view& rest) {
  // The usual piece, a sign and up to nine decimal digits right before the comma, is read in one
  // pass over its characters; any other is read by the general rule below. A million TILE lines
  // are read several times over as a mission opens.
  const char* const begin = rest.data();
  const char* const end = begin + rest.size();
  const char* at = begin;
  const bool negative = at < end && *at == '-';
  if (at < end && (*at == '-' || *at == '+')) ++at;
  const char* const digits = at;
  uint32_t magnitude = 0;
  while (at < end && at - digits < 9 && *at >= '0' && *at <= '9') {
    magnitude = magnitude * 10 + static_cast<uint32_t>(*at - '0');
    ++at;
  }
  if (at > digits && at < end && *at == ',') {
    rest = TrimView(rest.substr(static_cast<size_t>(at - begin) + 1));
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  }
  const size_t comma = rest.find(',');
  if (comma == std::string_view::npos) ThrowConvertError({});
  const int32_t value = StrToInt(rest.substr(0, comma));
  rest = TrimView(rest.substr(comma + 1));
  return value;
}

// Removes `rest` up to and including its first comma (nothing without a comma), then trims it.
void DropPiece(std::string_view& rest) {
  const size_t comma = rest.find(',');
  if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
  rest = TrimView(rest);
}

}  // namespace

std::string_view TrimView(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

Statement StatementKind(std::string_view line) {
  const std::string_view trimmed = TrimView(line);
  if (trimmed.starts_with(kPolyKeyword)) return Statement::kPoly;
  if (trimmed.starts_with(kTileKeyword)) return Statement::kTile;
  return Statement::kOther;
}

std::string ReadPolyName(std::string_view line) {
  const std::string_view trimmed = TrimView(line);
  const size_t open = trimmed.find('"');
  if (open == std::string_view::npos) return {};
  const size_t close = trimmed.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(trimmed.substr(open + 1, close - open - 1));
}

int32_t ReadObjectValue(std::string_view line) {
  std::string_view rest = TrimView(line);
  // The keyword with the name, then X, then Y. A comma inside the name shifts every piece: the
  // game counts commas, not quotes, and so do we.
  for (int i = 0; i < 3; ++i) DropPiece(rest);
  const int32_t z = TakeIntegerPiece(rest);
  const int32_t h = TakeIntegerPiece(rest);
  // The run time adds without an overflow check; keep its wrap-around instead of undefined
  // behaviour.
  return static_cast<int32_t>(static_cast<uint32_t>(z) + static_cast<uint32_t>(h));
}

TileFieldViews ReadTileFieldViews(std::string_view line) {
  std::string_view rest = TrimView(line);
  rest.remove_prefix(rest.starts_with(kTileIdKeyword) ? kTileIdKeyword.size()
                     : rest.starts_with(kTileKeyword) ? kTileKeyword.size()
                                                      : 0);
  rest = TrimView(rest);

  TileFieldViews fields;
  fields.x = TakeIntegerPiece(rest);
  fields.y = TakeIntegerPiece(rest);
  fields.width = TakeIntegerPiece(rest);
  fields.height = TakeIntegerPiece(rest);
  fields.shift_left = TakeIntegerPiece(rest);
  fields.shift_up = TakeIntegerPiece(rest);
  fields.light = TakeIntegerPiece(rest);

  // The file is cut by position: the first character (its opening quote) and the character before
  // the comma (its closing quote) are left out, whatever they are. A blank before the comma thus
  // keeps the closing quote in the name, as the game reads it.
  const size_t comma = rest.find(',');
  if (comma != std::string_view::npos && comma > 2) fields.file = rest.substr(1, comma - 2);
  DropPiece(rest);

  if (rest.size() >= 3) fields.mirror = rest.substr(1, rest.size() - 2);
  return fields;
}

TileFields ReadTileFields(std::string_view line) {
  const TileFieldViews views = ReadTileFieldViews(line);
  return TileFields{views.x,
                    views.y,
                    views.width,
                    views.height,
                    views.shift_left,
                    views.shift_up,
                    views.light,
                    std::string(views.file),
                    std::string(views.mirror)};
}

std::string TileFormat(std::string_view file) {
  const size_t dot = file.find('.');
  if (dot == std::string_view::npos) return std::string(file.substr(0, 3));
  return std::string(file.substr(dot + 1, 3));
}

}  // namespace vesk
