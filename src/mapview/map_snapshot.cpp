#include "mapview/map_snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "mapview/picture_store.h"
#include "mapview/tile_load_plan.h"
#include "mapview/tile_placing.h"
#include "mission/mission_document.h"
#include "mission/mission_text.h"
#include "mission/tile_table.h"
#include "platform/errors.h"
#include "platform/file_access.h"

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

// Strips are drawn by worker threads into a ring of buffers and written in file order by the
// calling thread: a buffer is drawn again only once the writer is done with it, so at most
// `slots` strips are held at any time.
class StripPipeline {
 public:
  StripPipeline(const TileStack& stack, const StripLayout& layout, int threads)
      : stack_(stack),
        layout_(layout),
        threads_(threads),
        slots_(static_cast<size_t>(3 * threads)) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      slots_[i].buffer = std::make_unique<StripBuffer>(static_cast<size_t>(layout.BufferBytes()));
      slots_[i].strip = static_cast<int64_t>(i);
    }
  }

  // Draws every strip and hands each to `write` in file order, on this thread.
  void Run(const std::function<void(const uchar* data, const QRect& area)>& write) {
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads_));
    try {
      for (int i = 0; i < threads_; ++i) workers.emplace_back([this] { Work(); });
      for (int64_t s = 0; s < layout_.Strips(); ++s) {
        Slot& slot = SlotOf(s);
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return slot.drawn || failure_; });
          if (failure_) break;
        }
        write(slot.buffer->data(), layout_.Area(s));
        {
          const std::lock_guard lock(mutex_);
          slot.drawn = false;
          slot.strip = s + static_cast<int64_t>(slots_.size());
        }
        changed_.notify_all();
      }
    } catch (...) {
      Fail(std::current_exception());
    }
    for (std::thread& worker : workers) worker.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Slot {
    std::unique_ptr<StripBuffer> buffer;
    int64_t strip = 0;  // the strip this buffer is for next
    bool drawn = false;
  };

  Slot& SlotOf(int64_t strip) { return slots_[static_cast<size_t>(strip) % slots_.size()]; }

  void Fail(std::exception_ptr error) {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = error;
    }
    changed_.notify_all();
  }

  void Work() {
    try {
      for (int64_t s = next_++; s < layout_.Strips(); s = next_++) {
        Slot& slot = SlotOf(s);
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return slot.strip == s || failure_; });
          if (failure_) return;
        }
        Draw(slot.buffer->data(), layout_.Area(s));
        {
          const std::lock_guard lock(mutex_);
          slot.drawn = true;
        }
        changed_.notify_all();
      }
    } catch (...) {
      Fail(std::current_exception());
    }
  }

  void Draw(uchar* buffer, const QRect& area) const {
    const int64_t stride = layout_.BufferStride();
    // Black where no tile draws, and the rows' padding bytes zero.
    std::memset(buffer, 0, static_cast<size_t>(area.height() * stride));
    // The rows are drawn bottom-up, as the file stores them, so a band goes out in one piece.
    DrawTarget strip;
    strip.bits = buffer + (area.height() - 1) * stride;
    strip.stride = -static_cast<qsizetype>(stride);
    strip.width = area.width();
    strip.height = area.height();
    strip.bytes_per_pixel = static_cast<int>(kBytesPerPixel);
    strip.origin = area.topLeft();
    stack_.Draw(strip, area);
  }

  const TileStack& stack_;
  const StripLayout& layout_;
  const int threads_;
  std::vector<Slot> slots_;
  std::atomic<int64_t> next_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::exception_ptr failure_;
};

// The picture file, written atomically (see AtomicFileWriter): no half-written picture is ever
// found at the output path and a failure leaves the old file whole and no temporary file behind.
// Unlike the editor's other writes, the file is not forced to the disk before the rename: a map's
// picture runs to a gigabyte and more, which the system writes back in a few seconds anyway, and
// forcing it would keep the user waiting that long for a picture that can always be made again.
class PictureFile : public QIODevice {
 public:
  explicit PictureFile(const QString& path)
      : writer_(path, AtomicFileWriter::Options{.follow_link = true, .sync = false}) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }

  void Commit() { writer_.Commit(); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    try {
      writer_.Write(std::string_view(data, static_cast<size_t>(size)));
    } catch (const Error& error) {
      // The error's text names the file and the system's reason; the writer has already removed
      // its temporary file.
      setErrorString(error.Text());
      return -1;
    }
    return size;
  }

 private:
  AtomicFileWriter writer_;
};

int ThreadCount(int wanted) {
  if (wanted > 0) return wanted;
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

[[noreturn]] void ThrowSnapshotError(const QString& text) {
  throw Error(ErrorKind::kFileCreate, text);
}

// The tile table of the mission file, as the open action fills it.
TileTable OpenTileTable(const QString& mission_path, int& tile_count) {
  MissionDocument doc;
  doc.path = mission_path;
  doc.lines = SplitMissionLines(ReadFileOrOpenError(mission_path));
  IndexMission(doc);
  TileTable table;
  std::vector<std::string> memo;
  FillTileTable(doc, table, memo);
  tile_count = static_cast<int>(doc.tiles.size());
  return table;
}

// Parts of the progress scale: the mission and its pictures, then the drawing.
constexpr int kProgressTotal = 1000;
constexpr int kProgressPlanned = 400;

}  // namespace

