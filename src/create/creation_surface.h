#pragma once

// The object creation window's surface: a scrollable scene of handles, pictures, explosion areas,
// the sketch and the outline overlay. Scene coordinates are surface coordinates (pixels from the
// top-left corner of the whole scrollable content), so scrolling never changes a stored position.
// Every item carries its name as its objectName and is found again by it.

#include <QGraphicsObject>
#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <vector>

#include "create/figure_geometry.h"

namespace vesk {

class CreationSurface;

// An item of the surface. Its position is its top-left corner in surface coordinates, always
// whole pixels; it is hit over its whole rectangle.
class SurfaceItem : public QGraphicsObject {
  Q_OBJECT

 public:
  enum class Kind {
    kHandle,     // "shPoint" f "_" n, and the hidden prototype Shape0
    kPicture,    // "imgPoly" f "_" k, and the hidden prototype Image1
    kSketch,     // "Image3"
    kExplosion,  // "shExpl" f "_" k, and the hidden prototype ShapeExpl
    kOverlay,    // "Image2", the figure outlines
  };

  SurfaceItem(CreationSurface* surface, Kind kind, const QString& name);

  Kind kind() const { return kind_; }
  QString Name() const { return objectName(); }
  // Handles, explosion areas and their prototypes are shapes; the rest are pictures.
  bool IsShape() const { return kind_ == Kind::kHandle || kind_ == Kind::kExplosion; }
  // The figure a picture or an explosion area belongs to, by its place in the figure list.
  int Figure() const { return figure_; }
  void SetFigure(int figure) { figure_ = figure; }
  QPoint TopLeft() const { return pos().toPoint(); }
  void MoveTo(QPoint top_left) { setPos(top_left); }
  QSize Size() const { return size_; }
  QRect Rect() const { return QRect(TopLeft(), size_); }
  void SetSize(QSize size);

  QRectF boundingRect() const override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

  CreationSurface* surface_;

 private:
  Kind kind_;
  int figure_ = 0;
  QSize size_;
};

// A figure's handle: a 9×9 white square (the base handle) or circle (a corner), black outline.
class HandleItem : public SurfaceItem {
  Q_OBJECT

 public:
  HandleItem(CreationSurface* surface, const QString& name, int number);
  // The handle's number in its figure: 0 is the base handle, the corners follow it.
  int Number() const { return number_; }
  bool IsBase() const { return number_ == 0; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  int number_;
};

// A picture or the sketch: its size is the picture's. A picture is drawn with the colour of its
// bottom-left pixel left out; the sketch is drawn opaque.
class PictureItem : public SurfaceItem {
  Q_OBJECT

 public:
  PictureItem(CreationSurface* surface, Kind kind, const QString& name);
  void SetPicture(const QImage& picture);
  // The picture as shown (the key colour transparent) and as it was given.
  const QImage& Picture() const { return shown_; }
  const QImage& Source() const { return source_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QImage shown_;
  QImage source_;
};

// An explosion area: a yellow rectangle with rounded corners and an olive outline whose style
// tells the phase. In see-through mode every pixel is the bitwise AND of its colour and what lies
// beneath.
class ExplosionItem : public SurfaceItem {
  Q_OBJECT

 public:
  ExplosionItem(CreationSurface* surface, const QString& name);
  void SetPhase(int phase);
  int Phase() const { return phase_; }
  void SetSeeThrough(bool see_through);
  bool SeeThrough() const { return see_through_; }
  void SetOutlineWidth(int width);
  int OutlineWidth() const { return outline_width_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  int phase_ = 0;
  bool see_through_ = true;
  int outline_width_ = 1;
};

// The outline overlay: the figures' outlines in red over a transparent ground. While shown it
// catches every press that would reach the pictures and areas beneath it.
class OverlayItem : public SurfaceItem {
  Q_OBJECT

 public:
  explicit OverlayItem(CreationSurface* surface);
  void SetOutlines(QSize extent, std::vector<FigureOutline> outlines);
  const std::vector<FigureOutline>& Outlines() const { return outlines_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  std::vector<FigureOutline> outlines_;
};

class CreationSurface : public QGraphicsView {
  Q_OBJECT

 public:
  explicit CreationSurface(QWidget* parent = nullptr);

  // The item of this name, or null: a name not found means the item does not exist.
  SurfaceItem* Find(const QString& name) const;
  template <typename T>
  T* FindAs(const QString& name) const {
    return qobject_cast<T*>(Find(name));
  }

  // New items, shown, above every other item. Names must be new.
  HandleItem* AddHandle(const QString& name, int number, QPoint top_left);
  PictureItem* AddPicture(const QString& name, int figure, QPoint top_left, const QImage& picture);
  ExplosionItem* AddExplosion(const QString& name, int figure, QPoint top_left, QSize size);
  void Remove(const QString& name);

  PictureItem* Sketch() const { return sketch_; }
  OverlayItem* Overlay() const { return overlay_; }
  ExplosionItem* ExplosionPrototype() const { return explosion_prototype_; }

  // Every item, back to front.
  std::vector<SurfaceItem*> ItemsBackToFront() const;
  void BringToFront(SurfaceItem* item);
  void SendToBack(SurfaceItem* item);

  // The surface position shown at the visible part's top-left corner.
  QPoint ScrollOffset() const;
  // The size of the scrollable content: every shown item and the visible part, at any zoom.
  QSize Extent() const;
  // Paints the visible part now, before returning.
  void RepaintNow();

  // Called by the items.
  void ItemPressed(SurfaceItem* item, QPoint inside);
  void ItemMoved(SurfaceItem* item, QPoint inside);
  void ItemReleased(SurfaceItem* item);
  void ItemGeometryChanged();

 signals:
  void Pressed(SurfaceItem* item, QPoint inside);
  void Moved(SurfaceItem* item, QPoint inside);
  void Released(SurfaceItem* item);
  // The pointer moved over the background, a picture, the sketch or an explosion area.
  void PointerMoved(QPoint surface_point);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Register(SurfaceItem* item);
  void UpdateSceneRect();

  QGraphicsScene* scene_;
  QHash<QString, SurfaceItem*> items_;
  PictureItem* sketch_ = nullptr;
  OverlayItem* overlay_ = nullptr;
  ExplosionItem* explosion_prototype_ = nullptr;
  qreal front_ = 0;
  qreal back_ = 0;
};

}  // namespace vesk
