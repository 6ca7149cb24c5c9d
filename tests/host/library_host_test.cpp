// What the renderer library leaves of the process that loads it: its entry point changes no
// setting of the host's memory allocator and advises nothing of the host's heap. The library is
// loaded by a program of its own (library_host), whose heap nothing else has tuned.

#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk {
namespace {

TEST(RendererLibraryHostTest, TheSnapshotLeavesTheHostsHeapSettingsAlone) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__linux__) || !defined(__GLIBC__)
  GTEST_SKIP() << "the heap is the sanitizer's or not the C library's";
#else
  // Where the system offers no huge pages the tuning never took place: nothing to see.
  if (!test::SystemOffersHugePages()) GTEST_SKIP() << "the system offers no huge pages on request";
  test::TempFolder folder;
  test::SaveBmp(folder, "game/G.BMP", test::DistinctPicture(6, 5));
  const QString mission =
      folder.Write("m.vol", test::Crlf("POLY \"A\",1,2,3,4,0,0\nRADIO 1\n"
                                       "TILE 2, 1, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n"));
  QProcess host;
  host.start(QStringLiteral(VESK_LIBRARY_HOST), {QStringLiteral(VESK_RENDERER_LIBRARY), mission,
                                                 folder.File("game"), folder.File("map.bmp")});
  ASSERT_TRUE(host.waitForFinished(60000));
  ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  std::istringstream out(host.readAllStandardOutput().toStdString());
  std::string word;
  int result = -1, advised_before = -1, advised_after = -1;
  long step_before = 0, step_after = 0;
  out >> word >> result >> word >> step_before >> step_after >> word >> advised_before >>
      advised_after;
  ASSERT_EQ(result, 0) << "the snapshot failed";
  EXPECT_TRUE(test::ReadAllBytes(folder.File("map.bmp")).starts_with("BM"));
  // The heap grows by the C library's own pad as before, not by tens of megabytes at a time.
  ASSERT_GT(step_before, 0);
  EXPECT_LT(step_after, 16L << 20) << "the heap's top pad was changed";
  EXPECT_LE(step_after, 2 * step_before);
  // The host's heap is not advised for huge pages by the library.
  EXPECT_EQ(advised_after, advised_before);
#endif
}

}  // namespace
}  // namespace vesk
