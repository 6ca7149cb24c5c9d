#include "imagery/map_snapshot.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "formats/bmp_file.h"
#include "imagery/mission_session.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_placing.h"
#include "imagery/tile_text_extents.h"
#include "mission/mission_document.h"
#include "mission/mission_text.h"
#include "mission/tile_table.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/large_pages.h"
#include "platform/native_files.h"
#include "platform/processor_cores.h"

namespace vesk {
namespace {

constexpr int64_t kHeaderBytes = 54;
constexpr int64_t kBytesPerPixel = 3;

int64_t RowStride(int64_t width) { return (width * kBytesPerPixel + 3) / 4 * 4; }

std::string BmpHeaders(MapPictureSize size) {
  std::string out(static_cast<size_t>(kHeaderBytes), '\0');
  const auto put16 = [&out](size_t at, uint16_t value) { qToLittleEndian(value, out.data() + at); };
  const auto put32 = [&out](size_t at, uint32_t value) { qToLittleEndian(value, out.data() + at); };
  const auto image_bytes = static_cast<uint32_t>(RowStride(size.width) * size.height);
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(kHeaderBytes) + image_bytes);  // file size
  put32(10, static_cast<uint32_t>(kHeaderBytes));               // pixel data offset
  put32(14, 40);                                                // BITMAPINFOHEADER
  put32(18, static_cast<uint32_t>(size.width));
  put32(22, static_cast<uint32_t>(size.height));  // positive: rows stored bottom-up
  put16(26, 1);                                   // planes
  put16(28, 24);                                  // bits a pixel
  put32(30, 0);                                   // BI_RGB
  put32(34, image_bytes);
  put32(38, 2835);  // 72 pixels an inch, in pixels a metre
  put32(42, 2835);
  return out;
}

// How the picture is cut into pieces that are drawn one at a time: bands of whole rows from the
// bottom up, as the file stores them, or, when one row alone is longer than a strip, single rows
// cut into pieces from the left.
struct StripLayout {
  int64_t width = 0;
  int64_t height = 0;
  int64_t stride = 0;       // bytes of a file row, padding included
  int64_t band_rows = 1;    // rows of a band
  int64_t piece_width = 0;  // columns of a piece
  int64_t pieces = 1;       // pieces a band
  int64_t bands = 0;

  StripLayout(MapPictureSize size, int64_t strip_bytes) : width(size.width), height(size.height) {
    stride = RowStride(width);
    strip_bytes = std::max<int64_t>(strip_bytes, 4 * kBytesPerPixel);
    if (stride <= strip_bytes) {
      band_rows = std::clamp<int64_t>(strip_bytes / stride, 1, height);
      piece_width = width;
    } else {
      piece_width = strip_bytes / kBytesPerPixel;
      pieces = (width + piece_width - 1) / piece_width;
    }
    bands = (height + band_rows - 1) / band_rows;
  }

  int64_t Strips() const { return bands * pieces; }
  // Bytes from one row of a strip's buffer to the next (four-byte aligned, as pictures need).
  int64_t BufferStride() const { return pieces == 1 ? stride : RowStride(piece_width); }
  int64_t BufferBytes() const { return band_rows * BufferStride(); }

  // The map area of strip `s`.
  QRect Area(int64_t s) const {
    const int64_t band = s / pieces;
    const int64_t piece = s % pieces;
    const int64_t bottom = height - band * band_rows;
    const int64_t top = std::max<int64_t>(0, bottom - band_rows);
    const int64_t left = piece * piece_width;
    const int64_t right = std::min(width, left + piece_width);
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
  }
};

// A strip's buffer. On Linux it asks for huge pages: touching fresh memory a page of 4 KB at a time
// costs the snapshot of a small map a tenth of its time, and the buffers are used whole anyway.
class StripBuffer {
 public:
  explicit StripBuffer(size_t bytes) {
#ifdef __linux__
    constexpr size_t kHugePage = size_t{2} << 20;
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    data_.reset(static_cast<uchar*>(std::aligned_alloc(kHugePage, rounded)));
    if (data_) madvise(data_.get(), rounded, MADV_HUGEPAGE);
#else
    data_.reset(static_cast<uchar*>(std::malloc(bytes)));
#endif
    if (!data_) throw std::bad_alloc();
  }
  uchar* data() const { return data_.get(); }

