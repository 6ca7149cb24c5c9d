// Tile pictures and copy records following their tiles' new numbers.

#include "imagery/tile_stack.h"

namespace vesk {

void TileStack::RenumberTiles(std::span<const int32_t> new_number, int32_t new_count) {
  const auto number_of = [&](size_t tile) -> int32_t {
    return tile < new_number.size() ? new_number[tile] : -1;
  };
  for (auto& items : by_role_) {
    if (items.empty()) continue;
    std::vector<TilePicture*> renumbered(static_cast<size_t>(new_count), nullptr);
    for (size_t tile = 0; tile < items.size(); ++tile) {
      TilePicture* picture = items[tile];
      if (!picture) continue;
      const int32_t to = number_of(tile);
      if (to < 0 || to >= new_count) {
        // Gone: hidden and out of every list; the index passes over hidden pictures.
        picture->setVisible(false);
        picture->tile_ = -1;
        continue;
      }
      picture->tile_ = to;
      renumbered[static_cast<size_t>(to)] = picture;
    }
    items = std::move(renumbered);
  }
  if (!copy_records_.empty()) {
    copy_records_prepared_.Wait();
    std::vector<CopyRecord> records(static_cast<size_t>(new_count));
    for (size_t tile = 0; tile < copy_records_.size(); ++tile) {
      const int32_t to = number_of(tile);
      if (to >= 0 && to < new_count) records[static_cast<size_t>(to)] = copy_records_[tile];
    }
    copy_records_ = std::move(records);
  }
}

}  // namespace vesk
