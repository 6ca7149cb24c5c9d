#pragma once

// Lines of the 8-bit text files the program reads and writes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The lines of a file's content: a line ends at CR, LF or CR LF; a last line without an end counts,
// an end at the very end adds no empty line. Lines keep their bytes and are not trimmed.
std::vector<std::string> SplitFileLines(std::string_view content);

// The lines joined with CR LF after every one of them, the last one included.
std::string JoinCrLf(std::span<const std::string> lines);

}  // namespace vesk