 private:
  struct Free {
    void operator()(uchar* data) const { std::free(data); }
  };
  std::unique_ptr<uchar, Free> data_;
};

// Draws the map's `area`, a strip of `layout`, into `buffer`, rows bottom-up as the file stores
// them (so that a band goes out in one piece), black where no tile draws and the rows' padding
// bytes zero.
void DrawStrip(const TileStack& stack, const StripLayout& layout, uchar* buffer,
               const QRect& area) {
  const int64_t stride = layout.BufferStride();
  std::memset(buffer, 0, static_cast<size_t>(area.height() * stride));
  DrawTarget strip;
  strip.bits = buffer + (area.height() - 1) * stride;
  strip.stride = -static_cast<qsizetype>(stride);
  strip.width = area.width();
  strip.height = area.height();
  strip.bytes_per_pixel = static_cast<int>(kBytesPerPixel);
  strip.origin = area.topLeft();
  stack.DrawOnce(strip, area);
}

// Every strip drawn and written by the thread that draws it, straight to its place in the file
// (which already has its full size): no strip waits for the one before it, and none is copied
// between threads. Each thread draws into a buffer of its own, so the memory held stays a strip
// per thread. The calling thread only hears the progress.
class ParallelStrips {
 public:
  ParallelStrips(const TileStack& stack, const StripLayout& layout, int fd, int threads)
      : stack_(stack), layout_(layout), fd_(fd), threads_(threads) {}

  // Draws and writes every strip; the system's error number of a failed write (ENOSPC for one
  // that took nothing), 0 when all went well. Other failures (memory) are thrown.
  int Run(const std::function<void(int done, int total)>& progress) {
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads_));
    const auto strips = static_cast<int>(layout_.Strips());
    try {
      for (int i = 0; i < threads_; ++i) workers.emplace_back([this] { Work(); });
      std::unique_lock lock(mutex_);
      for (int heard = 0; heard < strips && !failed_;) {
        changed_.wait(lock, [&] { return done_ > heard || failed_; });
        heard = done_;
        if (progress && !failed_) {
          lock.unlock();
          progress(heard, strips);
          lock.lock();
        }
      }
    } catch (...) {
      Fail(std::current_exception(), 0);
    }
    for (std::thread& worker : workers) worker.join();
    if (exception_) std::rethrow_exception(exception_);
    return error_number_;
  }

 private:
  void Fail(std::exception_ptr exception, int error_number) {
    {
      const std::lock_guard lock(mutex_);
      if (!failed_) {
        exception_ = exception;
        error_number_ = error_number;
        failed_ = true;
      }
    }
    changed_.notify_all();
  }

  void Work() {
    try {
      const StripBuffer buffer(static_cast<size_t>(layout_.BufferBytes()));
      for (int64_t s = next_++; s < layout_.Strips(); s = next_++) {
        const QRect area = layout_.Area(s);
        DrawStrip(stack_, layout_, buffer.data(), area);
        if (const int error_number = WriteStrip(buffer.data(), area)) {
          Fail(nullptr, error_number);
          return;
        }
        {
          const std::lock_guard lock(mutex_);
          if (failed_) return;
          ++done_;
        }
        changed_.notify_all();
      }
    } catch (...) {
      Fail(std::current_exception(), 0);
    }
  }

  // The strip's rows lie bottom-up in the file, as in the buffer: one write from the first byte of
  // its bottom row. A band's rows go with their padding; a piece of a row without (the file's
  // padding bytes are zeros already).
  int WriteStrip(const uchar* data, const QRect& area) const {
    int64_t at = kHeaderBytes + (layout_.height - area.y() - area.height()) * layout_.stride +
                 int64_t{area.x()} * kBytesPerPixel;
    int64_t bytes = layout_.pieces == 1 ? area.height() * layout_.stride
                                        : int64_t{area.width()} * kBytesPerPixel;
    const auto* from = reinterpret_cast<const char*>(data);
    while (bytes > 0) {
      const ssize_t written =
          ::pwrite(fd_, from, static_cast<size_t>(bytes), static_cast<off_t>(at));
      if (written < 0 && errno == EINTR) continue;
      // A write that takes nothing without an error would repeat for ever: the disk is full.
      if (written <= 0) return written == 0 ? ENOSPC : errno;
      from += written;
      at += written;
      bytes -= written;
    }
    return 0;
  }

  const TileStack& stack_;
  const StripLayout& layout_;
  const int fd_;
  const int threads_;
  std::atomic<int64_t> next_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  int done_ = 0;
  bool failed_ = false;
  std::exception_ptr exception_;
  int error_number_ = 0;
};

