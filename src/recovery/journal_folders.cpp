/*
 * Uses a lock file in each journal folder to tell a running editor from a gone one. An editor
 * makes and locks its own folder on construction; FindLeftJournals tries the same lock on the
 * other folders and hands those it gets to the caller, lock included, so that no second editor
 * offers the same journal meanwhile.
 */
#include "recovery/journal_folders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "platform/file_access.h"
#include "recovery/journal_writer.h"

namespace vesk {
namespace {

constexpr const char* kLockFileName = "editor.lock";

std::unique_ptr<QLockFile> LockFolder(const QString& folder) {
  auto lock =
      std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(kLockFileName)));
  // Only a gone process makes a lock stale, however long its editor has run.
  lock->setStaleLockTime(0);
  // A wait of 0 gives up at once: a held lock means a running editor, which may go on for hours.
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

}  // namespace

QString DefaultRecoveryRoot() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
      .filePath(QStringLiteral("recovery"));
}

OwnJournalFolder::OwnJournalFolder(const QString& root) {
  // The system may give a process number out again, so the time to the millisecond keeps a later
  // editor from landing in a left folder.
  const QString name =
      QStringLiteral("%1-%2")
          .arg(QCoreApplication::applicationPid())
          .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
  path_ = QDir(root).filePath(name);
  if (!QDir().mkpath(path_)) {
    failure_ = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(path_));
    return;
  }
  QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  lock_ = LockFolder(path_);
  if (!lock_) {
    failure_ = QStringLiteral("Cannot lock the folder %1").arg(QDir::toNativeSeparators(path_));
  }
}

// The lock is released with its member, but the folder stays: unless Remove ran before, a later
// FindLeftJournals can take it up.
OwnJournalFolder::~OwnJournalFolder() = default;

void OwnJournalFolder::Remove() {
  if (path_.isEmpty()) return;
  // The lock file lies inside the folder, so it is let go before the folder is deleted.
  if (lock_) lock_->unlock();
  lock_.reset();
  QDir(path_).removeRecursively();
}

QString LeftJournal::BaseCopyPath() const {
  return QDir(folder).filePath(QString::fromLatin1(kBaseCopyFileName));
}

void LeftJournal::Remove() {
  if (lock) lock->unlock();
  lock.reset();
  QDir(folder).removeRecursively();
}

void LeftJournal::Keep() {
  if (lock) lock->unlock();
  lock.reset();
}

std::vector<LeftJournal> FindLeftJournals(const QString& root, const QString& own) {
  std::vector<LeftJournal> found;
  // QDir::Time puts the newest first; Reversed turns that into oldest first.
  const QFileInfoList folders =
      QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
  for (const QFileInfo& info : folders) {
    const QString folder = info.absoluteFilePath();
    if (!own.isEmpty() && QFileInfo(own).absoluteFilePath() == folder) continue;
    std::unique_ptr<QLockFile> lock = LockFolder(folder);
    if (!lock) continue;  // its editor runs
    const QString journal = QDir(folder).filePath(QString::fromLatin1(kJournalFileName));
    QString reason;
    const std::optional<std::string> bytes = TryReadFile(journal, reason);
    if (!bytes) {
      // Nothing was left unsaved there (or nothing of it reached the disk).
      lock->unlock();
      QDir(folder).removeRecursively();
      continue;
    }
    LeftJournal left;
    left.folder = folder;
    left.reading = ReadJournal(*bytes);
    // The folder stays locked until the caller's Remove or Keep, or until the entry is destroyed.
    left.lock = std::move(lock);
    found.push_back(std::move(left));
  }
  return found;
}

}  // namespace vesk
