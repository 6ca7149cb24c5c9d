#pragma once

// The run-time picture controls of a map and the order they are drawn in. The map view paints
// through a stack, and the snapshot builds one the same way and draws the whole map from it, so
// both show the same pixels.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "mapview/tile_drawing.h"

namespace vesk {

class TileStack;

// A run-time picture control on a map: a tile picture ("Image" + n), an extraction copy
// ("ImageM" + n) or a mask copy ("MaskM" + n). It draws its shared picture tiled across its
// rectangle from its start point; no bitmap of the tile's size is made.
class TilePicture {
 public:
  enum class Role { kImage, kImageM, kMaskM };

  Role role() const { return role_; }
  int Tag() const { return tile_; }
  QString Name() const;
  int Left() const { return x_; }
  int Top() const { return y_; }
  QPointF pos() const { return QPointF(x_, y_); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int64_t StartX() const { return start_x_; }
  int64_t StartY() const { return start_y_; }
  // The rectangle in map coordinates (empty for a negative size).
  QRect Rect() const { return QRect(x_, y_, std::max(width_, 0), std::max(height_, 0)); }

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
  // picture's size).
  void SetPicture(const QImage& picture, int64_t start_x, int64_t start_y, QSize step = QSize());
  const QImage& Picture() const { return picture_; }

  // The opaque picture of an extraction copy and its colour key; the copy shows `Picture()`, which
  // has the key colour transparent.
  void SetOpaque(const QImage& opaque, std::optional<QRgb> key);
  const QImage& Opaque() const { return opaque_; }
  std::optional<QRgb> Key() const { return key_; }
  void SetKey(std::optional<QRgb> key) { key_ = key; }

  // The pixels of the control's bitmap: the picture tiled into width x height.
  QImage Render() const;

  // Draws the part of the control that lies in `area` (map coordinates) into `target`, a picture
  // of the stack's target format.
  void Draw(const DrawTarget& target, const QRect& area) const;
  // The same into a scaled target (zoomed-out painting and the overview).
  void DrawScaled(const ScaledTarget& target) const;

 private:
  friend class TileStack;
  TilePicture(TileStack* stack, Role role, int tile, int64_t sequence);

  TileStack* stack_;
  Role role_;
  int tile_;
  int64_t sequence_;  // creation order, for equal stacking values
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  double z_ = 0;
  int64_t start_x_ = 0;
  int64_t start_y_ = 0;
  QSize step_;
  QImage picture_;
  std::shared_ptr<const TileBrush> brush_;  // null when the picture is drawn from its bitmap
  // The first grid cell of the stack's index that the control meets.
  mutable int index_column_ = 0;
  mutable int index_row_ = 0;
  QImage opaque_;
  std::optional<QRgb> key_;
};

// The controls of one map, found by role and tile number, with their stacking and a grid index of
// their rectangles, so that an area of a map of 100k tiles is drawn from the few controls that lie
// in it.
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

  // Makes a control; one made before for the same role and tile is no longer found by Find.
  TilePicture* Create(Role role, int tile);
  TilePicture* Find(Role role, int tile) const;
  // Every control of a role, indexed by tile number (null where there is none).
  const std::vector<TilePicture*>& All(Role role) const;
  int Count(Role role) const;

  // Puts the control above all others.
  void BringToFront(TilePicture* picture);

  // The visible controls that meet `area`, bottom first. Several threads may ask at once as long
  // as no control changes meanwhile.
  std::vector<TilePicture*> VisibleIn(const QRect& area) const;
  // Every control's rectangle united with the map's origin pixel.
  QRect Extent() const;
  // The same over the shown pictures only; (0, 0, 1, 1) when none is shown.
  QRect ShownExtent() const;

  // Draws every visible control that meets `area`, bottom first, into `target`, whose pixel
  // (0, 0) lies at the map point `origin`. What no control covers keeps its pixels. Safe from
  // several threads into different targets, as VisibleIn.
  void Draw(QImage& target, QPoint origin, const QRect& area) const;
  void Draw(const DrawTarget& target, const QRect& area) const;
  // Draws every visible control that meets the target's map area into a scaled target, bottom
  // first; safe from several threads as Draw.
  void DrawScaled(const ScaledTarget& target) const;

 private:
  friend class TilePicture;
  void Changed(const QRect& old_rect, const QRect& new_rect, bool moved);
  std::shared_ptr<const TileBrush> BrushFor(const QImage& picture);
  void BuildIndex() const;

  QImage::Format target_format_;
  std::function<void(const QRect&)> changed_;
  std::vector<std::unique_ptr<TilePicture>> pictures_;
  std::vector<TilePicture*> by_role_[3];
  double top_z_ = 0;
  // Brushes shared by the controls that show the same picture, by the picture's cache key.
  std::unordered_map<qint64, std::weak_ptr<const TileBrush>> brushes_;
  size_t brushes_swept_at_ = 0;
  // Grid index: cells of cell_ x cell_ pixels from grid_origin_, each listing the controls that
  // meet it. Rebuilt on the first query after a control has moved or grown.
  mutable std::mutex index_mutex_;
  mutable bool index_dirty_ = true;
  mutable QPoint grid_origin_;
  mutable int cell_ = 256;
  mutable int columns_ = 0;
  mutable int rows_ = 0;
  mutable std::vector<std::vector<TilePicture*>> cells_;
};

}  // namespace vesk
