#pragma once

#include <QGraphicsItem>
#include <QGraphicsView>
#include <span>
#include <vector>

#include "imagery/map_overview.h"
#include "imagery/tile_stack.h"
#include "mapview/geometry_layer.h"

class QRubberBand;

namespace vesk {

class TileSelection;

// The one scene item of a surface: draws the visible tile pictures of its stack that meet the
// exposed area, in stacking order. At 1:1 and zoomed in it draws them at full size and lets the
// view enlarge them; zoomed out it draws them straight at the view's scale, and zoomed out far, it
// shows the map's overview instead.
class TileLayer : public QGraphicsItem {
 public:
  TileLayer();
  ~TileLayer() override;

  TileStack& Stack() { return stack_; }
  const TileStack& Stack() const { return stack_; }
  // The map area the view scrolls over, which the overview covers.
  void SetMapArea(const MapBounds& area);
  MapOverview& Overview() { return overview_; }
  // Whether a viewport of `viewport` pixels at `scale` is painted from the overview: zoomed out so
  // far that the overview has the pixels it needs, or that it would show so many tile pictures that
  // drawing them one by one would be slow.
  bool PaintsFromOverview(double scale, QSize viewport) const;

  QRectF boundingRect() const override { return bounds_; }
  // The scene area the layer covers (see MapSurface::FitLayerToView).
  void SetBounds(const QRectF& bounds);
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  void PaintFullSize(QPainter* painter, const QRect& exposed) const;
  void PaintScaled(QPainter* painter, const QRectF& exposed, double scale) const;
  void PaintOverview(QPainter* painter, const QRectF& exposed, double scale);

  QRectF bounds_;
  TileStack stack_;
  MapOverview overview_;
  MapBounds map_area_;
};

// A scrollable map (the map view or the extraction view). Scene coordinates are map coordinates,
// so scrolling never changes a position. Holds the run-time tile pictures by role and tile
// number, reports clicks on them and the pointer's map coordinates.
class MapSurface : public QGraphicsView {
  Q_OBJECT

 public:
  explicit MapSurface(QWidget* parent = nullptr);

  // Makes a tile picture; replaces none (the caller checks Find first).
  TilePicture* Create(TilePicture::Role role, int tile);
  TilePicture* Find(TilePicture::Role role, int tile) const;
  // The tile picture, an extraction copy or mask copy made now from its record when it has not been
  // made yet (TileStack::Copy).
  TilePicture* Copy(TilePicture::Role role, int tile);
  // By name: "Image12", "ImageM3", "MaskM3"; as Copy.
  TilePicture* FindByName(const QString& name);
  // Every tile picture of a role, indexed by tile number (null where there is none).
  const std::vector<TilePicture*>& All(TilePicture::Role role) const;
  int Count(TilePicture::Role role) const;
  // The tile pictures and their stacking, as core code places them.
  TileStack& Stack() { return layer_->Stack(); }

  // Destroys every tile picture and the overview; the scroll range shrinks to the empty map.
  void Clear();

  // Puts the tile picture above all others.
  void BringToFront(TilePicture* item);
  // Makes the scroll range cover every tile picture, or only the shown ones when the range follows
  // what is shown.
  void UpdateScrollRange();
  // The extraction view's range covers only the tile pictures shown; call UpdateScrollRange after
  // showing or hiding.
  void SetRangeCoversShownOnly(bool shown_only) { range_covers_shown_only_ = shown_only; }
  // Paints the visible area now (the blink).
  void RepaintNow();
  // Blinks the pictures (hidden, painted, a pause, shown again, painted) to show where they stand.
  void BlinkPictures(std::span<TilePicture* const> pictures);
  // The map point at the visible area's top-left corner, at any zoom (at 1:1, the scroll bars'
  // positions).
  QPoint ScrollPosition() const;
  // The downscaled picture the view paints from when zoomed far out.
  MapOverview& Overview() { return layer_->Overview(); }
  // Whether the view paints from the overview at its present zoom.
  bool PaintsFromOverview() const;
  // The topmost visible tile picture at a point of the viewport, if any.
  TilePicture* PictureAt(const QPoint& view_point) const;

