#include "mapview/map_surface.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

#include "geometry/mission_geometry.h"
#include "platform/pause.h"

namespace vesk {
namespace {

// How far, in screen pixels, the layer reaches beyond the visible area on every side: far enough
// that scrolling seldom moves it, near enough that its screen rectangle fits an int.
constexpr double kLayerReach = 1 << 29;
// Scales this close count as the same (the view's steps and "fit" are computed in floating point).
constexpr double kSameScale = 1e-6;
// Zoomed out, about this many tile pictures in view take 15 to 20 ms to draw one by one on the
// 100k-tile benchmark's map, with its overlaps; more are shown from the overview, if need be
// enlarged.
constexpr double kMaxPicturesDrawnOneByOne = 2000;
// How near, in screen pixels, the pointer must come to an outline's line to point at it.
constexpr double kOutlineReach = 4;

// The map pixel a scene coordinate falls in, within the 32-bit range.
int MapPixel(double scene) {
  return static_cast<int>(std::clamp(std::floor(scene), double{INT_MIN}, double{INT_MAX}));
}

}  // namespace

TileLayer::TileLayer()
    : bounds_(0, 0, 1, 1),
      stack_(QImage::Format_ARGB32_Premultiplied,
             [this](const QRect& rect) {
               // Only the part the layer covers: beyond, Qt's screen rectangles would overflow.
               const QRectF part = QRectF(rect) & bounds_;
               if (!part.isEmpty()) update(part);
               overview_.Invalidate(rect);
             }),
      overview_(stack_) {
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
}

TileLayer::~TileLayer() = default;

void TileLayer::SetBounds(const QRectF& bounds) {
  if (bounds == bounds_) return;
  prepareGeometryChange();
  bounds_ = bounds;
}

void TileLayer::SetMapArea(const MapBounds& area) {
  if (area == map_area_) return;
  map_area_ = area;
  // A picture of another area is of no use any more; the next zoomed-out paint draws a new one.
  overview_.Clear();
}

bool TileLayer::PaintsFromOverview(double scale, QSize viewport) const {
  if (scale >= 1 - kSameScale || map_area_.IsEmpty()) return false;
  if (scale <= MapOverview::ScaleFor(map_area_.Width(), map_area_.Height()) * (1 + kSameScale)) {
    return true;
  }
  // Between the two, the tile pictures are drawn one by one unless the view would show too many of
  // them: their number is estimated from the map's mean density.
  size_t picture_count = 0;
  for (const TilePicture::Role role :
       {TilePicture::Role::kImage, TilePicture::Role::kImageM, TilePicture::Role::kMaskM}) {
    picture_count += stack_.All(role).size();
  }
  const double map_pixels =
      static_cast<double>(map_area_.Width()) * static_cast<double>(map_area_.Height());
  const double shown_pixels =
      static_cast<double>(viewport.width()) * viewport.height() / (scale * scale);
  return static_cast<double>(picture_count) * std::min(1.0, shown_pixels / map_pixels) >
         kMaxPicturesDrawnOneByOne;
}

void TileLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
  // The view only scales and scrolls: the transform's first entry is its zoom.
  const double scale = painter->worldTransform().m11();
  if (scale >= 1 - kSameScale) {
    // The exposed area's map pixels, within the 32-bit range (QRectF::toAlignedRect would
    // overflow at its end).
    PaintFullSize(painter, MapBounds::Covering(option->exposedRect).ToRect());
  } else if (PaintsFromOverview(scale, widget ? widget->size() : QSize())) {
    PaintOverview(painter, option->exposedRect, scale);
  } else {
    PaintScaled(painter, option->exposedRect, scale);
  }
}