int ThreadCount(int wanted) {
  if (wanted > 0) return wanted;
  return std::clamp(UsableProcessorCores(), 1, 16);
}

[[noreturn]] void ThrowSnapshotError(const QString& text) {
  throw Error(ErrorKind::kFileCreate, text);
}

// Takes the pages of a new file in the system's cache while the map is being planned, on a
// thread of its own: writing zeros over the first `bytes` of the file, in 1 MiB writes, until
// done or stopped. Most of writing a large new file goes into finding pages and blocks for it;
// the planning keeps one core busy and leaves the other free for that, and the drawing's writes
// then go into pages the file has already. A write that fails (a full disk) ends the warming
// quietly: the drawing's own writes meet the failure again and report it.
class FileWarmer {
 public:
  FileWarmer(int fd, int64_t bytes) : thread_([this, fd, bytes] { Run(fd, bytes); }) {}
  ~FileWarmer() { Stop(); }
  FileWarmer(const FileWarmer&) = delete;
  FileWarmer& operator=(const FileWarmer&) = delete;

  // Returns once the thread has ended; no write of it comes after.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run(int fd, int64_t bytes) const {
    const std::vector<char> zeros(size_t{1} << 20, '\0');
    for (int64_t at = 0; at < bytes && !stop_;) {
      const auto size = static_cast<size_t>(std::min<int64_t>(bytes - at, zeros.size()));
      const ssize_t written = ::pwrite(fd, zeros.data(), size, static_cast<off_t>(at));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      at += written;
    }
  }

  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The snapshot's file, made as soon as the mission is read so that its pages can be taken while
// the map is planned (FileWarmer), for the picture that the tile table promises. A file that
// cannot be made yet is made, and its failure reported, after the map is planned, in the order
// of the snapshot's other failures.
struct EarlyFile {
  std::optional<AtomicFileWriter> file;
  std::optional<FileWarmer> warmer;  // stops before the file goes

  void Start(const QString& path, MapPictureSize size) {
    if (size.width <= 0 || size.height <= 0) return;
    const int64_t bytes = SnapshotFileBytes(size.width, size.height);
    if (bytes > kMaxBmpFileBytes) return;
    try {
      file.emplace(path, kFileOptions);
    } catch (const Error&) {
      return;
    }
    if (!file->InPlace()) warmer.emplace(file->Descriptor(), bytes);
  }

  // The file to draw into, the warming stopped.
  AtomicFileWriter& Take(const QString& path) {
    if (warmer) warmer->Stop();
    if (!file) file.emplace(path, kFileOptions);
    return *file;
  }

  // Unlike the editor's other writes, the file is not forced to the disk before the rename: a
  // map's picture runs to a gigabyte and more, which the system writes back in a few seconds
  // anyway, and forcing it would keep the user waiting that long for a picture that can always be
  // made again.
  static constexpr AtomicFileWriter::Options kFileOptions{.follow_link = true, .sync = false};
};

// Writes the picture into `file`, which is given its full size first: the strips then go to their
// places in any order. Its blocks are not taken ahead (fallocate): writes into such blocks wait
// for the file system's journal, which made the snapshot several times slower than writing the
// same bytes into a file that grows; a full disk is told by the write that finds it. Failures
// throw the file's error.
// A target written in place (a device, a FIFO, standard output) takes the bytes in order only: the
// picture is drawn into a scratch file first and copied over from its start.
void DrawIntoFile(const TileStack& stack, MapPictureSize size, AtomicFileWriter& file,
                  const SnapshotOptions& options) {
  const int64_t bytes = SnapshotFileBytes(size.width, size.height);
  if (file.InPlace()) {
    ScratchFile scratch(file.ScratchFolder(), file.Path());
    if (::ftruncate(scratch.Descriptor(), bytes) != 0) file.Fail(errno);
    if (const int error_number = WriteMapBmp(stack, size, scratch.Descriptor(), options)) {
      file.Fail(error_number);
    }
    scratch.CopyTo(file);
    return;
  }
  if (::ftruncate(file.Descriptor(), bytes) != 0) file.Fail(errno);
  if (const int error_number = WriteMapBmp(stack, size, file.Descriptor(), options)) {
    file.Fail(error_number);
  }
}