int64_t SnapshotFileBytes(int64_t width, int64_t height) {
  return kHeaderBytes + RowStride(width) * height;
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

void WriteMapBmp(const TileStack& stack, MapPictureSize size, QIODevice& out,
                 const QString& path_for_errors, const SnapshotOptions& options) {
  if (size.width <= 0 || size.height <= 0 ||
      SnapshotFileBytes(size.width, size.height) > kMaxBmpFileBytes) {
    throw std::length_error("snapshot size out of range");
  }
  const auto write = [&](const char* data, int64_t bytes) {
    // A short write is no failure yet: the rest is written again, and a full disk then says so.
    while (bytes > 0) {
      const qint64 written = out.write(data, bytes);
      if (written <= 0) {
        const QString reason = out.errorString();
        if (reason.startsWith(QStringLiteral("Cannot create file"))) {
          throw Error(ErrorKind::kFileCreate, reason);
        }
        ThrowCreateError(QDir::toNativeSeparators(path_for_errors), reason);
      }
      data += written;
      bytes -= written;
    }
  };
  const std::string headers = BmpHeaders(size);
  write(headers.data(), static_cast<int64_t>(headers.size()));

  const StripLayout layout(size, options.strip_bytes);
  StripPipeline pipeline(stack, layout, ThreadCount(options.threads));
  const std::string padding(static_cast<size_t>(layout.stride - size.width * kBytesPerPixel), '\0');
  int64_t written = 0;
  pipeline.Run([&](const uchar* data, const QRect& area) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    if (layout.pieces == 1) {
      write(bytes, area.height() * layout.stride);  // its rows with their padding
    } else {
      write(bytes, int64_t{area.width()} * kBytesPerPixel);
      if (int64_t{area.x()} + area.width() == size.width) {
        write(padding.data(), static_cast<int64_t>(padding.size()));
      }
    }
    if (options.progress) {
      options.progress(static_cast<int>(++written), static_cast<int>(layout.Strips()));
    }
  });
}

SnapshotOutcome WriteMapSnapshot(const QString& mission_path, const QString& game_folder,
                                 const QString& output_path, const SnapshotOptions& options) {
  const auto report = [&options](int done) {
    if (options.progress) options.progress(done, kProgressTotal);
  };
  report(0);
  if (!QFileInfo(game_folder).isDir()) {
    ThrowOpenError(QDir::toNativeSeparators(game_folder),
                   QStringLiteral("The game folder does not exist."));
  }
  SnapshotOutcome outcome;
  // The stack keeps the pictures it draws; the mission text, the table, the plan and the picture
  // store are gone before the drawing starts.
  TileStack stack(QImage::Format_BGR888);
  {
    int tile_count = 0;
    TileTable table = OpenTileTable(mission_path, tile_count);
    PictureStore store(game_folder);
    const auto planned = [&](int tile) {
      report(static_cast<int>(int64_t{kProgressPlanned} * tile / std::max(tile_count, 1)));
    };
    TileLoadMode mode;
    mode.map_pictures_only = true;
    mode.skipped_files = &outcome.skipped_files;
    const TileLoadResult plan = PlanTileLoad(
        table, tile_count, store, [](int) { return false; }, planned, mode);
    if (plan.error) throw *plan.error;
    PlaceTilePictures(plan.placements, stack, nullptr);
    StackTilePictures(plan.stacking, stack, nullptr);
  }
  report(kProgressPlanned);

  outcome.size = MapPictureSizeOf(stack);
  const MapPictureSize size = outcome.size;
  if (size.width <= 0 || size.height <= 0) {
    ThrowSnapshotError(
        QStringLiteral("The map has no tile picture to draw; no snapshot was written."));
  }
  if (SnapshotFileBytes(size.width, size.height) > kMaxBmpFileBytes) {
    ThrowSnapshotError(
        QStringLiteral("The map is %1 x %2 pixels: its BMP picture would take %3 bytes, more than "
                       "the 4 GB a BMP file can hold. No snapshot was written.")
            .arg(size.width)
            .arg(size.height)
            .arg(SnapshotFileBytes(size.width, size.height)));
  }

  PictureFile file(output_path);
  SnapshotOptions drawing = options;
  drawing.progress = [&](int done, int total) {
    report(kProgressPlanned +
           static_cast<int>((kProgressTotal - kProgressPlanned) * int64_t{done} / total));
  };
  WriteMapBmp(stack, size, file, output_path, drawing);
  file.Commit();
  return outcome;
}

}  // namespace vesk
