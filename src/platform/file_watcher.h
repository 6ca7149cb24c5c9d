#pragma once

// Follows files on disk for a window: a file written in place, replaced by a rename (as text
// editors and paint programs save), removed, or made where there was none. The system's watch of a
// file ends when the file is replaced or removed; this service also watches the files' folders and
// takes a file up again when it is back.

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

namespace vesk {

class FileWatcher : public QObject {
  Q_OBJECT

 public:
  // Changes are gathered for `settle_milliseconds` after the last notice (a save is often several
  // steps: truncate, write, rename) and reported once.
  explicit FileWatcher(QObject* parent = nullptr, int settle_milliseconds = 300);

  struct FileState;
  // What Watch follows, with the files' states as they were when it was made: made on any thread,
  // it spares the window's thread a look at every file.
  struct Plan {
    QStringList order;
    QHash<QString, FileState> states;
    QSet<QString> folders;
  };
  static Plan PlanWatch(const QStringList& files, const QStringList& folders = {});

  // From now on follows exactly `files` (existing or not), whose present states count as seen, and
  // reports entries that appear in or leave `folders` as well as the files' own folders.
  void Watch(const QStringList& files, const QStringList& folders = {});
  // The same with the states the plan saw counting as seen.
  void Watch(Plan plan);
  // Follows nothing.
  void Stop();
  // The file's present state counts as seen: a change the program made itself is no change.
  void Acknowledge(const QString& file);
  // Checks the files now instead of after the settling time.
  void CheckNow();

  QStringList Files() const { return states_.keys(); }

 signals:
  // Files whose size, time of change, identity or existence differ from the state last seen, in
  // the order given to Watch.
  void FilesChanged(const QStringList& files);
  // Folders in which an entry appeared, left or was renamed.
  void FoldersChanged(const QStringList& folders);

 public:
  struct FileState {
    bool exists = false;
    qint64 size = -1;
    qint64 modified = 0;      // milliseconds since the epoch
    qint64 meta_changed = 0;  // a replaced file is a new file with a new one
    // A file replaced within one tick of the system's clock keeps both times and may keep its
    // size: its identity on the disk tells it from the old one.
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileState&) const = default;
  };

 private:
  static FileState StateOf(const QString& path);
  void Noticed();
  // Makes the system watch every followed file that exists and is not watched (again).
  void WatchExistingFiles();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  QStringList order_;
  QHash<QString, FileState> states_;
  QSet<QString> folders_;
  QSet<QString> changed_folders_;
};

}  // namespace vesk