[[noreturn]] void ThrowTooLarge(MapPictureSize size) {
  ThrowSnapshotError(
      QStringLiteral("The map is %1 x %2 pixels: its BMP picture would take %3 bytes, more than "
                     "the 4 GB a BMP file can hold. No snapshot was written.")
          .arg(size.width)
          .arg(size.height)
          .arg(QString::fromStdString(SnapshotFileBytesText(size.width, size.height))));
}

// Whether the game folder holds readable files for a tile's file cell (or it names none, as a cell
// of no picture kind), asked once per distinct cell.
class FilesFound {
 public:
  explicit FilesFound(const QString& game_folder) : folder_(game_folder) {}

  bool operator()(std::string_view cell) {
    const auto known = found_.find(cell);
    if (known != found_.end()) return known->second;
    const PictureFiles files = PictureFilesOfTile(cell);
    // Found, and its headers read as the decoder reads them: a file the load would leave out for
    // that promises nothing.
    const auto holds = [this](const std::string& name) {
      if (name.empty() || name.size() > kMaxPathBytes) return false;
      const std::optional<QString> path = FindInFolder(folder_, name, listings_);
      QString reason;
      return path && ReadBmpFileSize(*path, kMaxBmpPixels, reason).has_value();
    };
    // A cell of no picture kind names no file to read: its tile is placed without a picture.
    const bool found =
        files.kind == PictureKind::kNone ||
        (holds(files.picture) && (files.kind != PictureKind::kRle || holds(files.mask)));
    found_.emplace(std::string(cell), found);
    return found;
  }

 private:
  QString folder_;
  FolderListings listings_;
  std::unordered_map<std::string, bool, CellTextHash, std::equal_to<>> found_;
};

// The smallest picture that the table's rows already promise, before any picture is read: the
// rows that will be placed (an X cell, a file cell that does not begin with "-", the files found in
// the game folder) and whose Width and Height cells are above 0. Nothing when a row's X, Y, Width
// or Height cell is no number (the load stops there with its own error, which comes first).
std::optional<MapPictureSize> PromisedPictureSize(const TileTable& table, int tile_count,
                                                  const QString& game_folder) {
  FilesFound found(game_folder);
  MapPictureSize size;
  const auto add = [&](int32_t x, int32_t y, int32_t width, int32_t height, std::string_view file) {
    if (width <= 0 || height <= 0 || file.starts_with('-') || !found(file)) return;
    size.width = std::max(size.width, int64_t{x} + width);
    size.height = std::max(size.height, int64_t{y} + height);
  };
  const int rows = std::min(tile_count, table.RowCount() - 1);
  for (int row = 1; row <= rows; ++row) {
    TileFieldViews fields;
    int32_t object = 0;
    if (table.LineFields(row, fields, object)) {
      add(fields.x, fields.y, fields.width, fields.height, fields.file);
      continue;
    }
    const TileRow cells = table.Row(row);
    if (cells[kColX].empty()) continue;
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (!TryStrToInt(cells[kColX], x) || !TryStrToInt(cells[kColY], y)) return std::nullopt;
    const auto size_cell = [](const std::string& cell, int32_t& value) {
      return cell.empty() || TryStrToInt(cell, value);
    };
    if (!size_cell(cells[kColWidth], width) || !size_cell(cells[kColHeight], height)) {
      return std::nullopt;
    }
    add(x, y, width, height, cells[kColFile]);
  }
  return size;
}

// The same smallest picture from the extents of the mission text's file cells: in each direction,
// the farthest edge of a cell whose files are found. Each file is looked for only until the
// farthest found edge is known.
MapPictureSize PromisedPictureSize(std::vector<CellExtent> extents, const QString& game_folder) {
  FilesFound found(game_folder);
  const auto farthest = [&](int64_t CellExtent::*edge) {
    std::sort(extents.begin(), extents.end(),
              [edge](const CellExtent& a, const CellExtent& b) { return a.*edge > b.*edge; });
    for (const CellExtent& extent : extents) {
      if (extent.*edge <= 0) break;
      if (found(extent.cell)) return extent.*edge;
    }
    return int64_t{0};
  };
  MapPictureSize size;
  size.width = farthest(&CellExtent::right);
  size.height = farthest(&CellExtent::bottom);
  return size;
}

