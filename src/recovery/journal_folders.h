#pragma once

// Where journals live: a folder "recovery" in the per-user data folder, one folder in it per
// running editor, each holding a lock that its editor keeps while it runs. A journal whose lock is
// free was left by an editor that is gone.

#include <QLockFile>
#include <QString>
#include <memory>
#include <vector>

#include "recovery/journal_format.h"

namespace vesk {

// The per-user folder of the journals: "recovery" in the application's data folder
// (~/.local/share/VeskVOL/recovery on Linux).
QString DefaultRecoveryRoot();

// This editor's journal folder, made and locked for as long as the object lives.
class OwnJournalFolder {
 public:
  explicit OwnJournalFolder(const QString& root);
  ~OwnJournalFolder();
  // Whether the folder was made and locked; else why not.
  bool Ready() const { return lock_ != nullptr; }
  const QString& Failure() const { return failure_; }
  const QString& Path() const { return path_; }
  // The folder goes with everything in it (a normal end: nothing is left to recover).
  void Remove();

 private:
  QString path_;
  QString failure_;
  std::unique_ptr<QLockFile> lock_;
};

// A journal left by an editor that is gone, locked by this editor while it is offered.
struct LeftJournal {
  QString folder;
  JournalReading reading;
  std::unique_ptr<QLockFile> lock;

  QString BaseCopyPath() const;
  // Discard: the folder goes. Later: the lock goes, the journal stays for the next start.
  void Remove();
  void Keep();
};

// The journals under `root` whose editors are gone, oldest first; `own` (this editor's folder) is
// left out, and so is every folder whose editor still runs. A gone editor's folder without a
// journal is removed.
std::vector<LeftJournal> FindLeftJournals(const QString& root, const QString& own);

}  // namespace vesk
