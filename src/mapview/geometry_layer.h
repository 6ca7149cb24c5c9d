#pragma once

#include <QGraphicsItem>
#include <cstdint>
#include <functional>

namespace vesk {

class MissionGeometry;

// The scene area a layer item of a map surface covers: the map area the view scrolls over, and the
// part of the map a viewport larger than that map shows even at the smallest zoom. The view culls
// an item by its bounds in device pixels, which are whole numbers: bounds far larger than the view
// can ever show would wrap past the integer range when zoomed in (at 2:1, bounds of 2^30 map
// pixels either side are exactly 2^31 device pixels) and the item would not be painted at all.
QRectF LayerBounds(const QRect& map_area);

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
  // The map area the view scrolls over (LayerBounds).
  void SetMapArea(const QRect& area);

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
