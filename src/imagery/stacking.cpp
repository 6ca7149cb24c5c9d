#include "imagery/stacking.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vesk {
namespace {

// Each entry's rank among the distinct Object values (0 for the smallest), and how many there are.
// The game's values lie close together: a table by value serves them; a wide spread takes a map.
uint32_t RankValues(const std::vector<StackEntry>& entries, std::vector<uint32_t>& ranks) {
  const auto [low, high] = std::minmax_element(
      entries.begin(), entries.end(),
      [](const StackEntry& a, const StackEntry& b) { return a.object < b.object; });
  const int64_t spread = int64_t{high->object} - low->object + 1;
  ranks.resize(entries.size());
  if (spread <= static_cast<int64_t>(entries.size()) * 4) {
    std::vector<uint32_t> rank_of(static_cast<size_t>(spread), 0);
    for (const StackEntry& entry : entries) rank_of[entry.object - int64_t{low->object}] = 1;
    uint32_t distinct = 0;
    for (uint32_t& rank : rank_of) rank = rank ? distinct++ : 0;
    for (size_t k = 0; k < entries.size(); ++k) {
      ranks[k] = rank_of[entries[k].object - int64_t{low->object}];
    }
    return distinct;
  }
  std::map<int32_t, uint32_t> rank_of;
  for (const StackEntry& entry : entries) rank_of.emplace(entry.object, 0);
  uint32_t distinct = 0;
  for (auto& [value, rank] : rank_of) rank = distinct++;
  for (size_t k = 0; k < entries.size(); ++k) ranks[k] = rank_of.find(entries[k].object)->second;
  return distinct;
}

}  // namespace

// The selection in runs of one value, smallest first. While value v is the smallest left, the
// steps take the positions that hold v in increasing order, and each swap moves the larger entry
// standing at the step's position to the position of the v it took; those positions rise during
// the run. So the positions holding v when its run starts are its first positions that still hold
// it, together with the positions entries of v were moved to in earlier runs: merged, those are
// the positions the run takes, in order.
std::vector<StackEntry> OrderStacking(std::vector<StackEntry> entries) {
  if (entries.size() < 2) return entries;
  const size_t n = entries.size();
  std::vector<uint32_t> ranks;
  const uint32_t distinct = RankValues(entries, ranks);
  // Every value's first positions, in order: value r's are first_[starts[r] .. starts[r + 1]).
  std::vector<uint32_t> starts(size_t{distinct} + 1, 0);
  for (const uint32_t rank : ranks) ++starts[rank + 1];
  for (uint32_t r = 0; r < distinct; ++r) starts[r + 1] += starts[r];
  std::vector<uint32_t> first(n);
  {
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (size_t k = 0; k < n; ++k) first[next[ranks[k]]++] = static_cast<uint32_t>(k);
  }
  // The positions entries of each value were moved to, in the order of the moves.
  std::vector<std::vector<uint32_t>> moved_to(distinct);
  std::vector<uint32_t> run;
  size_t i = 0;
  for (uint32_t r = 0; r < distinct; ++r) {
    std::vector<uint32_t>& moved = moved_to[r];
    std::sort(moved.begin(), moved.end());
    run.clear();
    const auto holds_value = [&](uint32_t k) { return ranks[k] == r; };
    auto a = first.begin() + starts[r];
    const auto a_end = first.begin() + starts[r + 1];
    auto b = moved.begin();
    while (a != a_end || b != moved.end()) {
      uint32_t k = 0;
      if (b == moved.end() || (a != a_end && *a < *b)) {
        k = *a++;
      } else {
        k = *b++;
      }
      if (holds_value(k) && (run.empty() || run.back() != k)) run.push_back(k);
    }
    std::vector<uint32_t>().swap(moved);
    for (const uint32_t j : run) {
      if (j != i) {
        // The entry at i holds a larger value: it goes to j.
        moved_to[ranks[i]].push_back(j);
        std::swap(entries[i], entries[j]);
        std::swap(ranks[i], ranks[j]);
      }
      ++i;
    }
  }
  return entries;
}

QString StackingMissingText(int position, const StackEntry& entry) {
  return QStringLiteral("%1: %2 %3").arg(position).arg(entry.tile).arg(entry.object);
}

}  // namespace vesk
