#include "extract/extraction.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "extract/package_text.h"
#include "extract/picture_copy.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

// The copies in the order the extraction walks the tile numbers. A copy of no size shows nothing
// on the view, so it is not gathered: a choice of such copies only makes a package without picture.
std::vector<ExtractionCopy> GatherCopies(const std::vector<ExtractionCopy>& shown) {
  std::vector<ExtractionCopy> gathered;
  gathered.reserve(shown.size());
  for (const ExtractionCopy& copy : shown) {
    if (copy.width > 0 && copy.height > 0) gathered.push_back(copy);
  }
  std::stable_sort(
      gathered.begin(), gathered.end(),
      [](const ExtractionCopy& a, const ExtractionCopy& b) { return a.tile < b.tile; });
  return gathered;
}

QString TooLargeReason(const PackageBounds& bounds) {
  return QStringLiteral(
             "The picture would be %1 x %2 pixels; a package picture may take at most "
             "%3 bytes.")
      .arg(bounds.Width())
      .arg(bounds.Height())
      .arg(kMaxPackagePictureFileBytes);
}

// Makes and saves the package picture.
void WritePackagePicture(const ExtractionRequest& request,
                         const std::vector<ExtractionCopy>& copies, const PackageBounds& bounds) {
  const QString path = PackagePicturePath(request.base_path);
  // Refused before the colour is asked for: the user is not asked a question for nothing.
  if (!PackagePictureFileBytes(bounds)) {
    ThrowCreateError(QDir::toNativeSeparators(path), TooLargeReason(bounds));
  }
  std::optional<QRgb> fill;
  if (request.ask_fill_colour) fill = request.ask_fill_colour();
  SavePackagePicture(path, copies, bounds, fill.value_or(kDefaultFillColour));
}

// The copies go into the picture folder by name: a link of that name would send them wherever it
// points and overwrite files there, and a file of that name would take none. Both are refused
// before anything of the package is written.
void RefuseFolderStandIn(const QString& picture_folder) {
  const QFileInfo info(picture_folder);
  const bool stands_in = IsLinkPath(picture_folder) || info.isJunction() ||
                         (EntryExists(picture_folder) && !IsFolderPath(picture_folder));
  if (stands_in) {
    ThrowCreateError(QDir::toNativeSeparators(picture_folder),
                     QStringLiteral("A link or a file of this name is in the way of the picture "
                                    "folder; only a real folder is written into."));
  }
}

}  // namespace

QString PackageTextPath(const QString& base_path) { return base_path + QStringLiteral(".txt"); }

QString PackagePicturePath(const QString& base_path) { return base_path + QStringLiteral(".bmp"); }

QString PictureFolderPath(const QString& base_path) { return base_path + QStringLiteral("_WAD"); }

ExtractionOutcome ExtractObjects(const ExtractionRequest& request) {
  const MissionDocument& doc = *request.doc;
  const TileTable& table = *request.table;
  ExtractionOutcome outcome;

  const QString picture_folder = PictureFolderPath(request.base_path);
  RefuseFolderStandIn(picture_folder);
  ::mkdir(NativePathBytes(picture_folder).constData(), 0777);

  int64_t left = request.scroll_x;
  int64_t top = request.scroll_y;
  const std::vector<ExtractionCopy> copies = GatherCopies(request.copies);
  if (const std::optional<PackageBounds> bounds = PackagePictureBounds(copies)) {
    WritePackagePicture(request, copies, *bounds);
    outcome.picture_written = true;
    left = bounds->left;
    top = bounds->top;
  }

  PictureFolderCopier copier(request.game_folder, picture_folder);
  for (const int32_t n : request.tiles) {
    if (n >= 0 && static_cast<size_t>(n) < doc.tiles.size()) copier.CopyTile(table, n);
  }

  const std::string text =
      BuildPackageText(doc, request.tiles, request.polys, request.renumber, left, top);

  for (const int32_t p : request.polys) {
    if (p < 0 || static_cast<size_t>(p) >= doc.polys.size()) continue;
    for (const int32_t n : doc.polys[static_cast<size_t>(p)].tiles) copier.CopyTile(table, n);
  }

  WriteFileAtomic(PackageTextPath(request.base_path), text);
  outcome.missing_files = copier.Missing();
  return outcome;
}

}  // namespace vesk
