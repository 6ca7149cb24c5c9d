/*
 * Holds the state of the object being built and turns it into bytes and back. Figures, their
 * pictures and the name index are parallel structures: a change to one must be matched in the
 * others before the signal goes out, because listeners may read the model at once. The reference
 * figure is the first one with handles and is kept by index. Loading reads into locals, checks
 * them against the rules the changing methods rely on, and only then replaces the live state,
 * clears the undo steps and sends one signal for everything.
 */
#include "create/creation_model.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>
#include <QUndoStack>
#include <algorithm>

#include "create/figure_geometry.h"
#include "create/object_code.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

// The serialised form: this mark, its version, then the fields in the order written below.
constexpr char kSerialMark[] = "VeskVolCreation";
constexpr qint32 kSerialVersion = 1;

// The stream carries no field names, so the order and widths here must match ReadItem exactly; a
// change to either needs a new kSerialVersion.
void WriteItem(QDataStream& out, const AttachedItem& item) {
  out << QByteArray::fromStdString(item.image_name) << item.control_name << item.top_left
      << item.file << qint32(item.phase) << item.see_through;
}

// Does not check the stream itself: a short read leaves its status bad, and ReadFigure tests that
// after the items.
void ReadItem(QDataStream& in, AttachedItem& item) {
  QByteArray image_name;
  qint32 phase = 0;
  in >> image_name >> item.control_name >> item.top_left >> item.file >> phase >> item.see_through;
  item.image_name = image_name.toStdString();
  item.phase = phase;
}

template <typename T>
void WriteNumbers(QDataStream& out, const std::vector<T>& values) {
  out << quint32(values.size());
  for (const T& value : values) out << value;
}

template <typename T>
bool ReadNumbers(QDataStream& in, std::vector<T>& values) {
  quint32 count = 0;
  in >> count;
  // Each value takes at least four bytes: a count beyond what is left is no count this wrote.
  if (in.status() != QDataStream::Ok || count > in.device()->bytesAvailable() / 4) return false;
  values.resize(count);
  for (T& value : values) in >> value;
  return true;
}

void WriteFigure(QDataStream& out, const Figure& figure) {
  out << QByteArray::fromStdString(figure.name) << figure.base_x << figure.base_y << figure.z
      << figure.height << figure.is_cylinder << figure.radius << figure.is_background_details
      << figure.is_explosion;
  WriteNumbers(out, figure.point_x);
  WriteNumbers(out, figure.point_y);
  WriteNumbers(out, figure.handles);
  out << quint32(figure.items.size());
  for (const AttachedItem& item : figure.items) WriteItem(out, item);
}

bool ReadFigure(QDataStream& in, Figure& figure) {
  QByteArray name;
  in >> name >> figure.base_x >> figure.base_y >> figure.z >> figure.height >> figure.is_cylinder >>
      figure.radius >> figure.is_background_details >> figure.is_explosion;
  figure.name = name.toStdString();
  // The x and y offsets are parallel arrays indexed by corner, so differing lengths are refused.
  if (!ReadNumbers(in, figure.point_x) || !ReadNumbers(in, figure.point_y) ||
      !ReadNumbers(in, figure.handles) || figure.point_x.size() != figure.point_y.size()) {
    return false;
  }
  quint32 items = 0;
  in >> items;
  // Read one by one: a count that the bytes do not hold ends at their end, not in a large block.
  for (quint32 k = 0; k < items && in.status() == QDataStream::Ok; ++k) {
    // On failure the half-read item stays in `figure`; the caller then drops the whole list.
    ReadItem(in, figure.items.emplace_back());
  }
  return in.status() == QDataStream::Ok;
}

// Places on the surface are widget positions: within Qt's largest widget size either way.
constexpr int kSurfaceLimit = 16777215;

bool OnSurface(QPoint place) {
  return place.x() >= -kSurfaceLimit && place.x() <= kSurfaceLimit && place.y() >= -kSurfaceLimit &&
         place.y() <= kSurfaceLimit;
}

