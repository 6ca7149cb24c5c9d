#include "mapview/map_surface.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

#include "mapview/imagery.h"

namespace vesk {
namespace {

const char* Prefix(TilePicture::Role role) {
  switch (role) {
    case TilePicture::Role::kImage:
      return "Image";
    case TilePicture::Role::kImageM:
      return "ImageM";
    case TilePicture::Role::kMaskM:
      return "MaskM";
  }
  return "";
}

// The layer covers every place a control can have; what is shown is cut by the view's scene rect.
constexpr qreal kLayerExtent = 1 << 30;
// At most this many grid cells a side: a control far away makes cells larger, never more of them.
constexpr int kGridSide = 256;

}  // namespace

TilePicture::TilePicture(TileLayer* layer, Role role, int tile, int64_t sequence)
    : layer_(layer), role_(role), tile_(tile), sequence_(sequence) {}

QString TilePicture::Name() const {
  return QString::fromLatin1(Prefix(role_)) + QString::number(tile_);
}

void TilePicture::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  layer_->Changed(Rect(), Rect(), false);
}

void TilePicture::SetGeometry(int x, int y, int width, int height) {
  const QRect old_rect = Rect();
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  if (Rect() != old_rect) layer_->Changed(old_rect, Rect(), true);
}

void TilePicture::SetPicture(const QImage& picture, int64_t start_x, int64_t start_y, QSize step) {
  picture_ = picture;
  start_x_ = start_x;
  start_y_ = start_y;
  step_ = step;
  if (visible_) layer_->Changed(Rect(), Rect(), false);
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

void TilePicture::Paint(QPainter& painter, const QRectF& exposed) const {
  if (picture_.isNull() || width_ <= 0 || height_ <= 0) return;
  painter.save();
  painter.translate(x_, y_);
  const QRectF local = exposed.translated(-x_, -y_);
  if (step_.isValid() && step_ != picture_.size()) {
    // A mask copy tiled with its picture's size: only ever looked at when shown, so its pixels are
    // made here.
    painter.drawImage(QPoint(0, 0), Render());
  } else {
    PaintTiled(painter, local, picture_, start_x_, start_y_, width_, height_);
  }
  painter.restore();
}

TileLayer::TileLayer() : bounds_(-kLayerExtent, -kLayerExtent, 2 * kLayerExtent, 2 * kLayerExtent) {
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
}

TileLayer::~TileLayer() = default;

TilePicture* TileLayer::Add(TilePicture::Role role, int tile) {
  auto sequence = static_cast<int64_t>(pictures_.size());
  pictures_.push_back(std::unique_ptr<TilePicture>(new TilePicture(this, role, tile, sequence)));
  pictures_.back()->z_ = top_z_;
  index_dirty_ = true;
  return pictures_.back().get();
}

void TileLayer::BringToFront(TilePicture* picture) {
  top_z_ += 1;
  picture->z_ = top_z_;
  if (picture->visible_) Changed(picture->Rect(), picture->Rect(), false);
}

void TileLayer::Changed(const QRect& old_rect, const QRect& new_rect, bool moved) {
  if (moved) index_dirty_ = true;
  if (!old_rect.isEmpty()) update(old_rect);
  if (!new_rect.isEmpty() && new_rect != old_rect) update(new_rect);
}

QRectF TileLayer::Extent() const {
  QRect extent(0, 0, 1, 1);
  for (const auto& picture : pictures_) extent |= picture->Rect();
  return extent;
}

void TileLayer::BuildIndex() {
  index_dirty_ = false;
  cells_.clear();
  QRect extent;
  for (const auto& picture : pictures_) extent |= picture->Rect();
  if (extent.isEmpty()) {
    columns_ = rows_ = 0;
    return;
  }
  grid_origin_ = extent.topLeft();
  const int64_t side = std::max<int64_t>(extent.width(), extent.height());
  cell_ = static_cast<int>(std::max<int64_t>(256, (side + kGridSide - 1) / kGridSide));
  columns_ = static_cast<int>((static_cast<int64_t>(extent.width()) + cell_ - 1) / cell_);
  rows_ = static_cast<int>((static_cast<int64_t>(extent.height()) + cell_ - 1) / cell_);
  cells_.assign(static_cast<size_t>(columns_) * rows_, {});
  for (const auto& picture : pictures_) {
    const QRect rect = picture->Rect();
    if (rect.isEmpty()) continue;
    const int c0 = (rect.left() - grid_origin_.x()) / cell_;
    const int c1 = (rect.right() - grid_origin_.x()) / cell_;
    const int r0 = (rect.top() - grid_origin_.y()) / cell_;
    const int r1 = (rect.bottom() - grid_origin_.y()) / cell_;
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c)
        cells_[static_cast<size_t>(r) * columns_ + c].push_back(picture.get());
    }
  }
}

std::vector<TilePicture*> TileLayer::VisibleIn(const QRectF& area) {
  if (index_dirty_) BuildIndex();
  std::vector<TilePicture*> found;
  if (columns_ == 0 || area.isEmpty()) return found;
  const QRect wanted = area.toAlignedRect();
  const int c0 = std::clamp((wanted.left() - grid_origin_.x()) / cell_ - 1, 0, columns_ - 1);
  const int c1 = std::clamp((wanted.right() - grid_origin_.x()) / cell_ + 1, 0, columns_ - 1);
  const int r0 = std::clamp((wanted.top() - grid_origin_.y()) / cell_ - 1, 0, rows_ - 1);
  const int r1 = std::clamp((wanted.bottom() - grid_origin_.y()) / cell_ + 1, 0, rows_ - 1);
  if (++stamp_ == 0) {
    for (auto& picture : pictures_) picture->seen_ = 0;
    stamp_ = 1;
  }
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      for (TilePicture* picture : cells_[static_cast<size_t>(r) * columns_ + c]) {
        if (picture->seen_ == stamp_) continue;
        picture->seen_ = stamp_;
        if (picture->visible_ && picture->Rect().intersects(wanted)) found.push_back(picture);
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const TilePicture* a, const TilePicture* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->sequence_ < b->sequence_;
  });
  return found;
}

void TileLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  const QRectF exposed = option->exposedRect;
  for (const TilePicture* picture : VisibleIn(exposed)) picture->Paint(*painter, exposed);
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
  auto& items = items_[static_cast<int>(role)];
  if (tile >= static_cast<int>(items.size())) items.resize(tile + 1, nullptr);
  items[tile] = layer_->Add(role, tile);
  return items[tile];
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

void MapSurface::BringToFront(TilePicture* item) { layer_->BringToFront(item); }

void MapSurface::UpdateScrollRange() {
  const QRectF extent = layer_->Extent();
  setSceneRect(0, 0, std::max<qreal>(1, extent.right() + 1),
               std::max<qreal>(1, extent.bottom() + 1));
}

void MapSurface::RepaintNow() { viewport()->repaint(); }

TilePicture* MapSurface::PictureAt(const QPoint& view_point) const {
  const QPointF point = mapToScene(view_point);
  const std::vector<TilePicture*> under =
      layer_->VisibleIn(QRectF(std::floor(point.x()), std::floor(point.y()), 1, 1));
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
