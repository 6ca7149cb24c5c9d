#pragma once

// The run-time tile pictures of a map and the order they are drawn in. The map view paints
// through a stack, and the snapshot builds one the same way and draws the whole map from it, so
// both show the same pixels.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "formats/map_bounds.h"
#include "imagery/flat_index.h"
#include "imagery/imagery.h"
#include "imagery/owned_blocks.h"
#include "imagery/tile_drawing.h"
#include "platform/large_pages.h"

namespace vesk {

class TileStack;

// A run-time tile picture on a map: a tile's picture ("Image" + n), an extraction copy
// ("ImageM" + n) or a mask copy ("MaskM" + n). It draws its shared picture tiled across its
// rectangle from its start point; no bitmap of the tile's size is made.
class TilePicture {
 public:
  enum class Role : uint8_t { kImage, kImageM, kMaskM };

  Role role() const { return role_; }
  int Tile() const { return tile_; }  // the tile number
  QString Name() const;
  int Left() const { return x_; }
  int Top() const { return y_; }
  QPointF pos() const { return QPointF(x_, y_); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int64_t StartX() const;
  int64_t StartY() const;
  // The rectangle in map coordinates, which may reach past the 32-bit range (empty for a
  // negative size).
  MapBounds Bounds() const {
    return {x_, y_, int64_t{x_} + std::max(width_, 0), int64_t{y_} + std::max(height_, 0)};
  }
  // Its part that can be shown: cut at the end of the 32-bit range (a width or height of at most
  // INT_MAX always fits a QRect). Made from its corners: QRect(x, y, w, h) sums x + w in an int.
  QRect Rect() const {
    if (width_ <= 0 || height_ <= 0) return QRect();
    return QRect(QPoint(x_, y_),
                 QPoint(static_cast<int>(std::min<int64_t>(int64_t{x_} + width_ - 1, INT_MAX)),
                        static_cast<int>(std::min<int64_t>(int64_t{y_} + height_ - 1, INT_MAX))));
  }

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  // The stacking place: a larger value lies over a smaller one; equal values keep creation order.
  double zValue() const { return z_; }

  // Place and size in map coordinates; a negative size shows nothing.
  void SetGeometry(int x, int y, int width, int height);
  // The picture drawn tiled from (start_x, start_y); a null picture shows nothing. `step` is the
  // distance between copies when it differs from the picture's size (a mask tiled with its
  // picture's size). A hidden tile picture gets its drawing brush when it is first shown.
  // `key`, when given, is the picture's cache key, which the picture is then not asked for.
  void SetPicture(const QImage& picture, int64_t start_x, int64_t start_y, QSize step = QSize(),
                  std::optional<qint64> key = std::nullopt);
  // SetPicture with a picture still to be mirrored as `mirror` asks. The mirrored picture is made
  // when the tile picture is first shown, drawn or asked for its picture, once per stack, picture
  // and mirror: the mask copies of a load are rarely needed.
  void SetPictureMirroredLater(const QImage& picture, Mirror mirror, int64_t start_x,
                               int64_t start_y, QSize step);
  // SetPicture with the picture still to be made from `source`: mirrored as `mirror` asks and, with
  // `key`, that colour made see-through (MakeKeyTransparent), the tile picture's key from then on.
  // It is made when the tile picture is first drawn or asked for its picture, once per stack,
  // source, mirror and key, and taken at once where it was made already: a map then holds the
  // variants it has shown, not those of every tile. `source_key`, when given, is the source's
  // cache key.
  void SetPictureLater(const QImage& source, Mirror mirror, std::optional<QRgb> key,
                       int64_t start_x, int64_t start_y,
                       std::optional<qint64> source_key = std::nullopt);
  // The picture as drawn (mirrored, where SetPictureMirroredLater asked for it). Not to be asked
  // from several threads at once for a tile picture that has not yet been shown or drawn.
  const QImage& Picture() const;
  // Whether it shows a picture, without making one that is still to be made.
  bool HasPicture() const { return picture_slot_ != 0; }

  // The opaque picture of an extraction copy and its colour key; the copy shows `Picture()`, which
  // has the key colour transparent.
  void SetOpaque(const QImage& opaque, std::optional<QRgb> key);
  // The same where the opaque picture is the shown one with its see-through pixels in the key
  // colour (an RLE tile's copy): it is made when first asked for, once per stack and picture.
  void SetOpaqueFromKey(QRgb key);
  // The same where the opaque picture is the shown one itself.
  void SetOpaqueAsShown(std::optional<QRgb> key);
  QImage Opaque() const;
  std::optional<QRgb> Key() const { return has_key_ ? std::optional<QRgb>(key_) : std::nullopt; }
  void SetKey(std::optional<QRgb> key) {
    // A picture still to be made with the key is made with the one it was given.
    if (mirror_pending_ && pending_keyed_ && key != Key()) MirrorNow();
    has_key_ = key.has_value();
    key_ = key.value_or(0);
  }

  // The pixels of the tile picture's bitmap: the picture tiled into width x height.
  QImage Render() const;

  // Draws the part of the tile picture that lies in `area` (map coordinates) into `target`, a
  // picture of the stack's target format.
  void Draw(const DrawTarget& target, const QRect& area) const;
  // The same into a scaled target (zoomed-out painting and the overview).
  void DrawScaled(const ScaledTarget& target) const;

 private:
  friend class TileStack;
  // Where Opaque() comes from.
  enum class OpaqueSource : uint8_t { kNone, kPicture, kFromKey, kOwn };

  // Makes the picture still to be made (SetPictureMirroredLater, SetPictureLater), and its brush
  // when it is shown.
  void MirrorNow() const;
  void SetPending(bool pending) const;
  // SetPicture; with `later`, the picture is a source whose variant is still to be made: no brush
  // is made of it.
  void Show(const QImage& picture, int64_t start_x, int64_t start_y, QSize step,
            std::optional<qint64> key, bool later);
  // The distance between copies of the picture when it differs from the picture's size (invalid
  // otherwise).
  QSize Step() const;

  // The stack that holds it, found from its address (OwnedBlocks): no pointer of its own.
  TileStack* Stack() const;

  // The fields are packed into 48 bytes: a map of a million tiles has a million tile pictures and
  // more. The picture and its brush are the stack's, shared by every tile picture that shows the
  // same picture; a start point past the 32-bit range and a step of its own (a mask copy's) are
  // kept by the stack too, for the few that have one.
  int tile_;
  int32_t sequence_;  // creation order, for equal stacking values
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  int32_t start_x_ = 0;  // see far_start_
  int32_t start_y_ = 0;
  // The stack's shared picture shown (see TileStack::SharedPicture); 0 for none.
  mutable uint32_t picture_slot_ = 0;
  int32_t z_ = 0;
  QRgb key_ = 0;
  Role role_ : 2;
  OpaqueSource opaque_source_ : 2 = OpaqueSource::kNone;
  bool has_key_ : 1 = false;
  bool visible_ : 1 = true;
  bool periodic_ : 1 = false;  // the picture is tiled with its own size, and drawn from a brush
  // Drawn from the shared picture's brush. False when the picture is drawn from its bitmap, and for
  // a hidden tile picture until it is shown: most extraction copies are never shown.
  mutable bool brushed_ : 1 = false;
  bool far_start_ : 1 = false;  // the start point is the stack's far_starts_ entry
  bool own_step_ : 1 = false;   // the step is the stack's steps_ entry
  // The picture still to be made is keyed with the tile picture's key.
  mutable bool pending_keyed_ : 1 = false;
  mutable bool mirror_pending_ : 1 = false;
  mutable Mirror pending_mirror_;  // what MirrorNow still has to do to the picture

 public:
  // Made by TileStack::Create only: the key can be made by TileStack alone.
  class CreationKey {
    friend class TileStack;
    CreationKey() = default;
  };
  TilePicture(CreationKey, Role role, int tile, int32_t sequence);
  // Never copied: a tile picture finds its stack from where it lies (Stack()).
  TilePicture(const TilePicture&) = delete;
  TilePicture& operator=(const TilePicture&) = delete;
};

// The tile pictures of one map, found by role and tile number, with their stacking and a grid index
// of their rectangles, so that an area of a map of 100k tiles is drawn from the few tile pictures
// that lie in it.
class TileStack {
 public:
  using Role = TilePicture::Role;

