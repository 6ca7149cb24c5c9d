#include "extract/picture_copy.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "imagery/imagery.h"
#include "mission/mission_text.h"
#include "platform/atomic_write.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

bool IsInside(const QString& root, const QString& canonical) {
  return !canonical.isEmpty() && canonical.startsWith(root + '/');
}

// Without a folder's listing at hand, the one call lists what it needs.
QString FindEntry(FolderEntries* entries, const QString& folder, const QString& part) {
  if (entries != nullptr) return entries->Find(folder, part);
  FolderEntries once;
  return once.Find(folder, part);
}

bool HoldsBytes(const QString& path, std::string_view bytes) {
  struct stat info {};
  if (::stat(NativePathBytes(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size != static_cast<off_t>(bytes.size())) {
    return false;
  }
  try {
    return ReadFileBytes(path) == bytes;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

std::vector<std::string> TilePictureFileNames(const TileTable& table, int32_t tile) {
  if (tile < 0 || tile + 1 >= table.RowCount()) return {};
  const std::string& file = table.Cell(tile + 1, kColFile);
  const PictureFiles files = LookUpPictureFiles(TileFormat(file), file);
  switch (files.kind) {
    case PictureKind::kBmp:
      return {files.picture};
    case PictureKind::kRle:
      return {files.picture, files.mask};
    case PictureKind::kNone:
      break;
  }
  return {};
}

std::optional<QString> PlaceInFolder(const QString& folder, std::string_view name,
                                     FolderEntries* entries) {
  QString normal = DecodeCp1251(name);
  if (normal.contains(QChar(0))) return std::nullopt;
  normal.replace('\\', '/');
  if (normal.startsWith('/') || (normal.size() >= 2 && normal[1] == ':')) return std::nullopt;
  const QStringList parts = normal.split('/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  const QString root =
      entries != nullptr ? entries->CanonicalFolder(folder) : CanonicalPathOf(folder);
  if (root.isEmpty() || !IsFolderPath(root)) return std::nullopt;

  QString current = root;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
    const bool last = i + 1 == parts.size();
    const QString entry = FindEntry(entries, current, part);
    if (entry.isEmpty()) {
      if (last) return current + '/' + part;
      if (::mkdir(NativePathBytes(current + '/' + part).constData(), 0777) != 0) {
        return std::nullopt;
      }
      if (entries != nullptr) entries->Add(current, part);
      current += '/' + part;
      continue;
    }
    const QString path = current + '/' + entry;
    const bool folder_entry = IsFolderPath(path);
    // A link may point anywhere; only its real target decides whether it stays inside.
    if (!IsInside(root, CanonicalEntryPath(current, entry, entries))) return std::nullopt;
    if (last) {
      if (folder_entry) return std::nullopt;
      return path;
    }
    if (!folder_entry) return std::nullopt;
    current = path;
  }
  return std::nullopt;
}

PictureFolderCopier::PictureFolderCopier(QString game_folder, QString picture_folder)
    : game_folder_(std::move(game_folder)), picture_folder_(std::move(picture_folder)) {}

bool PictureFolderCopier::Copy(const std::string& name) {
  if (const auto it = done_.find(name); it != done_.end()) return it->second;
  const std::optional<QString> source = FindInFolder(game_folder_, name, entries_);
  if (!source) {
    // Only a picture the game folder does not have is a missing file.
    done_.emplace(name, false);
    missing_.push_back(name);
    return false;
  }
  // Anything else that keeps the copy from the package is an error that names the file: a source
  // that cannot be read, no place for the copy, a disk that is full.
  const std::string bytes = ReadFileOrOpenError(*source);
  const std::optional<QString> target = PlaceInFolder(picture_folder_, name, &entries_);
  if (!target) {
    ThrowCreateError(JoinForDisplay(picture_folder_, name),
                     QStringLiteral("The picture folder has no place for this name (a folder on "
                                    "the way cannot be made, or the name leads outside it)."));
  }
  // Replacing a file atomically costs a flush to disk; a package written again under the same name
  // finds most of its pictures in place already, and a new copy needs no flush.
  if (!HoldsBytes(*target, bytes)) {
    if (!WriteNewFile(*target, bytes)) WriteFileAtomic(*target, bytes);
    const QFileInfo written(*target);
    entries_.Add(written.path(), written.fileName());
  }
  done_.emplace(name, true);
  return true;
}

void PictureFolderCopier::CopyTile(const TileTable& table, int32_t tile) {
  for (const std::string& name : TilePictureFileNames(table, tile)) Copy(name);
}

}  // namespace vesk
