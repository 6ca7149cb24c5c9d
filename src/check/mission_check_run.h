#pragma once

// The mission check run off the caller's thread, below its priority, as the editor runs it after
// every open, refresh and save.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "check/mission_check.h"
#include "mission/mission_lines.h"

class QThread;

namespace vesk {

// One check on its own thread: of the lines that `lines` gives there (lines it shares, or lines it
// makes), or else (no `lines`, or none given) of the file at `path` as it is on disk; a picture
// file that still holds what the map shows is not decoded into a second copy. Destroying it stops
// the check and waits for the thread, so the thread never outlives what it writes to; a Finished
// still on its way is then not told.
class MissionCheckRun : public QObject {
  Q_OBJECT

 public:
  using LinesToCheck = std::function<std::optional<MissionLines>()>;
  MissionCheckRun(QString path, LinesToCheck lines, std::optional<QString> game_folder,
                  PicturesShown shown, QObject* parent = nullptr);
  ~MissionCheckRun() override;
  MissionCheckRun(const MissionCheckRun&) = delete;
  MissionCheckRun& operator=(const MissionCheckRun&) = delete;

  // Starts the check, below the priority of the thread that starts it.
  void Start();
  // Distinct for every check of the run of the program.
  uint64_t Id() const { return id_; }
  // The result, once the check has finished (waits for it before).
  MissionCheck TakeResult();

 signals:
  // The check has finished, told on the thread the run belongs to.
  void Finished();

 private:
  static inline std::atomic<uint64_t> last_id_ = 0;
  const uint64_t id_ = ++last_id_;
  std::atomic<bool> cancel_ = false;
  MissionCheck result_;
  std::unique_ptr<QThread> thread_;
};

}  // namespace vesk
