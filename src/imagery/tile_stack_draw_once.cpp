// The snapshot's drawing: each pixel of an area drawn once, from the top tile picture down.

#include <algorithm>
#include <bit>
#include <vector>

#include "imagery/tile_stack.h"

namespace vesk {
namespace {

// A tile picture's part of a drawn area: the columns [left, right) of the rows [top, bottom), map
// coordinates, that its brush draws from the start point on, as DrawTiled cuts them.
struct DrawnPart {
  const TileBrush* brush;
  int64_t left, right, top, bottom;
  int phase;  // the brush's column at `left`
  int py;     // the brush's row at `top`
  // Whether the part's pixels cover what lies below: always, never, or on the brush's rows drawn
  // whole.
  enum class Covers : uint8_t { kAlways, kNever, kSomeRows } covers;
};

// A piece of a part to draw: the columns [left, right) of the rows [top, bottom) of the part
// `part`, counted from the area's left and top edges.
struct PartSpan {
  uint32_t part;
  int32_t top, bottom;
  int32_t left, right;
};

// The columns of a block of the area that opaque pixels already cover, a bit each from the
// block's left edge.
class CoveredColumns {
 public:
  void Reset(int64_t columns) { words_.assign(static_cast<size_t>((columns + 63) / 64), 0); }

  // Adds the runs of [left, right) that no opaque pixel covers yet to `spans`, as rows
  // [top, bottom) of the part, left to right; `offset` is the block's left edge in the area.
  void AddUncovered(uint32_t part, int32_t top, int32_t bottom, int64_t left, int64_t right,
                    int64_t offset, std::vector<PartSpan>& spans) const {
    for (int64_t x = Next(left, right, true); x < right;) {
      const int64_t end = Next(x, right, false);
      spans.push_back({part, top, bottom, static_cast<int32_t>(x + offset),
                       static_cast<int32_t>(end + offset)});
      x = Next(end, right, true);
    }
  }

  void Cover(int64_t left, int64_t right) {
    while (left < right) {
      const int64_t word_end = std::min(right, (left | 63) + 1);
      const int bits = static_cast<int>(word_end - left);
      const uint64_t mask = bits == 64 ? ~uint64_t{0} : ((uint64_t{1} << bits) - 1) << (left & 63);
      words_[static_cast<size_t>(left >> 6)] |= mask;
      left = word_end;
    }
  }

 private:
  // The first column from `x` on, before `right`, that is uncovered (or covered); `right` if none.
  int64_t Next(int64_t x, int64_t right, bool uncovered) const {
    while (x < right) {
      uint64_t word = words_[static_cast<size_t>(x >> 6)];
      if (uncovered) word = ~word;
      word >>= (x & 63);
      if (word != 0) return std::min(right, x + std::countr_zero(word));
      x = (x | 63) + 1;
    }
    return right;
  }

