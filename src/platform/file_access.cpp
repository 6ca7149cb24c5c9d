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

bool IsInside(const QString& canonical_folder, const QString& canonical_path) {
  if (canonical_path == canonical_folder) return false;
  QString prefix = canonical_folder.endsWith('/') ? canonical_folder : canonical_folder + '/';
  return canonical_path.startsWith(prefix);
}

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

bool HoldsNul(const QString& name) { return name.contains(QChar(0)); }

// The entries of a folder sorted by name without regard to letter case, those that differ only in
// case in the system's order, as Qt's listings sort them.
QStringList SortedEntries(const QString& folder) {
  const QStringList names = FolderEntryNames(folder);
  std::vector<std::pair<QString, qsizetype>> keys;
  keys.reserve(static_cast<size_t>(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i) keys.emplace_back(names[i].toLower(), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList sorted;
  sorted.reserve(names.size());
  for (const auto& key : keys) sorted.push_back(names[key.second]);
  return sorted;
}

// The entry of `folder` named `part`, listing the folder only when the exact name is not there.
QString FindEntryOnce(const QString& folder, const QString& part) {
  if (EntryExists(folder + '/' + part)) return part;
  for (const QString& entry : SortedEntries(folder)) {
    if (entry.compare(part, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}

std::optional<QString> Find(const QString& folder, const QString& name, FolderListings* listings) {
  if (folder.isEmpty() || name.isEmpty() || HoldsNul(name) || HoldsNul(folder)) {
    return std::nullopt;
  }
  QString normal = name;
  normal.replace('\\', '/');
  if (normal.startsWith('/') || (normal.size() >= 2 && normal[1] == ':')) return std::nullopt;
  const QStringList parts = normal.split('/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  const QString root =
      listings != nullptr ? listings->CanonicalFolder(folder) : CanonicalPathOf(folder);
  if (root.isEmpty()) return std::nullopt;

  QString current = root;
  QString entry;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
    if (i > 0) current += '/' + entry;
    entry = listings != nullptr ? listings->Find(current, part) : FindEntryOnce(current, part);
    if (entry.isEmpty()) return std::nullopt;
  }
  const QString canonical = CanonicalEntryPath(current, entry, listings);
  if (canonical.isEmpty() || !IsInside(root, canonical) || !IsFilePath(canonical)) {
    return std::nullopt;
  }
  return current + '/' + entry;
}

}  // namespace

QString SystemReason(int error_number) {
  return QString::fromLocal8Bit(std::strerror(error_number));
}

QString FolderListings::Find(const QString& folder, const QString& part) {
  const Listing& listing = ListingOf(folder);
  if (listing.exact.contains(part)) return part;
  return listing.folded.value(part.toCaseFolded());
}

void FolderListings::Add(const QString& folder, const QString& entry) {
  const auto it = folders_.find(folder);
  if (it == folders_.end()) return;
  it->exact.insert(entry);
  if (!it->folded.contains(entry.toCaseFolded())) it->folded.insert(entry.toCaseFolded(), entry);
}

QString FolderListings::CanonicalFolder(const QString& folder) {
  auto it = canonical_.constFind(folder);
  if (it == canonical_.constEnd()) {
    it = canonical_.insert(folder, CanonicalPathOf(folder));
  }
  return *it;
}

QString CanonicalEntryPath(const QString& folder, const QString& entry, FolderListings* listings) {
  const QString path = folder + '/' + entry;
  if (IsLinkPath(path)) return CanonicalPathOf(path);
  const QString canonical_folder =
      listings != nullptr ? listings->CanonicalFolder(folder) : CanonicalPathOf(folder);
  if (canonical_folder.isEmpty()) return {};
  return canonical_folder + '/' + entry;
}

const FolderListings::Listing& FolderListings::ListingOf(const QString& folder) {
  auto it = folders_.find(folder);
  if (it != folders_.end()) return *it;
  Listing listing;
  // The same entries and order as a lookup without listings: sorted by name, ignoring case.
  const QStringList names = SortedEntries(folder);
  listing.exact.reserve(names.size());
  listing.folded.reserve(names.size());
  for (const QString& name : names) {
    listing.exact.insert(name);
    const QString key = name.toCaseFolded();
    if (!listing.folded.contains(key)) listing.folded.insert(key, name);
  }
  return *folders_.insert(folder, std::move(listing));
}

std::optional<QString> FindInFolder(const QString& folder, const QString& name) {
  return Find(folder, name, nullptr);
}

std::optional<QString> FindInFolder(const QString& folder, const QString& name,
                                    FolderListings& listings) {
  return Find(folder, name, &listings);
}

std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes) {
  return Find(folder, DecodeCp1251(name_bytes), nullptr);
}

std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes,
                                    FolderListings& listings) {
  return Find(folder, DecodeCp1251(name_bytes), &listings);
}

QString JoinForDisplay(const QString& folder, std::string_view name_bytes) {
  return QDir::toNativeSeparators(folder + '/' + DecodeCp1251(name_bytes).replace('\\', '/'));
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
    const int fd = ::open(NativePathBytes(candidate).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
