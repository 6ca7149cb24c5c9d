#pragma once

// The package library's list: every object package of a folder tree, watched on disk. Scanning
// and reading the packages run on a pool of threads; the list shows each package at once with a
// placeholder and fills in its picture, size and counts as they come.

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

#include "library/package_scan.h"
#include "platform/file_watcher.h"

class QMimeData;

namespace vesk {

// The drag of a package: the MIME type and its payload, the package texts' paths.
inline constexpr const char* kPackageMimeType = "application/x-veskvol-object-package";
QMimeData* PackageMimeData(const QStringList& text_paths);
// The package texts a drag carries; empty when it carries none.
QStringList PackagesOfMimeData(const QMimeData* data);

// The failure texts in English, which hold until the language switch gives others.
PackageFailureTexts DefaultFailureTexts();

class PackageListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    kTextPathRole = Qt::UserRole + 1,  // QString: the package text's path
    kNameRole,                         // QString: N
    kFolderRole,                       // QString: F, with a separator at its end
    kRelativeFolderRole,               // QString: F below the library's folder
    kModifiedRole,                     // qint64: ms since the epoch
    kStateRole,                        // int: a State
    kFailureRole,                      // QString: why it cannot be shown
    kPictureSizeRole,                  // QSize
    kFigureCountRole,                  // int, -1 until read
    kTileCountRole,                    // int, -1 until read
    kThumbnailRole,                    // QImage, null until read
  };
  enum State { kPending = 0, kReady = 1, kFailed = 2 };

  explicit PackageListModel(QObject* parent = nullptr);
  ~PackageListModel() override;

  // The folder whose tree is listed; an empty or missing folder lists nothing. Scans at once.
  void SetFolder(const QString& folder);
  const QString& Folder() const { return folder_; }
  // The texts of failures, in the interface's language; packages read from now on use them.
  void SetFailureTexts(const PackageFailureTexts& texts) { failure_texts_ = texts; }
  // Looks at the folder again now.
  void Rescan();
  // A package written by this program (the extraction) under the base path P: shown at once when
  // it lies in the tree, without waiting for the watch.
  void PackageWritten(const QString& base_path);

  // Whether a scan, the watch it sets up or a read is under way.
  bool IsBusy() const { return scanning_ || watch_pending_ || pending_reads_ > 0; }
  // The row of a package text, or -1.
  int RowOf(const QString& text_path) const;
  const FoundPackage& Package(int row) const { return entries_.at(static_cast<size_t>(row)).found; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

 signals:
  // A scan has been taken into the list.
  void Scanned();
  // No read is under way any more.
  void Idle();

 private:
  struct Entry {
    FoundPackage found;
    PackageSummary summary;
    int state = kPending;
    quint64 read_serial = 0;  // the read whose result counts
  };
  void StartScan();
  void TakeScan(quint64 scan_serial, PackageScan scan);
  void TakeWatch(quint64 scan_serial, const QStringList& changed);
  void StartRead(Entry& entry, int priority);
  void TakeRead(quint64 generation, const QString& text_path, quint64 read_serial,
                PackageSummary summary);

  QString folder_;
  PackageFailureTexts failure_texts_ = DefaultFailureTexts();
  std::vector<Entry> entries_;
  QHash<QString, int> rows_;  // by text path
  FileWatcher* watcher_ = nullptr;  // lives on watch_thread_; deleted there
  QSet<QString> changed_files_;  // named by the watch since the last scan began
  QSet<QString> forced_files_;   // named before the scan under way began: read again
  bool scanning_ = false;
  bool watch_pending_ = false;
  bool scan_again_ = false;
  quint64 scan_serial_ = 0;
  quint64 read_serial_ = 0;
  int pending_reads_ = 0;
  // Counts the folders set: a task of an earlier folder does nothing.
  std::shared_ptr<std::atomic<quint64>> generation_ = std::make_shared<std::atomic<quint64>>(0);
  // The scan whose watch counts, as the watch's thread sees it.
  std::shared_ptr<std::atomic<quint64>> latest_scan_ = std::make_shared<std::atomic<quint64>>(0);
  QThread watch_thread_;  // where the watcher lives
  QThreadPool pool_;
};

}  // namespace vesk
