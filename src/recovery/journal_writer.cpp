/*
 * Hands editor journals to a background thread that puts them on disk. Submit and Remove only set
 * the waiting work under the mutex and wake Run, which takes it out, releases the lock for the
 * slow file work, then records the figures, calls the report and wakes Wait. One slot holds the
 * waiting work, so a burst of submissions may end in a single write of the newest. The known
 * hashes and the copied hash are used by the writer thread alone and need no lock.
 */
#include "recovery/journal_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/file_access.h"
#include "recovery/mission_journal.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace vesk {
QString WriteFileDurably(const QString& path, std::string_view bytes) {
#ifdef Q_OS_UNIX
  const QByteArray target = QFile::encodeName(path);
  const QByteArray temporary = target + ".new";
  // O_TRUNC clears whatever an interrupted write left under this name, and mode 0600 on creation
  // keeps the unsaved work to its owner.
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return SystemReason(errno);
  const auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.constData());
    return SystemReason(error);
  };
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // A signal before any byte went out is no failure. A short write is none either: the count
      // moves on and the loop sends the rest.
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename. Otherwise a power cut could leave the journal's
  // name on a file with incomplete contents.
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    return SystemReason(error);
  }
  if (::rename(temporary.constData(), target.constData()) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    return SystemReason(error);
  }
  // The new name must reach the disk too.
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
#else
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (!file.commit()) return file.errorString();
  return {};
#endif
}

// The thread starts using the mutex, the conditions and the flags at once, so thread_ has to stay
// the last member declared in the class.
JournalWriter::JournalWriter(QString folder)
    : folder_(std::move(folder)), thread_([this] { Run(); }) {}

JournalWriter::~JournalWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

QString JournalWriter::JournalPath() const {
  return QDir(folder_).filePath(QString::fromLatin1(kJournalFileName));
}

QString JournalWriter::BaseCopyPath() const {
  return QDir(folder_).filePath(QString::fromLatin1(kBaseCopyFileName));
}

void JournalWriter::SetReport(std::function<void(const QString&)> report) {
  std::lock_guard lock(mutex_);
  report_ = std::move(report);
}

// The last call wins: a submission cancels a waiting removal, just as Remove drops a waiting
// journal. Work the thread has already taken out still runs to its end.
void JournalWriter::Submit(JournalContents contents) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(contents);
    remove_pending_ = false;
  }
  wake_.notify_all();
}

void JournalWriter::Remove() {
  {
    std::lock_guard lock(mutex_);
    pending_.reset();
    remove_pending_ = true;
  }
  wake_.notify_all();
}

void JournalWriter::Wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !pending_ && !remove_pending_ && !busy_; });
}

JournalWriter::LastWrite JournalWriter::Last() const {
  std::lock_guard lock(mutex_);
  return last_;
}

void JournalWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || pending_ || remove_pending_; });
    // The stop flag ends the loop only once the slot is empty, so a journal handed over just
    // before destruction is still written.
    if (!pending_ && !remove_pending_) break;  // stopping with nothing left
    std::optional<JournalContents> contents = std::move(pending_);
    // Moving from an optional leaves it engaged, so without the reset the loop would see work for
    // ever.
    pending_.reset();
    const bool remove = remove_pending_;
    remove_pending_ = false;
    busy_ = true;
    lock.unlock();
    QElapsedTimer timer;
    timer.start();
    size_t bytes = 0;
    QString failure;
    try {
      if (contents) {
        failure = WriteNow(*contents);
      } else if (remove) {
        failure = RemoveNow();
      }
      bytes = contents ? static_cast<size_t>(QFileInfo(JournalPath()).size()) : 0;
    } catch (const std::exception& error) {
      // An exception leaving the thread's function would end the whole program; here it becomes
      // the failure text for the report.
      failure = QString::fromUtf8(error.what());
    }
    const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    lock.lock();
    last_ = {milliseconds, bytes};
    // The report is copied under the lock and called without it, so it may call Submit or Remove.
    // It must not call Wait: busy_ stays true until it returns.
    const auto report = report_;
    lock.unlock();
    if (report) report(failure);
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
}

// Gives the base its hash, looked up by path, size and time so that repeated journals of one base
// don't read the mission again. The file is examined once more after the read, since another
// program may have written to it meanwhile.
void JournalWriter::FillInHash(MissionBase& base) {
  const auto key = std::make_tuple(base.path, base.size, base.modified_ms);
  if (const auto known = hashes_.find(key); known != hashes_.end()) {
    base.hash = known->second;
    return;
  }
  QString reason;
  const std::optional<std::string> bytes = TryReadFile(base.path, reason);
  const MissionBase after = StatOfFile(base.path);
  // Bytes read from a file that is no longer the base's are not the base's.
  QByteArray hash;
  if (bytes && static_cast<int64_t>(bytes->size()) == base.size && after.size == base.size &&
      after.modified_ms == base.modified_ms) {
    hash = HashOfBytes(*bytes);
    if (base.size <= kBaseCopyLimit && hash != copied_hash_ &&
        WriteFileDurably(BaseCopyPath(), *bytes).isEmpty()) {
      copied_hash_ = hash;
    }
  }
  hashes_[key] = hash;
  base.hash = hash;
}

QString JournalWriter::WriteNow(JournalContents& contents) {
  if (contents.mission && contents.mission->base.hash.isEmpty() &&
      contents.mission->base.size >= 0) {
    FillInHash(contents.mission->base);
  }
  // The hash has to be filled in before this point, because the bytes written here carry it.
  return WriteFileDurably(JournalPath(), WriteJournal(contents));
}

QString JournalWriter::RemoveNow() {
  QFile::remove(BaseCopyPath());
  copied_hash_.clear();
  // A journal that was never written counts as removed; QFile::remove alone would return false for
  // it.
  if (QFileInfo::exists(JournalPath()) && !QFile::remove(JournalPath())) {
    return QFile(JournalPath()).errorString();
  }
  return {};
}

}  // namespace vesk