  // `target_format`: what the stack draws into (see TileBrush::CanDrawInto). `changed`, when
  // given, hears every map rectangle whose look has changed.
  explicit TileStack(QImage::Format target_format,
                     std::function<void(const QRect&)> changed = nullptr);
  ~TileStack();
  TileStack(const TileStack&) = delete;
  TileStack& operator=(const TileStack&) = delete;

  QImage::Format TargetFormat() const { return target_format_; }

  // For a stack that only draws (the snapshot's): from now on a tile picture lets go of its picture
  // once it has its brush, which is all that drawing needs, so the pictures' memory goes as soon
  // as whatever else held them lets go too. Picture(), Opaque() and Render() then give nothing for
  // such a tile picture.
  void KeepBrushesOnly() { brushes_only_ = true; }

  // Makes a tile picture; one made before for the same role and tile is no longer found by Find.
  TilePicture* Create(Role role, int tile);
  // The tile picture made for the role and tile; an extraction copy or mask copy that is only
  // recorded (RecordCopies) is not found until Copy has made it.
  TilePicture* Find(Role role, int tile) const;
  // Every tile picture made of a role, indexed by tile number (null where there is none).
  const std::vector<TilePicture*>& All(Role role) const;
  // The tile pictures of a role, the recorded copies that are not made yet included.
  int Count(Role role) const;
  // Destroys every tile picture and record and gives back their memory and that of the pictures
  // made for them.
  void Clear();

