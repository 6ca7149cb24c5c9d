#include "platform/atomic_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/large_pages.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

[[noreturn]] void ThrowWriteError(const QString& path, int error_number) {
  ThrowCreateError(QDir::toNativeSeparators(path),
                   error_number != 0 ? SystemReason(error_number)
                                     : QStringLiteral("The file could not be written."));
}

// The file a chain of links ends at; the path itself when it is no link (or the chain loops).
QString FollowLinks(const QString& path) {
  QString at = path;
  for (int depth = 0; depth < 40 && IsLinkPath(at); ++depth) {
    const QString target = LinkTarget(at);
    if (target.isEmpty()) break;
    // A relative target is taken from the link's folder.
    at = target.startsWith('/') ? target : FolderOfFile(at) + target;
  }
  return IsLinkPath(at) ? path : QDir::cleanPath(at);
}

// Writes every byte to `fd`; 0, or the error number of the failure.
int WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error would repeat for ever: the disk is full.
    if (written <= 0) return written == 0 ? ENOSPC : errno;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// A new file of a short name of its own in `folder` (empty: the current folder), opened for
// reading and writing with the permissions a new file gets; its descriptor, or -1 with errno set.
int CreateTemporary(const QString& folder, QString& name) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 64; ++attempt) {
    QString candidate = folder + QStringLiteral(".vesk-");
    for (int i = 0; i < 8; ++i)
      candidate += QLatin1Char(kDigits[QRandomGenerator::global()->bounded(36)]);
    const int fd =
        ::open(NativePathBytes(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      name = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The descriptor that a path names by its number ("/dev/stdout", "/dev/fd/3", "/proc/self/fd/3"),
// or -1. Writing to such a path means writing to the stream the program was given, in order and
// from where it stands (a file opened for appending is appended to), not to the file behind it.
int DescriptorNamedBy(const QString& path) {
  if (path == QLatin1String("/dev/stdout")) return 1;
  if (path == QLatin1String("/dev/stderr")) return 2;
  for (const QLatin1String prefix : {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")}) {
    if (!path.startsWith(prefix)) continue;
    bool number = false;
    const int fd = path.mid(prefix.size()).toInt(&number);
    if (number && fd >= 0) return fd;
  }
  return -1;
}

// Opens for writing in place what stands at `path` when it is no regular file, so that it is not
// replaced: a device, a FIFO, a socket, or a stream named by its descriptor. -1 for a regular file,
// a folder or nothing at the path (the atomic replacement then applies); throws as the writer does.
int OpenInPlace(const QString& path, const QString& path_for_messages) {
  const int named = DescriptorNamedBy(path);
  if (named >= 0) {
    const int fd = ::fcntl(named, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) ThrowWriteError(path_for_messages, errno);
    return fd;
  }
  if (!WrittenInPlace(path)) return -1;
  const QByteArray native = NativePathBytes(path);
  // A FIFO waits here for its reader, as any program writing into one does.
  int fd = -1;
  do {
    fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == ENXIO && TypeOfEntry(path) == EntryType::kOther) {
    ThrowCreateError(QDir::toNativeSeparators(path_for_messages),
                     QStringLiteral("It is a socket or a device without a driver, which no file "
                                    "can be written to."));
  }
  if (fd < 0) ThrowWriteError(path_for_messages, errno);
  return fd;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path, Options options)
    : path_(path), target_(options.follow_link ? FollowLinks(path) : path), sync_(options.sync) {
  if (options.follow_link) {
    fd_ = OpenInPlace(path, path_);
    if (fd_ >= 0) {
      in_place_ = true;
      return;
    }
  }
  fd_ = CreateTemporary(FolderOfFile(target_), temporary_);
  if (fd_ < 0) Fail(errno);
  // A replaced file's permissions carry over; a new file keeps those the umask gives.
  struct stat old {};
  if (::stat(NativePathBytes(target_).constData(), &old) == 0 && S_ISREG(old.st_mode) &&
      !(!options.follow_link && IsLinkPath(target_))) {
    if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!replaced_) RemoveTemporary();
}

void AtomicFileWriter::RemoveTemporary() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.isEmpty()) {
    ::unlink(NativePathBytes(temporary_).constData());
    temporary_.clear();
  }
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (const int error = WriteWhole(fd_, bytes)) Fail(error);
}

void AtomicFileWriter::Finish() {
  if (finished_) return;
  // A stream or a device has nothing to wait for (a pipe cannot be synced at all).
  if (sync_ && !in_place_ && ::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  // Some file systems report a full disk only when the file is closed.
  if (::close(fd) != 0) Fail(errno);
  finished_ = true;
}

void AtomicFileWriter::Replace() {
  Finish();
  if (in_place_) {
    replaced_ = true;
    return;
  }
  // Renaming replaces whatever stands at the target's name, a link itself included.
  if (::rename(NativePathBytes(temporary_).constData(), NativePathBytes(target_).constData()) !=
      0) {
    Fail(errno);
  }
  replaced_ = true;
  temporary_.clear();
}

bool AtomicFileWriter::PlaceNew() {
  Finish();
  if (in_place_) {
    replaced_ = true;
    return true;
  }
  // The rename refuses an existing target, so a file that appeared meanwhile is never replaced
  // without its safe copy.
  const QByteArray from = NativePathBytes(temporary_);
  const QByteArray to = NativePathBytes(target_);
  int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // A file system (or a system) that cannot refuse in the rename itself.
    if (EntryExists(target_)) return false;
    result = ::rename(from.constData(), to.constData());
  }
  if (result != 0) {
    if (errno == EEXIST) return false;
    Fail(errno);
  }
  replaced_ = true;
  temporary_.clear();
  return true;
}

void AtomicFileWriter::Commit() {
  Finish();
  Replace();
}

void AtomicFileWriter::Fail(int error_number) {
  // The temporary file goes now, not when the writer is destroyed: the caller may retry at once.
  RemoveTemporary();
  ThrowWriteError(path_, error_number);
}

bool WrittenInPlace(const QString& path) {
  if (DescriptorNamedBy(path) >= 0) return true;
  struct stat info {};
  return ::stat(NativePathBytes(path).constData(), &info) == 0 && !S_ISREG(info.st_mode) &&
         !S_ISDIR(info.st_mode);
}

QString AtomicFileWriter::ScratchFolder() const {
  return in_place_ ? QDir::tempPath() + '/' : FolderOfFile(target_);
}

void WriteFileAtomic(const QString& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

ScratchFile::ScratchFile(const QString& folder, const QString& path_for_messages)
    : path_(path_for_messages) {
  const QByteArray folder_bytes = NativePathBytes(folder.isEmpty() ? QStringLiteral(".") : folder);
  fd_ = ::open(folder_bytes.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  // A file system without unnamed files: a named one, unlinked at once.
  QString name;
  fd_ = CreateTemporary(folder, name);
  if (fd_ < 0) ThrowWriteError(path_, errno);
  ::unlink(NativePathBytes(name).constData());
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ScratchFile::Write(std::string_view bytes) {
  if (const int error = WriteWhole(fd_, bytes)) ThrowWriteError(path_, error);
}

void ScratchFile::CopyTo(AtomicFileWriter& writer) {
  std::string buffer(size_t{1} << 20, '\0');
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowWriteError(path_, errno);
    if (got == 0) return;
    writer.Write(std::string_view(buffer.data(), static_cast<size_t>(got)));
    offset += got;
  }
}

void WriteFilesAtomic(std::span<const std::pair<QString, std::string_view>> files) {
  std::vector<std::unique_ptr<AtomicFileWriter>> writers;
  for (const auto& [path, bytes] : files) {
    writers.push_back(std::make_unique<AtomicFileWriter>(path));
    writers.back()->Write(bytes);
    writers.back()->Finish();
  }
  for (const auto& writer : writers) writer->Replace();
}

bool WriteNewFile(const QString& path, std::string_view bytes) {
  if (EntryExists(path)) return false;
  AtomicFileWriter writer(path, AtomicFileWriter::Options{.follow_link = false, .sync = false});
  writer.Write(bytes);
  return writer.PlaceNew();
}

}  // namespace vesk
