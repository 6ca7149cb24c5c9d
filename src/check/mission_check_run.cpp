/*
 * Checks one mission on its own worker thread: Start launches it, Finished follows the thread's
 * end, and TakeResult hands over the outcome.
 */
#include "check/mission_check_run.h"

#include <QThread>
#include <new>

#include "platform/errors.h"

namespace vesk {

MissionCheckRun::MissionCheckRun(QString path, LinesToCheck lines,
                                 std::optional<QString> game_folder, PicturesShown shown,
                                 QObject* parent)
    : QObject(parent) {
  thread_.reset(QThread::create([this, path = std::move(path), lines = std::move(lines),
                                 game = std::move(game_folder), shown = std::move(shown)] {
    // An exception must not leave the thread function, so these failures become a result holding
    // one error.
    try {
      const std::optional<MissionLines> given = lines ? lines() : std::nullopt;
      result_ = given ? CheckMissionLines(*given, game, &cancel_, shown)
                      : CheckMissionFile(path, game, &cancel_, shown);
    } catch (const Error& error) {
      result_ = MissionNotRead(error.Text());
    } catch (const std::bad_alloc&) {
      result_ = MissionNotRead(QStringLiteral("Out of memory"));
    }
  }));
  connect(thread_.get(), &QThread::finished, this, &MissionCheckRun::Finished);
}

MissionCheckRun::~MissionCheckRun() {
  // The worker uses this object's members, so it must end before they go; the check looks at the
  // flag every 4096 lines.
  cancel_ = true;
  thread_->wait();
}

void MissionCheckRun::Start() { thread_->start(QThread::LowPriority); }

MissionCheck MissionCheckRun::TakeResult() {
  // The worker writes result_ without a lock, so it must have ended before the move.
  thread_->wait();
  return std::move(result_);
}

}  // namespace vesk
