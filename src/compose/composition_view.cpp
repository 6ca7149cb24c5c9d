#include "compose/composition_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

#include "compose/composition_model.h"
#include "library/package_list_model.h"

namespace vesk {
namespace {

// The designed size of the background picture before any picture is loaded.
constexpr int kEmptyBackgroundSize = 105;

// Draws the part of `picture` that lies in the exposed rectangle (item coordinates).
void PaintExposed(QPainter* painter, const QStyleOptionGraphicsItem* option,
                  const QImage& picture) {
  const QRect exposed = option->exposedRect.toAlignedRect() & picture.rect();
  if (!exposed.isEmpty()) painter->drawImage(exposed.topLeft(), picture, exposed);
}

}  // namespace

BackgroundPicture::BackgroundPicture() : size_(kEmptyBackgroundSize, kEmptyBackgroundSize) {
  setObjectName(QStringLiteral("ImageF"));
  setFlag(ItemUsesExtendedStyleOption);
  setZValue(0);
}

void BackgroundPicture::SetImage(BackgroundImage image) {
  prepareGeometryChange();
  image_ = std::move(image);
  size_ = image_.IsNull() ? QSize(kEmptyBackgroundSize, kEmptyBackgroundSize) : image_.Size();
  update();
}

QRectF BackgroundPicture::boundingRect() const { return QRectF(QPointF(0, 0), size_); }

void BackgroundPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  if (!image_.picture.isNull()) {
    PaintExposed(painter, option, image_.picture);
    return;
  }
  if (!image_.in_place) return;
  const QRect exposed = option->exposedRect.toAlignedRect() & QRect(QPoint(0, 0), size_);
  if (exposed.isEmpty()) return;
  // Zoomed out, a screen pixel covers several picture pixels: read one of them for each.
  const QTransform& to_device = painter->deviceTransform();
  const double scale = std::hypot(to_device.m11(), to_device.m12());
  QSize out = exposed.size();
  if (scale < 1.0) {
    out = QSize(std::max(1, static_cast<int>(std::ceil(exposed.width() * scale))),
                std::max(1, static_cast<int>(std::ceil(exposed.height() * scale))));
  }
  painter->drawImage(QRectF(exposed), image_.in_place->Region(exposed, out));
}

ObjectPicture::ObjectPicture(int row, QImage picture) : picture_(std::move(picture)) {
  setFlag(ItemUsesExtendedStyleOption);
  SetRow(row);
}

void ObjectPicture::SetRow(int row) {
  row_ = row;
  setObjectName(QStringLiteral("Image%1").arg(row));
}

QRectF ObjectPicture::boundingRect() const { return QRectF(QPointF(0, 0), picture_.size()); }

void ObjectPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  PaintExposed(painter, option, picture_);
}

CompositionView::CompositionView(QWidget* parent)
    : QGraphicsView(parent), scene_(new QGraphicsScene(this)), background_(new BackgroundPicture) {
  setObjectName(QStringLiteral("ScrollBox1"));
  setScene(scene_);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setDragMode(QGraphicsView::NoDrag);
  // The scene holds a few hundred items at most and they move often: no index to keep up to date.
  scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
  scene_->addItem(background_);
  viewport()->setMouseTracking(true);
  UpdateScrollRange();
}

void CompositionView::Show(CompositionModel& model) {
  connect(&model, &CompositionModel::ObjectInserted, this, [this, &model](int index) {
    Renumber(index + 1, 1);
    AddObjectPicture(model, index);
  });
  connect(&model, &CompositionModel::ObjectRemoved, this, [this](int index) {
    if (ObjectPicture* picture = Find(index + 1)) Destroy(picture);
    Renumber(index + 2, -1);
  });
  connect(&model, &CompositionModel::ObjectChanged, this,
          [this, &model](int index, ObjectFields fields) {
            if (!fields.testFlag(ObjectField::kPlace)) return;
            if (ObjectPicture* picture = Find(index + 1)) {
              picture->setPos(model.Object(index).top_left);
              UpdateScrollRange();
            }
          });
  connect(&model, &CompositionModel::BackgroundChanged, this, [this, &model] {
    background_->SetImage(model.Background().image);
    UpdateScrollRange();
  });
  connect(&model, &CompositionModel::Replaced, this, [this, &model] {
    for (QGraphicsItem* item : scene_->items()) {
      if (auto* picture = dynamic_cast<ObjectPicture*>(item)) {
        scene_->removeItem(picture);
        delete picture;
      }
    }
    for (int index = 0; index < model.ObjectCount(); ++index) AddObjectPicture(model, index);
    UpdateScrollRange();
  });
}