  // What a tile's extraction copy ("ImageM" + n) and mask copy ("MaskM" + n) are made from: the
  // load's place, size and pictures. Most tiles are never extracted, so the stack keeps this, in a
  // compact record that shares the pictures, and makes the two tile pictures only when a copy is
  // first asked for (Copy).
  struct CopyPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int64_t start_x = 0;
    int64_t start_y = 0;
  };
  // The pictures are the caller's, pointed at for the call only (a load records a million of
  // these, and copying the pictures' handles costs more than the record); null for none.
  struct CopySource {
    CopyPlace place;
    const QImage* picture = nullptr;  // shown by the copy, the key colour see-through
    // The opaque picture (TilePicture::SetOpaque); with `opaque_from_key`, the shown picture with
    // its see-through pixels in the key colour instead (TilePicture::SetOpaqueFromKey).
    const QImage* opaque = nullptr;
    bool opaque_from_key = false;
    std::optional<QRgb> key;
    // The mask copy, when there is one: `mask` mirrored as `mask_mirror` says, tiled with the
    // picture's size as step.
    bool has_mask = false;
    const QImage* mask = nullptr;
    Mirror mask_mirror;
    // The copy shows `picture` mirrored as `picture_mirror` says and, with `opaque_from_key`, keyed
    // (TilePicture::SetPictureLater); without a key its opaque picture is the one shown.
    bool picture_later = false;
    Mirror picture_mirror;
    // The cache keys of `picture`, `opaque` and `mask` (0 for none), when the caller knows them:
    // the pictures are then not read.
    std::optional<std::array<qint64, 3>> keys;
  };
  // Records the copies of `tile`; copies made for it before are no longer found. They stack as
  // though they were made now, until BringCopiesToFront.
  void RecordCopies(int tile, const CopySource& source);
  // The stack whose "Image" tile pictures stand where this stack's recorded copies do (the map of
  // these copies; null for none): a record whose place is its tile picture's keeps no place of its
  // own, and takes it once that tile picture moves, gets another start point, is replaced or goes.
  // A map of a million tiles then records its copies in 8 MB instead of 40.
  void ReadCopyPlacesFrom(TileStack* map);
  // Room for the records of tiles 0 .. tiles - 1, so that a load's records grow in one step.
  void ReserveCopies(int tiles);
  // Room for the tile pictures of tiles 0 .. tiles - 1 in the list by tile.
  void ReserveTilePictures(int tiles);
  // Whether `tile` has an extraction copy, made or recorded.
  bool HasCopies(int tile) const;
  // Puts the tile's extraction copy, made or recorded, above all others (BringToFront).
  void BringCopiesToFront(int tile);
  // The extraction copy (kImageM) or mask copy (kMaskM) of `tile`. When the tile's copies are only
  // recorded, both are made now, hidden, from the record, and stack where they would have stood
  // had they been made with the record: among the copies in their stacking order, and equal ones
  // in tile order, each tile's extraction copy under its mask copy. Null when the tile has no such
  // copy; for kImage, the same as Find.
  TilePicture* Copy(Role role, int tile);

