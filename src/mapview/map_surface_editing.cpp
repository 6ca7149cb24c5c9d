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
  std::vector<const TilePicture*> framed;
  for (const int32_t tile : selection_->Tiles()) {
    const TilePicture* picture = Find(TilePicture::Role::kImage, tile);
    if (picture && picture->isVisible() && !picture->Bounds().Intersected(area).IsEmpty()) {
      framed.push_back(picture);
    }
  }
  if (framed.empty()) return;
  // Drawn in the viewport's pixels, so that a frame is one pixel wide, and seen, at every zoom: a
  // frame of a tile smaller than a few pixels is a dot, each dot painted once.
  const QTransform to_view = painter->worldTransform();
  painter->save();
  painter->resetTransform();
  painter->setPen(QPen(kFrameColour, 1));
  painter->setBrush(Qt::NoBrush);
  const QSize size = viewport()->size();
  QImage dots(size, QImage::Format_ARGB32_Premultiplied);
  bool has_dots = false;
  std::vector<QRect> frames;
  for (const TilePicture* picture : framed) {
    const QRectF shown = to_view.mapRect(QRectF(picture->Bounds().ToRectF()));
    const QRect pixels = shown.toAlignedRect() & QRect(QPoint(-2, -2), size + QSize(4, 4));
    if (pixels.isEmpty()) continue;
    if (pixels.width() <= 3 && pixels.height() <= 3) {
      if (!has_dots) {
        dots.fill(Qt::transparent);
        has_dots = true;
      }
      const QPoint centre = pixels.center();
      if (dots.rect().contains(centre)) dots.setPixel(centre, kFrameColour.rgba());
      continue;
    }
    frames.push_back(pixels.adjusted(0, 0, -1, -1));
  }
  if (!frames.empty()) painter->drawRects(frames.data(), static_cast<int>(frames.size()));
  if (has_dots) painter->drawImage(0, 0, dots);
  painter->restore();
}

}  // namespace vesk
