/*
 * Finds a longest increasing run by binary search over the best run ends, then walks it backwards
 * to mark its lines.
 */
#include "mission/lines_in_order.h"

#include <algorithm>

namespace vesk {

std::vector<char> LinesInOrder(const std::vector<int64_t>& sequence, int64_t held) {
  std::vector<size_t> tails;  // the place in `sequence` ending the best run of each length
  std::vector<int64_t> before(sequence.size(), -1);
  for (size_t i = 0; i < sequence.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                     [&](size_t t, int64_t k) { return sequence[t] < k; });
    if (at != tails.begin()) before[i] = static_cast<int64_t>(*(at - 1));
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<char> kept(static_cast<size_t>(held), 0);
  // `tails` itself may mix runs; only the `before` links give one.
  for (int64_t i = tails.empty() ? -1 : static_cast<int64_t>(tails.back()); i >= 0;
       i = before[static_cast<size_t>(i)]) {
    kept[static_cast<size_t>(sequence[static_cast<size_t>(i)])] = 1;
  }
  return kept;
}

}  // namespace vesk
