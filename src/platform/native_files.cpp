/*
 * Puts each question to the system through POSIX calls: NativePathBytes makes the bytes on the way
 * in, DecodeNativePath the text on the way out. The questions about paths turn every failure into
 * an empty, false or kNone answer, so a caller cannot tell a missing path from an unreadable one.
 * OpenRegularFile alone passes a reason on.
 */
#include "platform/native_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/file_access.h"

namespace vesk {

EntryType TypeOfEntry(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(NativePathBytes(path).constData(), &info) != 0) {
    return EntryType::kNone;
  }
  if (S_ISREG(info.st_mode)) return EntryType::kFile;
  if (S_ISDIR(info.st_mode)) return EntryType::kFolder;
  return EntryType::kOther;
}

bool EntryExists(const QString& path) {
  struct stat info {};
  return !path.isEmpty() && ::lstat(NativePathBytes(path).constData(), &info) == 0;
}

bool IsLinkPath(const QString& path) {
  struct stat info {};
  return !path.isEmpty() && ::lstat(NativePathBytes(path).constData(), &info) == 0 &&
         S_ISLNK(info.st_mode);
}

QString LinkTarget(const QString& path) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(NativePathBytes(path).constData(), target, sizeof target);
  if (length <= 0) return {};
  // readlink writes no ending null, so the length it returns bounds the text.
  return DecodeNativePath(QByteArray(target, static_cast<qsizetype>(length)));
}

QString CanonicalPathOf(const QString& path) {
  if (path.isEmpty()) return {};
  // realpath allocates its result with malloc when it is given no buffer, so free has to release
  // it.
  const std::unique_ptr<char, decltype(&std::free)> resolved(
      ::realpath(NativePathBytes(path).constData(), nullptr), &std::free);
  if (!resolved) return {};
  return DecodeNativePath(QByteArray(resolved.get()));
}

QStringList FolderEntryNames(const QString& folder) {
  QStringList names;
  DIR* dir = ::opendir(NativePathBytes(folder).constData());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.push_back(DecodeNativePath(name));
  }
  ::closedir(dir);
  return names;
}

bool OpenRegularFile(QFile& file, const QString& path, QString& reason) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before fstat could tell what
  // it is. The flag is taken off again once the file is known to be regular.
  const int fd =
      ::open(NativePathBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  struct stat info {};
  int error_number = ::fstat(fd, &info) != 0 ? errno : 0;
  // A folder gets the system's own text for EISDIR and so skips the next test.
  if (error_number == 0 && S_ISDIR(info.st_mode)) error_number = EISDIR;
  if (error_number == 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    reason = QStringLiteral("It is no regular file.");
    return false;
  }
  if (error_number != 0) {
    ::close(fd);
    reason = SystemReason(error_number);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Once this succeeds, `file` owns the descriptor and closes it.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    reason = file.errorString();
    return false;
  }
  return true;
}

}  // namespace vesk
