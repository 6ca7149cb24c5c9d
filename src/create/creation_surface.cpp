#include "create/creation_surface.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

#include "imagery/imagery.h"

namespace vesk {
namespace {

constexpr int kHandleSide = 9;
// The overlay paints through a layer of the exposed part; a layer larger than this (a huge screen
// painted at once) is left unpainted rather than exhausting memory.
constexpr qint64 kMaxOverlayLayerPixels = qint64{1} << 26;

QPoint WholePixels(QPointF point) {
  return QPoint(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
}

Qt::PenStyle PhaseStyle(int phase) {
  switch (phase) {
    case 1:
      return Qt::DashLine;
    case 2:
      return Qt::DashDotLine;
    case 3:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

}  // namespace

SurfaceItem::SurfaceItem(CreationSurface* surface, Kind kind, const QString& name)
    : surface_(surface), kind_(kind) {
  setObjectName(name);
  setData(0, name);
  setFlag(ItemSendsGeometryChanges);
  setAcceptedMouseButtons(Qt::AllButtons);
}

void SurfaceItem::SetSize(QSize size) {
  if (size == size_) return;
  prepareGeometryChange();
  size_ = size;
  surface_->ItemGeometryChanged();
}

QRectF SurfaceItem::boundingRect() const {
  return QRectF(0, 0, std::max(size_.width(), 0), std::max(size_.height(), 0));
}

// The pointer's place inside the item is mapped afresh: the event's own item position can be
// stale when the item was moved by the previous event of the same drag.
void SurfaceItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  event->accept();
  surface_->ItemPressed(this, WholePixels(mapFromScene(event->scenePos())));
}

void SurfaceItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  event->accept();
  surface_->ItemMoved(this, WholePixels(mapFromScene(event->scenePos())));
}

void SurfaceItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  event->accept();
  surface_->ItemReleased(this);
}

QVariant SurfaceItem::itemChange(GraphicsItemChange change, const QVariant& value) {
  if (change == ItemPositionHasChanged || change == ItemVisibleHasChanged) {
    surface_->ItemGeometryChanged();
  }
  return QGraphicsObject::itemChange(change, value);
}

HandleItem::HandleItem(CreationSurface* surface, const QString& name, int number)
    : SurfaceItem(surface, Kind::kHandle, name), number_(number) {
  SetSize(QSize(kHandleSide, kHandleSide));
  setToolTip(QString::number(number));
}

void HandleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(Qt::black, 0));
  painter->setBrush(Qt::white);
  // The outline's pixels run from 0 to 8: the whole 9×9 square.
  const QRectF box(0, 0, kHandleSide - 1, kHandleSide - 1);
  if (IsBase()) {
    painter->drawRect(box);
  } else {
    painter->drawEllipse(box);
  }
}

PictureItem::PictureItem(CreationSurface* surface, Kind kind, const QString& name)
    : SurfaceItem(surface, kind, name) {}

void PictureItem::SetPicture(const QImage& picture) {
  source_ = picture;
  if (kind() == Kind::kSketch || picture.isNull()) {
    shown_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } else {
    // The key colour is taken once per picture, not per paint.
    shown_ = MakeKeyTransparent(picture, picture.pixel(0, picture.height() - 1));
  }
  SetSize(picture.size());
  update();
}

void PictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!shown_.isNull()) painter->drawImage(QPointF(0, 0), shown_);
}

ExplosionItem::ExplosionItem(CreationSurface* surface, const QString& name)
    : SurfaceItem(surface, Kind::kExplosion, name) {}

void ExplosionItem::SetPhase(int phase) {
  phase_ = phase;
  update();
}

void ExplosionItem::SetSeeThrough(bool see_through) {
  see_through_ = see_through;
  update();
}

void ExplosionItem::SetOutlineWidth(int width) {
  outline_width_ = width;
  update();
}

void ExplosionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QSize size = Size();
  if (size.width() <= 0 || size.height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing, false);
  if (see_through_) painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  const int width = outline_width_;
  painter->setPen(QPen(QColor(0x80, 0x80, 0x00), width > 1 ? width : 0, PhaseStyle(phase_)));
  painter->setBrush(QColor(0xFF, 0xFF, 0x00));
  // A wide outline is drawn inside the rectangle, as a thin one is.
  const qreal inset = width / 2;
  const QRectF box(inset, inset, size.width() - 1 - 2 * inset, size.height() - 1 - 2 * inset);
  const qreal corner = std::min(size.width(), size.height()) / 8.0;
  painter->drawRoundedRect(box, corner, corner);
}

OverlayItem::OverlayItem(CreationSurface* surface)
    : SurfaceItem(surface, Kind::kOverlay, QStringLiteral("Image2")) {
  setFlag(ItemUsesExtendedStyleOption);
}

void OverlayItem::SetOutlines(QSize extent, std::vector<FigureOutline> outlines) {
  outlines_ = std::move(outlines);
  SetSize(extent);
  update();
}

void OverlayItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  const QRect exposed = option->exposedRect.toAlignedRect() & boundingRect().toAlignedRect();
  if (exposed.isEmpty() || outlines_.empty()) return;
  // The ellipses clear what they cover; on a layer of their own that shows the surface beneath
  // instead of wiping it. The layer has the screen's pixels, whatever the zoom: its size follows
  // the view, not the part of the surface that the view shows, and the lines stay one pixel wide.
  const QTransform to_device = painter->worldTransform();
  const QRect device = to_device.mapRect(QRectF(exposed)).toAlignedRect();
  if (device.isEmpty() || qint64{device.width()} * device.height() > kMaxOverlayLayerPixels) {
    return;
  }
  QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter layer_painter(&layer);
    layer_painter.setTransform(to_device * QTransform::fromTranslate(-device.x(), -device.y()));
    PaintOutlines(layer_painter, outlines_);
  }
  painter->save();
  painter->resetTransform();
  painter->drawImage(device.topLeft(), layer);
  painter->restore();
}

CreationSurface::CreationSurface(QWidget* parent)
    : QGraphicsView(parent), scene_(new QGraphicsScene(this)) {
  setScene(scene_);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setBackgroundBrush(Qt::white);
  setFrameShape(QFrame::StyledPanel);
  // The see-through areas combine with what is beneath pixel by pixel: the whole view is painted
  // afresh, never from a cache of parts.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
  // The pointer readout follows the pointer whether or not a button is held.
  viewport()->setMouseTracking(true);

  // Prototypes placed at design time, all hidden: the source of picture look (Image1), of handle
  // look (Shape0) and of explosion areas (ShapeExpl), and the outline overlay (Image2).
  auto* image1 = new PictureItem(this, SurfaceItem::Kind::kPicture, QStringLiteral("Image1"));
  image1->SetSize(QSize(105, 105));
  auto* shape0 = new HandleItem(this, QStringLiteral("Shape0"), 0);
  explosion_prototype_ = new ExplosionItem(this, QStringLiteral("ShapeExpl"));
  explosion_prototype_->SetSize(QSize(70, 70));
  overlay_ = new OverlayItem(this);
  for (SurfaceItem* item :
       std::initializer_list<SurfaceItem*>{image1, shape0, explosion_prototype_, overlay_}) {
    item->hide();
    Register(item);
  }
  sketch_ = new PictureItem(this, SurfaceItem::Kind::kSketch, QString::fromLatin1(kSketchName));
  sketch_->MoveTo(QPoint(100, 100));
  sketch_->hide();
  Register(sketch_);
  UpdateSceneRect();
}

void CreationSurface::Register(SurfaceItem* item) {
  items_.insert(item->Name(), item);
  scene_->addItem(item);
  BringToFront(item);
  UpdateSceneRect();
}

SurfaceItem* CreationSurface::Find(const QString& name) const { return items_.value(name); }

