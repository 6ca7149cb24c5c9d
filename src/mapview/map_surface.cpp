#include "mapview/map_surface.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>

#include "mapview/imagery.h"

namespace vesk {
namespace {

const char* Prefix(TilePicture::Role role) {
  switch (role) {
    case TilePicture::Role::kImage: return "Image";
    case TilePicture::Role::kImageM: return "ImageM";
    case TilePicture::Role::kMaskM: return "MaskM";
  }
  return "";
}

}  // namespace

TilePicture::TilePicture(Role role, int tile) : role_(role), tile_(tile) {
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
}

QString TilePicture::Name() const { return QString::fromLatin1(Prefix(role_)) + QString::number(tile_); }

void TilePicture::SetGeometry(int x, int y, int width, int height) {
  if (width != width_ || height != height_) {
    prepareGeometryChange();
    width_ = width;
    height_ = height;
  }
  setPos(x, y);
}

void TilePicture::SetPicture(const QImage& picture, int64_t start_x, int64_t start_y, QSize step) {
  picture_ = picture;
  start_x_ = start_x;
  start_y_ = start_y;
  step_ = step;
  update();
}

void TilePicture::SetOpaque(const QImage& opaque, std::optional<QRgb> key) {
  opaque_ = opaque;
  key_ = key;
}

QImage TilePicture::Render() const {
  QImage out(std::max(width_, 0), std::max(height_, 0), QImage::Format_RGB32);
  if (out.isNull()) return out;
  out.fill(Qt::black);
  const QImage& source = opaque_.isNull() ? picture_ : opaque_;
  if (source.isNull()) return out;
  const QSize step = step_.isValid() ? step_ : source.size();
  TileInto(out, source, start_x_, start_y_, step.width(), step.height());
  return out;
}

QRectF TilePicture::boundingRect() const {
  return QRectF(0, 0, std::max(width_, 0), std::max(height_, 0));
}

void TilePicture::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  if (picture_.isNull() || width_ <= 0 || height_ <= 0) return;
  if (step_.isValid() && step_ != picture_.size()) {
    // A mask copy tiled with its picture's size: only ever looked at when shown, so its pixels are
    // made here.
    painter->drawImage(QPoint(0, 0), Render());
    return;
  }
  PaintTiled(*painter, option->exposedRect, picture_, start_x_, start_y_, width_, height_);
}

MapSurface::MapSurface(QWidget* parent) : QGraphicsView(parent) {
  auto* scene = new QGraphicsScene(this);
  setScene(scene);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMouseTracking(true);
  setBackgroundRole(QPalette::Window);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  setOptimizationFlags(QGraphicsView::DontSavePainterState);
  setSceneRect(0, 0, 1, 1);
}

TilePicture* MapSurface::Create(TilePicture::Role role, int tile) {
  auto& items = items_[static_cast<int>(role)];
  if (tile >= static_cast<int>(items.size())) items.resize(tile + 1, nullptr);
  auto* item = new TilePicture(role, tile);
  item->setZValue(top_z_);
  scene()->addItem(item);
  items[tile] = item;
  return item;
}

TilePicture* MapSurface::Find(TilePicture::Role role, int tile) const {
  const auto& items = items_[static_cast<int>(role)];
  return tile >= 0 && tile < static_cast<int>(items.size()) ? items[tile] : nullptr;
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
  return items_[static_cast<int>(role)];
}

int MapSurface::Count(TilePicture::Role role) const {
  const auto& items = items_[static_cast<int>(role)];
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](auto* i) { return i; }));
}

void MapSurface::BringToFront(TilePicture* item) {
  top_z_ += 1;
  item->setZValue(top_z_);
}

void MapSurface::UpdateScrollRange() {
  qreal right = 1;
  qreal bottom = 1;
  for (const auto& items : items_) {
    for (const TilePicture* item : items) {
      if (!item) continue;
      right = std::max(right, item->pos().x() + item->Width());
      bottom = std::max(bottom, item->pos().y() + item->Height());
    }
  }
  setSceneRect(0, 0, right, bottom);
}

void MapSurface::RepaintNow() { viewport()->repaint(); }

TilePicture* MapSurface::PictureAt(const QPoint& view_point) const {
  for (QGraphicsItem* item : items(view_point)) {
    auto* picture = static_cast<TilePicture*>(item);
    if (picture->isVisible()) return picture;
  }
  return nullptr;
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
