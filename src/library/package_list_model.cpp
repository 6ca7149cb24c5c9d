/*
 * Keeps the list of packages in a folder in step with the disk, doing the slow work on other
 * threads. A scan on the pool finds the packages and TakeScan merges them into the entries; each
 * new or changed one is then read on the pool, and TakeRead stores its summary. The same scan task
 * plans the file watch, whose reports lead to the next scan. Entries, rows and counters are
 * changed on the model's own thread, which results reach through queued calls. Serials and a
 * generation number let late results be recognised and dropped.
 */
#include "library/package_list_model.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QThread>
#include <algorithm>

#include "shared/ui_texts.h"

namespace vesk {
namespace {

// The priorities of the pool's tasks.
constexpr int kInTurn = 0;
// The pool starts waiting tasks with a higher number first.
constexpr int kFirst = 1;

}  // namespace

// The paths travel as UTF-8 text, one to a line, and PackagesOfMimeData splits them again at the
// line breaks. The caller owns the result.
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

PackageListModel::PackageListModel(QObject* parent) : QAbstractListModel(parent) {
  // Reading pictures is the work: as many threads as the machine has cores.
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
  // The watch of thousands of files is set up on a thread of its own, sparing the window's; the
  // watcher is made there, so that all of it lives there.
  watch_thread_.setObjectName(QStringLiteral("PackageWatch"));
  watch_thread_.start();
  QObject maker;
  maker.moveToThread(&watch_thread_);
  // The call blocks until the watch thread has run it, so the thread has to be started before, and
  // watcher_ is set by the time the connections below use it.
  QMetaObject::invokeMethod(
      &maker, [this] { watcher_ = new FileWatcher; }, Qt::BlockingQueuedConnection);
  // The model is the receiver, so this runs on its thread although the watcher lives on another,
  // and changed_files_ needs no lock.
  connect(watcher_, &FileWatcher::FilesChanged, this, [this](const QStringList& files) {
    for (const QString& file : files) changed_files_.insert(file);
    Rescan();
  });
  // A folder's change names no file; the scan itself finds what came, went or differs.
  connect(watcher_, &FileWatcher::FoldersChanged, this, [this] { Rescan(); });
}

PackageListModel::~PackageListModel() {
  // Reads that have not begun their work see the new generation and return at once. The pool has
  // to be done before the watcher goes, because a scan task still posts calls to the watcher and
  // to this object.
  generation_->fetch_add(1);
  pool_.clear();
  pool_.waitForDone();
  FileWatcher* watcher = watcher_;
  // Deleted on its thread, after what was queued for it there.
  QMetaObject::invokeMethod(
      watcher, [watcher] { delete watcher; }, Qt::BlockingQueuedConnection);
  // Only after the deletion: a thread that had left its event loop would not run the blocking call
  // above.
  watch_thread_.quit();
  watch_thread_.wait();
}

void PackageListModel::SetFolder(const QString& folder) {
  const QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
  // Before the first scan the serial is 0, so a first call goes through even with an empty folder,
  // which equals the initial one.
  if (cleaned == folder_ && scan_serial_ > 0) return;
  folder_ = cleaned;
  // What was under way for the folder before is not wanted any more.
  generation_->fetch_add(1);
  // Scan serials begin at 1, so 0 matches none, and a scan still running for the former folder
  // sets no watch.
  latest_scan_->store(0);
  pool_.clear();
  // TakeRead drops results of an older generation before it counts down, so the count has to be
  // cleared here or it would stay above zero.
  pending_reads_ = 0;
  scanning_ = false;
  scan_again_ = false;
  changed_files_.clear();
  FileWatcher* watcher = watcher_;
  // Queued on the watcher's thread, and so ahead of the Watch call that the scan started below
  // will post.
  QMetaObject::invokeMethod(watcher, [watcher] { watcher->Stop(); });
  if (!entries_.empty()) {
    beginResetModel();
    entries_.clear();
    rows_.clear();
    endResetModel();
  }
  StartScan();
}

void PackageListModel::Rescan() {
  // One scan at a time: three calls during a scan set the same flag and lead to one further scan,
  // which TakeScan starts.
  if (scanning_) {
    scan_again_ = true;
    return;
  }
  StartScan();
}

void PackageListModel::PackageWritten(const QString& base_path) {
  if (folder_.isEmpty()) return;
  const QString folder = QDir::cleanPath(QFileInfo(base_path).absolutePath());
  // The slash keeps out neighbours with a like name: for "C:/objects", "C:/objects/sub/tree"
  // belongs to it and "C:/objects2/tree" does not.
  if (folder != folder_ && !folder.startsWith(folder_ + QLatin1Char('/'))) return;
  for (const char* extension : {".txt", ".bmp"}) {
    // Naming both files forces a new read even when their sizes and times look the same as before.
    changed_files_.insert(QDir::cleanPath(base_path + QLatin1String(extension)));
  }
  Rescan();
}

void PackageListModel::StartScan() {
  scanning_ = true;
  watch_pending_ = true;
  scan_again_ = false;
  // The names gathered so far belong to this scan. Those that come in while it runs collect in
  // changed_files_ for the next one.
  forced_files_ = std::move(changed_files_);
  changed_files_.clear();
  const quint64 serial = ++scan_serial_;
  const QString folder = folder_;
  // The atomic copy is what the pool and the watch thread compare with; scan_serial_ itself stays
  // with the model's thread.
  latest_scan_->store(serial);
  // A scan goes before the reads waiting: a package written now shows without waiting for them.
  pool_.start(
      [this, serial, folder, latest = latest_scan_, watcher = watcher_] {
        PackageScan scan = ScanPackageFolder(folder);
        QStringList files;
        files.reserve(static_cast<qsizetype>(scan.packages.size()) * 2);
        for (const FoundPackage& package : scan.packages) {
          files.push_back(package.text_path);
          if (!package.picture_path.isEmpty()) files.push_back(package.picture_path);
        }
        const QStringList folders = scan.folders;
        // Copied before the scan is moved into the queued call below, as the comparison after the
        // plan still needs it.
        std::vector<FoundPackage> seen = scan.packages;
        // The list first, then the watch: the packages show before their files are looked at again.
        QMetaObject::invokeMethod(
            this,
            [this, serial, scan = std::move(scan)]() mutable { TakeScan(serial, std::move(scan)); },
            Qt::QueuedConnection);
        FileWatcher::Plan plan = FileWatcher::PlanWatch(files, folders);
        // A file changed between the scan and the plan counts as changed.
        QStringList changed;
        for (const FoundPackage& package : seen) {
          const auto differs = [&](const QString& path, qint64 size) {
            const auto state = plan.states.constFind(QFileInfo(path).absoluteFilePath());
            // One time stands for both files, so only a later one counts: with a package time of
            // 150, a picture of 100 is unchanged and one of 160 is changed. A file without a state
            // in the plan is not reported.
            return state != plan.states.constEnd() &&
                   (state->size != size || state->modified > package.modified);
          };
          if (differs(package.text_path, package.text_size)) changed << package.text_path;
          if (!package.picture_path.isEmpty() &&
              differs(package.picture_path, package.picture_size)) {
            changed << package.picture_path;
          }
        }
        QMetaObject::invokeMethod(watcher, [this, watcher, serial, latest, changed,
                                            plan = std::move(plan)]() mutable {
          // A later scan, or another folder, has its own watch.
          if (latest->load() != serial) return;
          watcher->Watch(std::move(plan));
          QMetaObject::invokeMethod(
              this, [this, serial, changed] { TakeWatch(serial, changed); }, Qt::QueuedConnection);
          // A file changed between the plan and the watch is told now.
          watcher->CheckNow();
        });
      },
      kFirst);
}

void PackageListModel::TakeScan(quint64 scan_serial, PackageScan scan) {
  // Drops it before any state is touched, as scanning_ now speaks for the newer scan.
  if (scan_serial != scan_serial_) return;  // a scan of a folder set before
  scanning_ = false;
  // After the folder's first scan, what changed is read before what is still waiting.
  const int read_priority = entries_.empty() ? kInTurn : kFirst;
  // The pointers lead into scan.packages, which must not change until the merge is done.
  QHash<QString, const FoundPackage*> found;
  found.reserve(static_cast<qsizetype>(scan.packages.size()));
  for (const FoundPackage& package : scan.packages) found.insert(package.text_path, &package);

  // Packages gone from the disk leave the list.
  for (int row = static_cast<int>(entries_.size()) - 1; row >= 0; --row) {
    if (found.contains(entries_[static_cast<size_t>(row)].found.text_path)) continue;
    // Going from the last row to the first keeps the numbers of the rows still to be checked valid
    // after an erase.
    beginRemoveRows(QModelIndex(), row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
  }
  // Erasing has shifted the rows behind it, so the path lookup is built anew before it is used for
  // finding new packages.
  rows_.clear();
  for (size_t row = 0; row < entries_.size(); ++row) {
    rows_.insert(entries_[row].found.text_path, static_cast<int>(row));
  }
  // Changed packages are read again; until then they show what they showed.
  for (Entry& entry : entries_) {
    // Not null here, because entries without a found package were removed above.
    const FoundPackage& now = *found.value(entry.found.text_path);
    const bool forced = forced_files_.contains(now.text_path) ||
                        (!now.picture_path.isEmpty() && forced_files_.contains(now.picture_path));
    const bool changed = !now.SameFilesAs(entry.found) || forced;
    entry.found = now;
    // After entry.found is replaced, since StartRead hands the pool a copy of it.
    if (changed) StartRead(entry, read_priority);
  }
  // New packages come at the end, pending, and are read.
  std::vector<const FoundPackage*> added;
  for (const FoundPackage& package : scan.packages) {
    if (!rows_.contains(package.text_path)) added.push_back(&package);
  }
  if (!added.empty()) {
    const int first = static_cast<int>(entries_.size());
    // The last row is inclusive: with 5 entries and 2 added, rows 5 to 6. An empty insertion would
    // give 5 to 4, hence the check above.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
    for (const FoundPackage* package : added) {
      rows_.insert(package->text_path, static_cast<int>(entries_.size()));
      entries_.push_back(Entry{*package, {}, kPending, 0});
    }
    endInsertRows();
    for (size_t row = static_cast<size_t>(first); row < entries_.size(); ++row) {
      StartRead(entries_[row], read_priority);
    }
  }
  forced_files_.clear();
  emit Scanned();
  if (scan_again_) {
    // Idle is held back, as the changes noted during this scan are still to be looked at.
    StartScan();
  } else if (!IsBusy()) {
    emit Idle();
  }
}

void PackageListModel::TakeWatch(quint64 scan_serial, const QStringList& changed) {
  if (scan_serial != scan_serial_) return;
  watch_pending_ = false;
  if (!changed.isEmpty()) {
    // Noted before the rescan, so that StartScan takes them as forced files and they are read
    // again.
    for (const QString& file : changed) changed_files_.insert(file);
    Rescan();
  }
  if (!IsBusy()) emit Idle();
}

void PackageListModel::StartRead(Entry& entry, int priority) {
  // The newest serial marks the one read whose result this entry will accept.
  entry.read_serial = ++read_serial_;
  ++pending_reads_;
  const quint64 generation = generation_->load();
  // The task gets copies of all it needs, because entries can move or vanish on the model's thread
  // while it runs.
  pool_.start(
      [this, generation, found = entry.found, serial = entry.read_serial, texts = failure_texts_,
       current = generation_] {
        if (current->load() != generation) return;
        PackageSummary summary = ReadPackageSummary(found, texts);
        QMetaObject::invokeMethod(
            this,
            [this, generation, path = found.text_path, serial,
             summary = std::move(summary)]() mutable {
              TakeRead(generation, path, serial, std::move(summary));
            },
            Qt::QueuedConnection);
      },
      priority);
}

void PackageListModel::TakeRead(quint64 generation, const QString& text_path, quint64 read_serial,
                                PackageSummary summary) {
  if (generation != generation_->load()) return;
  // Counted down for each read of this generation, even if its package has left the list or a
  // newer read replaced it; otherwise the model would not become idle.
  --pending_reads_;
  // Looked up by path, since the row may have shifted while the read ran.
  const auto row = rows_.constFind(text_path);
  if (row != rows_.constEnd()) {
    Entry& entry = entries_[static_cast<size_t>(*row)];
    // If reads 7 and 9 were started for one package, the entry holds 9, and the result of 7 is
    // dropped whichever comes first.
    if (entry.read_serial == read_serial) {
      entry.state = summary.Ok() ? kReady : kFailed;
      entry.summary = std::move(summary);
      const QModelIndex changed = index(*row);
      emit dataChanged(changed, changed);
    }
  }
  if (!IsBusy()) emit Idle();
}

int PackageListModel::RowOf(const QString& text_path) const { return rows_.value(text_path, -1); }

int PackageListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: entries have no children.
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
      // Null for a package not read yet, which makes the delegate paint its placeholder. During a
      // repeated read it is still the former picture.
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
    // Several indexes may name the same package; its path is carried once.
    if (!path.isEmpty() && !paths.contains(path)) paths.push_back(path);
  }
  // Null tells the list view that there is nothing to drag.
  return paths.isEmpty() ? nullptr : PackageMimeData(paths);
}

}  // namespace vesk
