/*
 * Keeps the tile pictures of a map and draws the visible ones, bottom first, from pictures and
 * brushes shared by cache key and counted by use. A tile picture holds a slot number and flags;
 * its setters reach the stack through Stack(), which notes what changed, marks the grid index
 * stale when something moved and tells the listener. A query rebuilds a stale index under a mutex,
 * gathers what the area meets and sorts it by stacking place. Mirrored or keyed variants are made
 * late by MirrorNow, which changes the stack without a lock, so MakePendingPictures has to run
 * before several threads draw.
 */
#include "imagery/tile_stack.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <utility>

#include "imagery/imagery.h"

namespace vesk {
namespace {

const char* Prefix(TilePicture::Role role) {
  switch (role) {
    case TilePicture::Role::kImage:
      return "Image";
    case TilePicture::Role::kImageM:
      return "ImageM";
    case TilePicture::Role::kMaskM:
      return "MaskM";
  }
  return "";
}

// At most this many grid cells a side: a tile picture far away makes cells larger, never more of
// them.
constexpr int kGridSide = 256;

// Division rounded down, for a positive d. C++ division rounds toward zero and would put a point
// just left of the grid into column 0: FloorDiv(-1, 256) starts at q = 0 with remainder -1 and
// gives -1, while FloorDiv(-256, 256) has no remainder and stays -1.
int64_t FloorDiv(int64_t a, int64_t d) {
  int64_t q = a / d;
  if (a % d != 0 && a < 0) --q;
  return q;
}

}  // namespace

TilePicture::TilePicture(CreationKey, Role role, int tile, int32_t sequence)
    : tile_(tile), sequence_(sequence), role_(role) {}

TileStack* TilePicture::Stack() const { return OwnedBlocks<TilePicture, TileStack>::OwnerOf(this); }

QString TilePicture::Name() const {
  return QString::fromLatin1(Prefix(role_)) + QString::number(tile_);
}

// A map of a million tiles holds a million of these and more.
static_assert(sizeof(TilePicture) <= 48);

// The flag and the far_starts_ entry have to agree, since at() throws when the entry is absent.
// Show sets both together, and one entry holds x and y even when only one of them is far.
int64_t TilePicture::StartX() const {
  return far_start_ ? Stack()->far_starts_.at(this).first : start_x_;
}

int64_t TilePicture::StartY() const {
  return far_start_ ? Stack()->far_starts_.at(this).second : start_y_;
}

QSize TilePicture::Step() const { return own_step_ ? Stack()->steps_.at(this) : QSize(); }

void TilePicture::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Runs after visible_ is set, because MirrorNow makes the brush only for a visible tile picture.
  // When it has done so, brushed_ is true and the next block is skipped.
  if (visible_) MirrorNow();
  if (visible_ && periodic_ && !brushed_) {
    Stack()->BrushIn(picture_slot_);
    brushed_ = true;
  }
  // The index lists hidden tile pictures too and queries test visible_, so showing or hiding one
  // does not count as a move. Hiding also leaves the brush in place for the next time.
  Stack()->Changed(Bounds(), Bounds(), false);
}

void TilePicture::SetGeometry(int x, int y, int width, int height) {
  // Has to come before the fields are overwritten: recorded copies that share this place take the
  // old values as their own here.
  if (x != x_ || y != y_ || width != width_ || height != height_) Stack()->PlaceChanging(*this);
  const MapBounds old_rect = Bounds();
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  // Compares clamped bounds, so a width going from -5 to 0 changes nothing on the map and reports
  // nothing. A real change is reported for a hidden tile picture as well, because the index has to
  // follow it.
  if (!(Bounds() == old_rect)) Stack()->Changed(old_rect, Bounds(), true);
}

void TilePicture::SetPicture(const QImage& picture, int64_t start_x, int64_t start_y, QSize step,
                             std::optional<qint64> key) {
  Show(picture, start_x, start_y, step, key, false);
}