void TileLayer::PaintFullSize(QPainter* painter, const QRect& exposed) const {
  // The tile pictures are drawn by the same code that draws the snapshot, into a see-through
  // picture of the part they cover, which is then laid over the view (and enlarged by it when
  // zoomed in).
  const std::vector<TilePicture*> shown = stack_.VisibleIn(exposed);
  if (shown.empty()) return;
  MapBounds covered;
  for (const TilePicture* picture : shown) covered = covered.United(MapBounds::Of(picture->Rect()));
  const QRect area = covered.Intersected(MapBounds::Of(exposed)).ToRect();
  if (area.isEmpty()) return;
  QImage canvas(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (canvas.isNull()) return;
  canvas.fill(Qt::transparent);
  const DrawTarget target = DrawTarget::Of(canvas, area.topLeft());
  for (const TilePicture* picture : shown) picture->Draw(target, area);
  painter->drawImage(area.topLeft(), canvas);
}

void TileLayer::PaintScaled(QPainter* painter, const QRectF& exposed, double scale) const {
  // Zoomed out, a picture of the exposed map area at full size would hold scale^-2 times the
  // view's pixels: the tile pictures are sampled straight into a picture of the view's pixels.
  const QTransform world = painter->worldTransform();
  const QRect device = world.mapRect(exposed).toAlignedRect();
  if (device.isEmpty()) return;
  QImage canvas(device.size(), QImage::Format_ARGB32_Premultiplied);
  if (canvas.isNull()) return;
  canvas.fill(Qt::transparent);
  const QPointF origin = world.inverted().map(QPointF(device.topLeft()));
  stack_.DrawScaled(ScaledTarget(canvas, canvas.rect(), origin, scale));
  painter->save();
  painter->resetTransform();
  painter->drawImage(device.topLeft(), canvas);
  painter->restore();
}

void TileLayer::PaintOverview(QPainter* painter, const QRectF& exposed, double scale) {
  const QImage& picture = overview_.PictureOf(map_area_, scale);
  if (picture.isNull()) {
    PaintScaled(painter, exposed, scale);
    return;
  }
  // The overview's pixels that cover the exposed area, laid over it; the view shrinks them.
  const QRectF area = overview_.Area().ToRectF();
  const double factor = overview_.Scale();
  const QRectF part = exposed & area;
  if (part.isEmpty()) return;
  // The overview's pixels are few: a rectangle of them always fits a QRect.
  const QRect pixels =
      MapBounds::Covering(QRectF((part.topLeft() - area.topLeft()) * factor, part.size() * factor))
          .ToRect() &
      picture.rect();
  if (pixels.isEmpty()) return;
  const QRectF target(area.topLeft() + QPointF(pixels.topLeft()) / factor,
                      QSizeF(pixels.size()) / factor);
  // Shrunk, neighbouring pixels are blended rather than some of them dropped; enlarged (a view
  // just above the overview's scale), they stay sharp.
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform, scale < factor);
  painter->drawImage(target, picture, pixels);
  painter->restore();
}

MapSurface::MapSurface(QWidget* parent)
    : QGraphicsView(parent), layer_(new TileLayer), geometry_layer_(new GeometryLayer) {
  auto* scene = new QGraphicsScene(this);
  scene->setItemIndexMethod(QGraphicsScene::NoIndex);
  scene->addItem(layer_);
  geometry_layer_->setVisible(false);
  scene->addItem(geometry_layer_);
  setScene(scene);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMouseTracking(true);
  setBackgroundRole(QPalette::Window);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  setOptimizationFlags(QGraphicsView::DontSavePainterState);
  setSceneRect(0, 0, 1, 1);
}

TilePicture* MapSurface::Create(TilePicture::Role role, int tile) {
  return layer_->Stack().Create(role, tile);
}

TilePicture* MapSurface::Find(TilePicture::Role role, int tile) const {
  return layer_->Stack().Find(role, tile);
}

TilePicture* MapSurface::Copy(TilePicture::Role role, int tile) {
  return layer_->Stack().Copy(role, tile);
}

TilePicture* MapSurface::FindByName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^(ImageM|MaskM|Image)(0|[1-9][0-9]*)$"));
  const QRegularExpressionMatch match = pattern.match(name);
  if (!match.hasMatch()) return nullptr;
  bool ok = false;
  const int tile = match.captured(2).toInt(&ok);
  if (!ok) return nullptr;
  const QString prefix = match.captured(1);
  const TilePicture::Role role = prefix == QLatin1String("Image")    ? TilePicture::Role::kImage
                                 : prefix == QLatin1String("ImageM") ? TilePicture::Role::kImageM
                                                                     : TilePicture::Role::kMaskM;
  return Copy(role, tile);
}

const std::vector<TilePicture*>& MapSurface::All(TilePicture::Role role) const {
  return layer_->Stack().All(role);
}

int MapSurface::Count(TilePicture::Role role) const { return layer_->Stack().Count(role); }

void MapSurface::BringToFront(TilePicture* item) { layer_->Stack().BringToFront(item); }

void MapSurface::Clear() {
  pressed_ = nullptr;
  edit_pressed_ = nullptr;
  gesture_ = Gesture::kNone;
  dragging_ = false;
  layer_->Stack().Clear();
  layer_->Overview().Clear();
  UpdateScrollRange();
}

void MapSurface::UpdateScrollRange() {
  const MapBounds extent =
      range_covers_shown_only_ ? layer_->Stack().ShownExtent() : layer_->Stack().Extent();
  // From the origin to the far edges, which may be the end of the 32-bit range: 2^31 pixels, one
  // more than a QRect's width holds, so the range is given in floating point.
  const MapBounds area{0, 0, std::max<int64_t>(1, extent.right),
                       std::max<int64_t>(1, extent.bottom)};
  setSceneRect(area.ToRectF());
  layer_->SetMapArea(area);
  FitLayerToView();
}

