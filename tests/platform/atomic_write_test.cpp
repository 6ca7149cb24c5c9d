// Atomic writes on a disk that is full: the old file stays whole, no temporary file is left, and
// the error names the system's reason. The disk is a small memory file system mounted for the test;
// where mounting is not allowed (no root, no mount namespace) the tests skip.

#include "platform/atomic_write.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <algorithm>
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

  // Frees all but `bytes` of the disk again: the filler shrinks by that much.
  void LeaveFree(qint64 bytes) {
    QFile filler(path_ + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - bytes)));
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

// Room for the first output but not the second: neither may be replaced, or the pair would not
// belong together.
TEST_F(FullDisk, GenerateReplacesNeitherOutputWhenTheSecondDoesNotFit) {
  const QString tiles = path_ + QStringLiteral("/tiles.txt");
  const QString poly = path_ + QStringLiteral("/poly.txt");
  QFile::remove(path_ + QStringLiteral("/filler"));
  WriteFileAtomic(tiles, kOldContent);
  WriteFileAtomic(poly, kOldContent);
  QFile filler(path_ + QStringLiteral("/filler"));
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const std::string block(512, 'x');
  while (filler.write(block.data(), static_cast<qint64>(block.size())) > 0) {
  }
  filler.close();
  LeaveFree(8192);
  // The code that does not fit is the POLY statements, or the single TILE statements that wait
  // for their count.
  for (const char* repeated :
       {"POLY \"WELL\",10,20,0,8,0,1;!\r\n", "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"\r\n"}) {
    SCOPED_TRACE(repeated);
    std::string package = ";0,0,0\r\nTILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"\r\n";
    for (int i = 0; i < 600; ++i) package += repeated;
    scratch_.Write("pk/well.txt", package);
    const QString project =
        scratch_.Write("plan.txt", "3\r\nwell\r\n0\r\n0\r\n0\r\n" +
                                       (scratch_.Path() + "/pk/").toStdString() + "\r\n");
    const test::ToolRun run =
        test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), {"generate", project, tiles, poly});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadAllBytes(tiles), kOldContent);
    EXPECT_EQ(test::ReadAllBytes(poly), kOldContent);
    EXPECT_EQ(Entries(), (QStringList{"filler", "old.txt", "poly.txt", "tiles.txt"}));
  }
}

// A snapshot that does not fit names the reason and leaves no part of itself.
TEST_F(FullDisk, SnapshotThatDoesNotFitLeavesNothingAndSaysWhy) {
  QImage picture(120, 100, QImage::Format_RGB32);
  picture.fill(qRgb(20, 40, 60));
  const QString game = scratch_.Path() + QStringLiteral("/game");
  QDir().mkpath(game);
  ASSERT_TRUE(picture.save(game + QStringLiteral("/A.BMP"), "BMP"));
  // The tile's size from its picture, or written out, which lets the file be made and filled
  // ahead while the map is planned.
  for (const char* size : {"0, 0", "120, 100"}) {
    const QString mission = scratch_.Write(
        "m.vol", QStringLiteral("POLY \"A\",1,2,3,4,5\r\nTILE 0, 0, %1, 0, 0, 0, \"A.BMP\",\"   \"\r\n")
                     .arg(QString::fromLatin1(size))
                     .toStdString());
    for (const qint64 room : {qint64{0}, qint64{8192}}) {
      SCOPED_TRACE(std::string(size) + " " + std::to_string(room));
      LeaveFree(room);
      const test::ToolRun run = test::RunToolProcess(
          QStringLiteral(VESK_TOOL_PATH),
          {"snapshot", "--game", game, mission, path_ + QStringLiteral("/map.bmp")});
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
      EXPECT_EQ(Entries(), (QStringList{"filler", "old.txt"}));
    }
  }
}

// The temporary file has a short name of its own: a target name as long as the system allows
// still works, and a link at the target is followed or replaced as asked.
TEST(AtomicFileWriterTest, LongNamesLinksAndPermissions) {
  test::TempFolder folder;
  const QString longest = folder.File(QString(255 - 4, QChar('n')) + QStringLiteral(".bmp"));
  WriteFileAtomic(longest, "long");
  EXPECT_EQ(test::ReadAllBytes(longest), "long");

  const QString target = folder.Write("target.txt", "target");
  const QString link = folder.File("link.txt");
  ASSERT_TRUE(QFile::link(target, link));
  WriteFileAtomic(link, "through");
  EXPECT_EQ(test::ReadAllBytes(target), "through");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  {
    AtomicFileWriter writer(link, AtomicFileWriter::Options{.follow_link = false, .sync = true});
    writer.Write("replaced");
    writer.Commit();
  }
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(test::ReadAllBytes(link), "replaced");
  EXPECT_EQ(test::ReadAllBytes(target), "through");

  // A replaced file keeps its permissions; a new one gets what any new file gets.
  ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  WriteFileAtomic(target, "again");
  EXPECT_EQ(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
  WriteFileAtomic(folder.File("new.txt"), "new");
  EXPECT_EQ(QFile::permissions(folder.File("new.txt")),
            QFile::permissions(folder.Write("plain.txt", "plain")));
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

TEST(NativePathTest, BytesThatAreNoUtf8SurviveTheRoundTrip) {
  const QByteArray names[] = {"plain.txt", "e\xff.txt",    "e\xfe.txt", "\xd0\xb4\xd0\xbe\xd0\xbc",
                              "\xc0\x80",  "\xed\xa0\x80", "a\xe2\x82", ""};
  QSet<QString> decoded;
  for (const QByteArray& name : names) {
    EXPECT_EQ(NativePathBytes(DecodeNativePath(name)), name) << name.toHex().toStdString();
    decoded.insert(DecodeNativePath(name));
  }
  EXPECT_EQ(decoded.size(), static_cast<qsizetype>(std::size(names)));
  EXPECT_EQ(DecodeNativePath("\xd0\xb4\xd0\xbe\xd0\xbc"), QStringLiteral("\u0434\u043e\u043c"));
}

TEST(NativePathTest, CharactersBeyondTheBasicPlaneKeepTheirBytes) {
  // U+1F480 and U+1F4A9 end in the low surrogates U+DC80 and U+DCA9, the same units that stand
  // for single bytes that are no UTF-8; in a pair they are the character.
  const QByteArray names[] = {"\xf0\x9f\x92\x80", "a\xf0\x9f\x92\xa9.vol", "\xf0\x90\x82\x80\xff"};
  for (const QByteArray& name : names) {
    EXPECT_EQ(NativePathBytes(DecodeNativePath(name)), name) << name.toHex().toStdString();
  }
  // A mission in a folder of such a name is saved where it is.
  test::TempFolder folder;
  const QString emoji = QString::fromUtf8("\xf0\x9f\x92\xa9");
  ASSERT_TRUE(QDir(folder.Path()).mkdir(emoji));
  const QString path = folder.File(emoji + QStringLiteral("/m.vol"));
  WriteFileAtomic(path, "saved");
  EXPECT_EQ(test::ReadAllBytes(path), "saved");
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
