// The real editor, killed with its work unsaved, started again: the journal gives everything back.
// The editor runs offscreen with a plugin (tests/recovery/driver) that makes the edits, answers its
// boxes and says what its windows hold.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "recovery/journal_format.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

constexpr std::string_view kMission =
    "POLY \"A\",1,2,3,7,0\r\n"
    "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "TILE 3, 4, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n";

class RecoveredEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    mission_ = folder_.Write("game/m.vol", kMission);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder_.File("game/A.BMP"), "BMP"));
  }

  QString Root() const { return folder_.File("home/data/VeskVOL/recovery"); }

  // Starts the editor with the driver in `mode`; the output so far is in `out`.
  void Start(QProcess& editor, const QString& mode, const QString& answers,
             const QStringList& arguments = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder_.File("home"));
    environment.insert("XDG_DATA_HOME", folder_.File("home/data"));
    environment.insert("XDG_CONFIG_HOME", folder_.File("home/config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", VESK_DRIVER_PLUGINS);
    environment.insert("QT_QPA_GENERIC_PLUGINS", "veskdriver");
    environment.insert("VESK_DRIVER", mode);
    environment.insert("VESK_DRIVER_ANSWERS", answers);
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::SeparateChannels);
    editor.start(VESK_EDITOR_PATH, arguments);
    ASSERT_TRUE(editor.waitForStarted(10000));
  }

  // Reads the editor's output until a line `until`; false when it ended or 20 s passed first.
  static bool ReadUntil(QProcess& editor, const QString& until, QStringList& lines) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      while (editor.canReadLine()) {
        const QString line = QString::fromUtf8(editor.readLine()).trimmed();
        lines << line;
        if (line == until) return true;
      }
      if (editor.state() != QProcess::Running) return false;
      editor.waitForReadyRead(100);
    }
    return false;
  }

  static void Kill(QProcess& editor) {
    ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
    editor.waitForFinished(10000);
  }

  // The journal of the editor's folder once it holds all three parts.
  std::string WaitForJournal() const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      QDirIterator it(Root(), {QStringLiteral("journal")}, QDir::Files,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const std::string bytes = test::ReadAllBytes(it.next());
        const JournalContents contents = ReadJournal(bytes).contents;
        if (contents.mission && contents.composition && contents.figures) return bytes;
      }
      QThread::msleep(50);
    }
    return {};
  }

  // Edits in a first editor, which is then killed; its journal.
  std::string EditAndKill() {
    QProcess editor;
    Start(editor, "edit", {}, {"--game", folder_.File("game"), mission_});
    QStringList lines;
    EXPECT_TRUE(ReadUntil(editor, "EDITED", lines)) << lines.join('\n').toStdString();
    const std::string journal = WaitForJournal();
    Kill(editor);
    return journal;
  }

  // A second start, answering Restore; what its windows then hold.
  QStringList RestoreAndReport(bool* reported = nullptr) {
    QProcess editor;
    Start(editor, "report", "Restore|OK");
    QStringList lines;
    const bool done = ReadUntil(editor, "REPORTED", lines);
    if (reported) {
      *reported = done;
    } else {
      EXPECT_TRUE(done) << lines.join('\n').toStdString();
    }
    Kill(editor);
    return lines;
  }

  TempFolder folder_;
  QString mission_;
};

TEST_F(RecoveredEditor, EverythingComesBackAfterAKill) {
  ASSERT_FALSE(EditAndKill().empty());
  EXPECT_EQ(test::ReadAllBytes(mission_), kMission);
  const QStringList lines = RestoreAndReport();
  EXPECT_TRUE(lines.contains("MISSION " + mission_)) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("MODIFIED 1"));
  EXPECT_TRUE(lines.contains("CELL 77"));
  EXPECT_TRUE(lines.contains("OBJECT house 41 51 5"));
  EXPECT_TRUE(lines.contains("FIGURES 1"));
  EXPECT_EQ(test::ReadAllBytes(mission_), kMission);
  // The restored work is this editor's journal now; the gone editor's is no more.
  EXPECT_EQ(QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(RecoveredEditor, AMissionChangedOnDiskIsRestoredIntoANewFile) {
  ASSERT_FALSE(EditAndKill().empty());
  const std::string changed =
      std::string(kMission) + "TILE 9, 9, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n";
  folder_.Write("game/m.vol", changed);
  const QStringList lines = RestoreAndReport();
  const QString recovered = folder_.File("game/m.recovered.vol");
  EXPECT_TRUE(lines.contains("MISSION " + recovered)) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("CELL 77"));
  EXPECT_TRUE(lines.contains("MODIFIED 1"));
  EXPECT_EQ(test::ReadAllBytes(recovered), kMission);  // the base; the edit is unsaved
  EXPECT_EQ(test::ReadAllBytes(mission_), changed);
}

TEST_F(RecoveredEditor, AJournalCutShortNeverStopsTheStart) {
  const std::string journal = EditAndKill();
  ASSERT_FALSE(journal.empty());
  for (size_t size = 0; size < journal.size(); size += 10) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(QDir(Root()).removeRecursively());
    folder_.Write(QStringLiteral("home/data/VeskVOL/recovery/1-cut/journal"),
                  std::string_view(journal).substr(0, size));
    bool reported = false;
    const QStringList lines = RestoreAndReport(&reported);
    EXPECT_TRUE(reported) << lines.join('\n').toStdString();
    EXPECT_EQ(test::ReadAllBytes(mission_), kMission);
  }
}

}  // namespace
}  // namespace vesk
