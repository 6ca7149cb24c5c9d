#include "library/package_list_model.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QThread>
#include <algorithm>

#include "shared/ui_texts.h"

namespace vesk {

QMimeData* PackageMimeData(const QStringList& text_paths) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kPackageMimeType), text_paths.join(QLatin1Char('\n')).toUtf8());
  return data;
}

QStringList PackagesOfMimeData(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kPackageMimeType))) return {};
  return QString::fromUtf8(data->data(QString::fromLatin1(kPackageMimeType)))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

PackageFailureTexts DefaultFailureTexts() {
  const PackageLibraryTexts texts = PackageLibraryTextsFor(Language::kEnglish);
  return {texts.no_header, texts.no_picture};
}

PackageListModel::PackageListModel(QObject* parent)
    : QAbstractListModel(parent), watcher_(new FileWatcher(this)) {
  // Reading pictures is the work: as many threads as the machine has cores.
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
  connect(watcher_, &FileWatcher::FilesChanged, this, [this](const QStringList& files) {
    for (const QString& file : files) changed_files_.insert(file);
    Rescan();
  });
  connect(watcher_, &FileWatcher::FoldersChanged, this, [this] { Rescan(); });
}

PackageListModel::~PackageListModel() {
  generation_->fetch_add(1);
  pool_.clear();
  pool_.waitForDone();
}

void PackageListModel::SetFolder(const QString& folder) {
  const QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
  if (cleaned == folder_ && scan_serial_ > 0) return;
  folder_ = cleaned;
  // What was under way for the folder before is not wanted any more.
  generation_->fetch_add(1);
  pool_.clear();
  pending_reads_ = 0;
  scanning_ = false;
  scan_again_ = false;
  changed_files_.clear();
  watcher_->Stop();
  if (!entries_.empty()) {
    beginResetModel();
    entries_.clear();
    rows_.clear();
    endResetModel();
  }
  StartScan();
}

void PackageListModel::Rescan() {
  if (scanning_) {
    scan_again_ = true;
    return;
  }
  StartScan();
}

void PackageListModel::PackageWritten(const QString& base_path) {
  if (folder_.isEmpty()) return;
  const QString folder = QDir::cleanPath(QFileInfo(base_path).absolutePath());
  if (folder != folder_ && !folder.startsWith(folder_ + QLatin1Char('/'))) return;
  for (const char* extension : {".txt", ".bmp"}) {
    changed_files_.insert(QDir::cleanPath(base_path + QLatin1String(extension)));
  }
  Rescan();
}

void PackageListModel::StartScan() {
  scanning_ = true;
  scan_again_ = false;
  forced_files_ = std::move(changed_files_);
  changed_files_.clear();
  const quint64 serial = ++scan_serial_;
  const QString folder = folder_;
  pool_.start([this, serial, folder] {
    PackageScan scan = ScanPackageFolder(folder);
    QStringList files;
    files.reserve(static_cast<qsizetype>(scan.packages.size()) * 2);
    for (const FoundPackage& package : scan.packages) {
      files.push_back(package.text_path);
      if (!package.picture_path.isEmpty()) files.push_back(package.picture_path);
    }
    FileWatcher::Plan plan = FileWatcher::PlanWatch(files, scan.folders);
    QMetaObject::invokeMethod(
        this,
        [this, serial, scan = std::move(scan), plan = std::move(plan)]() mutable {
          TakeScan(serial, std::move(scan), std::move(plan));
        },
        Qt::QueuedConnection);
  });
}

