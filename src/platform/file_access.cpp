#include "platform/file_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

QString SystemReason(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("The system cannot find the file specified.");
    case EACCES:
    case EPERM:
    case EISDIR:
      return QStringLiteral("Access is denied.");
    default:
      return QString::fromLocal8Bit(std::strerror(err));
  }
}

// Reads the file, returning errno on failure.
int ReadAll(const QString& path, std::string& out) {
  QFileInfo info(path);
  if (!info.exists()) return ENOENT;
  if (info.isDir()) return EISDIR;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return file.error() == QFileDevice::PermissionsError ? EACCES : EIO;
  }
  out.clear();
  const qint64 size = file.size();
  if (size > 0) out.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    qint64 got = file.read(buffer, sizeof buffer);
    if (got < 0) return EIO;
    if (got == 0) break;
    out.append(buffer, static_cast<size_t>(got));
  }
  return 0;
}

}  // namespace

std::optional<QString> FindInFolder(const QString& folder, const QString& name) {
  if (folder.isEmpty() || name.isEmpty()) return std::nullopt;
  QString normal = name;
  normal.replace('\\', '/');
  if (normal.startsWith('/') || (normal.size() >= 2 && normal[1] == ':')) return std::nullopt;
  const QStringList parts = normal.split('/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty()) return std::nullopt;

  QString current = root;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
    QString exact = current + '/' + part;
    if (QFileInfo::exists(exact)) {
      current = exact;
      continue;
    }
    QDir dir(current);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool found = false;
    for (const QString& entry : entries) {
      if (entry.compare(part, Qt::CaseInsensitive) == 0) {
        current = current + '/' + entry;
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  QFileInfo info(current);
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || !IsInside(root, canonical) || !info.isFile()) return std::nullopt;
  return current;
}

std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes) {
  return FindInFolder(folder, DecodeCp1251(name_bytes));
}

QString JoinForDisplay(const QString& folder, std::string_view name_bytes) {
  return folder + '\\' + DecodeCp1251(name_bytes);
}

std::string ReadFileBytes(const QString& path) {
  std::string out;
  if (int err = ReadAll(path, out)) throw Error(ErrorKind::kInOut, RuntimeReason(err));
  return out;
}

std::string ReadFileOrOpenError(const QString& path) {
  std::string out;
  if (int err = ReadAll(path, out))
    ThrowOpenError(QDir::toNativeSeparators(path), SystemReason(err));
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

QString FolderOfFile(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace vesk