// The picture files of the mission text's file cells, each once, in the order the load meets them.
std::vector<std::string> PictureFilesOfCells(std::vector<CellExtent> cells) {
  std::sort(cells.begin(), cells.end(),
            [](const CellExtent& a, const CellExtent& b) { return a.first < b.first; });
  std::vector<std::string> names;
  std::unordered_set<std::string> named;
  for (const CellExtent& cell : cells) {
    if (cell.cell.size() > kMaxPathBytes) continue;
    const PictureFiles files = PictureFilesOfTile(cell.cell);
    if (files.kind == PictureKind::kNone) continue;
    for (const std::string* name : {&files.picture, &files.mask}) {
      if (!name->empty() && named.insert(*name).second) names.push_back(*name);
    }
  }
  return names;
}

// The picture files the rows of the table name, each once, in the order the load meets them.
std::vector<std::string> PictureFilesOfTable(const TileTable& table, int tile_count) {
  std::vector<std::string> names;
  std::unordered_set<std::string, CellTextHash, std::equal_to<>> cells;
  std::unordered_set<std::string> named;
  const auto add = [&](std::string_view cell) {
    if (cell.starts_with('-') || cell.size() > kMaxPathBytes || cells.contains(cell)) return;
    cells.emplace(cell);
    const PictureFiles files = PictureFilesOfTile(cell);
    if (files.kind == PictureKind::kNone) return;
    for (const std::string* name : {&files.picture, &files.mask}) {
      if (!name->empty() && named.insert(*name).second) names.push_back(*name);
    }
  };
  const int rows = std::min(tile_count, table.RowCount() - 1);
  for (int row = 1; row <= rows; ++row) {
    TileFieldViews fields;
    int32_t object = 0;
    if (table.LineFields(row, fields, object)) {
      add(fields.file);
    } else {
      add(table.Row(row)[kColFile]);
    }
  }
  return names;
}

// Parts of the progress scale: the mission and its pictures, then the drawing.
constexpr int kProgressTotal = 1000;
constexpr int kProgressPlanned = 400;

}  // namespace

namespace {

// The file's bytes in 128 bits: a map's picture can be 2^33 pixels a side, whose bytes pass the
// range of 64 bits.
__int128 ExactFileBytes(int64_t width, int64_t height) {
  return kHeaderBytes + static_cast<__int128>(RowStride(width)) * height;
}

}  // namespace

int64_t SnapshotFileBytes(int64_t width, int64_t height) {
  const __int128 bytes = ExactFileBytes(width, height);
  return bytes > INT64_MAX ? INT64_MAX : static_cast<int64_t>(bytes);
}

std::string SnapshotFileBytesText(int64_t width, int64_t height) {
  __int128 bytes = ExactFileBytes(width, height);
  const bool negative = bytes < 0;
  std::string digits;
  do {
    const auto digit = static_cast<int>(bytes % 10);
    digits.insert(digits.begin(), static_cast<char>('0' + (negative ? -digit : digit)));
    bytes /= 10;
  } while (bytes != 0);
  return negative ? "-" + digits : digits;
}

MapPictureSize MapPictureSizeOf(const TileStack& stack) {
  MapPictureSize size;
  for (const TilePicture* picture : stack.All(TilePicture::Role::kImage)) {
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) continue;
    size.width = std::max(size.width, int64_t{picture->Left()} + picture->Width());
    size.height = std::max(size.height, int64_t{picture->Top()} + picture->Height());
  }
  return size;
}

MapPictureSize MapPictureSizeOfTable(const TileTable& table, int tile_count) {
  MapPictureSize size;
  const int rows = std::min(tile_count, table.RowCount() - 1);
  for (int row = 1; row <= rows; ++row) {
    const TileRow cells = table.Row(row);
    if (cells[kColX].empty() || cells[kColFile].starts_with("-")) continue;
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (!TryStrToInt(cells[kColX], x) || !TryStrToInt(cells[kColY], y) ||
        !TryStrToInt(cells[kColWidth], width) || !TryStrToInt(cells[kColHeight], height) ||
        width <= 0 || height <= 0) {
      continue;
    }
    size.width = std::max(size.width, int64_t{x} + width);
    size.height = std::max(size.height, int64_t{y} + height);
  }
  return size;
}

int WriteMapBmp(const TileStack& stack, MapPictureSize size, int fd,
                const SnapshotOptions& options) {
  if (size.width <= 0 || size.height <= 0 ||
      SnapshotFileBytes(size.width, size.height) > kMaxBmpFileBytes) {
    throw std::length_error("snapshot size out of range");
  }
  const std::string headers = BmpHeaders(size);
  const ssize_t written = ::pwrite(fd, headers.data(), headers.size(), 0);
  if (written != static_cast<ssize_t>(headers.size())) return written < 0 ? errno : ENOSPC;
  const StripLayout layout(size, options.strip_bytes);
  ParallelStrips drawing(stack, layout, fd, ThreadCount(options.threads));
  return drawing.Run(options.progress);
}

