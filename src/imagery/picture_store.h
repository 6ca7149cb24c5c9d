#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "imagery/imagery.h"
#include "platform/file_lookup.h"

namespace vesk {

// One decoded picture file of the game folder.
struct StoredPicture {
  int id = 0;        // distinct per store
  QString path;      // the real path the name was found at
  QImage image;      // Format_RGB32; null when the file holds no pixels
  std::string name;  // the name it was first asked for by (mission bytes), for error texts
  // The id of the same pixels in the store given to ReuseUnchanged, or -1.
  int previous_id = -1;
  // Where the file stood among the files read ahead, or -1 when it was not read ahead.
  int ahead_position = -1;
};

// A variant of a picture that a load will ask the store for, made ahead of time: the picture
// mirrored as `mirror` asks (Mirrored) or, with a mask, also with the key colour that
// FindKeyColour finds in the mask and picture made transparent (KeyedTransparent).
struct VariantToMake {
  std::string picture;
  std::string mask;  // empty for Mirrored
  Mirror mirror;
  size_t after_names = 0;  // made once the first this many files are taken
};

// What a load will read: the files, and the variants it will make of them, each in the order the
// load meets them.
struct PicturesToRead {
  std::vector<std::string> names;
  std::vector<VariantToMake> variants;
};

// How many pixels one action's pictures may take together: the decoded files and the mirrored and
// colour-keyed variants made of them (1 GiB at four bytes a pixel). A whole game's pictures take a
// small part of it; pictures that claim more are refused, naming the file, before their memory is
// taken.
inline constexpr int64_t kActionPixelBudget = int64_t{256} * 1024 * 1024;

// The picture files of one action (a load or a refresh). Each file is read and decoded once,
// whatever number of tiles names it and however the names differ in letter case, and each folder
// of the game folder is listed once; the mirrored and colour-keyed variants are made once per
// distinct picture, mirror and key, and handed out as implicitly shared QImages, so map items keep
// them after the store is gone. All of them together stay within a pixel budget.
class PictureStore {
 public:
  explicit PictureStore(QString game_folder, int64_t pixel_budget = kActionPixelBudget);

  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;

  const QString& GameFolder() const { return game_folder_; }

  // Starts reading and decoding the files that `list_names` gives on other threads, while the
  // caller does other work; the list too is made there. A Get of one of these names waits only
  // until that file is done and takes its picture instead of reading it again; any other Get waits
  // for all of them. What the workers cannot read or decode, or what would pass the budget, they
  // leave to Get, which reports it as always.
  // The variants listed are made there too, after the files they are made of; Mirrored and
  // KeyedTransparent take them instead of making them (a variant whose mask gives no key colour is
  // left to them).
  void Prefetch(std::function<PicturesToRead()> list);
  void Prefetch(std::function<std::vector<std::string>()> list_names);
  void Prefetch(std::vector<std::string> names);

  // Ready once the workers of the last Prefetch have stopped, whether done, stopped at the budget
  // or cancelled; ready at once without a Prefetch. Stays valid after the store is gone. Work that
  // can wait for the pictures takes it, so as not to take the processor from them.
  std::shared_future<void> ReadAheadDone() const;

  // The picture of the file `name`, written as the mission writes it (code page 1251 bytes, "\"
  // between folders), found in the game folder without regard to letter case. Throws the open error
  // "Cannot open file "<game folder>\<name>". <reason>" when the file is missing, cannot be read or
  // is no valid BMP picture, or when its pixels would go past the store's budget. The reference
  // stays valid for the store's life.
  const StoredPicture& Get(std::string_view name);
  // The size of the picture that Get would give for `name`, from the file's headers alone (nothing
  // is decoded, nothing spent from the budget): the same open error as Get when the file is
  // missing or its header is no BMP's, is too large or promises more rows than the file holds.
  QSize HeaderSize(std::string_view name);

  // The picture mirrored as `mirror` asks. Past the budget, throws the open error of the picture.
  QImage Mirrored(const StoredPicture& picture, Mirror mirror);

  // The mirrored picture with the pixels of `key` transparent (see MakeKeyTransparent). Past the
  // budget, throws the open error of the picture.
  QImage KeyedTransparent(const StoredPicture& picture, Mirror mirror, QRgb key);

  // Takes from the budget what the load's variant of the picture takes: KeyedTransparent's with a
  // key, else Mirrored's; once per variant, as they do, but without making its pixels. Throws as
  // they do past the budget. For a check that reports what a load would meet, and for a load whose
  // tile pictures make their variants. With `reused_free`, a variant that the store given to
  // ReuseUnchanged made or counted for the same pixels takes nothing, as Mirrored and
  // KeyedTransparent hand such a variant out again.
  void CountVariant(const StoredPicture& picture, Mirror mirror, std::optional<QRgb> key,
                    bool reused_free = false);

  // How many files this store has read from disk.
  int FilesRead() const { return files_read_; }

  // Makes this action hand out the pictures and variants of an earlier action's store wherever a
  // file, read and decoded again, still has the same pixels: a refresh of an unchanged game folder
  // then takes no memory for pictures, and the map items keep the pictures they show. Null stops
  // that; the earlier store is held until then.
  void ReuseUnchanged(std::shared_ptr<const PictureStore> previous);

  // The bytes of pixel memory the store's pictures and variants hold.
  int64_t PixelBytes() const;