void TilePicture::Show(const QImage& picture, int64_t start_x, int64_t start_y, QSize step,
                       std::optional<qint64> key, bool later) {
  // A refresh mostly hands a tile picture the picture it already shows: the brush stays. A tile
  // picture with a brush is shown, so its picture is mirrored already and is the brush's.
  const QImage& shown = Stack()->PictureIn(picture_slot_);
  // In a stack that keeps brushes only, the shown picture is null here, so the picture counts as
  // new. TakePicture then finds the same slot by its key, and the brush in it survives because the
  // slot gains a user before it loses one.
  const bool same_picture =
      !shown.isNull() && (key ? *key : picture.cacheKey()) == shown.cacheKey();
  if (start_x != StartX() || start_y != StartY()) Stack()->PlaceChanging(*this);
  // Whatever variant was still owed belonged to the old picture. Callers that want a new one made
  // later mark it again after this call.
  SetPending(false);
  if (!same_picture) {
    // Taken before the old one is dropped: the picture may be the old one's own copy.
    const uint32_t slot = Stack()->TakePicture(picture, key);
    Stack()->DropPicture(picture_slot_);
    picture_slot_ = slot;
  }
  // A start point is near when both coordinates survive the trip through 32 bits. 3,000,000,000
  // becomes -1,294,967,296, compares unequal, and so the whole pair goes to far_starts_ and the
  // two fields are set to 0.
  const bool near =
      start_x == static_cast<int32_t>(start_x) && start_y == static_cast<int32_t>(start_y);
  if (far_start_ && near) Stack()->far_starts_.erase(this);
  if (!near) Stack()->far_starts_[this] = {start_x, start_y};
  far_start_ = !near;
  start_x_ = near ? static_cast<int32_t>(start_x) : 0;
  start_y_ = near ? static_cast<int32_t>(start_y) : 0;
  const bool own_step = step.isValid();
  // The steps_ entry goes with the flag, so that Step() finds an entry exactly when own_step_ is
  // set.
  if (own_step_ && !own_step) Stack()->steps_.erase(this);
  if (own_step) Stack()->steps_[this] = step;
  own_step_ = own_step;
  // A picture tiled with its own size is drawn straight from a shared brush; a mask copy tiled
  // with its picture's size may overlap or leave gaps, and is drawn from its bitmap.
  periodic_ = !picture.isNull() && (!step.isValid() || step == picture.size());
  // Worked out anew on each call: a hidden tile picture waits for setVisible to get its brush, and
  // a source whose variant is still owed waits for MirrorNow, so no brush is made of pixels that
  // will not be drawn.
  brushed_ = periodic_ && visible_ && !later;
  if (brushed_) Stack()->BrushIn(picture_slot_);
  if (visible_) Stack()->Changed(Bounds(), Bounds(), false);
}

void TilePicture::SetPictureMirroredLater(const QImage& picture, Mirror mirror, int64_t start_x,
                                          int64_t start_y, QSize step) {
  // A visible tile picture gets its variant at once. A hidden one holds the unmirrored source for
  // now, and the lines below note what is owed; they follow SetPicture because Show clears the
  // pending mark.
  SetPicture(visible_ ? Stack()->VariantOf(picture, mirror, std::nullopt) : picture, start_x,
             start_y, step);
  pending_mirror_ = mirror;
  pending_keyed_ = false;
  SetPending(!visible_ && !picture.isNull() && (mirror.left_right || mirror.top_bottom));
}

void TilePicture::SetPictureLater(const QImage& source, Mirror mirror, std::optional<QRgb> key,
                                  int64_t start_x, int64_t start_y,
                                  std::optional<qint64> source_key) {
  // Goes first because SetKey, when the key changes, finishes a keyed picture that is still owed
  // with the old colour. Without a key here, the tile picture keeps the one it has.
  if (key) SetKey(key);
  // Nothing is to be made from a null source, or when neither a mirror nor a key is asked for: the
  // source is then shown itself and gets its brush in the normal way.
  const bool as_is = source.isNull() || (!key && !mirror.left_right && !mirror.top_bottom);
  if (!as_is) {
    if (const QImage* made =
            Stack()->MadeVariant(source_key ? *source_key : source.cacheKey(), mirror, key)) {
      // Shown before: the tile picture shares it, and its brush.
      const QImage variant = *made;
      SetPicture(variant, start_x, start_y);
      return;
    }
  }
  // Shows the source as a stand-by without a brush. Unlike SetPictureMirroredLater, this leaves
  // even a visible tile picture pending until it is drawn, asked for its picture or met by
  // MakePendingPictures.
  Show(source, start_x, start_y, QSize(), source_key, !as_is);
  SetPending(!as_is);
  pending_mirror_ = mirror;
  pending_keyed_ = key.has_value();
}

void TilePicture::SetPending(bool pending) const {
  // The stack's count moves only when the flag really flips, so marking twice does not count
  // twice. MakePendingPictures relies on it: at zero it returns without walking the tile pictures.
  if (pending != mirror_pending_) Stack()->pending_pictures_ += pending ? 1 : -1;
  mirror_pending_ = pending;
}

