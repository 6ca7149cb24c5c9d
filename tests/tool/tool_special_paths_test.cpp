// veskvol-tool run as a program on paths out of the ordinary: standard output and FIFOs as
// outputs, a FIFO or an unreadable file as the mission, and names whose bytes are no UTF-8.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "formats/bmp_file.h"
#include "imagery/picture_fixtures.h"
#include "test_support.h"

extern char** environ;

namespace vesk {
namespace {

using test::ToolRun;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The content of the file named by these bytes.
std::string ReadRaw(const QByteArray& path) {
  std::string bytes;
  const int fd = ::open(path.constData(), O_RDONLY);
  char buffer[4096];
  ssize_t got = 0;
  while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
  if (fd >= 0) ::close(fd);
  return bytes;
}

// Runs `argv` (the program first) with its arguments' bytes as they are, standard output and
// error caught in files of `folder`; `shell_out`, when given, is a file that standard output is
// appended to instead.
ToolRun RunRaw(const test::TempFolder& folder, const std::vector<QByteArray>& argv,
               const QByteArray& shell_out = {}) {
  const QByteArray out = shell_out.isEmpty() ? Native(folder.File(".out")) : shell_out;
  const QByteArray err = Native(folder.File(".err"));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.constData(),
                                   O_WRONLY | O_CREAT | (shell_out.isEmpty() ? O_TRUNC : O_APPEND),
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<char*> args;
  for (const QByteArray& arg : argv) args.push_back(const_cast<char*>(arg.constData()));
  args.push_back(nullptr);
  pid_t pid = 0;
  ToolRun run;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.finished = WIFEXITED(status);
  run.code = run.finished ? WEXITSTATUS(status) : -1;
  run.out = ReadRaw(out);
  run.err = ReadRaw(err);
  return run;
}

const QByteArray kTool = QByteArrayLiteral(VESK_TOOL_PATH);

const char kMission[] =
    "POLY \"A\",1,2,3,4,0,0\n"
    "RADIO 1\n"
    "TILE 2, 1, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n";

class ToolSpecialPathsTest : public testing::Test {
 protected:
  ToolSpecialPathsTest() {
    test::SaveBmp(folder_, "game/G.BMP", test::DistinctPicture(6, 5));
    mission_ = folder_.Write("m.vol", test::Crlf(kMission));
  }

  test::TempFolder folder_;
  QString mission_;
};

// "-" and /dev/stdout are standard output, whether a pipe or a file appended to; a FIFO named as
// the output gets the bytes and stays a FIFO.
TEST_F(ToolSpecialPathsTest, StandardOutputAndAFifoTakeTheOutputInPlace) {
  const QByteArray mission = Native(mission_);
  ToolRun run = RunRaw(folder_, {kTool, "export", mission, Native(folder_.File("plain.txt"))});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string expected = test::ReadAllBytes(folder_.File("plain.txt"));
  ASSERT_FALSE(expected.empty());

  for (const QByteArray& name : {QByteArray("-"), QByteArray("/dev/stdout")}) {
    SCOPED_TRACE(name.toStdString());
    run = test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH),
                               {"export", mission_, QString::fromLatin1(name)});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    // Appended to a file that the shell opened for appending: what it held stays.
    const QString log = folder_.Write("log.txt", "before\n");
    run = RunRaw(folder_, {kTool, "export", mission, name}, Native(log));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(test::ReadAllBytes(log), "before\n" + expected);
  }

  const QString fifo = folder_.File("out.fifo");
  ASSERT_EQ(::mkfifo(Native(fifo).constData(), 0644), 0);
  test::FifoReader reader(fifo);
  run = RunRaw(folder_, {kTool, "export", mission, Native(fifo)});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(reader.Join(), expected);
  struct stat info {};
  ASSERT_EQ(::lstat(Native(fifo).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The snapshot to standard output: the same picture as into a file, no ".bmp" added to "-".
TEST_F(ToolSpecialPathsTest, SnapshotToStandardOutput) {
  const QString game = folder_.File("game");
  ToolRun run = test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH),
                                     {"snapshot", "--game", game, mission_, folder_.File("map")});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string expected = test::ReadAllBytes(folder_.File("map.bmp"));
  run = test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH),
                             {"snapshot", "--game", game, mission_, "-"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.size(), expected.size());
  EXPECT_TRUE(run.out == expected);
  EXPECT_FALSE(QFile::exists(folder_.File("-.bmp")));
  // Outlines are drawn over the picture in its file, which a stream is not.
  run = test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH),
                             {"snapshot", "--geometry", "--game", game, mission_, "-"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("needs a regular file"), std::string::npos) << run.err;
}

