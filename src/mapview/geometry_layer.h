#pragma once

#include <QGraphicsItem>
#include <cstdint>

namespace vesk {

class MissionGeometry;

// The scene item that draws a mission's outlines over a map surface's tiles, all of them through
// one item at every zoom, one of them highlighted.
class GeometryLayer : public QGraphicsItem {
 public:
  GeometryLayer();

  // The outlines drawn; `geometry` outlives the layer or is replaced before it goes. Null draws
  // nothing.
  void SetGeometry(const MissionGeometry* geometry);
  const MissionGeometry* Geometry() const { return geometry_; }
  // The outline drawn highlighted (an index into the geometry's outlines), -1 for none.
  void SetHighlighted(int32_t outline);
  int32_t Highlighted() const { return highlighted_; }

  QRectF boundingRect() const override { return bounds_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  // Repaints what an outline covers, with its edges.
  void UpdateOutline(int32_t outline);

  QRectF bounds_;
  const MissionGeometry* geometry_ = nullptr;
  int32_t highlighted_ = -1;
};

}  // namespace vesk