  // The tiles numbered anew after tiles of the mission were inserted, removed or moved:
  // `new_number[t]` is the new number of tile t (for every tile the stack may hold a picture or
  // record of), or -1 for a tile that went: its tile pictures are hidden for good and no longer
  // found, its record goes. `new_count` is the number of tiles after the change.
  void RenumberTiles(std::span<const int32_t> new_number, int32_t new_count);

  // Puts the tile picture above all others.
  void BringToFront(TilePicture* picture);
  // The same as BringToFront on each tile's "Image" picture (or, with `copies`, BringCopiesToFront
  // of each tile) in the order of their ranks: `rank_of_tile[t]` is tile t's place in that order,
  // from 0 to count - 1 each once, or -1 for a tile left where it stands. Every ranked tile must
  // have the tile picture (or copies). One pass in tile order, where the calls one by one would
  // jump across a large stack.
  void BringTilesToFront(std::span<const int32_t> rank_of_tile, int32_t count, bool copies);

  // From HoldChanges until the matching ReleaseChanges, the changed rectangles are gathered and
  // then reported once, united: a load of 100k tile pictures repaints once, not 100k times. Holds
  // nest.
  void HoldChanges();
  void ReleaseChanges();

  // Makes the pictures still to be made (TilePicture::SetPictureLater) of the visible tile pictures
  // that meet `area`, the distinct ones shared out over `threads` threads: before several threads
  // draw the area (Draw, DrawOnce and DrawScaled make them one by one, which is safe from one
  // thread only; a map zoomed out to fit shows every variant at once).
  void MakePendingPictures(const MapBounds& area, int threads = 1) const;

  // Builds the index of where the tile pictures lie now, which the next VisibleIn or drawing would
  // build first: for a caller that has to wait anyway. Stacking keeps it; moving a tile picture
  // does not.
  void PrepareIndex() const;
  // The visible tile pictures that meet `area`, bottom first. Several threads may ask at once as
  // long as no tile picture changes meanwhile.
  std::vector<TilePicture*> VisibleIn(const QRect& area) const;
  std::vector<TilePicture*> VisibleIn(const MapBounds& area) const;
  // The same in no particular order, for a caller that needs no stacking order (the selection of
  // an area of a million tiles spares their sorting).
  std::vector<TilePicture*> VisibleInAnyOrder(const MapBounds& area) const;
  // Every tile picture's shown part (TilePicture::Rect) united with the map's origin pixel: up to
  // the whole 32-bit range, wider than a QRect holds.
  MapBounds Extent() const;
  // The same over the shown pictures only; (0, 0, 1, 1) when none is shown.
  MapBounds ShownExtent() const;

  // Draws every visible tile picture that meets `area`, bottom first, into `target`, whose pixel
  // (0, 0) lies at the map point `origin`. What no tile picture covers keeps its pixels. Safe from
  // several threads into different targets, as VisibleIn.
  void Draw(QImage& target, QPoint origin, const QRect& area) const;
  void Draw(const DrawTarget& target, const QRect& area) const;
  // The same pixels as Draw gives, but each pixel drawn once at most: row by row, from the top
  // tile picture down, what a tile picture above covers with opaque pixels is left out of the tile
  // pictures below. For large areas where tiles lie over one another (the map's snapshot); safe
  // from several threads as Draw.
  void DrawOnce(const DrawTarget& target, const QRect& area) const;
  // Draws every visible tile picture that meets the target's map area into a scaled target, bottom
  // first; safe from several threads as Draw.
  void DrawScaled(const ScaledTarget& target) const;