void TilePicture::MirrorNow() const {
  if (!mirror_pending_) return;
  SetPending(false);
  // The key is read now, not when the variant was asked for. It is still the same colour, because
  // SetKey calls MirrorNow before it replaces the key of a pending keyed picture.
  const std::optional<QRgb> key = pending_keyed_ ? Key() : std::nullopt;
  const uint32_t slot = Stack()->TakePicture(
      Stack()->VariantOf(Stack()->PictureIn(picture_slot_), pending_mirror_, key));
  // The source is let go only after the variant has been made from it and taken. Dropped first, it
  // could lose its last user and be gone from the slot while VariantOf still reads it.
  Stack()->DropPicture(picture_slot_);
  picture_slot_ = slot;
  if (visible_ && periodic_ && !brushed_) {
    Stack()->BrushIn(picture_slot_);
    brushed_ = true;
  }
}

const QImage& TilePicture::Picture() const {
  MirrorNow();
  return Stack()->PictureIn(picture_slot_);
}

void TilePicture::SetOpaque(const QImage& opaque, std::optional<QRgb> key) {
  SetKey(key);
  // Any earlier entry goes first, so that own_opaque_ holds one just for tile pictures whose
  // opaque_source_ is kOwn.
  Stack()->own_opaque_.erase(this);
  // Most copies show their opaque picture itself: it is not held twice.
  if (opaque.isNull()) {
    opaque_source_ = OpaqueSource::kNone;
  } else if (!mirror_pending_ &&
             opaque.cacheKey() == Stack()->PictureIn(picture_slot_).cacheKey()) {
    opaque_source_ = OpaqueSource::kPicture;
  } else {
    opaque_source_ = OpaqueSource::kOwn;
    Stack()->own_opaque_[this] = opaque;
  }
}

void TilePicture::SetOpaqueAsShown(std::optional<QRgb> key) {
  SetKey(key);
  Stack()->own_opaque_.erase(this);
  opaque_source_ = OpaqueSource::kPicture;
}

void TilePicture::SetOpaqueFromKey(QRgb key) {
  SetKey(key);
  Stack()->own_opaque_.erase(this);
  opaque_source_ = OpaqueSource::kFromKey;
}

QImage TilePicture::Opaque() const {
  switch (opaque_source_) {
    case OpaqueSource::kNone:
      return QImage();
    case OpaqueSource::kPicture:
      return Picture();
    case OpaqueSource::kFromKey:
      // Without a picture or a key there is nothing to restore, and the null result makes Render
      // fall back to the shown picture. Picture() also finishes a pending variant, so the opaque
      // picture is made from the final pixels.
      return Picture().isNull() || !has_key_ ? QImage() : Stack()->OpaqueOf(Picture(), key_);
    case OpaqueSource::kOwn:
      return Stack()->own_opaque_.at(this);
  }
  return QImage();
}

QImage TilePicture::Render() const {
  QImage out(std::max(width_, 0), std::max(height_, 0), QImage::Format_RGB32);
  // QImage is null for a zero width or height, which is what negative sizes become above, and also
  // when its memory cannot be had.
  if (out.isNull()) return out;
  out.fill(Qt::black);
  const QImage opaque = Opaque();
  const QImage& source = opaque.isNull() ? Picture() : opaque;
  if (source.isNull()) return out;
  // The step is the distance between copies. With a step of its own, copies may leave gaps, which
  // show the black filled in above, or overlap.
  const QSize step = own_step_ ? Step() : source.size();
  TileInto(out, source, StartX(), StartY(), step.width(), step.height());
  return out;
}

// Picks one of three ways: the shared brush when there is one, a brush made for this call when the
// picture repeats at its own size, or the rendered bitmap when the step differs.
void TilePicture::Draw(const DrawTarget& target, const QRect& area) const {
  MirrorNow();
  if (brushed_) {
    // A brushed tile picture has a slot above 0, since periodic_ needs a picture that is not null.
    // Slots count from 1, hence the - 1.
    DrawTiled(target, area, Rect(), StartX(), StartY(), *Stack()->shared_[picture_slot_ - 1].brush);
    return;
  }
  if (picture_slot_ == 0 || width_ <= 0 || height_ <= 0) return;
  if (periodic_) {
    // A hidden tile picture drawn all the same: its brush is made for the occasion.
    DrawTiled(target, area, Rect(), StartX(), StartY(),
              TileBrush(Picture(), Stack()->TargetFormat()));
    return;
  }
  // Only a shown mask copy comes here: its bitmap is made for the occasion.
  const TileBrush bitmap(Render(), Stack()->TargetFormat());
  // The start is (0, 0) because Render has already laid the copies out from the tile picture's
  // start point; passing that point again would shift them twice.
  DrawTiled(target, area, Rect(), 0, 0, bitmap);
}

