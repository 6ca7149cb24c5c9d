// The extraction copies a stack records at a load and makes only when one is asked for.

#include <limits>

#include "imagery/tile_stack.h"

namespace vesk {
namespace {

// Bits of CopyLookKey::flags, so that recorded options which change what MakeCopies builds also
// tell looks apart. kHasKey is needed because LookOf stores 0 both for a key of 0 and for no key.
// Mirror bits are set only along with kPictureLater or kHasMask, so a mirror that goes unused does
// not split a look.
enum LookFlag : uint8_t {
  kHasKey = 1,
  kOpaqueFromKey = 2,
  kHasMask = 4,
  kMaskLeftRight = 8,
  kMaskTopBottom = 16,
  kPictureLater = 32,
  kPictureLeftRight = 64,
  kPictureTopBottom = 128,
};

// Equal stacking places keep the order in which a load would have made the copies: tile by tile,
// the extraction copy first. Tile numbers past this share the last place.
int32_t CopySequence(int tile, bool mask) {
  // Tile 3 gives 6 for its extraction copy and 7 for its mask. The product is taken in 64 bits
  // because from tile 1073741824 on it would not fit an int32_t.
  const int64_t sequence = int64_t{tile} * 2 + (mask ? 1 : 0);
  return static_cast<int32_t>(std::min<int64_t>(sequence, std::numeric_limits<int32_t>::max()));
}

TileStack::CopyPlace PlaceOf(const TilePicture& picture) {
  return {picture.Left(),   picture.Top(),    picture.Width(),
          picture.Height(), picture.StartX(), picture.StartY()};
}

bool SamePlace(const TileStack::CopyPlace& a, const TileStack::CopyPlace& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.start_x == b.start_x && a.start_y == b.start_y;
}

}  // namespace

size_t TileStack::CopyLookHash::operator()(const CopyLookKey& key) const {
  size_t hash = std::hash<qint64>()(key.picture);
  const auto mix = [&hash](size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  };
  mix(std::hash<qint64>()(key.opaque));
  mix(std::hash<qint64>()(key.mask));
  mix(key.key);
  mix(static_cast<uint32_t>(key.mask_z));
  mix(key.flags);
  return hash;
}

// Returns the number of the look that matches the source, adding one if none does. Numbers start
// at 1, so 0 can mean that nothing is recorded, and MakeCopies subtracts 1 to index copy_looks_.
uint32_t TileStack::LookOf(const CopySource& source) {
  static const QImage kNone;
  const QImage& picture = source.picture ? *source.picture : kNone;
  const QImage& opaque = source.opaque ? *source.opaque : kNone;
  const QImage& mask = source.mask && source.has_mask ? *source.mask : kNone;
  CopyLookKey key;
  // Keys handed in with the source stand in for the images' own cache keys, in the order picture,
  // opaque, mask.
  key.picture = source.keys ? (*source.keys)[0] : picture.cacheKey();
  key.opaque = source.keys ? (*source.keys)[1] : opaque.cacheKey();
  key.key = source.key.value_or(0);
  key.flags = (source.key ? kHasKey : 0) | (source.opaque_from_key ? kOpaqueFromKey : 0);
  if (source.picture_later) {
    key.flags |= kPictureLater | (source.picture_mirror.left_right ? kPictureLeftRight : 0) |
                 (source.picture_mirror.top_bottom ? kPictureTopBottom : 0);
  }
  if (source.has_mask) {
    key.mask = source.keys ? (*source.keys)[2] : mask.cacheKey();
    // A record has room for the copy's z only, so the mask's z lives in the look and has to be
    // part of its key. Tiles recorded with the same masked source share a look while top_z_ stays
    // at 5, and get a new one once it is 6.
    key.mask_z = top_z_;
    key.flags |= kHasMask | (source.mask_mirror.left_right ? kMaskLeftRight : 0) |
                 (source.mask_mirror.top_bottom ? kMaskTopBottom : 0);
  }
  uint32_t found = look_of_key_.Find(key);
  if (found == 0) {
    CopyLook& look = copy_looks_.emplace_back();
    look.picture = picture;
    look.opaque = opaque;
    look.key = key.key;
    look.has_key = source.key.has_value();
    look.opaque_from_key = source.opaque_from_key;
    look.picture_later = source.picture_later;
    look.picture_mirror = source.picture_mirror;
    look.has_mask = source.has_mask;
    if (source.has_mask) {
      look.mask = mask;
      look.mask_mirror = source.mask_mirror;
      look.mask_z = top_z_;
    }
    found = static_cast<uint32_t>(copy_looks_.size());
    look_of_key_.Set(key, found);
  }
  return found;
}

void TileStack::ReserveCopies(int tiles) {
  if (tiles <= 0 || static_cast<size_t>(tiles) <= copy_records_.capacity()) return;
  // Reserving can move the records and free the old block, so work started on that block has to
  // end first.
  copy_records_prepared_.Wait();
  copy_records_.reserve(static_cast<size_t>(tiles));
  // A million records are 40 MB that the load writes from front to back.
  copy_records_prepared_.Start(
      copy_records_.data() + copy_records_.size(),
      (copy_records_.capacity() - copy_records_.size()) * sizeof(CopyRecord));
}

void TileStack::RecordCopies(int tile, const CopySource& source) {
  if (tile < 0) return;
  // Growing past the capacity reallocates, while a tile below it does not: with a capacity of 100,
  // tile 99 goes straight on and tile 100 waits.
  if (tile >= static_cast<int>(copy_records_.capacity())) copy_records_prepared_.Wait();
  if (tile >= static_cast<int>(copy_records_.size())) copy_records_.resize(tile + 1);
  // Copies made from an earlier record are replaced, as Create replaces.
  for (const Role role : {Role::kImageM, Role::kMaskM}) {
    auto& items = by_role_[static_cast<int>(role)];
    if (tile < static_cast<int>(items.size())) items[tile] = nullptr;
  }
  CopyRecord& record = copy_records_[tile];
  // This assignment also drops the kOwnPlace bit of an earlier record; it is set again below if
  // the new place needs it.
  record.look = LookOf(source);
  record.z = top_z_;
  const TilePicture* image = places_from_ ? places_from_->Find(Role::kImage, tile) : nullptr;
  // A copy that lies exactly where the map's image lies stores no place of its own; RecordedPlace
  // reads it from the image when asked. That holds only as long as PlaceChanging is told before
  // the image moves.
  if (image && SamePlace(PlaceOf(*image), source.place)) {
    if (!own_places_.empty()) own_places_.erase(tile);
  } else {
    own_places_[tile] = source.place;
    record.look |= CopyRecord::kOwnPlace;
  }
}

// Links this stack to the map whose images supply shared places, or, with null, cuts the link
// after freezing those places. Both ends of the link are kept in step: places_from_ here and
// places_read_by_ in the map.
void TileStack::ReadCopyPlacesFrom(TileStack* map) {
  if (map == places_from_) return;
  if (places_from_) {
    // The records that shared the old map's places keep them from now on, in one pass.
    for (size_t tile = 0; tile < copy_records_.size(); ++tile) {
      CopyRecord& record = copy_records_[tile];
      if (!record.Look() || record.OwnPlace()) continue;
      if (detached_places_.size() < copy_records_.size()) {
        detached_places_.resize(copy_records_.size());
      }
      const TilePicture* image = places_from_->Find(Role::kImage, static_cast<int>(tile));
      detached_places_[tile] = image ? PlaceOf(*image) : CopyPlace();
      record.look |= CopyRecord::kOwnPlace;
    }
    places_from_->places_read_by_ = nullptr;
  }
  places_from_ = map;
  if (!map) return;
  // A map has one reader at a time. The former reader freezes its places and clears
  // places_read_by_, which is why the new reader is entered only afterwards.
  if (map->places_read_by_) map->places_read_by_->ReadCopyPlacesFrom(nullptr);
  map->places_read_by_ = this;
}

// Has to run while the picture still has its old place, since that is what KeepCopyPlace stores.
// Only the image that Find returns for the tile matters, as shared places are read from that one.
void TileStack::PlaceChanging(const TilePicture& picture) {
  if (!places_read_by_ || picture.role_ != Role::kImage ||
      Find(Role::kImage, picture.tile_) != &picture) {
    return;
  }
  places_read_by_->KeepCopyPlace(picture.tile_, picture);
}

// Freezes all shared places in one pass and cuts the link, so copies recorded afterwards store
// their own places until ReadCopyPlacesFrom links a map again.
void TileStack::AllPlacesChanging() {
  if (places_read_by_) places_read_by_->ReadCopyPlacesFrom(nullptr);
}

void TileStack::KeepCopyPlace(int tile, const TilePicture& picture) {
  if (tile < 0 || tile >= static_cast<int>(copy_records_.size())) return;
  CopyRecord& record = copy_records_[tile];
  // A copy that is made stands where it was made.
  if (!record.Look() || record.OwnPlace() || Find(Role::kImageM, tile)) return;
  // If the image goes from x 10 to 30 and then to 50, the first move stores 10 and sets the bit,
  // and the second returns early, so the copy stays at 10.
  own_places_[tile] = PlaceOf(picture);
  record.look |= CopyRecord::kOwnPlace;
}

TileStack::CopyPlace TileStack::RecordedPlace(int tile) const {
  if (copy_records_[tile].OwnPlace()) {
    // own_places_ is asked first because a tile recorded again after a detach writes its place
    // there, while its older entry in detached_places_ remains.
    if (const auto own = own_places_.find(tile); own != own_places_.end()) return own->second;
    return static_cast<size_t>(tile) < detached_places_.size() ? detached_places_[tile]
                                                               : CopyPlace();
  }
  const TilePicture* image = places_from_ ? places_from_->Find(Role::kImage, tile) : nullptr;
  return image ? PlaceOf(*image) : CopyPlace();
}

bool TileStack::HasCopies(int tile) const {
  if (Find(Role::kImageM, tile)) return true;
  return tile >= 0 && tile < static_cast<int>(copy_records_.size()) && copy_records_[tile].Look();
}

void TileStack::BringCopiesToFront(int tile) {
  if (TilePicture* copy = Find(Role::kImageM, tile)) {
    BringToFront(copy);
  } else if (HasCopies(tile)) {
    // The new z waits in the record until MakeCopies passes it to CreateAt. The mask's z stays as
    // it is in the look.
    top_z_ += 1;
    copy_records_[tile].z = top_z_;
  }
}

void TileStack::BringTilesToFront(std::span<const int32_t> rank_of_tile, int32_t count,
                                  bool copies) {
  const int32_t base = top_z_;
  for (size_t tile = 0; tile < rank_of_tile.size(); ++tile) {
    const int32_t rank = rank_of_tile[tile];
    if (rank < 0) continue;
    // With top_z_ at 10, ranks {1, -1, 0} and a count of 2, tile 0 gets 12, tile 2 gets 11, tile 1
    // keeps its z, and top_z_ ends at 12. Ranks have to stay below count, or a tile would lie
    // above top_z_.
    const int32_t z = base + 1 + rank;
    TilePicture* picture = Find(copies ? Role::kImageM : Role::kImage, static_cast<int>(tile));
    if (!picture) {
      if (copies) copy_records_[tile].z = z;  // copies only recorded
      continue;
    }
    picture->z_ = z;
    if (picture->visible_) Changed(picture->Bounds(), picture->Bounds(), false);
  }
  top_z_ = base + count;
}

TilePicture* TileStack::Copy(Role role, int tile) {
  if (TilePicture* made = Find(role, tile)) return made;
  // An existing extraction copy means the record has already been used, so a mask not found by
  // then is not made. Asking for either role makes both, and the second Find gives null if the
  // look has no mask.
  if (role == Role::kImage || Find(Role::kImageM, tile) || !HasCopies(tile)) return nullptr;
  MakeCopies(tile);
  return Find(role, tile);
}

// The tile needs a record whose look is not 0, which Copy checks through HasCopies before calling.
void TileStack::MakeCopies(int tile) {
  const CopyPlace place = RecordedPlace(tile);
  const CopyLook& look = copy_looks_[copy_records_[tile].Look() - 1];
  const HeldChanges hold(this);
  // The recorded z and the sequence fix the stacking, so asking for tile 7 before tile 2 gives the
  // same order as making them in turn.
  TilePicture* copy =
      CreateAt(Role::kImageM, tile, copy_records_[tile].z, CopySequence(tile, false));
  copy->hide();
  copy->SetGeometry(place.x, place.y, place.width, place.height);
  const std::optional<QRgb> key = look.has_key ? std::optional<QRgb>(look.key) : std::nullopt;
  if (look.picture_later) {
    copy->SetPictureLater(look.picture, look.picture_mirror,
                          look.opaque_from_key ? key : std::nullopt, place.start_x, place.start_y);
  } else {
    copy->SetPicture(look.picture, place.start_x, place.start_y);
  }
  // look.opaque is used only in the last case; the others work from the shown picture or from the
  // key.
  if (look.picture_later && !look.opaque_from_key) {
    copy->SetOpaqueAsShown(key);
  } else if (look.opaque_from_key) {
    copy->SetOpaqueFromKey(look.key);
  } else {
    copy->SetOpaque(look.opaque, key);
  }
  // The copy now holds its own geometry, and `place` is a local value, so the mask below can still
  // use it.
  own_places_.erase(tile);
  if (!look.has_mask) return;
  TilePicture* mask = CreateAt(Role::kMaskM, tile, look.mask_z, CopySequence(tile, true));
  mask->hide();
  mask->SetGeometry(place.x, place.y, place.width, place.height);
  // The picture's size is the mask's step.
  mask->SetPictureMirroredLater(look.mask, look.mask_mirror, place.start_x, place.start_y,
                                look.picture.size());
}

}  // namespace vesk
