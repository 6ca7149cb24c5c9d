#include "imagery/picture_store.h"

#include <QScopeGuard>
#include <cerrno>
#include <utility>

#include "formats/bmp_file.h"
#include "mission/mission_text.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_lookup.h"
#include "platform/large_pages.h"

namespace vesk {
namespace {

// Error texts name the file the way the game folder and the mission name join, whether or not it
// was found under another letter case.
[[noreturn]] void ThrowPictureError(const QString& folder, std::string_view name,
                                    const QString& reason) {
  ThrowOpenError(JoinForDisplay(folder, name), reason);
}

int64_t ImageBytes(const QImage& image) { return image.isNull() ? 0 : image.sizeInBytes(); }

}  // namespace

PictureStore::PictureStore(QString game_folder, int64_t pixel_budget)
    : game_folder_(std::move(game_folder)), pixel_budget_(pixel_budget) {}

PictureStore::~PictureStore() {
  if (!read_ahead_) return;
  read_ahead_->cancel = true;
  for (std::future<void>& worker : read_ahead_workers_) worker.wait();
}

void PictureStore::ReadAheadWorker(ReadAhead& ahead, const QString& folder, int64_t budget,
                                   const std::function<PicturesToRead()>* list) {
  // Whatever happens here, the Gets waiting for this worker are released. The last one to leave
  // lets go of the pixels the variants were made from.
  const auto leaving = qScopeGuard([&] {
    ahead.Publish([&] {
      if (--ahead.workers_left > 0) return;
      for (ReadAhead::Entry& entry : ahead.entries) entry.pixels = QImage();
      ahead.done.set_value();
    });
  });
  if (list) {
    const auto ready = qScopeGuard([&] { ahead.Publish([&] { ahead.names_ready = true; }); });
    PicturesToRead read = (*list)();
    ahead.names = std::move(read.names);
    ahead.entries.resize(ahead.names.size());
    for (size_t i = 0; i < ahead.names.size(); ++i) ahead.position.emplace(ahead.names[i], i);
    for (const VariantToMake& wanted : read.variants) {
      const auto picture = ahead.position.find(wanted.picture);
      const auto mask = ahead.position.find(wanted.mask);
      if (picture == ahead.position.end()) continue;
      ReadAhead::Variant variant;
      variant.picture = picture->second;
      if (!wanted.mask.empty()) {
        if (mask == ahead.position.end()) continue;
        variant.mask = mask->second;
      }
      variant.mirror = wanted.mirror;
      variant.after_names = std::min(wanted.after_names, ahead.names.size());
      ahead.variants_of[VariantSlot(variant.picture, variant.mirror)].push_back(
          ahead.variants.size());
      ahead.variants.push_back(std::move(variant));
    }
  } else {
    std::unique_lock<std::mutex> lock(ahead.mutex);
    ahead.progress.wait(lock, [&] { return ahead.names_ready; });
  }
  QString reason;
  // One buffer for the bytes of every file this worker reads: the files are small, and memory
  // touched for the first time costs more than reading them.
  std::string buffer;
  for (;;) {
    ReadAhead::Entry* entry = nullptr;
    QString path;
    {
      // The files are taken in the order the load meets them, each variant after the files it is
      // made of; the listings are shared.
      std::unique_lock<std::mutex> lock(ahead.mutex);
      if (ahead.cancel || ahead.over_budget) return;
      if (ahead.next_variant < ahead.variants.size() &&
          ahead.variants[ahead.next_variant].after_names <= ahead.next) {
        MakeVariant(ahead, ahead.next_variant++, budget, lock);
        continue;
      }
      if (ahead.next == ahead.names.size()) return;
      entry = &ahead.entries[ahead.next];
      // A name longer than any path is left to Get, which reports it without looking for it.
      const std::string& name = ahead.names[ahead.next];
      if (name.size() <= kMaxPathBytes) entry->path = FindInFolder(folder, name, ahead.listings);
      ++ahead.next;
      // A second spelling of a file is left to Get, which finds the picture by its path.
      if (entry->path && !ahead.paths_taken.contains(*entry->path)) {
        ahead.paths_taken.insert(*entry->path);
        path = *entry->path;
      }
    }
    std::optional<std::string_view> bytes;
    std::optional<QSize> size;
    if (!path.isEmpty() && (bytes = ReadBmpBytesInto(path, kMaxBmpPixels, buffer))) {
      size = BmpSize(*bytes);
    }
    bool within_budget = false;
    if (size) {
      const int64_t pixels = static_cast<int64_t>(size->width()) * size->height();
      const std::lock_guard<std::mutex> lock(ahead.mutex);
      // Past the budget the rest is left to Get, which names the file that does not fit.
      within_budget = pixels <= kMaxBmpPixels && pixels <= budget - ahead.spent;
      if (within_budget) {
        ahead.spent += pixels;
      } else {
        ahead.over_budget = true;
      }
    }
    if (within_budget) {
      // What the heap grew by since it was last advised gets huge pages before the picture
      // is written into it.
      AdviseHeapGrowthIfMoved();
      if (std::optional<QImage> image = DecodeBmp(*bytes, reason)) {
        entry->image = *std::move(image);
        entry->pixels = entry->image;
        entry->decoded = true;
      }
    }
    ahead.Publish([entry] { entry->ready = true; });
  }
}

uint64_t PictureStore::VariantSlot(size_t picture, Mirror mirror) {
  return (static_cast<uint64_t>(picture) << 2) | (mirror.left_right ? 1 : 0) |
         (mirror.top_bottom ? 2 : 0);
}

void PictureStore::MakeVariant(ReadAhead& ahead, size_t index, int64_t budget,
                               std::unique_lock<std::mutex>& lock) {
  ReadAhead::Variant& variant = ahead.variants[index];
  if (variant.state != ReadAhead::Variant::State::kWaiting) return;  // the load made it itself
  variant.state = ReadAhead::Variant::State::kMaking;
  // Its files were taken before it; the other worker may still be at them, unless it has left
  // (having failed: a worker that is done has made all it took ready).
  const ReadAhead::Entry& picture = ahead.entries[variant.picture];
  const ReadAhead::Entry* mask = variant.mask ? &ahead.entries[*variant.mask] : nullptr;
  const auto files_ready = [&] { return picture.ready && (!mask || mask->ready); };
  ahead.progress.wait(lock,
                      [&] { return files_ready() || ahead.workers_left < ahead.workers_started; });
  QImage made;
  std::optional<QRgb> key;
  const QImage pixels = files_ready() ? picture.pixels : QImage();
  const int64_t size = static_cast<int64_t>(pixels.width()) * pixels.height();
  const bool can_make = size > 0 && (!mask || !mask->pixels.isNull()) && !ahead.cancel &&
                        size <= budget - ahead.spent;
  const QImage mask_pixels = can_make && mask ? mask->pixels : QImage();
  if (can_make && mask) key = FindKeyColour(mask_pixels, pixels);
  // A mask without a key colour takes the one the load carries from the tiles before: the store
  // makes that variant when it is asked.
  if (can_make && (!mask || key)) {
    ahead.spent += size;
    lock.unlock();
    AdviseHeapGrowthIfMoved();
    made = key ? MakeKeyTransparent(pixels, variant.mirror, *key)
               : vesk::Mirrored(pixels, variant.mirror);
    lock.lock();
  }
  variant.key = key;
  variant.image = std::move(made);
  variant.state = ReadAhead::Variant::State::kReady;
  ahead.progress.notify_all();
}

QImage PictureStore::TakeMadeVariant(const StoredPicture& picture, Mirror mirror,
                                     std::optional<QRgb> key) {
  if (!read_ahead_ || picture.ahead_position < 0) return QImage();
  ReadAhead& ahead = *read_ahead_;
  std::unique_lock<std::mutex> lock(ahead.mutex);
  const auto found =
      ahead.variants_of.find(VariantSlot(static_cast<size_t>(picture.ahead_position), mirror));
  if (found == ahead.variants_of.end()) return QImage();
  using State = ReadAhead::Variant::State;
  for (const size_t index : found->second) {
    ReadAhead::Variant& variant = ahead.variants[index];
    if (variant.mask.has_value() != key.has_value()) continue;
    // Not begun: the load is ahead of the workers and makes it now; they pass it over.
    if (variant.state == State::kWaiting) variant.state = State::kTaken;
    ahead.progress.wait(lock, [&] { return variant.state != State::kMaking; });
    if (variant.state == State::kReady && variant.key == key && !variant.image.isNull()) {
      variant.state = State::kTaken;
      return std::move(variant.image);
    }
  }
  return QImage();
}

void PictureStore::Prefetch(std::vector<std::string> names) {
  Prefetch([names = std::move(names)] { return names; });
}

void PictureStore::Prefetch(std::function<std::vector<std::string>()> list_names) {
  Prefetch(std::function<PicturesToRead()>([list_names = std::move(list_names)] {
    return PicturesToRead{list_names(), {}};
  }));
}

void PictureStore::Prefetch(std::function<PicturesToRead()> list) {
  TakeReadAhead();
  auto ahead = std::make_shared<ReadAhead>();
  // Two workers: while the load waits for a file, both cores read and decode; the files are
  // mostly small, and making each one's pixels costs as much as decoding them.
  constexpr int kWorkers = 2;
  ahead->workers_left = kWorkers;
  ahead->workers_started = kWorkers;
  read_ahead_ = ahead;
  for (int i = 0; i < kWorkers; ++i) {
    read_ahead_workers_.push_back(
        std::async(std::launch::async, [folder = game_folder_, budget = pixel_budget_, ahead,
                                        list = i == 0 ? std::move(list) : nullptr] {
          ReadAheadWorker(*ahead, folder, budget, list ? &list : nullptr);
        }));
  }
}

std::shared_future<void> PictureStore::ReadAheadDone() const {
  if (read_ahead_) return read_ahead_->done_future;
  std::promise<void> none;
  none.set_value();
  return none.get_future().share();
}

PictureStore::ReadAhead::Entry* PictureStore::AwaitReadAhead(const std::string& name) {
  if (!read_ahead_) return nullptr;
  ReadAhead& ahead = *read_ahead_;
  std::unique_lock<std::mutex> lock(ahead.mutex);
  ahead.progress.wait(lock, [&] { return ahead.names_ready; });
  const auto it = ahead.position.find(name);
  if (it == ahead.position.end()) return nullptr;
  ReadAhead::Entry& entry = ahead.entries[it->second];
  ahead.progress.wait(lock, [&] { return entry.ready || ahead.workers_left == 0; });
  // An entry no worker reached (they stopped at the budget) is left to Get.
  return entry.ready ? &entry : nullptr;
}

void PictureStore::TakeReadAhead() {
  if (!read_ahead_) return;
  for (std::future<void>& worker : read_ahead_workers_) worker.get();
  read_ahead_workers_.clear();
  ReadAhead& ahead = *read_ahead_;
  // Listings made before any lookup of this store are as good as its own.
  if (listings_.Empty()) listings_ = std::move(ahead.listings);
  for (ReadAhead::Entry& entry : ahead.entries) {
    if (entry.decoded && !by_path_.contains(*entry.path)) {
      read_ahead_pictures_.insert(*entry.path, std::move(entry.image));
    }
  }
  read_ahead_.reset();
}

void PictureStore::Spend(std::string_view name, int64_t width, int64_t height) {
  const int64_t pixels = width * height;
  if (pixels > pixel_budget_ - pixels_spent_) {
    ThrowPictureError(game_folder_, name,
                      QStringLiteral("The pictures of this action would take more than %1 pixels "
                                     "together; this one is %2 \u00d7 %3.")
                          .arg(pixel_budget_)
                          .arg(width)
                          .arg(height));
  }
  pixels_spent_ += pixels;
}

const QImage* PictureStore::PreviousPicture(const QString& path) const {
  if (!previous_) return nullptr;
  const auto it = previous_->by_path_.constFind(path);
  return it == previous_->by_path_.constEnd() ? nullptr : &previous_->pictures_[*it].image;
}

QImage PictureStore::ReadPicture(const QString& path, std::string_view name,
                                 const QImage* previous) {
  QString reason;
  // A picture too large for any action is refused from its header, before its pixels are read.
  std::optional<std::string> bytes = ReadBmpBytes(path, kMaxBmpPixels, reason);
  if (!bytes) ThrowPictureError(game_folder_, name, reason);
  // Weighed before decoding: the budget is there to keep the memory from being taken at all.
  if (const std::optional<QSize> size = BmpSize(*bytes);
      size && static_cast<int64_t>(size->width()) * size->height() <= kMaxBmpPixels) {
    Spend(name, size->width(), size->height());
  }
  // An unchanged file gives the picture already made, without a second copy even for a moment.
  if (previous && BmpHasPixelsOf(*bytes, *previous)) return *previous;
  std::optional<QImage> image = DecodeBmp(*bytes, reason);
  if (!image) ThrowPictureError(game_folder_, name, reason);
  return *std::move(image);
}

QSize PictureStore::HeaderSize(std::string_view name) {
  if (const auto it = by_name_.find(std::string(name)); it != by_name_.end()) {
    return pictures_[it->second].image.size();
  }
  // A name longer than any path, or a file that is not there, is Get's to report.
  const std::optional<QString> path =
      name.size() > kMaxPathBytes ? std::nullopt : FindInFolder(game_folder_, name, listings_);
  if (!path) return Get(name).image.size();
  QString reason;
  const std::optional<QSize> size = ReadBmpFileSize(*path, kMaxBmpPixels, reason);
  if (!size) ThrowPictureError(game_folder_, name, reason);
  return *size;
}

const StoredPicture& PictureStore::Get(std::string_view name) {
  // A name longer than any path names no file; it is neither copied nor looked for, and the
  // message quotes its start.
  if (name.size() > kMaxPathBytes) {
    constexpr size_t kQuoted = 100;
    const std::string start = std::string(name.substr(0, kQuoted)) + "...";
    ThrowPictureError(game_folder_, start,
                      QStringLiteral("%1 (the name is longer than %2 bytes)")
                          .arg(SystemReason(ENAMETOOLONG))
                          .arg(kMaxPathBytes));
  }
  const std::string key(name);
  if (auto it = by_name_.find(key); it != by_name_.end()) return pictures_[it->second];
  // The files the load asks for come in the order they were read ahead in: each waits only for
  // its own.
  ReadAhead::Entry* entry = AwaitReadAhead(key);
  if (entry && entry->path) {
    // A second spelling of a file read already.
    if (auto it = by_path_.constFind(*entry->path); it != by_path_.constEnd()) {
      by_name_.emplace(key, *it);
      return pictures_[*it];
    }
  }
  if (entry && entry->decoded) {
    ++files_read_;
    QImage image = std::move(entry->image);
    entry->decoded = false;
    Spend(name, image.width(), image.height());
    return Store(key, *entry->path, std::move(image),
                 static_cast<int>(entry - read_ahead_->entries.data()));
  }
  TakeReadAhead();

  const std::optional<QString> path = FindInFolder(game_folder_, name, listings_);
  if (!path) ThrowPictureError(game_folder_, name, SystemReason(ENOENT));
  // Two spellings of one file share its picture.
  if (auto it = by_path_.constFind(*path); it != by_path_.constEnd()) {
    by_name_.emplace(key, *it);
    return pictures_[*it];
  }

  ++files_read_;
  QImage image;
  if (auto ahead = read_ahead_pictures_.find(*path); ahead != read_ahead_pictures_.end()) {
    image = std::move(*ahead);
    read_ahead_pictures_.erase(ahead);
    Spend(name, image.width(), image.height());
  } else {
    image = ReadPicture(*path, name, PreviousPicture(*path));
  }
  return Store(key, *path, std::move(image));
}

const StoredPicture& PictureStore::Store(const std::string& key, const QString& path, QImage image,
                                         int ahead_position) {
  const int id = static_cast<int>(pictures_.size());
  int previous_id = -1;
  if (previous_) {
    if (auto it = previous_->by_path_.constFind(path); it != previous_->by_path_.constEnd()) {
      const StoredPicture& before = previous_->pictures_[*it];
      if (before.image == image) {
        // The same pixels: the earlier picture is handed out and the new one freed.
        image = before.image;
        previous_id = before.id;
      }
    }
  }
  pictures_.push_back(StoredPicture{id, path, std::move(image), key, previous_id, ahead_position});
  by_name_.emplace(key, id);
  by_path_.insert(path, id);
  return pictures_.back();
}

uint64_t PictureStore::VariantKey(int id, Mirror mirror) {
  return static_cast<uint64_t>(id) * 4 + (mirror.left_right ? 1 : 0) + (mirror.top_bottom ? 2 : 0);
}

uint64_t PictureStore::KeyedVariantKey(int id, Mirror mirror, QRgb key) {
  return (VariantKey(id, mirror) << 24) | (key & RGB_MASK);
}

const QImage* PictureStore::PreviousVariant(const std::unordered_map<uint64_t, QImage>* variants,
                                            int previous_id, uint64_t variant) {
  if (!variants || previous_id < 0) return nullptr;
  const auto it = variants->find(variant);
  return it == variants->end() ? nullptr : &it->second;
}

void PictureStore::ReuseUnchanged(std::shared_ptr<const PictureStore> previous) {
  previous_ = std::move(previous);
}

QImage PictureStore::Mirrored(const StoredPicture& picture, Mirror mirror) {
  if (!mirror.left_right && !mirror.top_bottom) return picture.image;
  const uint64_t variant = VariantKey(picture.id, mirror);
  if (auto it = mirrored_.find(variant); it != mirrored_.end()) return it->second;
  if (const QImage* before =
          PreviousVariant(previous_ ? &previous_->mirrored_ : nullptr, picture.previous_id,
                          VariantKey(picture.previous_id, mirror))) {
    return mirrored_.emplace(variant, *before).first->second;
  }
  Spend(picture.name, picture.image.width(), picture.image.height());
  QImage made = TakeMadeVariant(picture, mirror, std::nullopt);
  if (made.isNull()) made = vesk::Mirrored(picture.image, mirror);
  return mirrored_.emplace(variant, std::move(made)).first->second;
}

QImage PictureStore::KeyedTransparent(const StoredPicture& picture, Mirror mirror, QRgb key) {
  const uint64_t variant = KeyedVariantKey(picture.id, mirror, key);
  if (auto it = keyed_.find(variant); it != keyed_.end()) return it->second;
  if (const QImage* before =
          PreviousVariant(previous_ ? &previous_->keyed_ : nullptr, picture.previous_id,
                          KeyedVariantKey(picture.previous_id, mirror, key))) {
    return keyed_.emplace(variant, *before).first->second;
  }
  Spend(picture.name, picture.image.width(), picture.image.height());
  // The opaque mirrored picture is kept only when someone asked for it (the load's extraction
  // copies); the refresh needs the keyed one alone.
  QImage keyed = TakeMadeVariant(picture, mirror, key);
  if (keyed.isNull()) {
    auto opaque = mirrored_.find(VariantKey(picture.id, mirror));
    keyed = opaque != mirrored_.end() ? MakeKeyTransparent(opaque->second, key)
                                      : MakeKeyTransparent(picture.image, mirror, key);
  }
  return keyed_.emplace(variant, std::move(keyed)).first->second;
}

void PictureStore::CountVariant(const StoredPicture& picture, Mirror mirror,
                                std::optional<QRgb> key, bool reused_free) {
  if (!key && !mirror.left_right && !mirror.top_bottom) return;  // the picture itself
  const uint64_t variant =
      key ? KeyedVariantKey(picture.id, mirror, *key) : VariantKey(picture.id, mirror);
  const auto& made = key ? keyed_ : mirrored_;
  std::unordered_set<uint64_t>& counted = key ? counted_keyed_ : counted_mirrored_;
  if (made.contains(variant) || counted.contains(variant)) return;
  if (reused_free && previous_ && picture.previous_id >= 0) {
    const uint64_t before = key ? KeyedVariantKey(picture.previous_id, mirror, *key)
                                : VariantKey(picture.previous_id, mirror);
    const auto& made_before = key ? previous_->keyed_ : previous_->mirrored_;
    const auto& counted_before = key ? previous_->counted_keyed_ : previous_->counted_mirrored_;
    if (made_before.contains(before) || counted_before.contains(before)) {
      counted.insert(variant);
      return;
    }
  }
  Spend(picture.name, picture.image.width(), picture.image.height());
  counted.insert(variant);
}

TilePictures ReadTilePictures(PictureStore& store, const PictureFiles& files) {
  TilePictures pictures;
  if (files.kind == PictureKind::kNone) return pictures;
  pictures.picture = &store.Get(files.picture);
  if (files.kind == PictureKind::kRle) pictures.mask = &store.Get(files.mask);
  return pictures;
}

int64_t PictureStore::PixelBytes() const {
  int64_t total = 0;
  for (const StoredPicture& picture : pictures_) total += ImageBytes(picture.image);
  for (const auto& [key, image] : mirrored_) total += ImageBytes(image);
  for (const auto& [key, image] : keyed_) total += ImageBytes(image);
  return total;
}

}  // namespace vesk
