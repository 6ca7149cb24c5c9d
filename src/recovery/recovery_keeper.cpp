/*
 * Turns changes in three documents into one recovery journal on disk. Signals from the mission,
 * composition and figures models meet in Changed, which restarts a single-shot timer; when it runs
 * out, Write captures what is unsaved and submits it to the writer, or removes the journal when
 * nothing is. The writer's outcome comes back through Reported on the keeper's thread. TakeBase
 * has to run before the next capture whenever the mission is replaced or saved, because mission
 * edits are captured against base_.
 */
#include "recovery/recovery_keeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUndoStack>

#include "compose/composition_model.h"
#include "create/creation_model.h"
#include "mission/opened_mission.h"
#include "recovery/journal_writer.h"
#include "recovery/mission_journal.h"

namespace vesk {

RecoveryKeeper::RecoveryKeeper(RecoveryHost host, const QString& root, QObject* parent)
    : QObject(parent), host_(std::move(host)), root_(root), folder_(root) {
  // Without a usable folder there is no writer. The keeper still listens, and Changed passes on
  // the folder's failure instead of starting the timer.
  if (folder_.Ready()) {
    writer_ = std::make_unique<JournalWriter>(folder_.Path());
    // The queued call moves the outcome to the keeper's thread, where failure_said_ and the
    // handlers are used without a lock.
    writer_->SetReport([this](const QString& failure) {
      QMetaObject::invokeMethod(
          this, [this, failure] { Reported(failure); }, Qt::QueuedConnection);
    });
  }
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, &RecoveryKeeper::Write);

  const auto changed = [this] { Changed(); };
  if (OpenedMission* mission = host_.mission) {
    // The base is renewed before Changed, so that the next capture measures edits against the file
    // now open and not the previous one.
    connect(mission, &OpenedMission::Replaced, this, [this] {
      TakeBase();
      Changed();
    });
    connect(mission, &OpenedMission::Saved, this, [this] {
      TakeBase();
      Changed();
    });
    connect(mission, &OpenedMission::CellsChanged, this, changed);
    connect(mission, &OpenedMission::LinesChanged, this, changed);
    connect(mission, &OpenedMission::ModifiedChanged, this, changed);
    connect(mission, &OpenedMission::TableReset, this, changed);
    connect(&mission->UndoStack(), &QUndoStack::indexChanged, this, changed);
  }
  // A mission open already is the base from here on.
  if (host_.mission) TakeBase();
  if (CompositionModel* composition = host_.composition) {
    connect(composition, &CompositionModel::ObjectInserted, this, changed);
    connect(composition, &CompositionModel::ObjectRemoved, this, changed);
    connect(composition, &CompositionModel::ObjectChanged, this, changed);
    connect(composition, &CompositionModel::BackgroundChanged, this, changed);
    connect(composition, &CompositionModel::Replaced, this, changed);
    connect(composition, &CompositionModel::Saved, this, changed);
  }
  if (CreationModel* figures = host_.figures) {
    connect(figures, &CreationModel::FigureAdded, this, changed);
    connect(figures, &CreationModel::FigureRemoved, this, changed);
    connect(figures, &CreationModel::FigureChanged, this, changed);
    connect(figures, &CreationModel::HandleMoved, this, changed);
    connect(figures, &CreationModel::ItemAttached, this, changed);
    connect(figures, &CreationModel::ItemDetached, this, changed);
    connect(figures, &CreationModel::ItemMoved, this, changed);
    connect(figures, &CreationModel::PictureReplaced, this, changed);
    connect(figures, &CreationModel::PhaseChanged, this, changed);
    connect(figures, &CreationModel::SeeThroughChanged, this, changed);
    connect(figures, &CreationModel::SketchChanged, this, changed);
    connect(figures, &CreationModel::SketchMoved, this, changed);
    connect(figures, &CreationModel::ScaleChanged, this, changed);
    connect(figures, &CreationModel::Replaced, this, changed);
  }
}

// A running timer means a change that was not yet submitted. After EndNormally nothing is written,
// so the removed folder stays unused.
RecoveryKeeper::~RecoveryKeeper() {
  // Whatever is still to be written goes to the disk before the writer ends.
  if (!ended_ && writer_ && settle_.isActive()) Write();
  writer_.reset();
}

RecoveryTexts RecoveryKeeper::Texts() const {
  return RecoveryTextsFor(host_.language ? host_.language() : Language::kEnglish);
}

// Needs host_.mission to be set; callers see to that. A mission without a path gets a default base
// with an empty path.
void RecoveryKeeper::TakeBase() {
  const OpenedMission& mission = *host_.mission;
  base_ = mission.Path().isEmpty() ? MissionBase() : StatOfFile(mission.Path());
  base_.path = mission.Path();
  base_.game_folder = host_.game_folder ? host_.game_folder() : QString();
}

void RecoveryKeeper::Changed() {
  if (ended_) return;
  if (!writer_) {
    Reported(folder_.Failure());
    return;
  }
  // Starting a running timer begins the interval anew: changes at 0, 200 and 400 ms give one write
  // at 700 ms.
  settle_.start();
}

JournalContents RecoveryKeeper::Capture() const {
  JournalContents contents;
  contents.process = QCoreApplication::applicationPid();
  contents.written = QDateTime::currentDateTimeUtc();
  if (host_.mission && host_.mission->IsModified()) {
    contents.mission = CaptureMissionEdits(*host_.mission, base_);
  }
  if (host_.composition && host_.composition->IsModified()) {
    contents.composition = SerializeCompositionState(host_.composition->State());
  }
  // Figures are captured whenever there are some or a sketch is loaded; unlike the other two
  // parts, no modified state is asked.
  if (host_.figures && (host_.figures->FigureCount() > 0 || host_.figures->SketchLoaded())) {
    contents.figures = FiguresJournal{host_.figures->FigureCount(), host_.figures->Serialise()};
  }
  return contents;
}

// Stopping the timer first keeps a direct call from being followed by a second write of the same
// state.
void RecoveryKeeper::Write() {
  settle_.stop();
  if (ended_ || !writer_) return;
  JournalContents contents = Capture();
  if (contents.Empty()) {
    writer_->Remove();
  } else {
    writer_->Submit(std::move(contents));
  }
}

void RecoveryKeeper::WriteNow() {
  Write();
  if (writer_) writer_->Wait();
  // The report comes queued; take it now.
  QCoreApplication::sendPostedEvents(this);
}

// ended_ is set before the writer goes, so later changes are ignored and do not count as a missing
// writer. The folder is removed last, when no write can still be using it.
void RecoveryKeeper::EndNormally() {
  settle_.stop();
  ended_ = true;
  writer_.reset();  // waits for a write under way
  folder_.Remove();
}

// An empty text means success and rearms the message: failure, failure, success, failure shows the
// status twice, while the handler is told all four times.
void RecoveryKeeper::Reported(const QString& failure) {
  if (written_handler_) written_handler_(failure);
  if (failure.isEmpty()) {
    failure_said_ = false;
    return;
  }
  // Said once; editing goes on all the same.
  if (failure_said_) return;
  failure_said_ = true;
  if (host_.show_status) host_.show_status(Texts().cannot_write.arg(failure));
}

}  // namespace vesk
