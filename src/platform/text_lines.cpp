/*
 * Splits text into lines in one pass over its bytes and joins lines back, so mixed line ends come
 * out as CR LF.
 */
#include "platform/text_lines.h"

namespace vesk {

std::vector<std::string> SplitFileLines(std::string_view content) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < content.size()) {
    const char c = content[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(content.substr(start, i - start));
      // Steps onto the LF of a CR LF so the pair ends one line: "a\r\nb" gives "a" and "b", with
      // no empty line between.
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < content.size()) lines.emplace_back(content.substr(start));
  return lines;
}

std::string JoinCrLf(std::span<const std::string> lines) {
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace vesk