  // The mission's outlines over the tile pictures; hidden until shown.
  GeometryLayer& Geometry() { return *geometry_layer_; }
  void SetGeometryShown(bool shown);
  bool GeometryShown() const { return geometry_layer_->isVisible(); }
  // The outline (an index into the geometry's outlines) whose line passes within a few pixels of
  // a point of the viewport, while the outlines are shown; -1 otherwise.
  int32_t OutlineAt(const QPoint& view_point) const;

  // Editing the map (map_surface_editing.cpp). While editing, a press, a drag, the rubber band
  // (Shift+drag), Alt+click and the keys (arrows, Esc, Ctrl+A) are told by the editing signals
  // below instead of PictureClicked and OutlineClicked.
  void SetEditing(bool editing);
  bool Editing() const { return editing_; }
  // The selection whose tiles' pictures get a frame, at every zoom; null for none.
  void SetSelection(const TileSelection* selection);
  // Called on EditPressed: until the button is released, the pointer drags the selection.
  void BeginDrag();
  bool Dragging() const { return dragging_; }
  // The tiles whose pictures the rubber band's map rectangle touches.
  std::vector<int32_t> TilesTouching(const QRect& area) const;
  // The tiles whose visible pictures lie under a map point, the top first.
  std::vector<int32_t> TilesUnder(QPoint map_point) const;

 signals:
  // The user clicked a tile picture (the topmost one under the pointer).
  void PictureClicked(TilePicture* item);
  // The pointer moved over the map; the point is in map coordinates.
  void PointerMoved(QPoint map_point);
  // The pointer came onto an outline, or left the last one (-1). The outline is highlighted.
  void OutlineHovered(int32_t outline);
  // The user clicked an outline shown over the map; a click there reaches no tile picture below it.
  void OutlineClicked(int32_t outline);
  // Editing: the left button went down on a picture (the topmost, or null), on an outline (-1 for
  // none) or on neither; then released there without dragging.
  void EditPressed(vesk::TilePicture* picture, int32_t outline, Qt::KeyboardModifiers modifiers);
  void EditClicked(vesk::TilePicture* picture, int32_t outline, Qt::KeyboardModifiers modifiers);
  // A drag begun by BeginDrag: the whole offset in map pixels since the press, as the pointer
  // moves, and as the button is released.
  void SelectionDragged(QPoint offset);
  void SelectionDropped(QPoint offset);
  // The rubber band was released over this map rectangle.
  void BandSelected(QRect area, Qt::KeyboardModifiers modifiers);
  // Alt+click at a map point.
  void StackPicked(QPoint map_point);
  void MoveKeyPressed(int dx, int dy);
  void ClearKeyPressed();
  void SelectAllKeyPressed();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

 private:
  // The editing side of the pointer's events; true when it took the event.
  bool EditPress(QMouseEvent* event);
  bool EditMove(QMouseEvent* event);
  bool EditRelease(QMouseEvent* event);
  QPoint MapPoint(QPointF view_point) const;
  void PaintSelectionFrames(QPainter* painter, const QRectF& exposed);

  void HoverOutline(int32_t outline);
  // Qt measures an item's rectangle on the screen in int pixels, which a layer as large as the
  // 32-bit range overflows: the layer covers the scroll range only so far around the visible area
  // that its screen rectangle fits, and follows the view once it has scrolled or zoomed far.
  void FitLayerToView();

  TileLayer* layer_;
  GeometryLayer* geometry_layer_;
  TilePicture* pressed_ = nullptr;
  int32_t pressed_outline_ = -1;
  bool range_covers_shown_only_ = false;
  // Editing.
  bool editing_ = false;
  const TileSelection* selection_ = nullptr;
  enum class Gesture { kNone, kPress, kDrag, kBand };
  Gesture gesture_ = Gesture::kNone;
  bool dragging_ = false;
  QPointF press_view_;
  QPointF press_scene_;
  QPoint drag_offset_;
  TilePicture* edit_pressed_ = nullptr;
  int32_t edit_pressed_outline_ = -1;
  Qt::KeyboardModifiers press_modifiers_;
  QRubberBand* band_ = nullptr;
};

}  // namespace vesk