 private:
  static uint64_t VariantKey(int id, Mirror mirror);
  static uint64_t VariantSlot(size_t picture, Mirror mirror);
  static uint64_t KeyedVariantKey(int id, Mirror mirror, QRgb key);
  // The variant of `variants` (an earlier store's) made from that store's picture `previous_id`.
  static const QImage* PreviousVariant(const std::unordered_map<uint64_t, QImage>* variants,
                                       int previous_id, uint64_t variant);
  // Takes `pixels` from the budget for `name`, or throws its open error.
  void Spend(std::string_view name, int64_t width, int64_t height);

  // The files read ahead: the workers take the names in order and fill in their entries, so that
  // a Get waits only for the file it asks for.
  struct ReadAhead {
    struct Entry {
      std::optional<QString> path;  // where the name was found; nothing when it was not
      QImage image;
      // The same pixels, for the workers' variants: Get takes `image` away.
      QImage pixels;
      bool decoded = false;  // false: left to Get, which reports what is wrong with it
      bool ready = false;    // under `mutex`; the rest is the worker's until then
    };
    struct Variant {
      enum class State : uint8_t { kWaiting, kMaking, kReady, kTaken };
      size_t picture = 0;  // positions in `names`
      std::optional<size_t> mask;
      Mirror mirror;
      size_t after_names = 0;
      // Under `mutex`, as is what follows once the state is kReady.
      State state = State::kWaiting;
      std::optional<QRgb> key;
      QImage image;  // null when the worker could not make it: left to the store
    };
    // Made by the first worker before `names_ready`; read only after it.
    std::vector<std::string> names;
    std::unordered_map<std::string, size_t> position;  // of each name in `names`
    std::vector<Entry> entries;
    std::vector<Variant> variants;
    // The variants of each picture and mirror: (position << 2 | mirror) to indexes in `variants`.
    std::unordered_map<uint64_t, std::vector<size_t>> variants_of;
    std::atomic<bool> cancel = false;
    // Kept by the last worker to leave.
    std::promise<void> done;
    std::shared_future<void> done_future = done.get_future().share();
    std::mutex mutex;
    std::condition_variable progress;
    // Under `mutex`:
    bool names_ready = false;
    size_t next = 0;  // the next name to take
    size_t next_variant = 0;
    int workers_left = 0;
    int workers_started = 0;
    int64_t spent = 0;  // pixels taken from the budget
    bool over_budget = false;
    FolderListings listings;
    QSet<QString> paths_taken;

    // Makes `change` under `mutex` and wakes every Get that waits.
    template <typename Change>
    void Publish(Change change) {
      const std::lock_guard<std::mutex> lock(mutex);
      change();
      progress.notify_all();
    }
  };
  // `list` is given to one worker, which makes the list; the others wait for it.
  static void ReadAheadWorker(ReadAhead& ahead, const QString& folder, int64_t budget,
                              const std::function<PicturesToRead()>* list);
  // Makes the variant `index` of the list once its files are ready; under `lock`, which it
  // releases while it works.
  static void MakeVariant(ReadAhead& ahead, size_t index, int64_t budget,
                          std::unique_lock<std::mutex>& lock);
  // The variant the workers made of `picture`, taken away, or null when they made none (or not
  // yet: then they will not make it any more).
  QImage TakeMadeVariant(const StoredPicture& picture, Mirror mirror, std::optional<QRgb> key);
  // Reads and decodes one file, its pixels taken from the budget before they are decoded; throws
  // the file's open error.
  // When the file still holds the pixels of `previous`, that picture is returned.
  QImage ReadPicture(const QString& path, std::string_view name, const QImage* previous = nullptr);
  // The picture of the file at `path` in the store given to ReuseUnchanged, or null.
  const QImage* PreviousPicture(const QString& path) const;
  // The read-ahead entry of `name` once the thread has filled it in, or null when the name is not
  // among the files read ahead.
  ReadAhead::Entry* AwaitReadAhead(const std::string& name);
  // Waits for the files read ahead, if any, and takes over what no Get has taken.
  void TakeReadAhead();
  // Stores the picture of `path` under the name `key` and returns it.
  const StoredPicture& Store(const std::string& key, const QString& path, QImage image,
                             int ahead_position = -1);

  QString game_folder_;
  int64_t pixel_budget_;
  std::shared_ptr<ReadAhead> read_ahead_;
  std::vector<std::future<void>> read_ahead_workers_;
  QHash<QString, QImage> read_ahead_pictures_;
  int64_t pixels_spent_ = 0;
  FolderListings listings_;
  std::deque<StoredPicture> pictures_;
  std::unordered_map<std::string, int> by_name_;
  QHash<QString, int> by_path_;
  std::unordered_map<uint64_t, QImage> mirrored_;
  std::unordered_map<uint64_t, QImage> keyed_;
  // Variants counted by CountVariant without being made.
  std::unordered_set<uint64_t> counted_mirrored_;
  std::unordered_set<uint64_t> counted_keyed_;
  std::shared_ptr<const PictureStore> previous_;
  int files_read_ = 0;
};

// The pictures a tile reads: none for PictureKind::kNone, the picture, and for RLE also the mask.
struct TilePictures {
  const StoredPicture* picture = nullptr;
  const StoredPicture* mask = nullptr;
};

// Reads the picture, then the mask, of `files` through the store (errors as PictureStore::Get).
TilePictures ReadTilePictures(PictureStore& store, const PictureFiles& files);

}  // namespace vesk