  std::vector<uint64_t> words_;
};

int64_t FloorMod(int64_t a, int64_t d) {
  const int64_t r = a % d;
  return r < 0 ? r + d : r;
}

// What DrawOnce works in, kept from one call to the next on each thread.
struct DrawOnceScratch {
  CoveredColumns covered;
  std::vector<PartSpan> spans;
  std::vector<PartSpan> by_part;
  std::vector<uint32_t> part_starts;
  std::vector<uint32_t> block_starts;
  std::vector<uint32_t> block_parts;
  std::vector<int32_t> row_bounds;
};

// Not inlined: the caller keeps the address it returns, where a thread-local of a shared library
// used in place would be looked up through the loader at every use.
[[gnu::noinline]] DrawOnceScratch& ThreadScratch() {
  thread_local DrawOnceScratch scratch;
  return scratch;
}

// The brush's row that the part draws on the map row `y`.
int BrushRow(const DrawnPart& part, int64_t y) {
  const int64_t py = part.py + (y - part.top);
  return static_cast<int>(py < part.brush->Height() ? py : py % part.brush->Height());
}

bool CoversRow(const DrawnPart& part, int64_t y) {
  return part.covers == DrawnPart::Covers::kAlways ||
         (part.covers == DrawnPart::Covers::kSomeRows &&
          part.brush->RowIsOpaque(BrushRow(part, y)));
}

// Columns of a block: the area is cut into blocks of columns, and in each block the rows into
// groups over which the same parts meet the block and cover the same: the pieces left uncovered
// are found once per group and block, not once per row.
constexpr int64_t kBlockColumns = 256;

}  // namespace

void TileStack::DrawOnce(const DrawTarget& target, const QRect& area) const {
  const std::vector<TilePicture*> pictures = VisibleIn(area);
  const QPoint origin = target.origin;
  const int64_t area_left = std::max<int64_t>(area.x(), origin.x());
  const int64_t area_right =
      std::min<int64_t>(int64_t{area.x()} + area.width(), int64_t{origin.x()} + target.width);
  const int64_t area_top = std::max<int64_t>(area.y(), origin.y());
  const int64_t area_bottom =
      std::min<int64_t>(int64_t{area.y()} + area.height(), int64_t{origin.y()} + target.height);
  if (area_left >= area_right || area_top >= area_bottom) return;
  std::vector<DrawnPart> parts;
  parts.reserve(pictures.size());
  for (const TilePicture* picture : pictures) {
    if (!picture->brushed_) {
      // Drawn from a picture made for the occasion: the whole area the plain way.
      Draw(target, area);
      return;
    }
    const TileBrush* brush = shared_[picture->picture_slot_ - 1].brush.get();
    const QRect tile = picture->Rect();
    if (brush->IsNull() || brush->BytesPerPixel() != target.bytes_per_pixel || tile.isEmpty()) {
      continue;
    }
    const int64_t start_x = picture->StartX();
    const int64_t start_y = picture->StartY();
    DrawnPart part{brush, 0, 0, 0, 0, 0, 0, DrawnPart::Covers::kNever};
    part.left = std::max(area_left, tile.x() + std::max<int64_t>(start_x, 0));
    part.right = std::min(area_right, int64_t{tile.x()} + tile.width());
    part.top = std::max(area_top, tile.y() + std::max<int64_t>(start_y, 0));
    part.bottom = std::min(area_bottom, int64_t{tile.y()} + tile.height());
    if (part.left >= part.right || part.top >= part.bottom) continue;
    part.phase = static_cast<int>(FloorMod(part.left - tile.x() - start_x, brush->Width()));
    part.py = static_cast<int>(FloorMod(part.top - tile.y() - start_y, brush->Height()));
    if (brush->IsOpaque()) {
      part.covers = DrawnPart::Covers::kAlways;
    } else if (brush->HasOpaqueRows()) {
      part.covers = DrawnPart::Covers::kSomeRows;
    }
    parts.push_back(part);
  }
  // First, block by block of columns and group by group of rows, from the top tile picture down,
  // the pieces of each part that no opaque row above it covers; then the pieces drawn part by part,
  // bottom first, as Draw draws: a part's rows follow one another in its brush, which stays in the
  // processor's cache meanwhile.
  DrawOnceScratch& scratch = ThreadScratch();
  CoveredColumns& covered = scratch.covered;
  std::vector<PartSpan>& spans = scratch.spans;
  std::vector<uint32_t>& block_starts = scratch.block_starts;
  std::vector<uint32_t>& block_parts = scratch.block_parts;
  std::vector<int32_t>& row_bounds = scratch.row_bounds;
  const int64_t columns = area_right - area_left;
  const auto rows = static_cast<int32_t>(area_bottom - area_top);
  const auto blocks = static_cast<size_t>((columns + kBlockColumns - 1) / kBlockColumns);
  const auto block_of = [area_left](int64_t x) {
    return static_cast<size_t>((x - area_left) / kBlockColumns);
  };
  // The parts that meet each block, bottom first.
  block_starts.assign(blocks + 1, 0);
  for (const DrawnPart& part : parts) {
    for (size_t b = block_of(part.left); b <= block_of(part.right - 1); ++b) ++block_starts[b + 1];
  }
  for (size_t b = 0; b < blocks; ++b) block_starts[b + 1] += block_starts[b];
  block_parts.resize(block_starts[blocks]);
  for (uint32_t i = 0; i < parts.size(); ++i) {
    for (size_t b = block_of(parts[i].left); b <= block_of(parts[i].right - 1); ++b) {
      block_parts[block_starts[b]++] = i;
    }
  }
  for (size_t b = blocks; b > 0; --b) block_starts[b] = block_starts[b - 1];
  block_starts[0] = 0;

  spans.clear();
  for (size_t b = 0; b < blocks; ++b) {
    const int64_t block_left = static_cast<int64_t>(b) * kBlockColumns;
    const int64_t block_right = std::min(columns, block_left + kBlockColumns);
    const uint32_t* const first = block_parts.data() + block_starts[b];
    const uint32_t* const last = block_parts.data() + block_starts[b + 1];
    // Where a group of rows ends: a part's first row or the row after its last, and, for a part
    // covering on some rows only, where its brush's rows change from covering to not.
    row_bounds.clear();
    row_bounds.push_back(rows);
    for (const uint32_t* i = first; i != last; ++i) {
      const DrawnPart& part = parts[*i];
      row_bounds.push_back(static_cast<int32_t>(part.top - area_top));
      row_bounds.push_back(static_cast<int32_t>(part.bottom - area_top));
      if (part.covers != DrawnPart::Covers::kSomeRows) continue;
      bool covers = CoversRow(part, part.top);
      for (int64_t y = part.top + 1; y < part.bottom; ++y) {
        const bool next = CoversRow(part, y);
        if (next != covers) row_bounds.push_back(static_cast<int32_t>(y - area_top));
        covers = next;
      }
    }
    std::sort(row_bounds.begin(), row_bounds.end());
    row_bounds.erase(std::unique(row_bounds.begin(), row_bounds.end()), row_bounds.end());
    int32_t group_top = 0;
    for (const int32_t group_bottom : row_bounds) {
      if (group_bottom <= group_top) continue;
      const int64_t y = area_top + group_top;
      covered.Reset(block_right - block_left);
      // Top first: from the block's last part back to its first (a block may have none).
      for (size_t k = static_cast<size_t>(last - first); k-- > 0;) {
        const uint32_t* const i = first + k;
        const DrawnPart& part = parts[*i];
        if (y < part.top || y >= part.bottom) continue;
        const int64_t left = std::max(part.left - area_left, block_left) - block_left;
        const int64_t right = std::min(part.right - area_left, block_right) - block_left;
        covered.AddUncovered(*i, group_top, group_bottom, left, right, block_left, spans);
        if (CoversRow(part, y)) covered.Cover(left, right);
      }
      group_top = group_bottom;
    }
  }
  // Sorted by part, each part's pieces staying in the order found.
  std::vector<PartSpan>& by_part = scratch.by_part;
  std::vector<uint32_t>& part_starts = scratch.part_starts;
  part_starts.assign(parts.size() + 1, 0);
  for (const PartSpan& span : spans) ++part_starts[span.part + 1];
  for (size_t i = 0; i < parts.size(); ++i) part_starts[i + 1] += part_starts[i];
  by_part.resize(spans.size());
  for (const PartSpan& span : spans) by_part[part_starts[span.part]++] = span;
  const int bpp = target.bytes_per_pixel;
  uchar* const first_row =
      target.bits + (area_top - origin.y()) * target.stride + (area_left - origin.x()) * bpp;
  for (const PartSpan& span : by_part) {
    const DrawnPart& part = parts[span.part];
    const TileBrush& brush = *part.brush;
    int64_t phase = part.phase + (area_left + span.left - part.left);
    if (phase >= brush.Width()) phase %= brush.Width();
    int py = BrushRow(part, area_top + span.top);
    uchar* out = first_row + span.top * target.stride + int64_t{span.left} * bpp;
    for (int32_t row = span.top; row < span.bottom; ++row, out += target.stride) {
      brush.DrawRow(out, py, static_cast<int>(phase), span.right - span.left);
      if (++py == brush.Height()) py = 0;
    }
  }
}

}  // namespace vesk
