#include "extract/picture_copy.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "mapview/imagery.h"
#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vesk {
namespace {

bool IsInside(const QString& root, const QString& canonical) {
  return !canonical.isEmpty() && canonical.startsWith(root + '/');
}

// The entry of `folder` named `part`: the exact name when it exists, else the first entry that
// matches without regard to letter case; empty when there is none. Links count as entries even
// when they point nowhere, so a dangling link is never replaced by a new file behind it.
QString FindEntry(const QString& folder, const QString& part) {
  const QFileInfo exact(folder + '/' + part);
  if (exact.exists() || exact.isSymLink()) return part;
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    if (entry.compare(part, Qt::CaseInsensitive) == 0) return entry;
  }
  return QString();
}

}  // namespace

std::vector<std::string> TilePictureFileNames(const TileTable& table, int32_t tile) {
  if (tile < 0 || tile + 1 >= table.RowCount()) return {};
  const std::string& file = table.Cell(tile + 1, kColFile);
  const PictureFiles files = LookUpPictureFiles(TileFormat(file), file);
  switch (files.kind) {
    case PictureKind::kBmp: return {files.picture};
    case PictureKind::kRle: return {files.picture, files.mask};
    case PictureKind::kNone: break;
  }
  return {};
}

std::optional<QString> PlaceInFolder(const QString& folder, std::string_view name) {
  QString normal = DecodeCp1251(name);
  normal.replace('\\', '/');
  if (normal.startsWith('/') || (normal.size() >= 2 && normal[1] == ':')) return std::nullopt;
  const QStringList parts = normal.split('/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty() || !QFileInfo(root).isDir()) return std::nullopt;

  QString current = root;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
    const bool last = i + 1 == parts.size();
    const QString entry = FindEntry(current, part);
    if (entry.isEmpty()) {
      if (last) return current + '/' + part;
      if (!QDir(current).mkdir(part)) return std::nullopt;
      current += '/' + part;
      continue;
    }
    const QString path = current + '/' + entry;
    const QFileInfo info(path);
    // A link may point anywhere; only its real target decides whether it stays inside.
    if (!IsInside(root, info.canonicalFilePath())) return std::nullopt;
    if (last) {
      if (info.isDir()) return std::nullopt;
      return path;
    }
    if (!info.isDir()) return std::nullopt;
    current = path;
  }
  return std::nullopt;
}

PictureFolderCopier::PictureFolderCopier(QString game_folder, QString picture_folder)
    : game_folder_(std::move(game_folder)), picture_folder_(std::move(picture_folder)) {}

bool PictureFolderCopier::Copy(const std::string& name) {
  if (const auto it = done_.find(name); it != done_.end()) return it->second;
  bool copied = false;
  if (const std::optional<QString> source = FindInFolder(game_folder_, name)) {
    try {
      const std::string bytes = ReadFileBytes(*source);
      if (const std::optional<QString> target = PlaceInFolder(picture_folder_, name)) {
        WriteFileAtomic(*target, bytes);
        copied = true;
      }
    } catch (const Error&) {
      // A file that cannot be read or written is a missing picture like any other.
    }
  }
  done_.emplace(name, copied);
  if (!copied) missing_.push_back(name);
  return copied;
}

void PictureFolderCopier::CopyTile(const TileTable& table, int32_t tile) {
  for (const std::string& name : TilePictureFileNames(table, tile)) Copy(name);
}

}  // namespace vesk
