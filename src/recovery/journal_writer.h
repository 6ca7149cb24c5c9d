#pragma once

// Writes an editor's journal on a thread of its own: each journal handed over replaces the one
// before it on disk atomically (the previous whole journal stays until the new one is complete)
// and durably (the bytes and the folder entry reach the disk before the write counts as done).

#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "recovery/journal_format.h"

namespace vesk {

// Missions up to this size get a copy of their base beside the journal, so that a restore onto
// the base works after another program changed the file; bigger ones rely on the file itself and
// the save's ".bak".
inline constexpr int64_t kBaseCopyLimit = int64_t{16} << 20;

// The names in a journal folder.
inline constexpr const char* kJournalFileName = "journal";
inline constexpr const char* kBaseCopyFileName = "base.vol";

// Writes `bytes` to `path` through a temporary file beside it, synced to the disk, renamed over
// `path`, the folder synced too. The system's reason on failure (nothing replaced then), else an
// empty text.
QString WriteFileDurably(const QString& path, std::string_view bytes);

class JournalWriter {
 public:
  // The journal goes to `folder`/journal; the folder must exist.
  explicit JournalWriter(QString folder);
  ~JournalWriter();  // writes what waits, then ends the thread
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // The journal to write next, in place of one that waits. A mission part whose base hash is not
  // known gets it here, read from the file while it still has the base's size and time.
  void Submit(JournalContents contents);
  // The journal and the base copy go (nothing unsaved any more).
  void Remove();
  // Waits until what was handed over is on disk (or failed).
  void Wait();

  // Told on the writer's thread after each write or removal: an empty text when it went well, else
  // what failed.
  void SetReport(std::function<void(const QString& failure)> report);

  QString JournalPath() const;
  QString BaseCopyPath() const;

  // The last write's figures, for the benchmark.
  struct LastWrite {
    double milliseconds = 0;
    size_t bytes = 0;
  };
  LastWrite Last() const;

 private:
  void Run();
  QString WriteNow(JournalContents& contents);
  QString RemoveNow();
  void FillInHash(MissionBase& base);

  const QString folder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::optional<JournalContents> pending_;
  bool remove_pending_ = false;
  bool busy_ = false;
  bool stop_ = false;
  std::function<void(const QString&)> report_;
  LastWrite last_;
  // The writer thread's own: hashes by (path, size, time), and the base the copy holds.
  std::map<std::tuple<QString, int64_t, int64_t>, QByteArray> hashes_;
  QByteArray copied_hash_;
  std::thread thread_;
};

}  // namespace vesk
