#pragma once

// "Extract selected": writes one object package from the current choice. The window and
// veskvol-tool both run it; the window supplies what its views show, the tool what the picture
// load plan would show.

#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extract/package_picture.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"

namespace vesk {

// The fill colour when the user does not choose one: white.
inline constexpr QRgb kDefaultFillColour = 0xFFFFFFFFu;

// Everything one extraction reads.
struct ExtractionRequest {
  const MissionDocument* doc = nullptr;
  const TileTable* table = nullptr;  // the file cells (row n + 1 for tile n)
  std::vector<int32_t> polys;        // ListBox1, in list order
  std::vector<int32_t> tiles;        // ListBox2, in list order
  // The shown extraction copies with their mask copies, any order (they are taken by ascending
  // tile number); none when no copy is shown.
  std::vector<ExtractionCopy> copies;
  int64_t scroll_x = 0;  // the extraction view's scroll position: the header's origin when the
  int64_t scroll_y = 0;  // package has no picture
  QString game_folder;
  QString base_path;  // P, exactly as the user gave it
  bool renumber = true;
  // Asked for the fill colour only when the package gets a picture, after its size has been found
  // acceptable; nothing (the colour dialog cancelled) or no function at all gives white.
  std::function<std::optional<QRgb>()> ask_fill_colour;
};

// What an extraction that ran to its end leaves for the window's finished message.
struct ExtractionOutcome {
  bool picture_written = false;
  // Picture files that could not be copied into the picture folder (mission bytes), each once.
  std::vector<std::string> missing_files;
};

// The package file names of the base path P: P + ".txt", P + ".bmp" and the folder P + "_WAD".
QString PackageTextPath(const QString& base_path);
QString PackagePicturePath(const QString& base_path);
QString PictureFolderPath(const QString& base_path);

// Writes the package, in this order:
// 0. refuses, with the create error of P + "_WAD" and nothing written, a P + "_WAD" that is a link
//    (to a folder or not) or a file;
// 1. makes the picture folder P + "_WAD" (that it exists or cannot be made is no error);
// 2. with at least one shown copy of positive size: finds the bounding box, refuses a picture
//    larger than kMaxPackagePictureFileBytes (the create error of P + ".bmp"), asks for the fill
//    colour, and writes the package picture to P + ".bmp" (atomically; a write failure throws the
//    create error); without one, the header's origin is the scroll position and no colour is
//    asked for;
// 3. copies the picture files of the single tiles, in list order;
// 4. makes the package text (BuildPackageText); a Z that is no integer throws the conversion error
//    here, leaving the folder, the copies so far and the picture on disk and the text unwritten;
// 5. copies the picture files of every tile of each chosen POLY (in list order, each POLY's tiles
//    in order; companions' tiles are not copied);
// 6. writes the text to P + ".txt" (atomically; a failure throws the create error).
// Tile and POLY numbers that name nothing are passed over.
ExtractionOutcome ExtractObjects(const ExtractionRequest& request);

}  // namespace vesk