 private:
  friend class TilePicture;
  void Changed(const MapBounds& old_rect, const MapBounds& new_rect, bool moved);
  void Report(const MapBounds& area) const;
  // A picture shown by tile pictures, with the brush they draw it from (made when a shown tile
  // picture needs it), and the number of tile pictures that show it: it goes when none does.
  struct SharedPicture {
    QImage picture;
    std::unique_ptr<const TileBrush> brush;
    qint64 key = 0;  // the picture's cache key, kept when the picture goes before the slot
    uint32_t users = 0;
  };
  // The slot of `picture` among the shared pictures, taken by one more tile picture (0 for a null
  // one).
  uint32_t TakePicture(const QImage& picture, std::optional<qint64> key = std::nullopt);
  // One tile picture fewer shows the picture of `slot`.
  void DropPicture(uint32_t slot);
  const QImage& PictureIn(uint32_t slot) const;
  // The brush of the picture of `slot`, made when missing.
  const TileBrush& BrushIn(uint32_t slot);
  TilePicture* CreateAt(Role role, int tile, int32_t z, int32_t sequence);
  // `source` mirrored and, with `key`, keyed (MakeKeyTransparent), made once per stack.
  const QImage& VariantOf(const QImage& source, Mirror mirror, std::optional<QRgb> key);
  // The same when it has been made already, else null.
  const QImage* MadeVariant(qint64 source_key, Mirror mirror, std::optional<QRgb> key) const;
  // The cache key of a variant of the pictures of VariantOf.
  using VariantKey = std::tuple<qint64, int, QRgb>;
  static VariantKey VariantKeyOf(qint64 source_key, Mirror mirror, std::optional<QRgb> key);
  const QImage& OpaqueOf(const QImage& keyed, QRgb key);
  void BuildIndex() const;
  // Before the place of `picture`, a tile picture of this stack, changes or the tile picture goes:
  // the recorded copies that share its place take it (ReadCopyPlacesFrom).
  void PlaceChanging(const TilePicture& picture);
  // The same for every tile picture of this stack.
  void AllPlacesChanging();
  // The stack that reads its copies' places from this one, and the other way round.
  TileStack* places_read_by_ = nullptr;
  TileStack* places_from_ = nullptr;
  // Where a recorded copy stands: its own place when it keeps one, else its tile picture's.
  CopyPlace RecordedPlace(int tile) const;
  // The recorded copy of `tile` takes the place of `picture` as its own, unless it keeps one.
  void KeepCopyPlace(int tile, const TilePicture& picture);

