#include "platform/file_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <memory>

#include "platform/atomic_write.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

class FileWatcherTest : public ::testing::Test {
 protected:
  FileWatcherTest() {
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "file_watcher_test";
      static char* argv[] = {name, nullptr};
      app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
  }

  // Waits (up to `wait` milliseconds) until the watcher reports something, then returns the files
  // it reported changed.
  QStringList NextChange(FileWatcher& watcher, int wait = 5000) {
    QStringList files;
    QStringList folders;
    bool reported = false;
    auto a = QObject::connect(&watcher, &FileWatcher::FilesChanged, [&](const QStringList& f) {
      files = f;
      reported = true;
    });
    auto b = QObject::connect(&watcher, &FileWatcher::FoldersChanged, [&](const QStringList& f) {
      folders = f;
      reported = true;
    });
    QDeadlineTimer deadline(wait);
    while (!reported && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Whatever else the same change brings in the next moments.
    QDeadlineTimer settle(200);
    while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(a);
    QObject::disconnect(b);
    last_folders_ = folders;
    return files;
  }

  std::unique_ptr<QCoreApplication> app_;
  QStringList last_folders_;
};

TEST_F(FileWatcherTest, ReportsWritesReplacementsAndReturnsButNotTheProgramsOwnWrites) {
  TempFolder folder;
  const QString mission = folder.Write("m.vol", "one");
  const QString picture = folder.Write("p.bmp", "pixels");
  const QString missing = folder.File("later.bmp");
  FileWatcher watcher(nullptr, 50);
  watcher.Watch({mission, picture, missing});

  // Written in place.
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("more");
  file.close();
  EXPECT_EQ(NextChange(watcher), QStringList{picture});

  // Replaced by a rename, twice: the watch follows the new file each time.
  for (const char* content : {"two, longer", "three, longer still"}) {
    WriteFileAtomic(mission, content);
    EXPECT_EQ(NextChange(watcher), QStringList{mission}) << content;
  }

  // The program's own write, acknowledged, is no change; a later outside write is one.
  WriteFileAtomic(mission, "saved by the editor");
  watcher.Acknowledge(mission);
  EXPECT_TRUE(NextChange(watcher, 1000).isEmpty());
  QThread::msleep(20);
  WriteFileAtomic(mission, "edited elsewhere");
  EXPECT_EQ(NextChange(watcher), QStringList{mission});

  // A missing file that appears, and one that goes.
  folder.Write("later.bmp", "new");
  EXPECT_EQ(NextChange(watcher), QStringList{missing});
  ASSERT_TRUE(QFile::remove(picture));
  EXPECT_EQ(NextChange(watcher), QStringList{picture});
  folder.Write("p.bmp", "back");
  EXPECT_EQ(NextChange(watcher), QStringList{picture});

  // New entries of a followed folder are reported as a folder change.
  folder.Write("unrelated.txt", "x");
  EXPECT_TRUE(NextChange(watcher).isEmpty());
  EXPECT_EQ(last_folders_, QStringList{QFileInfo(folder.Path()).absoluteFilePath()});

  // Stopped, it reports nothing.
  watcher.Stop();
  WriteFileAtomic(mission, "after the stop");
  EXPECT_TRUE(NextChange(watcher, 1000).isEmpty());
  EXPECT_TRUE(last_folders_.isEmpty());
}

}  // namespace
}  // namespace vesk
