/*
 * Loads bitmap files from a game folder once each and hands out the pictures and their mirrored or
 * colour-keyed variants, all weighed against one pixel budget. A background task can read files
 * ahead. Get claims its result, and falls back to reading the file itself. Each picture gets an
 * id, and the variant caches are keyed by numbers built from it. Given an earlier store, pictures
 * with unchanged pixels and the variants made from them are taken from there instead of being held
 * twice.
 */
#include "mapview/picture_store.h"

#include <cerrno>
#include <utility>

#include "mapview/bmp_file.h"
#include "platform/errors.h"
#include "platform/file_access.h"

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
  // Waits without get(), which would rethrow an exception of the task out of the destructor.
  if (read_ahead_.valid()) read_ahead_.wait();
}

void PictureStore::Prefetch(std::vector<std::string> names) {
  TakeReadAhead();
  // The task works on copies of the folder, budget and names and touches no member, so it needs no
  // lock while the store is in use.
  read_ahead_ = std::async(std::launch::async, [folder = game_folder_, budget = pixel_budget_,
                                                names = std::move(names)] {
    ReadAhead ahead;
    // Counts this task's pixels alone; pixels_spent_ is charged only when Get claims a picture.
    int64_t spent = 0;
    QString reason;
    for (const std::string& name : names) {
      const std::optional<QString> path = FindInFolder(folder, name, ahead.listings);
      // Names that cannot be found, read or decoded are skipped silently: Get tries them again and
      // throws with the reason.
      if (!path || ahead.pictures.contains(*path)) continue;
      std::optional<std::string> bytes = TryReadFile(*path, reason);
      if (!bytes) continue;
      const std::optional<QSize> size = BmpSize(*bytes);
      if (!size) continue;
      const int64_t pixels = static_cast<int64_t>(size->width()) * size->height();
      // Past the budget the rest is left to Get, which names the file that does not fit.
      if (pixels > kMaxBmpPixels || pixels > budget - spent) break;
      spent += pixels;
      std::optional<QImage> image = DecodeBmp(*bytes, reason);
      if (image) ahead.pictures.insert(*path, std::move(*image));
    }
    return ahead;
  });
}

void PictureStore::TakeReadAhead() {
  if (!read_ahead_.valid()) return;
  // get() leaves the future invalid, so later calls return at once until the next Prefetch.
  ReadAhead ahead = read_ahead_.get();
  // Listings made before any lookup of this store are as good as its own.
  if (by_name_.empty()) listings_ = std::move(ahead.listings);
  read_ahead_pictures_ = std::move(ahead.pictures);
}

void PictureStore::Spend(std::string_view name, int64_t width, int64_t height) {
  const int64_t pixels = width * height;
  // Compared with what is left: with a budget of 1000 and 900 spent, 100 pixels pass and 101
  // throw. A throw leaves the count as it was.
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

QImage PictureStore::ReadPicture(const QString& path, std::string_view name) {
  QString reason;
  std::optional<std::string> bytes = TryReadFile(path, reason);
  if (!bytes) ThrowPictureError(game_folder_, name, reason);
  // Weighed before decoding: the budget is there to keep the memory from being taken at all.
  if (const std::optional<QSize> size = BmpSize(*bytes);
      size && static_cast<int64_t>(size->width()) * size->height() <= kMaxBmpPixels) {
    Spend(name, size->width(), size->height());
  }
  std::optional<QImage> image = DecodeBmp(*bytes, reason);
  if (!image) ThrowPictureError(game_folder_, name, reason);
  return *std::move(image);
}

const StoredPicture& PictureStore::Get(std::string_view name) {
  const std::string key(name);
  // Looked up before TakeReadAhead, so a name already known never waits for the background task.
  if (auto it = by_name_.find(key); it != by_name_.end()) return pictures_[it->second];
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
    // Charged here because the task did not touch the store's count.
    Spend(name, image.width(), image.height());
  } else {
    image = ReadPicture(*path, name);
  }

  // The id is the picture's index in pictures_, which by_name_ and by_path_ rely on, so entries
  // must not be removed or reordered.
  const int id = static_cast<int>(pictures_.size());
  // Stays -1 when there is no earlier store, it lacks this path or the pixels differ; that keeps
  // variants of a changed picture from being reused.
  int previous_id = -1;
  if (previous_) {
    if (auto it = previous_->by_path_.constFind(*path); it != previous_->by_path_.constEnd()) {
      const StoredPicture& before = previous_->pictures_[*it];
      if (before.image == image) {
        // The same pixels: the earlier picture is handed out and the new one freed.
        image = before.image;
        previous_id = before.id;
      }
    }
  }
  pictures_.push_back(StoredPicture{id, *path, std::move(image), key, previous_id});
  by_name_.emplace(key, id);
  by_path_.insert(*path, id);
  return pictures_.back();
}

// Four keys per id: id 5 gives 20 unmirrored, 21 left-right, 22 top-bottom and 23 for both.
uint64_t PictureStore::VariantKey(int id, Mirror mirror) {
  return static_cast<uint64_t>(id) * 4 + (mirror.left_right ? 1 : 0) + (mirror.top_bottom ? 2 : 0);
}

// The colour fills the low 24 bits, its alpha dropped: id 5 mirrored left-right with key 0x00FF00
// gives 0x1500FF00.
uint64_t PictureStore::KeyedVariantKey(int id, Mirror mirror, QRgb key) {
  return (VariantKey(id, mirror) << 24) | (key & RGB_MASK);
}

const QImage* PictureStore::PreviousVariant(const std::unordered_map<uint64_t, QImage>* variants,
                                            int previous_id, uint64_t variant) {
  // Callers build the variant key even from an id of -1, so the id must be checked before the
  // lookup.
  if (!variants || previous_id < 0) return nullptr;
  const auto it = variants->find(variant);
  return it == variants->end() ? nullptr : &it->second;
}

// Must come before the first Get, since previous_id is settled when a picture is stored.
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
    // Ids can differ between the stores: with id 7 before and 2 now, a left-right mirror is found
    // under 29 and kept under 9. A reused variant is not charged to the budget.
    return mirrored_.emplace(variant, *before).first->second;
  }
  Spend(picture.name, picture.image.width(), picture.image.height());
  return mirrored_.emplace(variant, vesk::Mirrored(picture.image, mirror)).first->second;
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
  auto opaque = mirrored_.find(VariantKey(picture.id, mirror));
  // Mirrored keeps no unmirrored entry, so without mirroring this always keys the picture itself.
  QImage keyed = opaque != mirrored_.end() ? MakeKeyTransparent(opaque->second, key)
                                           : MakeKeyTransparent(picture.image, mirror, key);
  return keyed_.emplace(variant, std::move(keyed)).first->second;
}

// The pointers lead into the store, which must outlive them. The first is held across the second
// Get, so adding to pictures_ must not move its elements.
TilePictures ReadTilePictures(PictureStore& store, const PictureFiles& files) {
  TilePictures pictures;
  if (files.kind == PictureKind::kNone) return pictures;
  pictures.picture = &store.Get(files.picture);
  if (files.kind == PictureKind::kRle) pictures.mask = &store.Get(files.mask);
  return pictures;
}

// Counts an image shared with the earlier store in full.
int64_t PictureStore::PixelBytes() const {
  int64_t total = 0;
  for (const StoredPicture& picture : pictures_) total += ImageBytes(picture.image);
  for (const auto& [key, image] : mirrored_) total += ImageBytes(image);
  for (const auto& [key, image] : keyed_) total += ImageBytes(image);
  return total;
}

}  // namespace vesk
