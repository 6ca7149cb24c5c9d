// The map view while the map is edited: presses, drags, the rubber band, Alt+click, the editing
// keys and the frames of the selected tiles.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>
#include <cmath>

#include "mapview/map_surface.h"
#include "mission/tile_selection.h"

namespace vesk {
namespace {

const QColor kFrameColour(0, 120, 215);

}  // namespace

void MapSurface::SetEditing(bool editing) {
  if (editing == editing_) return;
  editing_ = editing;
  gesture_ = Gesture::kNone;
  dragging_ = false;
  if (band_) band_->hide();
  viewport()->update();
}

void MapSurface::SetSelection(const TileSelection* selection) {
  selection_ = selection;
  viewport()->update();
}

void MapSurface::BeginDrag() {
  if (gesture_ == Gesture::kPress) dragging_ = true;
}

std::vector<int32_t> MapSurface::TilesTouching(const QRect& area) const {
  // Marked by tile number and gathered in order: no sorting of what may be the whole map.
  std::vector<uint8_t> touched(All(TilePicture::Role::kImage).size(), 0);
  for (const TilePicture* picture : layer_->Stack().VisibleInAnyOrder(MapBounds::Of(area))) {
    if (picture->role() == TilePicture::Role::kImage && picture->Tile() >= 0 &&
        static_cast<size_t>(picture->Tile()) < touched.size()) {
      touched[static_cast<size_t>(picture->Tile())] = 1;
    }
  }
  std::vector<int32_t> tiles;
  for (size_t tile = 0; tile < touched.size(); ++tile) {
    if (touched[tile]) tiles.push_back(static_cast<int32_t>(tile));
  }
  return tiles;
}

std::vector<int32_t> MapSurface::TilesUnder(QPoint map_point) const {
  std::vector<int32_t> tiles;
  const std::vector<TilePicture*> under = layer_->Stack().VisibleIn(QRect(map_point, map_point));
  for (auto it = under.rbegin(); it != under.rend(); ++it) {
    if ((*it)->role() == TilePicture::Role::kImage) tiles.push_back((*it)->Tile());
  }
  return tiles;
}

bool MapSurface::EditPress(QMouseEvent* event) {
  if (!editing_ || event->button() != Qt::LeftButton) return false;
  const QPoint at = event->position().toPoint();
  press_view_ = event->position();
  press_scene_ = mapToScene(at);
  press_modifiers_ = event->modifiers();
  drag_offset_ = QPoint();
  dragging_ = false;
  if (press_modifiers_ & Qt::AltModifier) {
    gesture_ = Gesture::kNone;
    emit StackPicked(MapPoint(event->position()));
    return true;
  }
  if (press_modifiers_ & Qt::ShiftModifier) {
    gesture_ = Gesture::kBand;
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    band_->setGeometry(QRect(at, QSize()));
    band_->show();
    return true;
  }
  gesture_ = Gesture::kPress;
  edit_pressed_outline_ = OutlineAt(at);
  edit_pressed_ = edit_pressed_outline_ < 0 ? PictureAt(at) : nullptr;
  emit EditPressed(edit_pressed_, edit_pressed_outline_, press_modifiers_);
  return true;
}

bool MapSurface::EditMove(QMouseEvent* event) {
  if (!editing_ || gesture_ == Gesture::kNone) return false;
  if (gesture_ == Gesture::kBand) {
    band_->setGeometry(QRect(press_view_.toPoint(), event->position().toPoint()).normalized());
    return true;
  }
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return true;
  if (drag_offset_.isNull() && gesture_ == Gesture::kPress &&
      (event->position() - press_view_).manhattanLength() < QApplication::startDragDistance()) {
    return true;
  }
  gesture_ = Gesture::kDrag;
  const QPointF moved = mapToScene(event->position().toPoint()) - press_scene_;
  const QPoint offset(static_cast<int>(std::lround(moved.x())),
                      static_cast<int>(std::lround(moved.y())));
  if (offset == drag_offset_) return true;
  drag_offset_ = offset;
  emit SelectionDragged(offset);
  return true;
}

bool MapSurface::EditRelease(QMouseEvent* event) {
  if (!editing_ || event->button() != Qt::LeftButton || gesture_ == Gesture::kNone) return false;
  const Gesture gesture = std::exchange(gesture_, Gesture::kNone);
  dragging_ = false;
  if (gesture == Gesture::kBand) {
    band_->hide();
    const QPoint from = MapPoint(press_view_);
    const QPoint to = MapPoint(event->position());
    emit BandSelected(QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                            QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))),
                      press_modifiers_);
  } else if (gesture == Gesture::kDrag) {
    emit SelectionDropped(drag_offset_);
  } else {
    emit EditClicked(std::exchange(edit_pressed_, nullptr),
                     std::exchange(edit_pressed_outline_, -1), press_modifiers_);
  }
  edit_pressed_ = nullptr;
  return true;
}

