#pragma once

// Which lines of a file keep their order in a mission whose lines moved: a longest increasing run
// of their numbers, so that as few lines as possible count as moved (and lose nothing of their
// bytes by being written again).

#include <cstdint>
#include <vector>

namespace vesk {

// `sequence` holds, in the mission's order, the file line (0 to `held` - 1) each mission line comes
// from, every file line at most once. Returns, by file line, 1 for the lines that stay in order.
std::vector<char> LinesInOrder(const std::vector<int64_t>& sequence, int64_t held);

}  // namespace vesk
