#pragma once

// The composition view: the background picture at map (0, 0) and the object pictures above it, in a
// scrollable view whose scene coordinates are map coordinates.

#include <QGraphicsObject>
#include <QGraphicsView>
#include <QImage>
#include <vector>

#include "compose/object_picture.h"

namespace vesk {

class CompositionModel;

// The background picture ("ImageF"): opaque, at map (0, 0), below every object picture. It paints
// only the exposed part, so a drag over a large background repaints little; a picture read in place
// is read only where exposed, and only as finely as the view's scale shows it.
class BackgroundPicture : public QGraphicsObject {
  Q_OBJECT

 public:
  BackgroundPicture();
  void SetPicture(QImage picture) { SetImage({std::move(picture), nullptr}); }
  void SetImage(BackgroundImage image);
  const BackgroundImage& Image() const { return image_; }
  // The decoded picture; null before any is loaded and when the picture is read in place.
  const QImage& Picture() const { return image_.picture; }

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  BackgroundImage image_;
  QSize size_;
};

// One object's picture ("Image" + row), carrying its row. The picture's key colour is
// already transparent.
class ObjectPicture : public QGraphicsObject {
  Q_OBJECT

 public:
  ObjectPicture(int row, QImage picture);

  int Row() const { return row_; }
  // Gives the picture a new row: its name follows.
  void SetRow(int row);
  const QImage& Picture() const { return picture_; }
  // The picture's map left and top edges.
  QPoint MapTopLeft() const { return pos().toPoint(); }

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  int row_ = 0;
  QImage picture_;
};

// What the pointer does over the view, in map coordinates; the window decides what it means.
class CompositionView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit CompositionView(QWidget* parent = nullptr);

  // Shows the composition from now on: its background and a picture for each object, kept in step
  // with its changes.
  void Show(CompositionModel& model);

  BackgroundPicture* Background() { return background_; }
  // Adds an object picture above all others.
  ObjectPicture* AddPicture(int row, QImage picture, QPoint map_top_left);
  // The object picture of a row, or nullptr.
  ObjectPicture* Find(int row) const;
  // The topmost shown object picture at a map point, or nullptr.
  ObjectPicture* PictureAt(QPoint map_point) const;
  // Removes and destroys a picture.
  void Destroy(ObjectPicture* picture);
  // The map point at the top-left corner of the visible area, at any zoom.
  QPoint VisibleTopLeft() const;
  // Makes the scroll range cover the background and every shown object picture.
  void UpdateScrollRange();
  // Paints the visible area at once.
  void RepaintNow();

 signals:
  void Pressed(QPoint map_point);
  void Moved(QPoint map_point);
  void Released(QPoint map_point);
  // Packages of the package library dropped, their pictures' top-left at `map_point`.
  void PackagesDropped(const QStringList& text_paths, QPoint map_point);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QPoint MapPoint(const QPointF& view_point) const;
  // Object `index` of the composition as the picture "Image" + (index + 1).
  void AddObjectPicture(const CompositionModel& model, int index);
  // Gives the pictures of rows `from` and below the row `shift` further on.
  void Renumber(int from, int shift);

  QGraphicsScene* scene_;
  BackgroundPicture* background_;
  qreal next_z_ = 1;
};

}  // namespace vesk
