// Atomic writes on a disk that is full: the old file stays whole, no temporary file is left, and
// the error names the system's reason. The disk is a small memory file system mounted for the test;
// where mounting is not allowed (no root, no mount namespace) the tests skip.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <string>

#include "platform/errors.h"
#include "platform/file_access.h"
#include "test_support.h"

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace vesk {
namespace {

constexpr char kOldContent[] = "the old content\r\n";

// A 64 KiB file system, filled up to its last byte after an old file has been written to it.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef __linux__
    path_ = scratch_.Path() + QStringLiteral("/disk");
    QDir().mkdir(path_);
    if (mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a small file system here";
    }
    mounted_ = true;
    old_file_ = path_ + QStringLiteral("/old.txt");
    WriteFileAtomic(old_file_, kOldContent);
    QFile filler(path_ + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const std::string block(512, 'x');
    while (filler.write(block.data(), static_cast<qint64>(block.size())) > 0) {
    }
#else
    GTEST_SKIP() << "mounts a memory file system only on Linux";
#endif
  }

  void TearDown() override {
#ifdef __linux__
    if (mounted_) umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
#endif
  }

  QStringList Entries() const {
    return QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name);
  }

  test::TempFolder scratch_;
  QString path_;
  QString old_file_;
  bool mounted_ = false;
};

TEST_F(FullDisk, AFailedWriteKeepsTheOldFileAndNamesTheReason) {
  const std::string big(200000, 'y');  // larger than any buffer on the way
  const std::function<void()> writes[] = {
      [&] { WriteFileAtomic(old_file_, "new\r\n"); },
      [&] { WriteFileAtomic(old_file_, big); },
      [&] {
        AtomicFileWriter writer(old_file_);
        writer.Write("a first small piece");
        writer.Write("and a second");
        writer.Commit();
      },
  };
  for (size_t i = 0; i < std::size(writes); ++i) {
    try {
      writes[i]();
      ADD_FAILURE() << "write " << i << " reported success on a full disk";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kFileCreate);
      EXPECT_EQ(error.Text(), QStringLiteral("Cannot create file \"%1\". No space left on device")
                                  .arg(QDir::toNativeSeparators(old_file_)))
          << i;
    }
    EXPECT_EQ(test::ReadAllBytes(old_file_), kOldContent) << i;
    EXPECT_EQ(Entries(), (QStringList{"filler", "old.txt"})) << i;
  }
}

TEST_F(FullDisk, ToolExportFailsAndLeavesTheOldFile) {
  const QString mission = scratch_.Write(
      "m.vol", "POLY \"A\",1,2,3,4,5\r\nTILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\r\n");
  const test::ToolRun run =
      test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), {"export", mission, old_file_});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
  EXPECT_EQ(test::ReadAllBytes(old_file_), kOldContent);
  EXPECT_EQ(Entries(), (QStringList{"filler", "old.txt"}));
}

TEST_F(FullDisk, ANewFileThatDoesNotFitLeavesNothing) {
  const QString fresh = path_ + QStringLiteral("/new.bmp");
  for (const std::string& bytes : {std::string("small"), std::string(200000, 'y')}) {
    try {
      WriteNewFile(fresh, bytes);
      ADD_FAILURE() << "a new file of " << bytes.size() << " bytes reported success";
    } catch (const Error& error) {
      EXPECT_EQ(error.Text(), QStringLiteral("Cannot create file \"%1\". No space left on device")
                                  .arg(QDir::toNativeSeparators(fresh)));
    }
    EXPECT_EQ(Entries(), (QStringList{"filler", "old.txt"}));
  }
}

TEST(WriteNewFileTest, WritesOnlyWhereNoFileIsAndLeavesNoTemporaryFile) {
  test::TempFolder folder;
  const QString path = folder.File(QStringLiteral("a.bmp"));
  EXPECT_TRUE(WriteNewFile(path, "first"));
  EXPECT_FALSE(WriteNewFile(path, "second"));
  EXPECT_EQ(test::ReadAllBytes(path), "first");
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.bmp"});
  EXPECT_THROW(WriteNewFile(folder.File(QStringLiteral("no/such/folder.bmp")), "x"), Error);
}

}  // namespace
}  // namespace vesk