// Whether figures read back are ones this model can hold: a figure's handles and corner points go
// together, its items carry the surface names of their places, an area a phase.
bool Consistent(const std::vector<Figure>& figures) {
  int details = 0;
  for (size_t i = 0; i < figures.size(); ++i) {
    const Figure& figure = figures[i];
    const int f = static_cast<int>(i);
    if (figure.PointCount() > kMaxPointCount) return false;
    // At most one figure may hold the background details, and it has neither corners nor handles,
    // so the handle count rule below does not apply to it.
    if (figure.is_background_details) {
      if (++details > 1 || figure.is_explosion || figure.PointCount() != 0 ||
          !figure.handles.empty()) {
        return false;
      }
    } else if (static_cast<int>(figure.handles.size()) != figure.PointCount() + 1 ||
               !std::all_of(figure.handles.begin(), figure.handles.end(), OnSurface)) {
      return false;
    }
    for (int k = 0; k < figure.ImageCount(); ++k) {
      const AttachedItem& item = figure.items[size_t(k)];
      // Surface names are derived from figure and item index, and item_index_ finds items by them.
      // A name that disagreed with its place could clash with another item's and send lookups to
      // the wrong one.
      const QString name = figure.is_explosion ? ExplosionName(f, k) : PictureName(f, k);
      if (item.control_name != name || item.phase < 0 || item.phase > 3 ||
          !OnSurface(item.top_left)) {
        return false;
      }
    }
  }
  return true;
}

// Whether the reference figure read back is the first figure with handles (or -1 without one).
bool IsFirstPoly(const std::vector<Figure>& figures, qint32 reference) {
  const auto first = std::find_if(figures.begin(), figures.end(),
                                  [](const Figure& figure) { return figure.IsPoly(); });
  return reference == (first == figures.end() ? -1 : qint32(first - figures.begin()));
}

}  // namespace

// `reason` may be null and is written only on failure, so a caller sharing one string between
// calls must clear it itself.
QImage ReadPictureFile(const QString& path, QString* reason) {
  // Opened as a regular file first: a FIFO would keep the reader waiting.
  QFile file;
  QString why;
  if (!OpenRegularFile(file, path, why)) {
    if (reason) *reason = why;
    return QImage();
  }
  QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
  QImage picture = reader.read();
  if (picture.isNull() && reason) *reason = reader.errorString();
  return picture;
}

CreationModel::CreationModel(QObject* parent)
    : QObject(parent), undo_stack_(new QUndoStack(this)) {}

CreationModel::~CreationModel() = default;

bool CreationModel::HasBackgroundDetails() const {
  for (const Figure& figure : figures_) {
    if (figure.is_background_details) return true;
  }
  return false;
}

QString CreationModel::ReferenceHandleName() const {
  return reference_figure_ < 0 ? QString() : HandleName(reference_figure_, 0);
}

std::optional<QPoint> CreationModel::ReferenceHandle() const {
  if (reference_figure_ < 0) return std::nullopt;
  const Figure& figure = FigureAt(reference_figure_);
  if (figure.handles.empty()) return std::nullopt;
  return figure.handles.front();
}

std::optional<std::pair<int, int>> CreationModel::FindItem(const QString& control_name) const {
  const auto it = item_index_.constFind(control_name);
  if (it == item_index_.constEnd()) return std::nullopt;
  return *it;
}

QImage CreationModel::PictureOf(int f, int k) const { return pictures_[size_t(f)][size_t(k)]; }

// An area has no picture to measure: its side is worked out from the current scale on each call,
// so it changes with SetScale while its top-left corner stays.
QRect CreationModel::ItemRect(int f, int k) const {
  const AttachedItem& item = ItemAt(f, k);
  if (FigureAt(f).is_explosion) {
    const int side = ExplosionSide(scale_);
    return QRect(item.top_left, QSize(side, side));
  }
  return QRect(item.top_left, pictures_[size_t(f)][size_t(k)].size());
}

std::optional<QRect> CreationModel::ItemRect(const QString& control_name) const {
  const std::optional<std::pair<int, int>> found = FindItem(control_name);
  if (!found) return std::nullopt;
  return ItemRect(found->first, found->second);
}

