#pragma once

// The object built in the creation window: its figures with their handles' places, the pictures
// and explosion areas attached to them, the sketch, the scale and the reference handle. The
// window's surface shows it; every change is told by a signal, and the window's steps of undo
// change it through the commands in create/commands/ on its stack.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "create/figure.h"

class QUndoStack;

namespace vesk {

// Reads a picture file, opened as a regular file first; a null picture, and why, when it cannot be
// read.
QImage ReadPictureFile(const QString& path, QString* reason = nullptr);

class CreationModel : public QObject {
  Q_OBJECT

 public:
  explicit CreationModel(QObject* parent = nullptr);
  ~CreationModel() override;

  // --- Reading ---------------------------------------------------------------------------------

  // The figures in creation order; index = row of the figure list. A reference stays valid while
  // no figure is added or removed.
  const std::vector<Figure>& Figures() const { return figures_; }
  int FigureCount() const { return static_cast<int>(figures_.size()); }
  const Figure& FigureAt(int f) const { return figures_[static_cast<size_t>(f)]; }
  bool HasBackgroundDetails() const;
  // The figure whose base handle the others are measured from: the first ordinary or explosion
  // figure, or -1 before there is one.
  int ReferenceFigure() const { return reference_figure_; }
  QString ReferenceHandleName() const;
  std::optional<QPoint> ReferenceHandle() const;

  // An attached item by its surface name: (figure, index among its items), or nothing.
  std::optional<std::pair<int, int>> FindItem(const QString& control_name) const;
  const AttachedItem& ItemAt(int f, int k) const { return FigureAt(f).items[size_t(k)]; }
  // A picture as read from its file (null for an area).
  QImage PictureOf(int f, int k) const;
  // An item's rectangle on the surface: a picture's size is its picture's, an area's the side
  // that the scale gives.
  QRect ItemRect(int f, int k) const;
  std::optional<QRect> ItemRect(const QString& control_name) const;

  bool SketchLoaded() const { return sketch_loaded_; }
  const QString& SketchFile() const { return sketch_file_; }
  const QImage& SketchPicture() const { return sketch_picture_; }
  QPoint SketchPlace() const { return sketch_place_; }
  // Surface pixels per mission unit, 1 or more.
  int32_t Scale() const { return scale_; }

  // One step per user action (see create/commands/).
  QUndoStack* UndoStack() const { return undo_stack_; }

  // --- Changing: each change tells its signal. None is a step of undo by itself: the commands
  // and the window's changes that make no step (a drag in progress, the sketch, the scale) call
  // them. ----------------------------------------------------------------------------------

  void AppendFigure(Figure figure);
  void RemoveLastFigure();
  // Puts a figure's record and handles as given (undo and redo, and the window's field edits).
  void SetFigure(int f, const Figure& figure);
  // Moves handle n of figure f and reads the figure back from its handles: a corner's offsets,
  // or for the base handle (n = 0) the base's offset from the reference handle and every corner's
  // offset from the base.
  void MoveHandle(int f, int n, QPoint top_left);
  void AttachItem(int f, AttachedItem item, const QImage& picture);
  void DetachLastItem(int f);
  void MoveItem(int f, int k, QPoint top_left);
  void SetPicture(int f, int k, const QString& file, const std::string& image_name,
                  const QImage& picture);
  // An area's phase (0..3) and the phase's name as listed.
  void SetPhase(int f, int k, int phase);
  void SetSeeThrough(int f, int k, bool see_through);
  void SetSketch(const QString& file, const QImage& picture);
  void MoveSketch(QPoint top_left);
  void SetScale(int32_t scale);

  // --- Saving ----------------------------------------------------------------------------------

  // The whole object as bytes; pictures and the sketch by their files' paths.
  QByteArray Serialise() const;
  // Replaces the whole object by one that Serialise wrote, reading the pictures from their files
  // again (a file that cannot be read leaves its picture empty). Clears the undo steps. Gives
  // false, changing nothing, for bytes it did not write or that hold an object the window cannot
  // make (handles that do not match the corners, places off the surface, items under other names
  // than their places').
  bool Deserialise(const QByteArray& bytes);

 signals:
  void FigureAdded(int f);
  void FigureRemoved(int f);  // the last figure, now gone
  void FigureChanged(int f);  // its record or its handles, all at once
  // A handle moved and the corner rows it read back (the corner point's number minus one).
  void HandleMoved(int f, int n, QPoint top_left, const std::vector<int>& rows_read);
  void ItemAttached(int f, int k);
  void ItemDetached(int f, int k);  // the last item of figure f, now gone
  void ItemMoved(int f, int k, QPoint top_left);
  void PictureReplaced(int f, int k);
  void PhaseChanged(int f, int k);  // and with it the area's listed name
  void SeeThroughChanged(int f, int k);
  void SketchChanged();
  void SketchMoved(QPoint top_left);
  void ScaleChanged(int32_t scale);
  void Replaced();  // everything at once

 private:
  Figure& Mutable(int f) { return figures_[static_cast<size_t>(f)]; }
  void IndexItems();

  std::vector<Figure> figures_;
  // Pictures by figure and item, as the figures' items are (null for an area).
  std::vector<std::vector<QImage>> pictures_;
  QHash<QString, std::pair<int, int>> item_index_;
  int reference_figure_ = -1;
  bool sketch_loaded_ = false;
  QString sketch_file_;
  QImage sketch_picture_;
  QPoint sketch_place_{100, 100};
  int32_t scale_ = 1;
  QUndoStack* undo_stack_;
};

}  // namespace vesk
