/*
 * Turns the system's raw notices about files and folders into settled, compared reports. A plan
 * records a state for each followed file; every notice only restarts one timer, and when it runs
 * out CheckNow compares the disk with those states, stores what it finds and emits the
 * differences. The stored states also decide which files are handed to the system's watch, so they
 * must be brought up to date before WatchExistingFiles runs.
 */
#include "platform/file_watcher.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/file_access.h"

namespace vesk {

FileWatcher::FileWatcher(QObject* parent, int settle_milliseconds) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(settle_milliseconds);
  connect(&settle_, &QTimer::timeout, this, &FileWatcher::CheckNow);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Noticed(); });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
    changed_folders_.insert(folder);
    Noticed();
  });
}

// A missing path or a folder gives the default state (not existing, size -1), so creation and
// removal show up as plain inequality with the state stored before.
FileWatcher::FileState FileWatcher::StateOf(const QString& path) {
  const QFileInfo info(path);
  FileState state;
  if (!info.exists() || info.isDir()) return state;
  state.exists = true;
  state.size = info.size();
  state.modified = info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
  state.meta_changed = info.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();
#ifndef _WIN32
  struct stat identity {};
  if (::stat(NativePathBytes(path).constData(), &identity) == 0) {
    state.device = static_cast<quint64>(identity.st_dev);
    state.inode = static_cast<quint64>(identity.st_ino);
  }
#endif
  return state;
}

FileWatcher::Plan FileWatcher::PlanWatch(const QStringList& files, const QStringList& folders) {
  Plan plan;
  QSet<QString> all_folders;
  for (const QString& file : files) {
    const QString path = QFileInfo(file).absoluteFilePath();
    // Paths are compared in absolute form, so a file listed twice, or once relative and once
    // absolute, is followed and reported once.
    if (plan.states.contains(path)) continue;
    plan.order.push_back(path);
    plan.states.insert(path, StateOf(path));
    all_folders.insert(QFileInfo(path).absolutePath());
  }
  for (const QString& folder : folders) all_folders.insert(QDir(folder).absolutePath());
  for (const QString& folder : all_folders) {
    if (QFileInfo(folder).isDir()) plan.folders.insert(folder);
  }
  return plan;
}

void FileWatcher::Watch(const QStringList& files, const QStringList& folders) {
  Watch(PlanWatch(files, folders));
}

void FileWatcher::Watch(Plan plan) {
  Stop();
  order_ = std::move(plan.order);
  states_ = std::move(plan.states);
  folders_ = std::move(plan.folders);
  if (!folders_.isEmpty()) watcher_.addPaths(QStringList(folders_.begin(), folders_.end()));
  WatchExistingFiles();
}

void FileWatcher::Stop() {
  // A check still pending for the old set must not run against the new one.
  settle_.stop();
  const QStringList watched = watcher_.files() + watcher_.directories();
  if (!watched.isEmpty()) watcher_.removePaths(watched);
  order_.clear();
  states_.clear();
  folders_.clear();
  changed_folders_.clear();
}

void FileWatcher::Acknowledge(const QString& file) {
  const QString path = QFileInfo(file).absoluteFilePath();
  auto found = states_.find(path);
  if (found != states_.end()) *found = StateOf(path);
  WatchExistingFiles();
}

// Starting a running timer begins its interval again: with 300 ms, notices at 0, 100 and 250 ms
// lead to one check at about 550 ms.
void FileWatcher::Noticed() { settle_.start(); }

void FileWatcher::WatchExistingFiles() {
  const QStringList watched = watcher_.files();
  const QSet<QString> watched_set(watched.begin(), watched.end());
  QStringList missing;
  for (const QString& path : order_) {
    if (!watched_set.contains(path) && states_.value(path).exists) missing.push_back(path);
  }
  if (!missing.isEmpty()) watcher_.addPaths(missing);
}

void FileWatcher::CheckNow() {
  settle_.stop();
  QStringList changed;
  for (const QString& path : order_) {
    FileState& seen = states_[path];
    const FileState now = StateOf(path);
    if (now == seen) continue;
    // Stored before anything is emitted, so the same change is not reported again by the next
    // check.
    seen = now;
    changed.push_back(path);
  }
  // A file replaced by a rename is a new file: the system's watch, if it still stands, follows the
  // old one.
  const QStringList watched = watcher_.files();
  QStringList stale;
  for (const QString& path : changed) {
    if (watched.contains(path)) stale.push_back(path);
  }
  // Dropping the old watch makes WatchExistingFiles see these paths as unwatched and add those
  // that still exist.
  if (!stale.isEmpty()) watcher_.removePaths(stale);
  WatchExistingFiles();
  QStringList folders;
  for (const QString& folder : std::as_const(changed_folders_)) {
    if (folders_.contains(folder)) folders.push_back(folder);
  }
  changed_folders_.clear();
  folders.sort();
  // Both lists are local and the members are already settled, so a slot may call Watch or Stop
  // here; the folders gathered before are still reported.
  if (!changed.isEmpty()) emit FilesChanged(changed);
  if (!folders.isEmpty()) emit FoldersChanged(folders);
}

}  // namespace vesk