HandleItem* CreationSurface::AddHandle(const QString& name, int number, QPoint top_left) {
  auto* handle = new HandleItem(this, name, number);
  handle->MoveTo(top_left);
  Register(handle);
  return handle;
}

PictureItem* CreationSurface::AddPicture(const QString& name, int figure, QPoint top_left,
                                         const QImage& picture) {
  auto* item = new PictureItem(this, SurfaceItem::Kind::kPicture, name);
  item->SetFigure(figure);
  item->MoveTo(top_left);
  item->SetPicture(picture);
  Register(item);
  return item;
}

ExplosionItem* CreationSurface::AddExplosion(const QString& name, int figure, QPoint top_left,
                                             QSize size) {
  auto* item = new ExplosionItem(this, name);
  item->SetFigure(figure);
  item->MoveTo(top_left);
  item->SetSize(size);
  Register(item);
  return item;
}

void CreationSurface::Remove(const QString& name) {
  SurfaceItem* item = items_.take(name);
  if (!item) return;
  scene_->removeItem(item);
  delete item;
  UpdateSceneRect();
}

std::vector<SurfaceItem*> CreationSurface::ItemsBackToFront() const {
  std::vector<SurfaceItem*> items(items_.begin(), items_.end());
  std::sort(items.begin(), items.end(),
            [](SurfaceItem* a, SurfaceItem* b) { return a->zValue() < b->zValue(); });
  return items;
}

void CreationSurface::BringToFront(SurfaceItem* item) { item->setZValue(++front_); }

void CreationSurface::SendToBack(SurfaceItem* item) { item->setZValue(--back_); }

QPoint CreationSurface::ScrollOffset() const { return WholePixels(mapToScene(QPoint(0, 0))); }

QSize CreationSurface::Extent() const {
  const QSize content = sceneRect().size().toSize();
  // The visible part in surface pixels: zoomed out, it shows more of the surface than the
  // viewport has pixels.
  const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
  return content.expandedTo(QSize(static_cast<int>(std::ceil(visible.right())),
                                  static_cast<int>(std::ceil(visible.bottom()))));
}

void CreationSurface::RepaintNow() { viewport()->repaint(); }

void CreationSurface::ItemPressed(SurfaceItem* item, QPoint inside) {
  if (item->kind() != SurfaceItem::Kind::kOverlay) emit Pressed(item, inside);
}

void CreationSurface::ItemMoved(SurfaceItem* item, QPoint inside) {
  if (item->kind() != SurfaceItem::Kind::kOverlay) emit Moved(item, inside);
}

void CreationSurface::ItemReleased(SurfaceItem* item) {
  if (item->kind() != SurfaceItem::Kind::kOverlay) emit Released(item);
}

void CreationSurface::ItemGeometryChanged() { UpdateSceneRect(); }

void CreationSurface::UpdateSceneRect() {
  // The scroll range follows the shown items: it covers their right and bottom edges.
  int right = 1;
  int bottom = 1;
  for (SurfaceItem* item : std::as_const(items_)) {
    if (!item->isVisible()) continue;
    const QRect rect = item->Rect();
    right = std::max(right, rect.x() + rect.width());
    bottom = std::max(bottom, rect.y() + rect.height());
  }
  const QRectF wanted(0, 0, right, bottom);
  if (sceneRect() != wanted) setSceneRect(wanted);
}

void CreationSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPoint view_point = event->position().toPoint();
  QGraphicsItem* target = scene_->mouseGrabberItem();
  if (!target) target = itemAt(view_point);
  auto* item = dynamic_cast<SurfaceItem*>(target);
  // Over the handles and the overlay the readout stays as it was.
  if (!item ||
      (item->kind() != SurfaceItem::Kind::kHandle && item->kind() != SurfaceItem::Kind::kOverlay)) {
    emit PointerMoved(WholePixels(mapToScene(view_point)));
  }
  QGraphicsView::mouseMoveEvent(event);
}

}  // namespace vesk