void TilePicture::DrawScaled(const ScaledTarget& target) const {
  MirrorNow();
  if (brushed_) {
    DrawTiledScaled(target, Rect(), StartX(), StartY(), *Stack()->shared_[picture_slot_ - 1].brush);
    return;
  }
  if (picture_slot_ == 0 || width_ <= 0 || height_ <= 0) return;
  // Taken by any tile picture without a shared brush, a hidden periodic one included: it costs a
  // bitmap of the full width x height for the call.
  const TileBrush bitmap(Render(), Stack()->TargetFormat());
  DrawTiledScaled(target, Rect(), 0, 0, bitmap);
}

TileStack::TileStack(QImage::Format target_format, std::function<void(const QRect&)> changed)
    : target_format_(target_format), changed_(std::move(changed)) {}

TileStack::~TileStack() {
  // The tile pictures still exist here, so recorded copies that read their places from this stack
  // can take them over. The line below then unhooks this stack from the one it reads from, which
  // would otherwise keep a pointer to it.
  AllPlacesChanging();
  if (places_from_) places_from_->places_read_by_ = nullptr;
}

// The new tile picture gets the top stacking place so far and a higher sequence than those before
// it, so it lies over them. After a BringToFront that set z to 5, it gets 5 too and wins by its
// sequence.
TilePicture* TileStack::Create(Role role, int tile) {
  return CreateAt(role, tile, top_z_, static_cast<int32_t>(pictures_.size()));
}

// `tile` must not be negative, as it indexes the list directly. A tile picture replaced in the
// list stays in pictures_ and is still drawn while visible; only lookups by role and tile lose it.
TilePicture* TileStack::CreateAt(Role role, int tile, int32_t z, int32_t sequence) {
  TilePicture* picture = &pictures_.emplace_back(TilePicture::CreationKey(), role, tile, sequence);
  picture->z_ = z;
  // The index names tile pictures by their position in pictures_, so it has to be rebuilt to
  // include the new one.
  index_dirty_ = true;
  auto& items = by_role_[static_cast<int>(role)];
  if (tile >= static_cast<int>(items.size())) items.resize(tile + 1, nullptr);
  // Before the list entry is overwritten: recorded copies may still read their place from the tile
  // picture being replaced.
  if (items[tile]) PlaceChanging(*items[tile]);
  items[tile] = picture;
  return picture;
}

void TileStack::ReserveTilePictures(int tiles) {
  if (tiles > 0) by_role_[static_cast<int>(Role::kImage)].reserve(static_cast<size_t>(tiles));
}

void TileStack::Clear() {
  // Places are handed over and the old extent measured while the tile pictures are still there. An
  // empty stack uses an empty extent, as Extent() would give at least the origin pixel.
  AllPlacesChanging();
  const MapBounds old_extent = pictures_.empty() ? MapBounds() : Extent();
  // Swapped with empty containers, so that their memory goes back now, not at the next growth.
  pictures_.Clear();
  for (auto& items : by_role_) std::vector<TilePicture*>().swap(items);
  top_z_ = 0;
  // The records' block may still be being made ready on another core, so its memory must not be
  // given back before that work has ended.
  copy_records_prepared_.Wait();
  std::vector<CopyRecord>().swap(copy_records_);
  std::unordered_map<int, CopyPlace>().swap(own_places_);
  std::vector<CopyPlace>().swap(detached_places_);
  std::vector<CopyLook>().swap(copy_looks_);
  look_of_key_.Clear();
  std::unordered_map<const TilePicture*, QImage>().swap(own_opaque_);
  std::unordered_map<const TilePicture*, std::pair<int64_t, int64_t>>().swap(far_starts_);
  std::unordered_map<const TilePicture*, QSize>().swap(steps_);
  std::deque<SharedPicture>().swap(shared_);
  std::vector<uint32_t>().swap(free_slots_);
  slot_of_key_.Clear();
  pending_pictures_ = 0;
  std::map<VariantKey, QImage>().swap(variants_);
  std::unordered_map<qint64, VariantKey>().swap(variant_of_picture_);
  std::map<std::pair<qint64, QRgb>, QImage>().swap(opaque_);
  {
    const std::lock_guard<std::mutex> lock(index_mutex_);
    index_dirty_ = true;
    std::vector<uint32_t>().swap(cell_starts_);
    std::vector<uint32_t>().swap(cell_items_);
  }
  // Reported last, so that a listener that asks the stack again from its callback finds it empty.
  Changed(old_extent, MapBounds(), true);
}