void MapSurface::FitLayerToView() {
  const QRectF scene = sceneRect();
  const double scale = std::max(transform().m11(), 1e-9);
  const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
  const auto around = [&](double screen_pixels) {
    const double reach = screen_pixels / scale;
    return visible.adjusted(-reach, -reach, reach, reach) & scene;
  };
  // Moved only when the view has come within half the reach of the layer's edge, or zoomed in
  // so far that the layer reaches more than twice as far (bounds fitted far out would be billions
  // of device pixels wide).
  const QRectF bounds = layer_->boundingRect();
  const QRectF needed = around(kLayerReach / 2);
  if (!needed.isEmpty() && (bounds & needed) == needed &&
      (around(2 * kLayerReach) & bounds) == bounds) {
    return;
  }
  const QRectF reach = around(kLayerReach);
  layer_->SetBounds(reach);
  // The outlines lie over the same area and would overflow the same way.
  geometry_layer_->SetBounds(reach);
}

void MapSurface::paintEvent(QPaintEvent* event) {
  FitLayerToView();
  QGraphicsView::paintEvent(event);
}

void MapSurface::RepaintNow() { viewport()->repaint(); }

void MapSurface::BlinkPictures(std::span<TilePicture* const> pictures) {
  Blink(
      [&](bool marked) {
        const HeldChanges hold(&Stack());
        for (TilePicture* picture : pictures) picture->setVisible(!marked);
      },
      [this] { RepaintNow(); });
}

QPoint MapSurface::ScrollPosition() const {
  // The corner's scene point is a whole map pixel at 1:1; zoomed in it may fall inside one, which
  // counts as that pixel.
  const QPointF corner = mapToScene(QPoint(0, 0));
  return QPoint(MapPixel(corner.x() + kSameScale), MapPixel(corner.y() + kSameScale));
}

bool MapSurface::PaintsFromOverview() const {
  return layer_->PaintsFromOverview(transform().m11(), viewport()->size());
}

TilePicture* MapSurface::PictureAt(const QPoint& view_point) const {
  const QPointF point = mapToScene(view_point);
  const QPoint pixel(MapPixel(point.x()), MapPixel(point.y()));
  const std::vector<TilePicture*> under = layer_->Stack().VisibleIn(QRect(pixel, pixel));
  return under.empty() ? nullptr : under.back();
}

void MapSurface::SetGeometryShown(bool shown) {
  geometry_layer_->setVisible(shown);
  if (!shown) HoverOutline(-1);
}

int32_t MapSurface::OutlineAt(const QPoint& view_point) const {
  if (!geometry_layer_->isVisible()) return -1;
  const MissionGeometry* geometry = geometry_layer_->Geometry();
  if (!geometry) return -1;
  const double scale = transform().m11();
  // A line is drawn through the middle of the map pixels it covers.
  const QPointF point = mapToScene(view_point) - QPointF(0.5, 0.5);
  return geometry->OutlineAt(point, kOutlineReach / std::max(scale, 1e-9));
}

void MapSurface::HoverOutline(int32_t outline) {
  if (outline == geometry_layer_->Highlighted()) return;
  geometry_layer_->SetHighlighted(outline);
  emit OutlineHovered(outline);
}

void MapSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF scene_point = mapToScene(event->position().toPoint());
  emit PointerMoved(QPoint(MapPixel(scene_point.x()), MapPixel(scene_point.y())));
  HoverOutline(OutlineAt(event->position().toPoint()));
  if (EditMove(event)) return;
  QGraphicsView::mouseMoveEvent(event);
}

QPoint MapSurface::MapPoint(QPointF view_point) const {
  const QPointF scene_point = mapToScene(view_point.toPoint());
  return QPoint(MapPixel(scene_point.x()), MapPixel(scene_point.y()));
}

void MapSurface::leaveEvent(QEvent* event) {
  HoverOutline(-1);
  QGraphicsView::leaveEvent(event);
}

void MapSurface::mousePressEvent(QMouseEvent* event) {
  if (EditPress(event)) return;
  const bool left = event->button() == Qt::LeftButton;
  // An outline drawn over the tiles takes the click before the pictures under it.
  pressed_outline_ = left ? OutlineAt(event->position().toPoint()) : -1;
  pressed_ = left && pressed_outline_ < 0 ? PictureAt(event->position().toPoint()) : nullptr;
  QGraphicsView::mousePressEvent(event);
}

void MapSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (EditRelease(event)) return;
  TilePicture* pressed = pressed_;
  const int32_t pressed_outline = pressed_outline_;
  pressed_ = nullptr;
  pressed_outline_ = -1;
  QGraphicsView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (pressed_outline >= 0 && OutlineAt(event->position().toPoint()) == pressed_outline) {
    emit OutlineClicked(pressed_outline);
  } else if (pressed && PictureAt(event->position().toPoint()) == pressed) {
    emit PictureClicked(pressed);
  }
}

}  // namespace vesk