void CompositionView::AddObjectPicture(const CompositionModel& model, int index) {
  const ComposedObject& object = model.Object(index);
  AddPicture(index + 1, object.picture, object.top_left)->setZValue(object.stacking);
}

void CompositionView::Renumber(int from, int shift) {
  std::vector<ObjectPicture*> moving;
  for (QGraphicsItem* item : scene_->items()) {
    auto* picture = dynamic_cast<ObjectPicture*>(item);
    if (picture && picture->Row() >= from) moving.push_back(picture);
  }
  for (ObjectPicture* picture : moving) picture->SetRow(picture->Row() + shift);
}

ObjectPicture* CompositionView::AddPicture(int row, QImage picture, QPoint map_top_left) {
  auto* item = new ObjectPicture(row, std::move(picture));
  item->setPos(map_top_left);
  // Later pictures lie above earlier ones unless told otherwise.
  item->setZValue(next_z_++);
  scene_->addItem(item);
  UpdateScrollRange();
  return item;
}

ObjectPicture* CompositionView::Find(int row) const {
  for (QGraphicsItem* item : scene_->items()) {
    auto* picture = dynamic_cast<ObjectPicture*>(item);
    if (picture && picture->Row() == row) return picture;
  }
  return nullptr;
}

ObjectPicture* CompositionView::PictureAt(QPoint map_point) const {
  // A picture takes the pointer over its whole rectangle, key-coloured pixels included.
  const QRectF probe(map_point, QSizeF(1, 1));
  for (QGraphicsItem* item :
       scene_->items(probe, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
    auto* picture = dynamic_cast<ObjectPicture*>(item);
    if (picture && picture->isVisible()) return picture;
  }
  return nullptr;
}

void CompositionView::Destroy(ObjectPicture* picture) {
  scene_->removeItem(picture);
  delete picture;
  UpdateScrollRange();
}

QPoint CompositionView::VisibleTopLeft() const {
  // Through the view's transform: the scroll bars count view pixels, which differ from map pixels
  // once the view is zoomed.
  return MapPoint(QPointF(0, 0));
}

void CompositionView::UpdateScrollRange() {
  // The range starts at map (0, 0) and reaches the far edges of the background and of every shown
  // picture; pictures dragged to negative places are cut off, as the map has no negative side.
  QRectF range = background_->boundingRect();
  for (QGraphicsItem* item : scene_->items()) {
    if (item != background_ && item->isVisible()) range |= item->sceneBoundingRect();
  }
  range.setTopLeft(QPointF(0, 0));
  if (range != sceneRect()) setSceneRect(range);
}

void CompositionView::RepaintNow() { viewport()->repaint(); }

QPoint CompositionView::MapPoint(const QPointF& view_point) const {
  const QPointF scene = mapToScene(view_point.toPoint());
  return QPoint(static_cast<int>(std::floor(scene.x())), static_cast<int>(std::floor(scene.y())));
}

void CompositionView::mousePressEvent(QMouseEvent* event) {
  emit Pressed(MapPoint(event->position()));
}

void CompositionView::mouseMoveEvent(QMouseEvent* event) {
  emit Moved(MapPoint(event->position()));
}

void CompositionView::mouseReleaseEvent(QMouseEvent* event) {
  emit Released(MapPoint(event->position()));
}

void CompositionView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press like any other.
  emit Pressed(MapPoint(event->position()));
}

// Only a package of the library is taken; the scene's items take no drops.
void CompositionView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CompositionView::dragMoveEvent(QDragMoveEvent* event) {
  if (PackagesOfMimeData(event->mimeData()).isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void CompositionView::dropEvent(QDropEvent* event) {
  const QStringList packages = PackagesOfMimeData(event->mimeData());
  if (packages.isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit PackagesDropped(packages, MapPoint(event->position()));
}

}  // namespace vesk
