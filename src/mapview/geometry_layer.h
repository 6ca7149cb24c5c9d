#pragma once

#include <QGraphicsItem>
#include <cstdint>
#include <functional>

namespace vesk {

class MissionGeometry;

// The scene item that draws a mission's outlines over a map surface's tiles, all of them through
// one item at every zoom, one of them highlighted.
class GeometryLayer : public QGraphicsItem {
 public:
  GeometryLayer();

  // The outlines drawn: `geometry` gives them each time they are needed (it may wait for an index
  // still being built, and is asked nothing while the layer is hidden). What it gives outlives the
  // layer or is replaced before it goes; null, or no `geometry`, draws nothing.
  void SetGeometry(std::function<const MissionGeometry*()> geometry);
  const MissionGeometry* Geometry() const { return geometry_ ? geometry_() : nullptr; }
  // The outline drawn highlighted (an index into the geometry's outlines), -1 for none.
  void SetHighlighted(int32_t outline);
  int32_t Highlighted() const { return highlighted_; }
  // The scene area the layer covers, the tile layer's (see MapSurface::FitLayerToView): the view
  // culls an item by its bounds in whole device pixels, so bounds far larger than the view shows
  // would wrap past the integer range when zoomed in and the layer would not be painted at all.
  void SetBounds(const QRectF& bounds);

  QRectF boundingRect() const override { return bounds_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  // Repaints what an outline covers, with its edges.
  void UpdateOutline(int32_t outline);

  QRectF bounds_;
  std::function<const MissionGeometry*()> geometry_;
  int32_t highlighted_ = -1;
};

}  // namespace vesk
