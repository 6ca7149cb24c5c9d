#pragma once

// Finding the object packages of a folder tree and reading what the package library shows of each:
// its picture as a small thumbnail, the picture's size and the numbers of its figures and tiles.
// Plain functions over files, safe on any thread.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace vesk {

// One package found on disk: a package text N + ".txt" (any letter case) in folder F with its
// package picture N + ".bmp" or its picture folder N + "_WAD" beside it, as the extraction writes
// them. A text with neither is no package (a project file, a note).
struct FoundPackage {
  QString text_path;        // the package text as found
  QString picture_path;     // the package picture as found; empty when there is none
  QString folder;           // F, with a separator at its end
  QString name;             // N: the text's file name without its last four characters
  QString relative_folder;  // F below the folder searched, "" for that folder itself
  qint64 modified = 0;      // the newer of the two files' times of change, ms since the epoch
  qint64 text_size = -1;
  qint64 picture_size = -1;

  // Whether the files differ from the same package found before.
  bool SameFilesAs(const FoundPackage& other) const {
    return picture_path == other.picture_path && modified == other.modified &&
           text_size == other.text_size && picture_size == other.picture_size;
  }
};

// What a scan finds: the packages of `root` and of every folder below it (picture folders and
// linked folders are not entered), ordered by folder and name, and every folder it looked into.
struct PackageScan {
  std::vector<FoundPackage> packages;
  QStringList folders;
};
PackageScan ScanPackageFolder(const QString& root);

// The longest side of a thumbnail.
inline constexpr int kThumbnailSide = 128;

// What the library shows of a package.
struct PackageSummary {
  QString failure;     // why it cannot be shown or added; empty when it can
  QSize picture_size;  // the package picture's size; empty when it has none or it is unreadable
  int figures = -1;    // POLY statements of the text; -1 when the text is unreadable
  int tiles = -1;      // TILE statements of the text
  // The picture with its bottom-left pixel's colour transparent (as Add object shows it), scaled
  // to at most kThumbnailSide a side and kept in 8 bits a pixel; null on failure.
  QImage thumbnail;

  bool Ok() const { return failure.isEmpty(); }
};

// The texts of the failures, in the interface's language.
struct PackageFailureTexts {
  QString no_header;   // the text's first line is no package header ";X,Y,Z"
  QString no_picture;  // the package has no picture (%1: the picture's name)
};

// Reads a package's text and picture. Never throws: a failure is said in `failure`, with the
// open error's text for a file that cannot be read or is no BMP picture.
PackageSummary ReadPackageSummary(const FoundPackage& package, const PackageFailureTexts& texts);

// The thumbnail of a BMP file, or a null picture with `reason` set.
QImage PackageThumbnail(const QString& bmp_path, QSize* picture_size, QString& reason);

}  // namespace vesk
