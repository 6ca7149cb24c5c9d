#pragma once

// The snapshot: the whole map of a mission drawn into a 24-bit BMP file, exactly as the map view
// shows it after the mission is opened. The picture is drawn in strips on every processor core,
// each written to its place in the file by the thread that drew it, so memory stays bounded
// whatever the map's size.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imagery/tile_stack.h"
#include "mission/tile_table.h"

namespace vesk {

// The largest BMP file: its size fields hold 32 bits.
inline constexpr int64_t kMaxBmpFileBytes = 0xFFFFFFFF;

// The bytes of a 24-bit BMP file of width x height pixels (each at most 2^33): 54 header bytes
// and rows padded to a multiple of four bytes; INT64_MAX for a size whose bytes pass it.
int64_t SnapshotFileBytes(int64_t width, int64_t height);
// The same number exactly, in decimal, however large.
std::string SnapshotFileBytesText(int64_t width, int64_t height);

struct SnapshotOptions {
  // About how many bytes of the picture are drawn at a time, per strip (at least one row, or a
  // piece of one when a row is longer).
  int64_t strip_bytes = int64_t{2} << 20;
  // How many threads draw; 0: one per processor core the process may run on (at most 16).
  int threads = 0;
  // Hears how far the work has come, `done` of `total` parts, on the calling thread.
  std::function<void(int done, int total)> progress;
};

// The size of the map's picture.
struct MapPictureSize {
  int64_t width = 0;
  int64_t height = 0;
};

struct SnapshotOutcome {
  MapPictureSize size;
  // The picture files that could not be read, each once, as the mission names them; their tiles
  // are left out of the picture.
  std::vector<std::string> skipped_files;
};

// Opens the mission as the editor does (its lines, indexes and tile table), places and stacks its
// tiles' pictures from `game_folder` as the picture load does, and writes the map's picture to
// `output_path` as a 24-bit BMP, atomically: map point (0, 0) at pixel (0, 0); as wide as the
// largest X + Width and as high as the largest Y + Height of the tiles that got a tile picture;
// parts at negative coordinates cut off; black where no tile draws. A tile whose picture or mask
// cannot be read is left out and named in the outcome. Throws vesk::Error, with nothing written,
// when the mission or the game folder cannot be read, a cell is no number, no tile gives the
// picture a size, the BMP would pass kMaxBmpFileBytes, or the file cannot be written.
SnapshotOutcome WriteMapSnapshot(const QString& mission_path, const QString& game_folder,
                                 const QString& output_path, const SnapshotOptions& options = {});

// The picture's size for a stack: the largest right and bottom edges of its tile pictures ("Image"
// + n) that have a size, 0 when there are none.
MapPictureSize MapPictureSizeOf(const TileStack& stack);

// The same size read from the first `tile_count` rows of a tile table, as the picture load would
// place them: rows with an X cell and a file that does not begin with "-", whose X, Y, Width and
// Height cells are numbers and whose Width and Height are above 0 (cells left empty or "0" count
// once the load has filled them).
MapPictureSize MapPictureSizeOfTable(const TileTable& table, int tile_count);

// Writes the BMP of what `stack` (made for Format_BGR888) draws in (0, 0, width, height) into the
// file open for writing at `fd`, rows bottom-up as BMP files store them: the headers, then each
// strip at its own place (pwrite), drawn and written by one of the drawing threads. Bytes the
// strips leave out (the padding after a row cut into pieces) are not written: the file has its
// full size already, in zeros. Returns 0, or the system's error number of a write that failed
// (ENOSPC for one that took nothing). Throws std::length_error when the size is not positive or
// passes kMaxBmpFileBytes.
int WriteMapBmp(const TileStack& stack, MapPictureSize size, int fd,
                const SnapshotOptions& options = {});

}  // namespace vesk
