#pragma once

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

namespace vesk {

class TileLayer;

// A run-time picture control on a map: a tile picture ("Image" + n), an extraction copy
// ("ImageM" + n) or a mask copy ("MaskM" + n). It paints its shared picture tiled across its
// rectangle from its start point; no bitmap of the tile's size is made. Controls are drawn by the
// layer of their surface, which indexes them by place, so a map of 100k tiles paints a viewport
// from the few controls that lie in it.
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
  qreal zValue() const { return z_; }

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

  // Paints the part of the control that lies in `exposed` (map coordinates).
  void Paint(QPainter& painter, const QRectF& exposed) const;

 private:
  friend class TileLayer;
  TilePicture(TileLayer* layer, Role role, int tile, int64_t sequence);

  TileLayer* layer_;
  Role role_;
  int tile_;
  int64_t sequence_;  // creation order, for equal stacking values
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  qreal z_ = 0;
  uint32_t seen_ = 0;  // the layer's query stamp
  int64_t start_x_ = 0;
  int64_t start_y_ = 0;
  QSize step_;
  QImage picture_;
  QImage opaque_;
  std::optional<QRgb> key_;
};

// The one scene item of a surface: owns its controls and draws the visible ones that meet the
// exposed area, in stacking order, from a grid index of their rectangles.
class TileLayer : public QGraphicsItem {
 public:
  TileLayer();
  ~TileLayer() override;

  TilePicture* Add(TilePicture::Role role, int tile);
  void BringToFront(TilePicture* picture);
  // The visible controls that meet `area`, bottom first.
  std::vector<TilePicture*> VisibleIn(const QRectF& area);
  // The map's extent: every control's rectangle and the origin.
  QRectF Extent() const;

  QRectF boundingRect() const override { return bounds_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  friend class TilePicture;
  void Changed(const QRect& old_rect, const QRect& new_rect, bool moved);
  void BuildIndex();

  std::vector<std::unique_ptr<TilePicture>> pictures_;
  qreal top_z_ = 0;
  uint32_t stamp_ = 0;
  QRectF bounds_;
  // Grid index: cells of cell_ x cell_ pixels over `grid_origin_`, each listing the controls that
  // meet it. Rebuilt when a control moves or grows.
  bool index_dirty_ = true;
  QPoint grid_origin_;
  int cell_ = 256;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::vector<TilePicture*>> cells_;
};

// A scrollable map (the map view or the extraction view). Scene coordinates are map coordinates,
// so scrolling never changes a position. Holds the run-time picture controls by role and tile
// number, reports clicks on them and the pointer's map coordinates.
class MapSurface : public QGraphicsView {
  Q_OBJECT

 public:
  explicit MapSurface(QWidget* parent = nullptr);

  // Makes a control; replaces none (the caller checks Find first).
  TilePicture* Create(TilePicture::Role role, int tile);
  TilePicture* Find(TilePicture::Role role, int tile) const;
  // By name: "Image12", "ImageM3", "MaskM3".
  TilePicture* FindByName(const QString& name) const;
  // Every control of a role, indexed by tile number (null where there is none).
  const std::vector<TilePicture*>& All(TilePicture::Role role) const;
  int Count(TilePicture::Role role) const;

  // Puts the control above all others.
  void BringToFront(TilePicture* item);
  // Makes the scroll range cover every control.
  void UpdateScrollRange();
  // Paints the visible area now (the blink).
  void RepaintNow();
  // The topmost visible control at a point of the viewport, if any.
  TilePicture* PictureAt(const QPoint& view_point) const;

 signals:
  // The user clicked a control (the topmost one under the pointer).
  void PictureClicked(TilePicture* item);
  // The pointer moved over the map; the point is in map coordinates.
  void PointerMoved(QPoint map_point);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TileLayer* layer_;
  std::vector<TilePicture*> items_[3];
  TilePicture* pressed_ = nullptr;
};

}  // namespace vesk
