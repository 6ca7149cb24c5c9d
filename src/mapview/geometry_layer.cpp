#include "mapview/geometry_layer.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "formats/map_bounds.h"
#include "geometry/geometry_painting.h"
#include "geometry/mission_geometry.h"

namespace vesk {
namespace {

// Device pixels an outline's edges reach beyond its bounds, at the view's largest zoom.
constexpr qreal kEdgeSlack = 4;

}  // namespace

GeometryLayer::GeometryLayer() : bounds_(0, 0, 1, 1) {
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
  // Above the tile layer; it answers no mouse of its own (the surface asks it where outlines are).
  setZValue(1);
  setAcceptedMouseButtons(Qt::NoButton);
}

void GeometryLayer::SetGeometry(std::function<const MissionGeometry*()> geometry) {
  geometry_ = std::move(geometry);
  highlighted_ = -1;
  update();
}

void GeometryLayer::SetBounds(const QRectF& bounds) {
  if (bounds == bounds_) return;
  prepareGeometryChange();
  bounds_ = bounds;
}

void GeometryLayer::SetHighlighted(int32_t outline) {
  if (outline == highlighted_) return;
  UpdateOutline(highlighted_);
  highlighted_ = outline;
  UpdateOutline(highlighted_);
}

void GeometryLayer::UpdateOutline(int32_t outline) {
  const MissionGeometry* geometry = outline < 0 ? nullptr : Geometry();
  if (!geometry || static_cast<size_t>(outline) >= geometry->Outlines().size()) return;
  // The edges reach a few device pixels out: as many map pixels when zoomed out, fewer zoomed in.
  qreal slack = kEdgeSlack;
  if (scene() && !scene()->views().isEmpty()) {
    const qreal scale = scene()->views().front()->transform().m11();
    if (scale > 0) slack = kEdgeSlack / std::min<qreal>(scale, 1) + 1;
  }
  // Only what the layer covers: an outline may be billions of pixels wide, more than the view's
  // integer device pixels hold.
  const QRectF area = MapBounds::Of(geometry->Outlines()[outline].bounds)
                          .ToRectF()
                          .adjusted(-slack, -slack, slack, slack) &
                      bounds_;
  if (!area.isEmpty()) update(area);
}

void GeometryLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                          QWidget* /*widget*/) {
  const MissionGeometry* geometry = Geometry();
  if (!geometry || geometry->Empty()) return;
  PaintGeometry(*painter, *geometry, option->exposedRect, highlighted_);
}

}  // namespace vesk