void CreationModel::AppendFigure(Figure figure) {
  const int f = FigureCount();
  // Tested before the move below empties `figure`. Figures are only appended, so the first one
  // with handles keeps the role while it exists.
  if (figure.IsPoly() && reference_figure_ < 0) reference_figure_ = f;
  figures_.push_back(std::move(figure));
  // Makes one null picture per item, so pictures_ has the same shape as the figure's items from
  // the start.
  pictures_.emplace_back(figures_.back().items.size());
  for (size_t k = 0; k < figures_.back().items.size(); ++k) {
    item_index_.insert(figures_.back().items[k].control_name, {f, static_cast<int>(k)});
  }
  emit FigureAdded(f);
}

void CreationModel::RemoveLastFigure() {
  if (figures_.empty()) return;
  const int f = FigureCount() - 1;
  // The names must leave the index while the items still exist, before pop_back destroys them.
  for (const AttachedItem& item : figures_.back().items) item_index_.remove(item.control_name);
  pictures_.pop_back();
  // The reference is the first figure with handles; if it is also the last figure, no other has
  // handles and -1 is right.
  if (reference_figure_ == f) reference_figure_ = -1;
  figures_.pop_back();
  emit FigureRemoved(f);
}

// The snapshot's own items are ignored, since putting them back could leave them out of step with
// pictures_ and item_index_. The reference figure is not worked out again, so the new record must
// have handles exactly if the old one did.
void CreationModel::SetFigure(int f, const Figure& figure) {
  // The items keep their own steps: a figure's record and handles are put, its items stay.
  Figure& target = Mutable(f);
  std::vector<AttachedItem> items = std::move(target.items);
  target = figure;
  target.items = std::move(items);
  emit FigureChanged(f);
}

void CreationModel::MoveHandle(int f, int n, QPoint top_left) {
  Figure& figure = Mutable(f);
  if (n < 0 || n >= static_cast<int>(figure.handles.size())) return;
  // Stored before the read-back, so the offsets come from the new place. If this is the base
  // handle of the reference figure, ReferenceHandle() returns the moved place too.
  figure.handles[size_t(n)] = top_left;
  const std::vector<QPoint>& handles = figure.handles;
  // n - 1 turns a handle number into a corner row: handle 3 is row 2, and the base handle becomes
  // -1.
  const std::vector<int> rows = ReadBackFigure(figure, n - 1, handles.front(), ReferenceHandle(),
                                               [&](int corner) -> std::optional<QPoint> {
                                                 if (corner >= static_cast<int>(handles.size()))
                                                   return std::nullopt;
                                                 return handles[size_t(corner)];
                                               });
  emit HandleMoved(f, n, top_left, rows);
}

void CreationModel::AttachItem(int f, AttachedItem item, const QImage& picture) {
  Figure& figure = Mutable(f);
  // Taken before the push, so the count is the new item's index. The index entry is also made
  // first, because the item is moved from afterwards.
  const int k = figure.ImageCount();
  item_index_.insert(item.control_name, {f, k});
  pictures_[size_t(f)].push_back(picture);
  figure.items.push_back(std::move(item));
  emit ItemAttached(f, k);
}

// Removes only the last item, so the indices and derived names of the others stay valid.
void CreationModel::DetachLastItem(int f) {
  std::vector<AttachedItem>& items = Mutable(f).items;
  if (items.empty()) return;
  const int k = static_cast<int>(items.size()) - 1;
  item_index_.remove(items.back().control_name);
  pictures_[size_t(f)].pop_back();
  items.pop_back();
  emit ItemDetached(f, k);
}

void CreationModel::MoveItem(int f, int k, QPoint top_left) {
  Mutable(f).items[size_t(k)].top_left = top_left;
  emit ItemMoved(f, k, top_left);
}

// The surface name and place are left alone, so the index needs no update; ItemRect takes its size
// from the new picture.
void CreationModel::SetPicture(int f, int k, const QString& file, const std::string& image_name,
                               const QImage& picture) {
  AttachedItem& item = Mutable(f).items[size_t(k)];
  item.file = file;
  item.image_name = image_name;
  pictures_[size_t(f)][size_t(k)] = picture;
  emit PictureReplaced(f, k);
}

void CreationModel::SetPhase(int f, int k, int phase) {
  AttachedItem& item = Mutable(f).items[size_t(k)];
  item.phase = phase;
  // The clamp keeps the table index within 0 to 3.
  item.image_name = kExplosionPhases[std::clamp(phase, 0, 3)];
  emit PhaseChanged(f, k);
}