TilePicture* TileStack::Find(Role role, int tile) const {
  const auto& items = by_role_[static_cast<int>(role)];
  return tile >= 0 && tile < static_cast<int>(items.size()) ? items[tile] : nullptr;
}

const std::vector<TilePicture*>& TileStack::All(Role role) const {
  return by_role_[static_cast<int>(role)];
}

// Counts tiles, not objects: a tile counts once, whether its copy is made or only recorded. A tile
// recorded without a mask counts for kImageM and not for kMaskM.
int TileStack::Count(Role role) const {
  const auto& items = by_role_[static_cast<int>(role)];
  if (role == Role::kImage || copy_records_.empty()) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](auto* i) { return i; }));
  }
  int count = 0;
  // The two lists grow separately, so the loop runs to the end of the longer one and checks each
  // list's length before reading it.
  for (size_t tile = 0; tile < std::max(items.size(), copy_records_.size()); ++tile) {
    const bool made = tile < items.size() && items[tile];
    const uint32_t look = tile < copy_records_.size() ? copy_records_[tile].Look() : 0;
    // Copies are made in pairs: a tile whose extraction copy is made has all it will have.
    const bool recorded = look && !Find(Role::kImageM, static_cast<int>(tile)) &&
                          (role == Role::kImageM || copy_looks_[look - 1].has_mask);
    if (made || recorded) ++count;
  }
  return count;
}

// Changes the stacking place alone. The index stays valid because it holds no order; VisibleIn
// sorts by z_ at every query.
void TileStack::BringToFront(TilePicture* picture) {
  top_z_ += 1;
  picture->z_ = top_z_;
  if (picture->visible_) Changed(picture->Bounds(), picture->Bounds(), false);
}

void TileStack::HoldChanges() { ++held_; }

void TileStack::ReleaseChanges() {
  if (--held_ > 0) return;
  // Emptied before the report, so that changes made from the listener's callback start a fresh
  // area. When nothing changed during the hold, the area is empty and Report passes nothing on.
  const MapBounds area = std::exchange(held_area_, MapBounds());
  if (changed_) Report(area);
}

void TileStack::Changed(const MapBounds& old_rect, const MapBounds& new_rect, bool moved) {
  // Comes before the early returns: the index has to go stale even when nobody listens or the
  // changes are held.
  if (moved) index_dirty_ = true;
  if (!changed_) return;
  if (held_ > 0) {
    // Holding keeps a single bounding rectangle. Changes at (0, 0)-(10, 10) and (1000,
    // 1000)-(1010, 1010) are later reported as one area of 1010 x 1010.
    held_area_ = held_area_.United(old_rect).United(new_rect);
    return;
  }
  Report(old_rect);
  if (!(new_rect == old_rect)) Report(new_rect);
}

// Callers check that changed_ is set first, since calling an empty std::function throws.
void TileStack::Report(const MapBounds& area) const {
  // What lies past the 32-bit range is never shown; a part wider than a QRect goes in pieces.
  if (area.Shown().IsEmpty()) return;
  if (area.FitsRect()) {
    changed_(area.ToRect());
  } else {
    area.ForEachRect([this](const QRect& rect) { changed_(rect); });
  }
}

// Finds or makes the slot of a picture and adds a user, to be matched by one DropPicture. Slots
// count from 1, so 0 can mean both a null picture and a key not found: the first picture goes to
// shared_[0] as slot 1, and a second tile picture with the same key gets slot 1 again, now with
// two users.
uint32_t TileStack::TakePicture(const QImage& picture, std::optional<qint64> known_key) {
  if (picture.isNull()) return 0;
  const qint64 key = known_key ? *known_key : picture.cacheKey();
  uint32_t slot = slot_of_key_.Find(key);
  if (slot == 0) {
    if (free_slots_.empty()) {
      shared_.emplace_back();
      slot = static_cast<uint32_t>(shared_.size());
    } else {
      slot = free_slots_.back();
      free_slots_.pop_back();
    }
    shared_[slot - 1].picture = picture;
    shared_[slot - 1].key = key;
    slot_of_key_.Set(key, slot);
  }
  ++shared_[slot - 1].users;
  return slot;
}