void PackageListModel::TakeScan(quint64 scan_serial, PackageScan scan, FileWatcher::Plan plan) {
  if (scan_serial != scan_serial_) return;  // a scan of a folder set before
  scanning_ = false;
  QHash<QString, const FoundPackage*> found;
  found.reserve(static_cast<qsizetype>(scan.packages.size()));
  for (const FoundPackage& package : scan.packages) found.insert(package.text_path, &package);

  // Packages gone from the disk leave the list.
  for (int row = static_cast<int>(entries_.size()) - 1; row >= 0; --row) {
    if (found.contains(entries_[static_cast<size_t>(row)].found.text_path)) continue;
    beginRemoveRows(QModelIndex(), row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
  }
  rows_.clear();
  for (size_t row = 0; row < entries_.size(); ++row) {
    rows_.insert(entries_[row].found.text_path, static_cast<int>(row));
  }
  // Changed packages are read again; until then they show what they showed.
  for (Entry& entry : entries_) {
    const FoundPackage& now = *found.value(entry.found.text_path);
    const bool forced = forced_files_.contains(now.text_path) ||
                        (!now.picture_path.isEmpty() && forced_files_.contains(now.picture_path));
    const bool changed = !now.SameFilesAs(entry.found) || forced;
    entry.found = now;
    if (changed) StartRead(entry);
  }
  // New packages come at the end, pending, and are read.
  std::vector<const FoundPackage*> added;
  for (const FoundPackage& package : scan.packages) {
    if (!rows_.contains(package.text_path)) added.push_back(&package);
  }
  if (!added.empty()) {
    const int first = static_cast<int>(entries_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
    for (const FoundPackage* package : added) {
      rows_.insert(package->text_path, static_cast<int>(entries_.size()));
      entries_.push_back(Entry{*package, {}, kPending, 0});
    }
    endInsertRows();
    for (size_t row = static_cast<size_t>(first); row < entries_.size(); ++row) {
      StartRead(entries_[row]);
    }
  }
  forced_files_.clear();
  watcher_->Watch(std::move(plan));
  emit Scanned();
  if (scan_again_) {
    StartScan();
  } else if (pending_reads_ == 0) {
    emit Idle();
  }
}

void PackageListModel::StartRead(Entry& entry) {
  entry.read_serial = ++read_serial_;
  ++pending_reads_;
  const quint64 generation = generation_->load();
  pool_.start([this, generation, found = entry.found, serial = entry.read_serial,
               texts = failure_texts_, current = generation_] {
    if (current->load() != generation) return;
    PackageSummary summary = ReadPackageSummary(found, texts);
    QMetaObject::invokeMethod(
        this,
        [this, generation, path = found.text_path, serial, summary = std::move(summary)]() mutable {
          TakeRead(generation, path, serial, std::move(summary));
        },
        Qt::QueuedConnection);
  });
}

void PackageListModel::TakeRead(quint64 generation, const QString& text_path, quint64 read_serial,
                                PackageSummary summary) {
  if (generation != generation_->load()) return;
  --pending_reads_;
  const auto row = rows_.constFind(text_path);
  if (row != rows_.constEnd()) {
    Entry& entry = entries_[static_cast<size_t>(*row)];
    if (entry.read_serial == read_serial) {
      entry.state = summary.Ok() ? kReady : kFailed;
      entry.summary = std::move(summary);
      const QModelIndex changed = index(*row);
      emit dataChanged(changed, changed);
    }
  }
  if (pending_reads_ == 0 && !scanning_) emit Idle();
}

int PackageListModel::RowOf(const QString& text_path) const { return rows_.value(text_path, -1); }

int PackageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant PackageListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(entries_.size())) return {};
  const Entry& entry = entries_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case kNameRole:
      return entry.found.name;
    case Qt::ToolTipRole:
      return entry.state == kFailed ? entry.summary.failure
                                    : QDir::toNativeSeparators(entry.found.text_path);
    case Qt::DecorationRole:
    case kThumbnailRole:
      return entry.summary.thumbnail;
    case kTextPathRole:
      return entry.found.text_path;
    case kFolderRole:
      return entry.found.folder;
    case kRelativeFolderRole:
      return entry.found.relative_folder;
    case kModifiedRole:
      return entry.found.modified;
    case kStateRole:
      return entry.state;
    case kFailureRole:
      return entry.summary.failure;
    case kPictureSizeRole:
      return entry.summary.picture_size;
    case kFigureCountRole:
      return entry.summary.figures;
    case kTileCountRole:
      return entry.summary.tiles;
    default:
      return {};
  }
}

Qt::ItemFlags PackageListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList PackageListModel::mimeTypes() const { return {QString::fromLatin1(kPackageMimeType)}; }

QMimeData* PackageListModel::mimeData(const QModelIndexList& indexes) const {
  QStringList paths;
  for (const QModelIndex& index : indexes) {
    const QString path = data(index, kTextPathRole).toString();
    if (!path.isEmpty() && !paths.contains(path)) paths.push_back(path);
  }
  return paths.isEmpty() ? nullptr : PackageMimeData(paths);
}

}  // namespace vesk
