/*
 * Runs JournalWriter in a temporary folder, then the search for journals that editors left behind.
 * Submit hands over contents and Wait comes before each look at the disk, since the files are
 * settled only then. Reports are gathered under a mutex, so the callback may run on another
 * thread; an empty report means success.
 */
#include "recovery/journal_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "recovery/journal_folders.h"
#include "recovery/mission_journal.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

// The count is what tells one journal from another on disk; the bytes are the same for each.
JournalContents WithFigures(int count) {
  JournalContents contents;
  contents.process = 7;
  contents.figures = FiguresJournal{count, QByteArray("figures")};
  return contents;
}

TEST(JournalWriter, WritesReplacesAndRemovesTheJournal) {
  TempFolder folder;
  const QString mission = folder.Write("m.vol", "POLY \"A\",1,2,3,7,0\r\n");
  std::mutex mutex;
  std::vector<QString> reports;
  // Declared after the mutex and the list, which the callback holds by reference, so the writer is
  // destroyed before them.
  JournalWriter writer(folder.Path());
  writer.SetReport([&](const QString& failure) {
    std::lock_guard lock(mutex);
    reports.push_back(failure);
  });

  JournalContents contents = WithFigures(1);
  contents.mission = MissionJournal{};
  contents.mission->base = StatOfFile(mission);
  writer.Submit(contents);
  writer.Wait();
  JournalReading reading = ReadJournal(test::ReadAllBytes(writer.JournalPath()));
  ASSERT_TRUE(reading.contents.mission);
  // The writer filled in the base's hash and kept a copy of it.
  EXPECT_EQ(reading.contents.mission->base.hash, HashOfBytes("POLY \"A\",1,2,3,7,0\r\n"));
  EXPECT_EQ(test::ReadAllBytes(writer.BaseCopyPath()), "POLY \"A\",1,2,3,7,0\r\n");

  // These contents have no mission, and the journal must then have none: a submission replaces the
  // previous one and is not merged with it.
  writer.Submit(WithFigures(2));
  writer.Wait();
  reading = ReadJournal(test::ReadAllBytes(writer.JournalPath()));
  EXPECT_EQ(reading.contents.figures->figure_count, 2);
  EXPECT_FALSE(reading.contents.mission);
  EXPECT_FALSE(QFileInfo::exists(writer.JournalPath() + ".new"));

  writer.Remove();
  writer.Wait();
  EXPECT_FALSE(QFileInfo::exists(writer.JournalPath()));
  EXPECT_FALSE(QFileInfo::exists(writer.BaseCopyPath()));
  std::lock_guard lock(mutex);
  // Three empty strings, one for each of the two writes and one for the removal.
  EXPECT_EQ(reports, std::vector<QString>(3));
}

TEST(JournalWriter, AFolderThatCannotBeWrittenKeepsThePreviousJournal) {
  TempFolder folder;
  std::mutex mutex;
  std::vector<QString> reports;
  JournalWriter writer(folder.Path());
  writer.SetReport([&](const QString& failure) {
    std::lock_guard lock(mutex);
    reports.push_back(failure);
  });
  writer.Submit(WithFigures(1));
  writer.Wait();
  const std::string before = test::ReadAllBytes(writer.JournalPath());
  // Nothing can be written where the new journal goes (even for root, which a read-only folder
  // does not stop).
  ASSERT_TRUE(QDir(folder.Path()).mkdir("journal.new"));
  // The new journal goes to journal.new first, and a folder now has that name. The write fails
  // before the old journal is touched, so its bytes must stay the same and the second report must
  // carry a message.
  writer.Submit(WithFigures(2));
  writer.Wait();
  EXPECT_EQ(test::ReadAllBytes(writer.JournalPath()), before);
  std::lock_guard lock(mutex);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].isEmpty());
  EXPECT_FALSE(reports[1].isEmpty());
}

// A folder is offered only if its lock is free and it has a journal, even an unreadable one, so
// that the user can be told of it. A folder without a journal is deleted by the search itself.
TEST(JournalFolders, OnlyJournalsOfGoneEditorsAreOffered) {
  TempFolder root;
  OwnJournalFolder running(root.Path());  // an editor that still runs
  ASSERT_TRUE(running.Ready());
  ASSERT_TRUE(
      WriteFileDurably(QDir(running.Path()).filePath("journal"), WriteJournal(WithFigures(1)))
          .isEmpty());
  // A gone editor's folder: its lock is free.
  const QString gone = root.Write("1-gone/journal", WriteJournal(WithFigures(3)));
  root.Write("2-empty/journal.new", "");  // gone before its first journal was whole
  root.Write("3-spoilt/journal", "not a journal");

  std::vector<LeftJournal> left = FindLeftJournals(root.Path(), QString());
  ASSERT_EQ(left.size(), 2u);
  // The search promises no order, so the folders are sorted by name for the checks by index:
  // 1-gone, then 3-spoilt.
  std::sort(left.begin(), left.end(),
            [](const LeftJournal& a, const LeftJournal& b) { return a.folder < b.folder; });
  EXPECT_EQ(left[0].folder, QFileInfo(gone).absolutePath());
  EXPECT_EQ(left[0].reading.contents.figures->figure_count, 3);
  EXPECT_EQ(left[1].reading.damaged, std::vector<QString>{"journal"});
  EXPECT_FALSE(QFileInfo::exists(root.File("2-empty")));
  // While offered here, another start does not offer them again.
  EXPECT_TRUE(FindLeftJournals(root.Path(), QString()).empty());

  // Keep gives up the offer but leaves the journal, so the next search finds 1-gone again; Remove
  // deletes the folder. The running editor's folder stays out of both results.
  left[0].Keep();
  left[1].Remove();
  EXPECT_FALSE(QFileInfo::exists(root.File("3-spoilt")));
  EXPECT_EQ(FindLeftJournals(root.Path(), QString()).size(), 1u);

  running.Remove();
  EXPECT_FALSE(QFileInfo::exists(running.Path()));
}

}  // namespace
}  // namespace vesk