void TileStack::DropPicture(uint32_t slot) {
  if (slot == 0) return;
  SharedPicture& shared = shared_[slot - 1];
  if (--shared.users > 0) return;
  // Replaced by a refresh and shown by no tile picture any more: its memory goes back now.
  slot_of_key_.Erase(shared.key);
  if (const auto variant = variant_of_picture_.find(shared.key);
      variant != variant_of_picture_.end()) {
    // The entry in variants_ goes first, because its key is read from the entry erased on the next
    // line.
    variants_.erase(variant->second);
    variant_of_picture_.erase(variant);
  }
  shared.picture = QImage();
  shared.brush.reset();
  free_slots_.push_back(slot);
}

const QImage& TileStack::PictureIn(uint32_t slot) const {
  static const QImage kNone;
  return slot == 0 ? kNone : shared_[slot - 1].picture;
}

// `slot` must not be 0. A slot without a brush still has its picture, as the picture is let go
// only once the brush exists.
const TileBrush& TileStack::BrushIn(uint32_t slot) {
  SharedPicture& shared = shared_[slot - 1];
  if (!shared.brush) {
    const auto ready = ready_brushes_.find(shared.key);
    if (ready != ready_brushes_.end()) {
      shared.brush = std::move(ready->second);
      ready_brushes_.erase(ready);
    } else {
      shared.brush = std::make_unique<const TileBrush>(shared.picture, target_format_);
    }
    // A stack that only draws needs the brush alone.
    if (brushes_only_) shared.picture = QImage();
  }
  return *shared.brush;
}

TileStack::VariantKey TileStack::VariantKeyOf(qint64 source_key, Mirror mirror,
                                              std::optional<QRgb> key) {
  // Packs the request into bits: mirrored left to right and keyed gives 1 + 4 = 5. The key has a
  // bit of its own because no key and the key colour 0 both end up as 0 in the last field.
  const int ways = (mirror.left_right ? 1 : 0) + (mirror.top_bottom ? 2 : 0) + (key ? 4 : 0);
  return {source_key, ways, key.value_or(0)};
}

const QImage& TileStack::VariantOf(const QImage& source, Mirror mirror, std::optional<QRgb> key) {
  // One lookup serves both cases: a new entry starts as a null picture and is filled in below. The
  // returned reference stays valid while other variants come and go, as std::map does not move its
  // entries.
  auto [it, made] = variants_.try_emplace(VariantKeyOf(source.cacheKey(), mirror, key));
  if (made) {
    it->second = key ? MakeKeyTransparent(source, mirror, *key) : Mirrored(source, mirror);
    variant_of_picture_[it->second.cacheKey()] = it->first;
  }
  return it->second;
}

const QImage* TileStack::MadeVariant(qint64 source_key, Mirror mirror,
                                     std::optional<QRgb> key) const {
  const auto it = variants_.find(VariantKeyOf(source_key, mirror, key));
  return it == variants_.end() ? nullptr : &it->second;
}

// Works in three stages: list the distinct variants on this thread, make them and their brushes on
// several, then enter them into the stack's maps on this thread again. Those maps have no lock, so
// the workers must not touch them.
void TileStack::MakePendingPictures(const MapBounds& area, int threads) const {
  if (pending_pictures_ == 0) return;
  std::vector<const TilePicture*> shown;
  for (const TilePicture& picture : pictures_) {
    if (picture.mirror_pending_ && picture.visible_ && picture.Bounds().Intersects(area)) {
      shown.push_back(&picture);
    }
  }
  // The distinct variants still to be made: made side by side, then taken by their tile pictures.
  struct Wanted {
    VariantKey key;
    QImage source;
    Mirror mirror;
    std::optional<QRgb> colour;
    QImage made;
    std::unique_ptr<const TileBrush> brush;
  };
  std::vector<Wanted> wanted;
  std::set<VariantKey> listed;
  for (const TilePicture* picture : shown) {
    if (!picture->mirror_pending_) continue;
    const QImage& source = PictureIn(picture->picture_slot_);
    const std::optional<QRgb> colour = picture->pending_keyed_ ? picture->Key() : std::nullopt;
    const VariantKey key = VariantKeyOf(source.cacheKey(), picture->pending_mirror_, colour);
    // Skips a variant that exists already and one listed for an earlier tile picture: a hundred
    // tiles with the same source, mirror and key cost one entry.
    if (variants_.contains(key) || !listed.insert(key).second) continue;
    wanted.push_back({key, source, picture->pending_mirror_, colour, QImage()});
  }
  // Hands out the entries: each fetch gives a different index, so no two threads write to the same
  // one.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < wanted.size(); i = next++) {
      Wanted& one = wanted[i];
      one.made = one.colour ? MakeKeyTransparent(one.source, one.mirror, *one.colour)
                            : Mirrored(one.source, one.mirror);
      one.brush = std::make_unique<const TileBrush>(one.made, target_format_);
    }
  };
  // The calling thread works too, so 4 threads and 10 variants start 3 helpers. With nothing
  // wanted this is -1, and the loop below starts none.
  const int helpers = std::min<int>(threads, static_cast<int>(wanted.size())) - 1;
  std::vector<std::thread> workers;
  for (int i = 0; i < helpers; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  for (Wanted& one : wanted) {
    // The cache key is read here and on the next line, before the picture is moved into variants_
    // and `made` is left without it.
    variant_of_picture_[one.made.cacheKey()] = one.key;
    ready_brushes_[one.made.cacheKey()] = std::move(one.brush);
    variants_.emplace(one.key, std::move(one.made));
  }
  // The slots change only now. MirrorNow finds each variant made, and BrushIn takes its brush from
  // ready_brushes_ where the slot has none yet.
  for (const TilePicture* picture : shown) picture->MirrorNow();
  ready_brushes_.clear();
}

