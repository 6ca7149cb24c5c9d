// Files that are no regular files: a FIFO, a device, a socket. The readers refuse them at once (a
// FIFO would make them wait for ever, /dev/zero never ends) and bound what they read of a regular
// file; the writers write them in place instead of replacing them with a regular file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "test_support.h"

namespace vesk {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

mode_t TypeOf(const QString& path) {
  struct stat info {};
  return ::lstat(Native(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

void MakeFifo(const QString& path) { ASSERT_EQ(::mkfifo(Native(path).constData(), 0644), 0); }

// Opens a FIFO for writing after `delay` and closes it again, writing nothing: a reader that waits
// on the FIFO is let go then instead of hanging the test.
class FifoReleaser {
 public:
  FifoReleaser(const QString& path, std::chrono::milliseconds delay)
      : thread_([path, delay] {
          std::this_thread::sleep_for(delay);
          const int fd = ::open(Native(path).constData(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) ::close(fd);
        }) {}
  ~FifoReleaser() { thread_.join(); }

 private:
  std::thread thread_;
};

// Every reader refuses what is no regular file, at once and saying what it is; nothing of it is
// read.
TEST(SpecialFileReadTest, AFifoADeviceAFolderAndASocketAreRefusedAtOnce) {
  test::TempFolder folder;
  const QString fifo_path = folder.File("mission.vol");
  MakeFifo(fifo_path);
  // Without the refusal the open waits for a writer: this one comes after a second, and the
  // reader would then read an empty mission.
  const FifoReleaser releaser(fifo_path, std::chrono::milliseconds(1000));
  const QString socket_path = folder.File("socket.vol");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socket_bytes = Native(socket_path);
  ASSERT_LT(socket_bytes.size(), static_cast<qsizetype>(sizeof address.sun_path));
  std::copy(socket_bytes.begin(), socket_bytes.end(), address.sun_path);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    QString path;
    QString reason;  // after "Cannot open file "…". "
  };
  const Case cases[] = {
      {fifo_path, "It is a FIFO, not a regular file."},
      {"/dev/null", "It is a character device, not a regular file."},
      {socket_path, "It is a socket, not a regular file."},
      {folder.Path(), "Is a directory"},
  };
  const auto started = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QString reason;
    EXPECT_FALSE(TryReadFile(c.path, reason).has_value());
    EXPECT_EQ(reason, c.reason);
    try {
      ReadFileOrOpenError(c.path);
      ADD_FAILURE() << "read";
    } catch (const Error& error) {
      EXPECT_EQ(error.Text(), QStringLiteral("Cannot open file \"%1\". %2").arg(c.path, c.reason));
    }
    // The mission's reader gives the run time's short text where there is one.
    try {
      ReadFileBytes(c.path);
      ADD_FAILURE() << "read";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kInOut);
      EXPECT_EQ(error.Text(),
                c.path == folder.Path()
                    ? QStringLiteral("File access denied")
                    : QStringLiteral("Cannot open file \"%1\". %2").arg(c.path, c.reason));
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900))
      << "a reader waited on the FIFO";
  ::close(listening);
}

// A regular file is read up to the bound and no further; the message gives its size and the bound.
TEST(SpecialFileReadTest, AFileLongerThanTheBoundIsRefusedWithItsSize) {
  test::TempFolder folder;
  const QString path = folder.File("huge.vol");
  QFile huge(path);
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  ASSERT_TRUE(huge.resize(kMaxReadFileBytes + 1));  // sparse: no disk taken
  huge.close();
  QString reason;
  EXPECT_FALSE(TryReadFile(path, reason).has_value());
  EXPECT_EQ(reason, QStringLiteral("It is 1073741825 bytes long; files longer than 1073741824 "
                                   "bytes (1 GiB) are not read."));
  // Exactly at the bound it is read.
  ASSERT_TRUE(QFile(path).resize(kMaxReadFileBytes));
  const std::optional<std::string> bytes = TryReadFile(path, reason);
  ASSERT_TRUE(bytes.has_value()) << reason.toStdString();
  EXPECT_EQ(bytes->size(), static_cast<size_t>(kMaxReadFileBytes));
}

// The writers write a FIFO, a link to one and a device in place: the reader gets the bytes in
// order, and the FIFO or device stays what it was, with no temporary file beside it.
TEST(SpecialFileWriteTest, AFifoOrADeviceIsWrittenInPlaceNotReplaced) {
  test::TempFolder folder;
  const QString fifo_path = folder.File("out.fifo");
  const std::string bytes = std::string(300000, 'x') + "end";  // more than a pipe holds
  const std::function<void(const QString&)> writes[] = {
      [&](const QString& path) { WriteFileAtomic(path, bytes); },
      [&](const QString& path) {
        AtomicFileWriter writer(path);
        EXPECT_TRUE(writer.InPlace());
        writer.Write(bytes.substr(0, 1000));
        writer.Write(bytes.substr(1000));
        writer.Commit();
      },
      [&](const QString& path) {
        const std::pair<QString, std::string_view> files[] = {{path, bytes}};
        WriteFilesAtomic(files);
      },
  };
  MakeFifo(fifo_path);
  ASSERT_EQ(::symlink("out.fifo", Native(folder.File("link.fifo")).constData()), 0);
  for (const QString& path : {fifo_path, folder.File("link.fifo")}) {
    for (size_t i = 0; i < std::size(writes); ++i) {
      SCOPED_TRACE(path.toStdString() + " write " + std::to_string(i));
      test::FifoReader reader(fifo_path);
      writes[i](path);
      EXPECT_EQ(reader.Join(), bytes);
      EXPECT_EQ(TypeOf(fifo_path), static_cast<mode_t>(S_IFIFO));
      EXPECT_EQ(
          QDir(folder.Path())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
          (QStringList{"link.fifo", "out.fifo"}));
    }
  }

  // A character device of its own that drops what it is given, as /dev/null does: the system's own
  // is not put at risk. Making one needs root and a file system that allows devices.
  const QString device = folder.File("null");
  if (::mknod(Native(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device here";
  }
  const int probe = ::open(Native(device).constData(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened on this file system";
  ::close(probe);
  for (size_t i = 0; i < std::size(writes); ++i) {
    SCOPED_TRACE("device write " + std::to_string(i));
    writes[i](device);
    EXPECT_EQ(TypeOf(device), static_cast<mode_t>(S_IFCHR));
  }
  // The system's /dev/null itself, once the writers are seen to leave a device of their own alone.
  WriteFileAtomic(QStringLiteral("/dev/null"), bytes);
  EXPECT_EQ(TypeOf(QStringLiteral("/dev/null")), static_cast<mode_t>(S_IFCHR));
}

// A new file is never written in place: WriteNewFile leaves what stands at the name alone.
TEST(SpecialFileWriteTest, WriteNewFileLeavesAFifoAlone) {
  test::TempFolder folder;
  const QString fifo_path = folder.File("new.bmp");
  MakeFifo(fifo_path);
  EXPECT_FALSE(WriteNewFile(fifo_path, "bytes"));
  EXPECT_EQ(TypeOf(fifo_path), static_cast<mode_t>(S_IFIFO));
}

}  // namespace
}  // namespace vesk
