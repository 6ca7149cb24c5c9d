#include "platform/file_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#include "platform/code_page.h"
#include "platform/errors.h"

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

// Reads the file, returning errno on failure with the system's text for it in `reason`.
int ReadAll(const QString& path, std::string& out, QString& reason) {
  const QFileInfo info(path);
  int err = 0;
  if (!info.exists()) {
    err = ENOENT;
  } else if (info.isDir()) {
    err = EISDIR;
  }
  if (err != 0) {
    reason = SystemReason(err);
    return err;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = file.errorString();
    return file.error() == QFileDevice::PermissionsError ? EACCES : EIO;
  }
  out.clear();
  const qint64 size = file.size();
  if (size > 0) out.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    qint64 got = file.read(buffer, sizeof buffer);
    if (got < 0) {
      reason = file.errorString();
      return EIO;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<size_t>(got));
  }
  return 0;
}

bool HoldsNul(const QString& name) { return name.contains(QChar(0)); }

// The entry of `folder` named `part`, listing the folder only when the exact name is not there.
QString FindEntryOnce(const QString& folder, const QString& part) {
  if (QFileInfo::exists(folder + '/' + part)) return part;
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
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
  const QString root = listings != nullptr ? listings->CanonicalFolder(folder)
                                           : QFileInfo(folder).canonicalFilePath();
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
  if (canonical.isEmpty() || !IsInside(root, canonical) || !QFileInfo(canonical).isFile()) {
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
    it = canonical_.insert(folder, QFileInfo(folder).canonicalFilePath());
  }
  return *it;
}

QString CanonicalEntryPath(const QString& folder, const QString& entry, FolderListings* listings) {
  const QString path = folder + '/' + entry;
  if (QFileInfo(path).isSymLink()) return QFileInfo(path).canonicalFilePath();
  const QString canonical_folder = listings != nullptr ? listings->CanonicalFolder(folder)
                                                       : QFileInfo(folder).canonicalFilePath();
  if (canonical_folder.isEmpty()) return {};
  return canonical_folder + '/' + entry;
}

const FolderListings::Listing& FolderListings::ListingOf(const QString& folder) {
  auto it = folders_.find(folder);
  if (it != folders_.end()) return *it;
  Listing listing;
  // The same entries and order as a lookup without listings: sorted by name, ignoring case.
  const QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase);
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
  QString reason;
  if (int err = ReadAll(path, out, reason)) throw Error(ErrorKind::kInOut, RuntimeReason(err));
  return out;
}

std::string ReadFileOrOpenError(const QString& path) {
  std::string out;
  QString reason;
  if (ReadAll(path, out, reason) != 0) ThrowOpenError(QDir::toNativeSeparators(path), reason);
  return out;
}

std::optional<std::string> TryReadFile(const QString& path, QString& reason) {
  std::string out;
  if (ReadAll(path, out, reason) != 0) return std::nullopt;
  return out;
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : path_(path), file_(path) {
  // Unbuffered: a write that does not fit on the disk must fail here, where it is checked, and not
  // in a flush of Qt's buffer that the commit would not report.
  errno = 0;
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail();
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;
    const qint64 written = file_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written <= 0) Fail();
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void AtomicFileWriter::Commit() {
  errno = 0;
  if (!file_.flush() || !file_.commit()) Fail();
}

void AtomicFileWriter::Fail() {
  // Qt's text is the system's own where it has one; a failed commit sometimes leaves none.
  QString reason = file_.errorString();
  if (reason.isEmpty() || reason == QLatin1String("Unknown error")) {
    reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                        : QStringLiteral("The file could not be written.");
  }
  // The temporary file goes now, not when the writer is destroyed: the caller may retry at once.
  if (file_.isOpen()) {
    file_.cancelWriting();
    file_.commit();
  }
  ThrowCreateError(QDir::toNativeSeparators(path_), reason);
}

void WriteFileAtomic(const QString& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

bool WriteNewFile(const QString& path, std::string_view bytes) {
  if (QFileInfo::exists(path)) return false;
  QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
  const auto fail = [&] {
    QString reason = file.errorString();
    if (reason.isEmpty() || reason == QLatin1String("Unknown error")) {
      reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                          : QStringLiteral("The file could not be written.");
    }
    ThrowCreateError(QDir::toNativeSeparators(path), reason);
  };
  errno = 0;
  if (!file.open()) fail();
  std::string_view rest = bytes;
  while (!rest.empty()) {
    errno = 0;
    const qint64 written = file.write(rest.data(), static_cast<qint64>(rest.size()));
    if (written <= 0) fail();
    rest.remove_prefix(static_cast<size_t>(written));
  }
  // A full disk may only show when the buffer goes out.
  errno = 0;
  if (!file.flush()) fail();
  file.close();
  if (file.error() != QFileDevice::NoError) fail();
  // Renaming refuses an existing target, so a file that appeared meanwhile is never replaced
  // without its safe copy; the temporary file then goes with `file`.
  if (!QFile::rename(file.fileName(), path)) {
    if (QFileInfo::exists(path)) return false;
    fail();
  }
  file.setAutoRemove(false);
  return true;
}

QString FolderOfFile(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace vesk