  QImage::Format target_format_;
  bool brushes_only_ = false;
  std::function<void(const QRect&)> changed_;
  OwnedBlocks<TilePicture, TileStack> pictures_{this};  // tile pictures never move
  std::vector<TilePicture*> by_role_[3];
  int32_t top_z_ = 0;
  // The opaque pictures of the tile pictures that were given one of their own (OpaqueSource::kOwn).
  std::unordered_map<const TilePicture*, QImage> own_opaque_;
  // The start points past the 32-bit range and the steps of the tile pictures that have one.
  std::unordered_map<const TilePicture*, std::pair<int64_t, int64_t>> far_starts_;
  std::unordered_map<const TilePicture*, QSize> steps_;
  // The pictures the tile pictures show, each once: a deque, so that references to them stay valid.
  // Slot n is shared_[n - 1]; a slot no tile picture uses any more is taken again.
  std::deque<SharedPicture> shared_;
  std::vector<uint32_t> free_slots_;
  FlatIndex<qint64, std::hash<qint64>> slot_of_key_;
  // The pictures made later (SetPictureMirroredLater, SetOpaqueFromKey), by the source picture's
  // cache key and the mirror or key colour: only those of tile pictures that were needed.
  mutable std::map<VariantKey, QImage> variants_;
  // How many tile pictures have a picture still to be made.
  mutable int64_t pending_pictures_ = 0;
  // Each variant's cache key to its entry in variants_: it goes with the last tile picture that
  // shows it.
  mutable std::unordered_map<qint64, VariantKey> variant_of_picture_;
  // Brushes MakePendingPictures made side by side for the variants it made, by their cache keys,
  // until BrushIn takes them.
  mutable std::unordered_map<qint64, std::unique_ptr<const TileBrush>> ready_brushes_;
  std::map<std::pair<qint64, QRgb>, QImage> opaque_;
  // The recorded copies (RecordCopies): by tile number, what each shows, each different one once
  // (a map of a million tiles shows some thousand pictures), and its stacking place; the places
  // are the map's tile pictures' (ReadCopyPlacesFrom), or kept here. 8 bytes a tile, where the
  // two tile pictures took 160 and their lists and index entries more.
  struct CopyRecord {
    static constexpr uint32_t kOwnPlace = 0x80000000u;
    uint32_t look = 0;  // copy_looks_[Look() - 1], and kOwnPlace; 0 for a tile without copies
    int32_t z = 0;      // the extraction copy's stacking place
    uint32_t Look() const { return look & ~kOwnPlace; }
    // The place is the record's own: in own_places_, else in detached_places_.
    bool OwnPlace() const { return (look & kOwnPlace) != 0; }
  };
  // The places records took one by one, and those every record took at once when its map went
  // (by tile, a place for every record then).
  std::unordered_map<int, CopyPlace> own_places_;
  std::vector<CopyPlace> detached_places_;
  struct CopyLook {
    QImage picture;
    QImage opaque;
    QImage mask;
    QRgb key = 0;
    int32_t mask_z = 0;  // the mask copy's stacking place: the top's when recorded
    Mirror mask_mirror;
    Mirror picture_mirror;
    bool picture_later = false;
    bool has_key = false;
    bool opaque_from_key = false;
    bool has_mask = false;
  };
  struct CopyLookKey {
    qint64 picture = 0;
    qint64 opaque = 0;
    qint64 mask = 0;
    QRgb key = 0;
    int32_t mask_z = 0;
    uint8_t flags = 0;
    bool operator==(const CopyLookKey&) const = default;
  };
  struct CopyLookHash {
    size_t operator()(const CopyLookKey& key) const;
  };
  uint32_t LookOf(const CopySource& source);
  void MakeCopies(int tile);
  std::vector<CopyRecord> copy_records_;
  // The records' block, reserved for a load, made ready on the other core as the load begins.
  PreparedBlock copy_records_prepared_;
  std::vector<CopyLook> copy_looks_;
  FlatIndex<CopyLookKey, CopyLookHash> look_of_key_;
  int held_ = 0;
  MapBounds held_area_;
  // Grid index: cells of cell_ x cell_ pixels from grid_origin_, each listing the tile pictures
  // that meet it: cell i's tile pictures are those at the places in pictures_ listed in
  // cell_items_[cell_starts_[i] .. cell_starts_[i + 1]) (four bytes an entry, not a pointer's
  // eight: a million tiles meet some two million cells).
  // Rebuilt on the first query after a tile picture has moved or grown.
  mutable std::mutex index_mutex_;
  mutable bool index_dirty_ = true;
  mutable int64_t grid_left_ = 0;
  mutable int64_t grid_top_ = 0;
  mutable int cell_ = 256;
  mutable int columns_ = 0;
  mutable int rows_ = 0;
  mutable std::vector<uint32_t> cell_starts_;
  mutable std::vector<uint32_t> cell_items_;
};

// Holds a stack's changes for a scope (TileStack::HoldChanges); a null stack holds nothing.
class HeldChanges {
 public:
  explicit HeldChanges(TileStack* stack) : stack_(stack) {
    if (stack_) stack_->HoldChanges();
  }
  ~HeldChanges() {
    if (stack_) stack_->ReleaseChanges();
  }
  HeldChanges(const HeldChanges&) = delete;
  HeldChanges& operator=(const HeldChanges&) = delete;

 private:
  TileStack* stack_;
};

}  // namespace vesk
