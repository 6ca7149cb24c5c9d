#pragma once

// Keeps the editor's unsaved work in its recovery journal: observes the mission, the composition
// and the creation window's figures, and once a change has settled hands what is unsaved to the
// journal writer; at start it offers the journals that editors gone before left behind.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "recovery/journal_folders.h"
#include "recovery/journal_format.h"
#include "shared/ui_texts.h"

class QWidget;

namespace vesk {

class CompositionModel;
class CreationModel;
class Dialogs;
class JournalWriter;
class OpenedMission;

// What the keeper works with: the documents, and what the windows do for it.
struct RecoveryHost {
  QWidget* window = nullptr;  // the dialogs' parent
  Dialogs* dialogs = nullptr;
  OpenedMission* mission = nullptr;
  CompositionModel* composition = nullptr;
  CreationModel* figures = nullptr;
  std::function<QString()> game_folder;  // the open mission's game folder
  std::function<Language()> language;
  // Opens a mission file with a game folder as the user's open does.
  std::function<void(const QString& path, const QString& game_folder)> open_mission;
  // The map drawn from the table's cells ("Refresh").
  std::function<void()> refresh_map;
  std::function<void(const QString& text)> show_status;
};

class RecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  // How long after the last change the journal is written.
  static constexpr int kSettleMilliseconds = 300;

  explicit RecoveryKeeper(RecoveryHost host, const QString& root = DefaultRecoveryRoot(),
                          QObject* parent = nullptr);
  ~RecoveryKeeper() override;

  // The journals of editors gone before, each offered in one question: Restore, Discard, Later.
  void OfferLeftJournals();

  // Writes the journal now instead of after the settling time, and waits for the disk.
  void WriteNow();
  // A normal end: nothing is left to recover, the folder goes.
  void EndNormally();

  const QString& FolderPath() const { return folder_.Path(); }
  // Told on the window's thread after a write: empty when it went well.
  void SetWrittenHandler(std::function<void(const QString& failure)> handler) {
    written_handler_ = std::move(handler);
  }

 private:
  void Changed();
  void Write();
  void TakeBase();
  JournalContents Capture() const;
  void Reported(const QString& failure);
  RecoveryTexts Texts() const;
  // The offer (recovery_offer.cpp).
  QString DescribeJournal(const LeftJournal& left) const;
  void RestoreJournal(const LeftJournal& left);
  QString RestoreMission(const MissionJournal& journal, const LeftJournal& left);

  RecoveryHost host_;
  QString root_;
  OwnJournalFolder folder_;
  std::unique_ptr<JournalWriter> writer_;
  QTimer settle_;
  MissionBase base_;
  bool failure_said_ = false;
  bool ended_ = false;
  std::function<void(const QString&)> written_handler_;
};

}  // namespace vesk
