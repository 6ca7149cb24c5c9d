#pragma once

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <optional>
#include <vector>

namespace vesk {

// A run-time picture control on a map: a tile picture ("Image" + n), an extraction copy
// ("ImageM" + n) or a mask copy ("MaskM" + n). It paints its shared picture tiled across its
// rectangle from its start point; no bitmap of the tile's size is made.
class TilePicture : public QGraphicsItem {
 public:
  enum class Role { kImage, kImageM, kMaskM };

  TilePicture(Role role, int tile);

  Role role() const { return role_; }
  int Tag() const { return tile_; }
  QString Name() const;
  int Left() const { return static_cast<int>(pos().x()); }
  int Top() const { return static_cast<int>(pos().y()); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int64_t StartX() const { return start_x_; }
  int64_t StartY() const { return start_y_; }

  // Place and size in map coordinates; a negative size shows nothing.
  void SetGeometry(int x, int y, int width, int height);
  // The picture drawn tiled from (start_x, start_y); a null picture shows nothing. `step` is the
  // distance between copies when it differs from the picture's size (a mask tiled with its
  // picture's size).
  void SetPicture(const QImage& picture, int64_t start_x, int64_t start_y,
                  QSize step = QSize());
  const QImage& Picture() const { return picture_; }

  // The opaque picture of an extraction copy and its colour key; the copy shows `Picture()`, which
  // has the key colour transparent.
  void SetOpaque(const QImage& opaque, std::optional<QRgb> key);
  const QImage& Opaque() const { return opaque_; }
  std::optional<QRgb> Key() const { return key_; }
  void SetKey(std::optional<QRgb> key) { key_ = key; }

  // The pixels of the control's bitmap: the picture tiled into width x height.
  QImage Render() const;

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
             QWidget* widget) override;

 private:
  Role role_;
  int tile_;
  int width_ = 0;
  int height_ = 0;
  int64_t start_x_ = 0;
  int64_t start_y_ = 0;
  QSize step_;
  QImage picture_;
  QImage opaque_;
  std::optional<QRgb> key_;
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
  TilePicture* PictureAt(const QPoint& view_point) const;

  std::vector<TilePicture*> items_[3];
  qreal top_z_ = 0;
  TilePicture* pressed_ = nullptr;
};

}  // namespace vesk