SnapshotOutcome WriteMapSnapshot(const QString& mission_path, const QString& game_folder,
                                 const QString& output_path, const SnapshotOptions& options) {
  const auto report = [&options](int done) {
    if (options.progress) options.progress(done, kProgressTotal);
  };
  report(0);
  if (!IsFolderPath(game_folder)) {
    ThrowOpenError(QDir::toNativeSeparators(game_folder),
                   QStringLiteral("The game folder does not exist."));
  }
  SnapshotOutcome outcome;
  // What the snapshot fills in is new memory, on huge pages where the program that runs it has
  // asked for them at its start (StartLargeHeapPages, a setting of the whole process that a
  // library leaves to its host); the heap's growth is advised only then.
  // The stack keeps only the brushes it draws from. The mission text, the table and the picture
  // store are gone once the load is planned, and each picture goes as soon as its brush is made.
  TileStack stack(QImage::Format_BGR888);
  stack.KeepBrushesOnly();
  EarlyFile early;
  {
    TileLoadResult plan;
    {
      // A map too large for a BMP is refused before a picture is read, from the mission's text
      // where it reads as the table would, else from the table.
      std::string text = ReadFileOrOpenError(mission_path);
      std::optional<MapPictureSize> promised;
      // The pictures are read and decoded on two other threads from there on, while the table is
      // filled and the tiles are planned.
      PictureStore store(game_folder);
      bool extents_read = false;
      if (std::optional<std::vector<CellExtent>> extents =
              TileExtentsOfText(text, ThreadCount(options.threads))) {
        promised = PromisedPictureSize(*extents, game_folder);
        if (SnapshotFileBytes(promised->width, promised->height) > kMaxBmpFileBytes) {
          ThrowTooLarge(*promised);
        }
        std::vector<std::string> names = PictureFilesOfCells(std::move(*extents));
        if (!names.empty()) store.Prefetch(std::move(names));
        extents_read = true;
      }
      int tile_count = 0;
      TileTable table = ReadMissionTable(mission_path, std::move(text), tile_count);
      if (!promised) promised = PromisedPictureSize(table, tile_count, game_folder);
      if (promised && SnapshotFileBytes(promised->width, promised->height) > kMaxBmpFileBytes) {
        ThrowTooLarge(*promised);
      }
      early.Start(output_path, promised ? *promised : MapPictureSizeOfTable(table, tile_count));
      AdviseHeapGrowth();
      const auto planned = [&](int tile) {
        if (tile % 1024 == 0) AdviseHeapGrowth();
        report(static_cast<int>(int64_t{kProgressPlanned} * tile / std::max(tile_count, 1)));
      };
      TileLoadMode mode;
      mode.map_pictures_only = true;
      mode.skipped_files = &outcome.skipped_files;
      if (!extents_read) {
        std::vector<std::string> names = PictureFilesOfTable(table, tile_count);
        if (!names.empty()) store.Prefetch(std::move(names));
      }
      plan = PlanMissionPictures(table, tile_count, store, mode, planned);
      if (plan.error) throw *plan.error;
    }
    AdviseHeapGrowth();
    PlaceTilePicturesHandingOver(plan.placements, stack);
    StackTilePictures(plan.stacking, stack, nullptr);
  }
  report(kProgressPlanned);

  outcome.size = MapPictureSizeOf(stack);
  const MapPictureSize size = outcome.size;
  if (size.width <= 0 || size.height <= 0) {
    ThrowSnapshotError(
        QStringLiteral("The map has no tile picture to draw; no snapshot was written."));
  }
  if (SnapshotFileBytes(size.width, size.height) > kMaxBmpFileBytes) ThrowTooLarge(size);

  // The picture file is written atomically (see AtomicFileWriter): no half-written picture is ever
  // found at the output path and a failure leaves the old file whole and no temporary file behind.
  AtomicFileWriter& file = early.Take(output_path);
  SnapshotOptions drawing = options;
  drawing.progress = [&](int done, int total) {
    report(kProgressPlanned +
           static_cast<int>((kProgressTotal - kProgressPlanned) * int64_t{done} / total));
  };
  DrawIntoFile(stack, size, file, drawing);
  file.Commit();
  return outcome;
}

}  // namespace vesk
