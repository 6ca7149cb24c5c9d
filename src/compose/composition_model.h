#pragma once

// The composition of the map compositing window as one observable model: the placed objects in
// their order, the background under them, the project file they were last saved in or opened from,
// and the undo stack of the commands that change them. The window's grid and its view show it.

#include <QFlags>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <vector>

#include "compose/composition.h"
#include "compose/object_picture.h"

namespace vesk {

// The fields of a placed object, as the change notification names them.
enum class ObjectField : unsigned {
  kName = 1u << 0,
  kX = 1u << 1,
  kY = 1u << 2,
  kAltitude = 1u << 3,
  kFolder = 1u << 4,
  kBaseName = 1u << 5,
  kPlace = 1u << 6,  // where its picture lies on the map
};
Q_DECLARE_FLAGS(ObjectFields, ObjectField)
Q_DECLARE_OPERATORS_FOR_FLAGS(ObjectFields)

// The cell of a row that a field is; the picture's place is none.
QString& CellOf(CompositionRow& cells, ObjectField field);

// Where an object lies: its picture's map top-left corner and its X and Y cells, which need not
// say the same (an added object keeps "0" until it is dragged; a project's place that is no number
// shows its picture at 0, 0).
struct ObjectPlace {
  QPoint top_left;
  QString x;
  QString y;

  bool operator==(const ObjectPlace&) const = default;
};
// The place of a picture dragged to `top_left`: its cells say the map left and top + 1.
ObjectPlace DraggedPlace(QPoint top_left);

// One placed object.
struct ComposedObject {
  CompositionRow cells;
  QPoint top_left;       // its picture's map top-left corner
  int64_t stacking = 0;  // an object of a higher stacking lies above: later added, higher
  QImage picture;        // the package picture, or the placeholder; not serialised
};

// The background picture, at map (0, 0) under every object.
struct CompositionBackground {
  QString path;                // the BMP file it was read from; empty: none
  bool from_snapshot = false;  // loaded by the main window's snapshot, not the background button
  BackgroundImage image;
};

// Everything the model holds but the pictures, as its serialisation keeps it.
struct CompositionState {
  struct Object {
    CompositionRow cells;
    QPoint top_left;
    int64_t stacking = 0;
    bool operator==(const Object&) const = default;
  };
  std::vector<Object> objects;
  int64_t next_stacking = 1;
  QString project_file;
  std::vector<CompositionRow> saved_rows;  // the rows as the project file holds them
  QString background_path;
  bool background_from_snapshot = false;

  bool operator==(const CompositionState&) const = default;
};

// The state's bytes, and back. Parsing throws the conversion error when the bytes are no state
// this program wrote.
QByteArray SerializeCompositionState(const CompositionState& state);
CompositionState ParseCompositionState(const QByteArray& bytes);

// The package picture of an object's cells, as a restore or an opening shows it.
using ObjectPictureReader = std::function<QImage(const CompositionRow& cells)>;

class CompositionModel : public QObject {
  Q_OBJECT

 public:
  explicit CompositionModel(QObject* parent = nullptr);
  ~CompositionModel() override;

  int ObjectCount() const { return static_cast<int>(objects_.size()); }
  const ComposedObject& Object(int index) const { return objects_.at(static_cast<size_t>(index)); }
  // The objects' cells in order, as the project file and the code generation take them.
  std::vector<CompositionRow> Rows() const;
  const CompositionBackground& Background() const { return background_; }
  // The project file last saved or opened; empty before either.
  const QString& ProjectFile() const { return saved_.ProjectFile(); }
  // Whether the objects differ from the project file last saved or opened (from the empty
  // composition before either), compared as the file holds them: base names and the background
  // do not count.
  bool IsModified() const;

  // The steps of undo: every command that changes the composition is pushed here.
  QUndoStack* UndoStack() { return &undo_stack_; }

  // The stacking of an object added now, above every object so far.
  int64_t NewStacking() { return next_stacking_++; }

  // The changes, as the commands and the opening make them. Each tells its observers.
  void InsertObject(int index, ComposedObject object);
  ComposedObject TakeObject(int index);
  void SetPlace(int index, const ObjectPlace& place);
  ObjectPlace PlaceOf(int index) const;
  void SetCell(int index, ObjectField field, const QString& text);
  // The base names the code generation found, from the first object on; objects past the list
  // keep theirs. No step of undo: they are the generation's output, not the user's work.
  void SetBaseNames(const std::vector<QString>& base_names);
  void SetBackground(CompositionBackground background);

  // A project opened: its objects replace all, and the composition is as its file holds it. The
  // steps of undo go (they refer to rows the project now fills); the background stays.
  void Replace(std::vector<ComposedObject> objects, const QString& project_file);
  // Writes the project file and takes the composition as saved in it. Throws the write error.
  void SaveProject(const QString& file);

  // The whole state but the pictures, and a model brought back to a state: the pictures are read
  // again (`read_picture`; the background from its path, none when it cannot be read). The steps
  // of undo go.
  CompositionState State() const;
  void Restore(const CompositionState& state, const ObjectPictureReader& read_picture);

 signals:
  void ObjectInserted(int index);
  void ObjectRemoved(int index);
  void ObjectChanged(int index, ObjectFields fields);
  void BackgroundChanged();
  // Every object replaced: a project opened or a state restored.
  void Replaced();
  void Saved(const QString& project_file);

 private:
  std::vector<ComposedObject> objects_;
  CompositionBackground background_;
  SavedComposition saved_;
  int64_t next_stacking_ = 1;
  QUndoStack undo_stack_;
};

// The picture an object shows: its package picture, or the placeholder when that cannot be read;
// `failure` (when given) receives the error text.
QImage PictureOrPlaceholder(ObjectPictureCache& cache, const CompositionRow& cells,
                            QString* failure = nullptr);

}  // namespace vesk