// A FIFO as the mission is refused at once, not waited on; without the refusal this test's
// writer lets the tool go every two seconds with an empty mission.
TEST_F(ToolSpecialPathsTest, AFifoAsTheMissionIsRefusedAtOnce) {
  const QString fifo = folder_.File("mission.vol");
  ASSERT_EQ(::mkfifo(Native(fifo).constData(), 0644), 0);
  std::atomic<bool> done{false};
  std::thread releaser([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      const int fd = ::open(Native(fifo).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  });
  for (const char* command : {"check", "table"}) {
    const ToolRun run = RunRaw(folder_, {kTool, command, Native(fifo)});
    EXPECT_EQ(run.code, 1) << command;
    EXPECT_EQ(run.err, "veskvol-tool: " + fifo.toStdString() + ": Cannot open file \"" +
                           fifo.toStdString() + "\". It is a FIFO, not a regular file.\n")
        << command;
  }
  done = true;
  releaser.join();
}

// A mission its reader may not read says so in the run time's words. Root reads every file, so
// the tool runs as the user nobody; where that cannot be done the test skips.
TEST_F(ToolSpecialPathsTest, AnUnreadableMissionSaysFileAccessDenied) {
  const QByteArray setpriv = "/usr/bin/setpriv";
  if (::geteuid() != 0 || ::access(setpriv.constData(), X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the tool as another user";
  }
  ASSERT_EQ(::chmod(Native(folder_.Path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(Native(mission_).constData(), 0), 0);
  const std::vector<QByteArray> as_nobody = {setpriv, "--reuid=65534", "--regid=65534",
                                             "--clear-groups", kTool};
  std::vector<QByteArray> check = as_nobody;
  check.insert(check.end(), {"check", Native(mission_)});
  const ToolRun run = RunRaw(folder_, check);
  if (run.code == 126 || run.code == 127 || run.err.find("setpriv") != std::string::npos) {
    GTEST_SKIP() << "the tool cannot be run as nobody here: " << run.err;
  }
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "veskvol-tool: " + mission_.toStdString() + ": File access denied\n");
  ::chmod(Native(mission_).constData(), 0644);
}

// Input paths keep their bytes where they are no UTF-8: the mission is found and read, the game
// folder's pictures are found.
TEST_F(ToolSpecialPathsTest, InputNamesThatAreNoUtf8KeepTheirBytes) {
  const QByteArray folder = Native(folder_.Path());
  const QByteArray mission = folder + "/caf\xe9.vol";
  const QByteArray game = folder + "/g\xe9";
  ASSERT_EQ(::rename(Native(mission_).constData(), mission.constData()), 0);
  ASSERT_EQ(::rename(Native(folder_.File("game")).constData(), game.constData()), 0);

  ToolRun run = RunRaw(folder_, {kTool, "check", "--game", game, mission});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(": 0 errors, 0 warnings"), std::string::npos) << run.err;

  // The export with the game's picture sizes, and the snapshot through the library.
  run = RunRaw(folder_, {kTool, "export", "--game", game, mission, "-"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("TILE  2, 1, 6, 5,"), std::string::npos) << run.out;
  // The same bytes after an equals sign.
  const std::string exported = run.out;
  run = RunRaw(folder_, {kTool, "export", "--game=" + game, mission, "-"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, exported);
  // An error names such a file with the bytes that are no UTF-8 escaped.
  run = RunRaw(folder_, {kTool, "table", folder + "/gone\xe9.vol"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "veskvol-tool: " + folder.toStdString() + "/gone\\xe9.vol: File not found\n");
  run = RunRaw(folder_, {kTool, "snapshot", "--game", game, mission, folder + "/map\xe9.bmp"});
  EXPECT_EQ(run.code, 0) << run.err;
  QString reason;
  const std::optional<QImage> picture = DecodeBmp(ReadRaw(folder + "/map\xe9.bmp"), reason);
  ASSERT_TRUE(picture) << reason.toStdString();
  EXPECT_EQ(picture->size(), QSize(8, 6));
}

}  // namespace
}  // namespace vesk
