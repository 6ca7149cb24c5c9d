/*
 * Holds the placed objects, the background and the saved rows, and announces each change after it
 * is stored, so observers that read the model back see the new state. Small edits go through
 * SetPlace and SetCell, which stay silent when nothing differs. Replace and Restore swap the whole
 * content: they clear the undo stack while the old objects are still there, then emit once
 * everything is in place.
 */
#include "compose/composition_model.h"

#include "platform/atomic_write.h"
#include "platform/errors.h"

namespace vesk {

QString& CellOf(CompositionRow& cells, ObjectField field) {
  switch (field) {
    case ObjectField::kName:
      return cells.name;
    case ObjectField::kX:
      return cells.x;
    case ObjectField::kY:
      return cells.y;
    case ObjectField::kAltitude:
      return cells.altitude;
    case ObjectField::kFolder:
      return cells.folder;
    case ObjectField::kBaseName:
    case ObjectField::kPlace:
      break;
  }
  return cells.base_name;
}

// A picture dragged to (99, 49) gets the cells "100" and "50".
ObjectPlace DraggedPlace(QPoint top_left) {
  return {top_left, QString::number(top_left.x() + 1), QString::number(top_left.y() + 1)};
}

QImage PictureOrPlaceholder(ObjectPictureCache& cache, const CompositionRow& cells,
                            QString* failure) {
  try {
    return cache.Get(cells.folder, cells.name);
  } catch (const Error& error) {
    // Written only on failure, so a caller that tests the text must start with it empty.
    if (failure) *failure = error.Text();
    return PlaceholderPicture(cells.name);
  }
}

CompositionModel::CompositionModel(QObject* parent) : QObject(parent) {}

CompositionModel::~CompositionModel() {
  // The commands go before the objects they refer to, telling nobody.
  undo_stack_.blockSignals(true);
  undo_stack_.clear();
}

std::vector<CompositionRow> CompositionModel::Rows() const {
  std::vector<CompositionRow> rows;
  rows.reserve(objects_.size());
  for (const ComposedObject& object : objects_) rows.push_back(object.cells);
  return rows;
}

bool CompositionModel::IsModified() const { return saved_.Differs(Rows()); }

// The index runs from 0 to ObjectCount() inclusive, the last meaning append; it is not checked
// here.
void CompositionModel::InsertObject(int index, ComposedObject object) {
  objects_.insert(objects_.begin() + index, std::move(object));
  emit ObjectInserted(index);
}

ComposedObject CompositionModel::TakeObject(int index) {
  // at() throws on a bad index before anything changes. The object leaves with its stacking and
  // picture, so InsertObject can put it back as it was.
  ComposedObject object = std::move(objects_.at(static_cast<size_t>(index)));
  objects_.erase(objects_.begin() + index);
  emit ObjectRemoved(index);
  return object;
}

void CompositionModel::SetPlace(int index, const ObjectPlace& place) {
  ComposedObject& object = objects_.at(static_cast<size_t>(index));
  // The differences are gathered before the assignments overwrite the old values. An object at (0,
  // 0) with cells "0" and "0", dragged to (0, 0), gets "1" and "1": kX and kY are reported but not
  // kPlace, so the view leaves its picture alone.
  ObjectFields changed;
  if (object.top_left != place.top_left) changed |= ObjectField::kPlace;
  if (object.cells.x != place.x) changed |= ObjectField::kX;
  if (object.cells.y != place.y) changed |= ObjectField::kY;
  object.top_left = place.top_left;
  object.cells.x = place.x;
  object.cells.y = place.y;
  if (changed) emit ObjectChanged(index, changed);
}

ObjectPlace CompositionModel::PlaceOf(int index) const {
  const ComposedObject& object = Object(index);
  return {object.top_left, object.cells.x, object.cells.y};
}

// Changes the text only: writing kX or kY leaves top_left, and so the picture, where it was.
void CompositionModel::SetCell(int index, ObjectField field, const QString& text) {
  QString& cell = CellOf(objects_.at(static_cast<size_t>(index)).cells, field);
  if (cell == text) return;
  cell = text;
  emit ObjectChanged(index, field);
}

void CompositionModel::SetBaseNames(const std::vector<QString>& base_names) {
  // The shorter list decides: 3 names for 5 objects set the first 3, and names past the last
  // object are dropped.
  for (size_t i = 0; i < base_names.size() && i < objects_.size(); ++i) {
    SetCell(static_cast<int>(i), ObjectField::kBaseName, base_names[i]);
  }
}

void CompositionModel::SetBackground(CompositionBackground background) {
  background_ = std::move(background);
  emit BackgroundChanged();
}

void CompositionModel::Replace(std::vector<ComposedObject> objects, const QString& project_file) {
  undo_stack_.clear();
  objects_ = std::move(objects);
  for (const ComposedObject& object : objects_) {
    // Only ever raised: with a counter of 1 and objects stacked up to 3 it becomes 4, while a
    // counter already at 10 stays 10.
    next_stacking_ = std::max(next_stacking_, object.stacking + 1);
  }
  saved_.Take(Rows(), project_file);
  emit Replaced();
}

void CompositionModel::SaveProject(const QString& file) {
  const std::vector<CompositionRow> rows = Rows();
  // Written before saved_ is updated: if this throws, the composition still counts as it did
  // against the earlier file, and Saved is not emitted.
  WriteFileAtomic(file, FormatProjectFile(rows));
  saved_.Take(rows, file);
  emit Saved(file);
}

CompositionState CompositionModel::State() const {
  CompositionState state;
  state.objects.reserve(objects_.size());
  for (const ComposedObject& object : objects_) {
    state.objects.push_back({object.cells, object.top_left, object.stacking});
  }
  state.next_stacking = next_stacking_;
  state.project_file = saved_.ProjectFile();
  state.saved_rows = saved_.Rows();
  state.background_path = background_.path;
  state.background_from_snapshot = background_.from_snapshot;
  return state;
}

void CompositionModel::Restore(const CompositionState& state,
                               const ObjectPictureReader& read_picture) {
  // Objects and background are built aside first, so an exception from read_picture leaves the
  // model untouched.
  std::vector<ComposedObject> objects;
  objects.reserve(state.objects.size());
  for (const CompositionState::Object& object : state.objects) {
    objects.push_back({object.cells, object.top_left, object.stacking, read_picture(object.cells)});
  }
  CompositionBackground background{state.background_path, state.background_from_snapshot, {}};
  if (!background.path.isEmpty()) {
    try {
      background.image = ReadBackground(background.path);
    } catch (const Error&) {
      // A background file gone since keeps its path; there is no picture to show.
    }
  }
  undo_stack_.clear();
  objects_ = std::move(objects);
  next_stacking_ = state.next_stacking;
  // The state's saved rows, not the restored objects, become the comparison base, so work unsaved
  // when the state was taken still shows as modified.
  saved_.Take(state.saved_rows, state.project_file);
  background_ = std::move(background);
  emit Replaced();
  emit BackgroundChanged();
}

}  // namespace vesk