const QImage& TileStack::OpaqueOf(const QImage& keyed, QRgb key) {
  auto [it, made] = opaque_.try_emplace({keyed.cacheKey(), key});
  if (made) it->second = RestoreKeyColour(keyed, key);
  return it->second;
}

MapBounds TileStack::Extent() const {
  MapBounds extent{0, 0, 1, 1};
  for (const TilePicture& picture : pictures_)
    extent = extent.United(MapBounds::Of(picture.Rect()));
  return extent;
}

MapBounds TileStack::ShownExtent() const {
  MapBounds extent{0, 0, 1, 1};
  for (const TilePicture& picture : pictures_) {
    if (picture.isVisible()) extent = extent.United(MapBounds::Of(picture.Rect()));
  }
  return extent;
}

// Rebuilds the grid from the shown parts of all tile pictures, hidden ones included. PrepareIndex
// calls it with index_mutex_ held.
void TileStack::BuildIndex() const {
  index_dirty_ = false;
  cell_starts_.clear();
  cell_items_.clear();
  MapBounds extent;
  for (const TilePicture& picture : pictures_)
    extent = extent.United(MapBounds::Of(picture.Rect()));
  if (extent.IsEmpty()) {
    // Zero columns tell VisibleInAnyOrder to return before it reads the empty cell lists.
    columns_ = rows_ = 0;
    return;
  }
  grid_left_ = extent.left;
  grid_top_ = extent.top;
  const int64_t side = std::max(extent.Width(), extent.Height());
  // Rounded up, so that the longer side fits into kGridSide cells, and at least 256 pixels. A side
  // of 100,000 gives cells of 391 pixels and 256 columns; a side of 10,000 keeps 256 pixels and
  // needs 40.
  cell_ = static_cast<int>(std::max<int64_t>(256, (side + kGridSide - 1) / kGridSide));
  columns_ = static_cast<int>((extent.Width() + cell_ - 1) / cell_);
  rows_ = static_cast<int>((extent.Height() + cell_ - 1) / cell_);
  // Two passes, counting and then filling, lay every cell's list out in one array: 100k tile
  // pictures cost two allocations instead of one per cell and growth step.
  const auto for_each_cell = [this](const TilePicture& picture, const auto& visit) {
    const QRect rect = picture.Rect();
    if (rect.isEmpty()) return;
    // Plain division will do, since no listed rectangle starts left of or above the grid. QRect's
    // right() is the last pixel inside: a rectangle 256 wide at the grid's edge ends at offset 255
    // and stays in column 0.
    const auto c0 = static_cast<int>((rect.left() - grid_left_) / cell_);
    const auto c1 = static_cast<int>((rect.right() - grid_left_) / cell_);
    const auto r0 = static_cast<int>((rect.top() - grid_top_) / cell_);
    const auto r1 = static_cast<int>((rect.bottom() - grid_top_) / cell_);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) visit(static_cast<size_t>(r) * columns_ + c);
    }
  };
  const size_t cells = static_cast<size_t>(columns_) * rows_;
  cell_starts_.assign(cells + 1, 0);
  for (const TilePicture& picture : pictures_) {
    // Counts go one place further on, so that the running sum below turns them into starts. Counts
    // of 2, 0 and 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3: cell 2 then owns the entries
    // from 2 up to 3.
    for_each_cell(picture, [this](size_t cell) { ++cell_starts_[cell + 1]; });
  }
  for (size_t i = 0; i < cells; ++i) cell_starts_[i + 1] += cell_starts_[i];
  cell_items_.resize(cell_starts_[cells]);
  // Write positions, one per cell. They are a copy because filling moves them on, while
  // cell_starts_ has to keep the starts for queries.
  std::vector<uint32_t> next(cell_starts_.begin(), cell_starts_.end() - 1);
  uint32_t place = 0;
  for (const TilePicture& picture : pictures_) {
    for_each_cell(picture, [&](size_t cell) { cell_items_[next[cell]++] = place; });
    ++place;
  }
}

