/*
 * Lists a folder tree's texts that have a picture or picture folder of the same name beside them,
 * then turns one such find into counts and a thumbnail. The scan looks only at directory entries
 * and opens no package. Reading is a separate call for each find: it checks the text's first line,
 * counts its statements, and makes the thumbnail only when both the header and a picture path are
 * there. The functions here keep no state between calls, so everything passes through arguments
 * and results.
 */
#include "library/package_scan.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>
#include <string_view>

#include "formats/bmp_file.h"
#include "formats/in_place_bmp.h"
#include "imagery/imagery.h"
#include "mission/mission_text.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/integer_text.h"

namespace vesk {
namespace {

// The largest package picture a thumbnail is made of: a whole map of 32768 × 32768, as Add object
// takes it. Uncompressed ones are sampled in place; others are decoded up to this many pixels.
constexpr int64_t kMaxPicturePixels = int64_t{32768} * 32768;
// 67,108,864 pixels: at four bytes each, a fully decoded picture takes 256 MB, where the in-place
// limit would mean 4 GB.
constexpr int64_t kMaxDecodedPixels = int64_t{8192} * 8192;

qint64 ModifiedMs(const QFileInfo& info) {
  return info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

// Appends to `scan` in preorder: the folder itself, its own packages, then each folder below, so a
// folder's packages stay together ahead of those deeper down.
void ScanOneFolder(const QString& root, const QString& folder, PackageScan& scan, int depth) {
  scan.folders.push_back(folder);
  const QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDir::Name | QDir::IgnoreCase);
  // Entries by their name in lower case: package files are matched without regard to case.
  QHash<QString, const QFileInfo*> by_lower;
  // The pointers lead into `entries`, which must stay unchanged while the map is used. Where two
  // names differ only in case, the later entry replaces the earlier.
  for (const QFileInfo& entry : entries) by_lower.insert(entry.fileName().toLower(), &entry);
  QStringList picture_folders;
  QString with_separator = folder;
  if (!with_separator.endsWith(QLatin1Char('/'))) with_separator += QLatin1Char('/');
  const QString relative = QDir(root).relativeFilePath(folder);
  for (const QFileInfo& entry : entries) {
    const QString file_name = entry.fileName();
    // Five characters is the shortest usable name: "a.txt" passes, while a bare ".txt" would leave
    // an empty package name.
    if (!entry.isFile() || file_name.size() < 5) continue;
    if (!file_name.right(4).toLower().endsWith(QLatin1String(".txt"))) continue;
    const QString name = file_name.left(file_name.size() - 4);
    const QString lower = name.toLower();
    // "Plan.TXT" looks for "plan.bmp" and "plan_wad"; a name that is missing gives null.
    const QFileInfo* picture = by_lower.value(lower + QStringLiteral(".bmp"));
    const QFileInfo* wad = by_lower.value(lower + QStringLiteral("_wad"));
    // The names alone are not enough: a folder called "plan.bmp" or a file called "plan_wad" does
    // not make the text a package.
    if (picture && !picture->isFile()) picture = nullptr;
    if (wad && !wad->isDir()) wad = nullptr;
    if (!picture && !wad) continue;
    // Kept in the spelling on disk, because the descent below compares exact names. A "_wad"
    // folder with no matching text is not recorded and is searched like any other.
    if (wad) picture_folders.push_back(wad->fileName());
    FoundPackage found;
    found.text_path = entry.filePath();
    found.folder = with_separator;
    found.name = name;
    found.relative_folder = relative == QLatin1String(".") ? QString() : relative;
    found.text_size = entry.size();
    found.modified = ModifiedMs(entry);
    // Without a picture file the path stays empty, the size stays -1 and the time is the text's
    // alone, so changes inside the picture folder do not show in these fields.
    if (picture) {
      found.picture_path = picture->filePath();
      found.picture_size = picture->size();
      found.modified = std::max(found.modified, ModifiedMs(*picture));
    }
    scan.packages.push_back(std::move(found));
  }
  // Folders below: not the picture folders (they hold tile pictures), not links (which may lead
  // out of the tree or round in a circle).
  constexpr int kMaxDepth = 32;
  // The root has depth 0; a folder at depth 32 still has its packages listed, but nothing below it
  // is entered.
  if (depth >= kMaxDepth) return;
  for (const QFileInfo& entry : entries) {
    if (!entry.isDir() || entry.isSymLink() || picture_folders.contains(entry.fileName())) continue;
    ScanOneFolder(root, entry.filePath(), scan, depth + 1);
  }
}

// Whether the first line is ";" X "," Y "," Z with three integers.
bool IsPackageHeader(std::string_view line) {
  line = TrimView(line);
  if (line.empty() || line.front() != ';') return false;
  line.remove_prefix(1);
  for (int piece = 0; piece < 3; ++piece) {
    // The first two numbers end at a comma and the third takes the rest of the line. ";10,20"
    // fails at the second piece, which finds no comma.
    const size_t comma = piece < 2 ? line.find(',') : std::string_view::npos;
    if (piece < 2 && comma == std::string_view::npos) return false;
    int32_t value = 0;
    if (!TryStrToInt(line.substr(0, comma), value)) return false;
    if (piece < 2) line.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

PackageScan ScanPackageFolder(const QString& root) {
  PackageScan scan;
  if (root.isEmpty() || !QFileInfo(root).isDir()) return scan;
  ScanOneFolder(root, QDir::cleanPath(root), scan, 0);
  return scan;
}

QImage PackageThumbnail(const QString& bmp_path, QSize* picture_size, QString& reason) {
  // A picture a thumbnail's double size is sampled from: the key colour stays exact there, and the
  // smooth halving gives clean edges.
  const auto fit = [](QSize size) {
    // 1000 × 500 becomes 128 × 64. 50 × 20 would grow to 128 × 51 and is held at its own size;
    // 10000 × 10 would come to 128 × 0 and is raised to 128 × 1.
    return size.scaled(QSize(kThumbnailSide, kThumbnailSide), Qt::KeepAspectRatio)
        .boundedTo(size)
        .expandedTo(QSize(1, 1));
  };
  QImage sample;
  QRgb key = 0;
  QSize size;
  if (std::unique_ptr<InPlaceBmp> in_place = InPlaceBmp::Open(bmp_path, kMaxPicturePixels)) {
    size = in_place->Size();
    // Read at full resolution, since the reduced sample need not contain the corner pixel itself.
    key = in_place->Region(QRect(0, size.height() - 1, 1, 1)).pixel(0, 0);
    // 1000 × 500 is sampled at 256 × 128; 200 × 100 stays as it is, because doubling its 128 × 64
    // would exceed the source.
    const QSize out = (fit(size) * 2).boundedTo(size);
    sample = in_place->Region(QRect(QPoint(0, 0), size), out);
  } else {
    std::optional<QImage> picture = ReadBmpFile(bmp_path, kMaxDecodedPixels, reason);
    if (!picture) {
      reason = QStringLiteral("Cannot open file \"%1\". %2")
                   .arg(QDir::toNativeSeparators(bmp_path), reason);
      return QImage();
    }
    size = picture->size();
    // A null image has height 0, so the row would be -1; it is left to the check for missing
    // pixels below.
    if (!picture->isNull()) key = picture->pixel(0, size.height() - 1);
    sample = std::move(*picture);
  }
  if (sample.isNull() || size.isEmpty()) {
    reason = QStringLiteral("Cannot open file \"%1\". The picture has no pixels.")
                 .arg(QDir::toNativeSeparators(bmp_path));
    return QImage();
  }
  // The full picture's size, not the sample's. The failures above return before this and leave the
  // caller's value untouched.
  if (picture_size) *picture_size = size;
  const QImage transparent = MakeKeyTransparent(sample, key);
  // `fit` has already settled the proportions; keeping the aspect ratio here would undo its
  // one-pixel minimum for very long pictures.
  const QImage scaled =
      transparent.scaled(fit(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Eight bits a pixel: 2,000 thumbnails of 128 × 128 take 34 MB instead of 131 MB.
  return scaled.convertToFormat(QImage::Format_Indexed8,
                                Qt::DiffuseDither | Qt::ThresholdAlphaDither | Qt::PreferDither);
}

PackageSummary ReadPackageSummary(const FoundPackage& package, const PackageFailureTexts& texts) {
  PackageSummary summary;
  QString reason;
  const std::optional<std::string> text = TryReadFile(package.text_path, reason);
  if (!text) {
    summary.failure = QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(package.text_path), reason);
    return summary;
  }
  const std::string_view content(*text);
  size_t start = 0;
  bool first = true;
  int figures = 0;
  int tiles = 0;
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = content.substr(start, end - start);
    if (first) {
      // Only the very first line counts: a blank line ahead of the header makes the text fail.
      if (!IsPackageHeader(line)) {
        summary.failure = texts.no_header;
        return summary;
      }
      first = false;
    } else {
      switch (StatementKind(line)) {
        case Statement::kPoly:
          ++figures;
          break;
        case Statement::kTile:
          ++tiles;
          break;
        case Statement::kOther:
          break;
      }
    }
    // CR, LF and CR LF each end one line. In "a\r\nb" the line ends at 1, `start` moves to 2,
    // finds the LF and goes on to 3; otherwise an empty line would be counted in between.
    start = end + 1;
    if (end < content.size() && content[end] == '\r' && start < content.size() &&
        content[start] == '\n') {
      ++start;
    }
  }
  // Still set only when the text is empty and the loop never ran.
  if (first) {
    summary.failure = texts.no_header;
    return summary;
  }
  // Stored before the picture is looked at, so a package whose picture is missing or unreadable
  // still has its counts; a bad header leaves both at -1.
  summary.figures = figures;
  summary.tiles = tiles;
  // A package found through its picture folder alone ends here as a failure.
  if (package.picture_path.isEmpty()) {
    summary.failure = texts.no_picture.arg(package.name + QStringLiteral(".bmp"));
    return summary;
  }
  summary.thumbnail = PackageThumbnail(package.picture_path, &summary.picture_size, reason);
  if (summary.thumbnail.isNull()) {
    // Ok() tests for an empty failure text, so a null thumbnail must never leave it empty.
    summary.failure = reason.isEmpty() ? QStringLiteral("?") : reason;
  }
  return summary;
}

}  // namespace vesk
