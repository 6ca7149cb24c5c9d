// Integer conversion against an independent reading of its rules: optional leading spaces, an
// optional sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X",
// whose value with the sign applied lies in the signed 32-bit range; nothing else anywhere.

#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "mission/mission_text.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

namespace {

std::optional<int32_t> Reference(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  unsigned __int128 value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFu) return std::nullopt;  // past every allowed value; stays so
  }
  if (value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(value))
                  : static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> expected = Reference(text);
  int32_t value = 0;
  const bool read = vesk::TryStrToInt(text, value);
  Check(read == expected.has_value(), "accepted exactly when the rules accept");
  if (read) Check(value == *expected, "the value the rules give");
  try {
    const int32_t thrown = vesk::StrToInt(text);
    Check(read && thrown == value, "StrToInt agrees with TryStrToInt");
    // Hexadecimal input is covered too: "$FF" gives 255, whose text "255" must give 255 again.
    Check(vesk::StrToInt(std::to_string(thrown)) == thrown, "decimal text reads back");
  } catch (const vesk::Error& error) {
    // Check aborts instead of throwing, so a failed check inside the try cannot land here.
    Check(!read, "StrToInt throws only for what TryStrToInt refuses");
    Check(error.kind() == vesk::ErrorKind::kConvert, "the conversion error");
    Check(error.Text().endsWith(QStringLiteral("' is not a valid integer value")), "its text");
  }
  return 0;
}
