#include "mapview/map_surface.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace vesk {
namespace {

// The layer covers every place a control can have; what is shown is cut by the view's scene rect.
constexpr qreal kLayerExtent = 1 << 30;

}  // namespace

TileLayer::TileLayer()
    : bounds_(-kLayerExtent, -kLayerExtent, 2 * kLayerExtent, 2 * kLayerExtent),
      stack_(QImage::Format_ARGB32_Premultiplied, [this](const QRect& rect) { update(rect); }) {
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
}

TileLayer::~TileLayer() = default;

void TileLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  // The controls are drawn by the same code that draws the snapshot, into a see-through picture
  // of the part they cover, which is then laid over the view.
  const QRect exposed = option->exposedRect.toAlignedRect();
  const std::vector<TilePicture*> shown = stack_.VisibleIn(exposed);
  if (shown.empty()) return;
  QRect area;
  for (const TilePicture* picture : shown) area |= picture->Rect();
  area &= exposed;
  QImage canvas(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (canvas.isNull()) return;
  canvas.fill(Qt::transparent);
  const DrawTarget target = DrawTarget::Of(canvas, area.topLeft());
  for (const TilePicture* picture : shown) picture->Draw(target, area);
  painter->drawImage(area.topLeft(), canvas);
}

MapSurface::MapSurface(QWidget* parent) : QGraphicsView(parent), layer_(new TileLayer) {
  auto* scene = new QGraphicsScene(this);
  scene->setItemIndexMethod(QGraphicsScene::NoIndex);
  scene->addItem(layer_);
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

TilePicture* MapSurface::FindByName(const QString& name) const {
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
  return Find(role, tile);
}

const std::vector<TilePicture*>& MapSurface::All(TilePicture::Role role) const {
  return layer_->Stack().All(role);
}

int MapSurface::Count(TilePicture::Role role) const { return layer_->Stack().Count(role); }

void MapSurface::BringToFront(TilePicture* item) { layer_->Stack().BringToFront(item); }

void MapSurface::UpdateScrollRange() {
  const QRect extent =
      range_covers_shown_only_ ? layer_->Stack().ShownExtent() : layer_->Stack().Extent();
  setSceneRect(0, 0, std::max<qreal>(1, extent.right() + 1),
               std::max<qreal>(1, extent.bottom() + 1));
}

void MapSurface::RepaintNow() { viewport()->repaint(); }

TilePicture* MapSurface::PictureAt(const QPoint& view_point) const {
  const QPointF point = mapToScene(view_point);
  const std::vector<TilePicture*> under = layer_->Stack().VisibleIn(QRect(
      static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())), 1, 1));
  return under.empty() ? nullptr : under.back();
}

void MapSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF scene_point = mapToScene(event->position().toPoint());
  emit PointerMoved(QPoint(static_cast<int>(std::floor(scene_point.x())),
                           static_cast<int>(std::floor(scene_point.y()))));
  QGraphicsView::mouseMoveEvent(event);
}

void MapSurface::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton ? PictureAt(event->position().toPoint()) : nullptr;
  QGraphicsView::mousePressEvent(event);
}

void MapSurface::mouseReleaseEvent(QMouseEvent* event) {
  TilePicture* pressed = pressed_;
  pressed_ = nullptr;
  QGraphicsView::mouseReleaseEvent(event);
  if (pressed && event->button() == Qt::LeftButton &&
      PictureAt(event->position().toPoint()) == pressed) {
    emit PictureClicked(pressed);
  }
}

}  // namespace vesk