void MapSurface::keyPressEvent(QKeyEvent* event) {
  if (editing_) {
    if (event->matches(QKeySequence::SelectAll)) {
      emit SelectAllKeyPressed();
      return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      emit ClearKeyPressed();
      return;
    }
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    const bool selected = selection_ && selection_->Count() > 0;
    if (plain && selected) {
      switch (event->key()) {
        case Qt::Key_Left:
          emit MoveKeyPressed(-step, 0);
          return;
        case Qt::Key_Right:
          emit MoveKeyPressed(step, 0);
          return;
        case Qt::Key_Up:
          emit MoveKeyPressed(0, -step);
          return;
        case Qt::Key_Down:
          emit MoveKeyPressed(0, step);
          return;
        default:
          break;
      }
    }
  }
  QGraphicsView::keyPressEvent(event);
}

void MapSurface::drawForeground(QPainter* painter, const QRectF& rect) {
  QGraphicsView::drawForeground(painter, rect);
  if (editing_ && selection_ && selection_->Count() > 0) PaintSelectionFrames(painter, rect);
}

void MapSurface::PaintSelectionFrames(QPainter* painter, const QRectF& exposed) {
  const MapBounds area = MapBounds::Covering(exposed);
  // Found from the selection, not from the pictures in the area: no stacking order is needed, and
  // zoomed far out the area holds the whole map.
  // Drawn in the viewport's pixels, so that a frame is one pixel wide, and seen, at every zoom: a
  // frame of a tile smaller than a few pixels is a dot, each dot painted once.
  const QTransform to_view = painter->worldTransform();
  const QSize size = viewport()->size();
  const QRect near_view(QPoint(-2, -2), size + QSize(4, 4));
  // The view only scrolls and zooms: a tile's rectangle in the viewport is worked out here as
  // QTransform::mapRect and QRectF::toAlignedRect give it, without their calls per tile (a whole
  // selected 1M map has a million).
  const bool scrolls_and_zooms =
      to_view.type() <= QTransform::TxScale && to_view.m11() > 0 && to_view.m22() > 0;
  const auto in_view = [&](const MapBounds& bounds) {
    if (!scrolls_and_zooms) return to_view.mapRect(QRectF(bounds.ToRectF())).toAlignedRect();
    const QRectF shown(bounds.ToRectF());
    const double x = to_view.m11() * shown.x() + to_view.dx();
    const double y = to_view.m22() * shown.y() + to_view.dy();
    const double w = to_view.m11() * shown.width();
    const double h = to_view.m22() * shown.height();
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    return QRect(left, top, static_cast<int>(std::ceil(x + w)) - left,
                 static_cast<int>(std::ceil(y + h)) - top);
  };
  QImage dots;
  QRgb* dot_pixels = nullptr;
  qsizetype dot_line = 0;
  std::vector<QRect> frames;
  // Found from the selection, not from the pictures in the area: no stacking order is needed, and
  // zoomed far out the area holds the whole map.
  for (const int32_t tile : selection_->Tiles()) {
    const TilePicture* picture = Find(TilePicture::Role::kImage, tile);
    if (!picture || !picture->isVisible()) continue;
    const MapBounds bounds = picture->Bounds();
    if (bounds.Intersected(area).IsEmpty()) continue;
    const QRect pixels = in_view(bounds) & near_view;
    if (pixels.isEmpty()) continue;
    if (pixels.width() <= 3 && pixels.height() <= 3) {
      if (dots.isNull()) {
        dots = QImage(size, QImage::Format_ARGB32_Premultiplied);
        dots.fill(Qt::transparent);
        dot_pixels = reinterpret_cast<QRgb*>(dots.bits());
        dot_line = dots.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
      }
      // Written straight into the picture's memory, without QImage::setPixel's checks per dot.
      const QPoint centre = pixels.center();
      if (centre.x() >= 0 && centre.y() >= 0 && centre.x() < size.width() &&
          centre.y() < size.height()) {
        dot_pixels[centre.y() * dot_line + centre.x()] = kFrameColour.rgba();
      }
      continue;
    }
    frames.push_back(pixels.adjusted(0, 0, -1, -1));
  }
  if (frames.empty() && dots.isNull()) return;
  painter->save();
  painter->resetTransform();
  painter->setPen(QPen(kFrameColour, 1));
  painter->setBrush(Qt::NoBrush);
  if (!frames.empty()) painter->drawRects(frames.data(), static_cast<int>(frames.size()));
  if (!dots.isNull()) painter->drawImage(0, 0, dots);
  painter->restore();
}

}  // namespace vesk