void TileStack::PrepareIndex() const {
  // Of several threads that ask at once, the first builds and the others wait, then find the index
  // fresh. It is read without the lock afterwards, so no tile picture may change during a query.
  const std::lock_guard<std::mutex> lock(index_mutex_);
  if (index_dirty_) BuildIndex();
}

std::vector<TilePicture*> TileStack::VisibleIn(const QRect& area) const {
  return VisibleIn(MapBounds::Of(area));
}

std::vector<TilePicture*> TileStack::VisibleIn(const MapBounds& area) const {
  std::vector<TilePicture*> found = VisibleInAnyOrder(area);
  // The sequence settles equal stacking places, so the order is the same on every call although
  // std::sort keeps no order of its own among equals.
  std::sort(found.begin(), found.end(), [](const TilePicture* a, const TilePicture* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->sequence_ < b->sequence_;
  });
  return found;
}

std::vector<TilePicture*> TileStack::VisibleInAnyOrder(const MapBounds& area) const {
  PrepareIndex();
  std::vector<TilePicture*> found;
  if (columns_ == 0 || area.IsEmpty()) return found;
  const auto column = [this](int64_t x) {
    // Clamping sends an area outside the grid to the cells at its edge, and the Intersects test
    // below then drops what it does not meet. At grid_left_ 0, x = -1 gives column -1, clamped to
    // 0.
    return static_cast<int>(std::clamp<int64_t>(FloorDiv(x - grid_left_, cell_), 0, columns_ - 1));
  };
  const auto row = [this](int64_t y) {
    return static_cast<int>(std::clamp<int64_t>(FloorDiv(y - grid_top_, cell_), 0, rows_ - 1));
  };
  const int c0 = column(area.left);
  // The right and bottom edges lie just outside the area, so - 1 gives its last pixel; otherwise
  // an area ending on a cell border would search one more column or row.
  const int c1 = column(area.right - 1);
  const int r0 = row(area.top);
  const int r1 = row(area.bottom - 1);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const size_t cell = static_cast<size_t>(r) * columns_ + c;
      for (uint32_t i = cell_starts_[cell]; i < cell_starts_[cell + 1]; ++i) {
        // The stack's tile pictures are its callers' to change; the index only lists them.
        TilePicture* picture = const_cast<TilePicture*>(&pictures_[cell_items_[i]]);
        // A tile picture listed in several cells is taken in the first of them that the area meets.
        if (c != std::max<int>(c0, static_cast<int>((picture->x_ - grid_left_) / cell_)) ||
            r != std::max<int>(r0, static_cast<int>((picture->y_ - grid_top_) / cell_))) {
          // A tile picture in columns 1 to 3, asked for from column 2 on, is taken at max(2, 1) =
          // 2 and passed over at 3. This avoids duplicates without a set of those already seen.
          continue;
        }
        if (picture->visible_ && MapBounds::Of(picture->Rect()).Intersects(area)) {
          found.push_back(picture);
        }
      }
    }
  }
  return found;
}

void TileStack::Draw(QImage& target, QPoint origin, const QRect& area) const {
  Draw(DrawTarget::Of(target, origin), area);
}

void TileStack::Draw(const DrawTarget& target, const QRect& area) const {
  // Later tile pictures paint over earlier ones, so the sorted order is what puts the highest one
  // on top.
  for (const TilePicture* picture : VisibleIn(area)) picture->Draw(target, area);
}

void TileStack::DrawScaled(const ScaledTarget& target) const {
  for (const TilePicture* picture : VisibleIn(target.MapArea())) picture->DrawScaled(target);
}

}  // namespace vesk
