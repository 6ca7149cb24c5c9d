#include "mapview/stacking.h"

#include <limits>
#include <utility>

namespace vesk {
namespace {

// A minimum segment tree over list positions, keyed by (Object value, position): its root names
// the first position holding the smallest value, which is the one the selection picks. The
// selection swaps only two entries a step, so two point updates keep the tree current.
class MinPositionTree {
 public:
  explicit MinPositionTree(const std::vector<StackEntry>& entries) {
    size_ = 1;
    while (size_ < entries.size()) size_ *= 2;
    nodes_.assign(2 * size_, kEmpty);
    for (size_t i = 0; i < entries.size(); ++i) nodes_[size_ + i] = {entries[i].object, i};
    for (size_t n = size_ - 1; n >= 1; --n) nodes_[n] = std::min(nodes_[2 * n], nodes_[2 * n + 1]);
  }

  // The position of the first smallest value among the positions still in the tree.
  size_t FirstMinimum() const { return nodes_[1].second; }

  // Puts `value` at `position`, or takes the position out when `value` is nothing.
  void Set(size_t position, int64_t value) {
    size_t n = size_ + position;
    nodes_[n] = {value, position};
    for (n /= 2; n >= 1; n /= 2) nodes_[n] = std::min(nodes_[2 * n], nodes_[2 * n + 1]);
  }
  void Remove(size_t position) { Set(position, kEmpty.first); }

 private:
  using Node = std::pair<int64_t, size_t>;
  static constexpr Node kEmpty = {std::numeric_limits<int64_t>::max(),
                                  std::numeric_limits<size_t>::max()};
  size_t size_ = 1;
  std::vector<Node> nodes_;
};

}  // namespace

std::vector<StackEntry> OrderStacking(std::vector<StackEntry> entries) {
  if (entries.size() < 2) return entries;
  MinPositionTree tree(entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t chosen = tree.FirstMinimum();
    // Position i leaves the search for good; the entry that stood there moves to `chosen`.
    tree.Remove(i);
    if (chosen != i) {
      std::swap(entries[i], entries[chosen]);
      tree.Set(chosen, entries[chosen].object);
    }
  }
  return entries;
}

QString StackingMissingText(int position, const StackEntry& entry) {
  return QStringLiteral("%1: %2 %3").arg(position).arg(entry.tile).arg(entry.object);
}

}  // namespace vesk
