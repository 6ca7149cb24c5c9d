#include "platform/file_access.h"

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
#include "platform/large_pages.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

// A short reason for an errno value, in the words the run time uses.
QString RuntimeReason(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
    case EISDIR:
      return QStringLiteral("File access denied");
    default:
      return QStringLiteral("I/O error %1").arg(err);
  }
}

// Why a file could not be read: the system's text for it (or the program's, for a file that is
// refused), and the short text the run time gives (see ReadFileBytes).
struct ReadFailure {
  QString reason;
  QString short_text;
};

ReadFailure SystemFailure(int err) { return {SystemReason(err), RuntimeReason(err)}; }

// A file refused for what it is, not for a failing system call: both texts say why.
ReadFailure Refusal(const QString& path, const QString& why) {
  return {why,
          QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), why)};
}

QString KindOfSpecialFile(mode_t mode) {
  if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
  if (S_ISCHR(mode)) return QStringLiteral("a character device");
  if (S_ISBLK(mode)) return QStringLiteral("a block device");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  return QStringLiteral("no regular file");
}

QString TooLongText(int64_t known_size) {
  const QString limit = QStringLiteral("%1 bytes (1 GiB)").arg(kMaxReadFileBytes);
  if (known_size > kMaxReadFileBytes) {
    return QStringLiteral("It is %1 bytes long; files longer than %2 are not read.")
        .arg(known_size)
        .arg(limit);
  }
  return QStringLiteral("It is longer than %1; longer files are not read.").arg(limit);
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads the regular file at `path` whole. The file is opened without waiting (a FIFO would wait for
// a writer for ever) and refused unless it is a regular file of at most kMaxReadFileBytes.
std::optional<ReadFailure> ReadAll(const QString& path, std::string& out) {
  Descriptor file;
  const QByteArray native = NativePathBytes(path);
  file.fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat info {};
  if (file.fd < 0) {
    const int err = errno;
    // A socket cannot be opened at all.
    if (::stat(native.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
      return Refusal(path, QStringLiteral("It is a socket, not a regular file."));
    }
    return SystemFailure(err);
  }
  if (::fstat(file.fd, &info) != 0) return SystemFailure(errno);
  if (S_ISDIR(info.st_mode)) return SystemFailure(EISDIR);
  if (!S_ISREG(info.st_mode)) {
    return Refusal(
        path, QStringLiteral("It is %1, not a regular file.").arg(KindOfSpecialFile(info.st_mode)));
  }
  if (info.st_size > kMaxReadFileBytes) return Refusal(path, TooLongText(info.st_size));
  ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
  out.clear();
  const auto size = static_cast<size_t>(info.st_size);
  // The memory of a large file is made ready on another core while this thread reads into it.
  PreparedBlock prepared;
  if (size > 0) {
    out.reserve(size);
    AdviseLargePages(out.data(), out.capacity());
    // A large file grows the heap, and what is made of it next (a mission's lines and index) is
    // written into that growth: huge pages for it too, before it is first written.
    AdviseHeapGrowth();
    prepared.Start(out.data(), out.capacity());
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SystemFailure(errno);
    if (got == 0) break;
    // A file that grows while it is read (or tells no size, as the system's own files do) is
    // bounded by what is read.
    if (out.size() + static_cast<size_t>(got) > static_cast<size_t>(kMaxReadFileBytes)) {
      return Refusal(path, TooLongText(0));
    }
    // A file grown since its size was taken moves to a larger block: the preparing is over first.
    if (out.size() + static_cast<size_t>(got) > out.capacity()) prepared.Wait();
    out.append(buffer, static_cast<size_t>(got));
  }
  return std::nullopt;
}

}  // namespace

QString SystemReason(int error_number) {
  return QString::fromLocal8Bit(std::strerror(error_number));
}

std::string ReadFileBytes(const QString& path) {
  std::string out;
  if (const auto failure = ReadAll(path, out)) {
    throw Error(ErrorKind::kInOut, failure->short_text);
  }
  return out;
}

std::string ReadFileOrOpenError(const QString& path) {
  std::string out;
  if (const auto failure = ReadAll(path, out)) {
    ThrowOpenError(QDir::toNativeSeparators(path), failure->reason);
  }
  return out;
}

std::optional<std::string> TryReadFile(const QString& path, QString& reason) {
  std::string out;
  if (const auto failure = ReadAll(path, out)) {
    reason = failure->reason;
    return std::nullopt;
  }
  return out;
}

QByteArray NativePathBytes(const QString& path) {
  QByteArray out;
  out.reserve(path.size());
  qsizetype plain_from = 0;
  const auto flush = [&](qsizetype to) {
    if (to > plain_from) out += QFile::encodeName(path.mid(plain_from, to - plain_from));
  };
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t c = path[i].unicode();
    // Only a unit standing alone: after a high surrogate it ends a character beyond U+FFFF.
    if (c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !path[i - 1].isHighSurrogate())) {
      flush(i);
      out += static_cast<char>(c - 0xDC00);
      plain_from = i + 1;
    }
  }
  flush(path.size());
  return out;
}

QString DecodeNativePath(const QByteArray& bytes) {
  QString out;
  qsizetype i = 0;
  while (i < bytes.size()) {
    // The longest valid UTF-8 run from here decodes as usual; a byte that starts none stands for
    // itself.
    qsizetype end = i;
    while (end < bytes.size()) {
      const auto lead = static_cast<unsigned char>(bytes[end]);
      const int length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
      if (length == 0 || end + length > bytes.size()) break;
      bool valid = true;
      for (int k = 1; k < length; ++k) {
        valid = valid && (static_cast<unsigned char>(bytes[end + k]) & 0xC0) == 0x80;
      }
      if (valid && length > 1) {
        // Overlong forms, surrogates and values past U+10FFFF are no valid UTF-8 either.
        const QString decoded = QString::fromUtf8(bytes.constData() + end, length);
        valid = decoded.size() >= 1 && !decoded.contains(QChar::ReplacementCharacter);
      }
      if (!valid) break;
      end += length;
    }
    if (end > i) {
      out += QFile::decodeName(bytes.mid(i, end - i));
      i = end;
    } else {
      out += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
      ++i;
    }
  }
  return out;
}

QString FolderOfFile(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace vesk