void CreationModel::SetSeeThrough(int f, int k, bool see_through) {
  Mutable(f).items[size_t(k)].see_through = see_through;
  emit SeeThroughChanged(f, k);
}

void CreationModel::SetSketch(const QString& file, const QImage& picture) {
  sketch_file_ = file;
  sketch_picture_ = picture;
  sketch_loaded_ = true;
  emit SketchChanged();
}

void CreationModel::MoveSketch(QPoint top_left) {
  sketch_place_ = top_left;
  emit SketchMoved(top_left);
}

void CreationModel::SetScale(int32_t scale) {
  // An unchanged scale sends no signal, which spares listeners a needless update.
  if (scale == scale_) return;
  scale_ = scale;
  emit ScaleChanged(scale);
}

// Rebuilds the whole index after a load; the other changes keep it up to date entry by entry.
void CreationModel::IndexItems() {
  item_index_.clear();
  for (size_t f = 0; f < figures_.size(); ++f) {
    for (size_t k = 0; k < figures_[f].items.size(); ++k) {
      item_index_.insert(figures_[f].items[k].control_name,
                         {static_cast<int>(f), static_cast<int>(k)});
    }
  }
}

QByteArray CreationModel::Serialise() const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Pins the encoding of Qt's own types, so the bytes do not depend on the Qt release that runs.
  // Deserialise must set the same version.
  out.setVersion(QDataStream::Qt_6_0);
  out << QByteArray(kSerialMark) << kSerialVersion;
  out << quint32(figures_.size());
  for (const Figure& figure : figures_) WriteFigure(out, figure);
  out << qint32(reference_figure_) << sketch_loaded_ << sketch_file_ << sketch_place_ << scale_;
  return bytes;
}

bool CreationModel::Deserialise(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  QByteArray mark;
  qint32 version = 0;
  in >> mark >> version;
  if (mark != kSerialMark || version != kSerialVersion) return false;
  quint32 count = 0;
  in >> count;
  std::vector<Figure> figures;
  // Stops at the first figure that fails, so a wrong count ends where the bytes do instead of
  // reserving memory for it.
  for (quint32 f = 0; f < count; ++f) {
    if (in.status() != QDataStream::Ok || !ReadFigure(in, figures.emplace_back())) return false;
  }
  qint32 reference = -1;
  bool sketch_loaded = false;
  QString sketch_file;
  QPoint sketch_place;
  int32_t scale = 1;
  in >> reference >> sketch_loaded >> sketch_file >> sketch_place >> scale;
  // The last gate before the model is touched: everything so far is in locals, so returning false
  // leaves the old object and its undo steps whole. Bytes left over after the scale are refused
  // too.
  if (in.status() != QDataStream::Ok || !in.atEnd() || !Consistent(figures) ||
      !IsFirstPoly(figures, reference) || !ReadScale(std::to_string(scale)) ||
      !OnSurface(sketch_place)) {
    return false;
  }

  // The old commands hold figure indices and snapshots of the object being replaced, so none may
  // be run on the new one.
  undo_stack_->clear();
  figures_ = std::move(figures);
  reference_figure_ = reference;
  pictures_.clear();
  for (const Figure& figure : figures_) {
    std::vector<QImage>& pictures = pictures_.emplace_back();
    for (const AttachedItem& item : figure.items) {
      // An area or an unreadable file still adds a null picture, which keeps pictures_ aligned
      // with the items by index.
      pictures.push_back(item.file.isEmpty() ? QImage() : ReadPictureFile(item.file));
    }
  }
  IndexItems();
  sketch_loaded_ = sketch_loaded;
  sketch_file_ = sketch_file;
  sketch_picture_ = sketch_file.isEmpty() ? QImage() : ReadPictureFile(sketch_file);
  sketch_place_ = sketch_place;
  scale_ = scale;
  // Sent last, once figures, pictures, index, sketch and scale agree; the fields are set directly,
  // so no ScaleChanged or SketchChanged comes before it.
  emit Replaced();
  return true;
}

}  // namespace vesk
