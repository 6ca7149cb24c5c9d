// Where the program finds the renderer library: beside itself (a build tree), else in the
// installed tree's library folder, laid out as the install puts it under any prefix.

#include "platform/renderer_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "test_support.h"

namespace vesk {
namespace {

struct LibraryPlace {
  const char* name;
  bool beside;           // a copy beside the program
  bool installed;        // a copy in the library folder of the installed tree
  const char* expected;  // "beside" or "installed"
};

class RendererLibraryPlaceTest : public ::testing::TestWithParam<LibraryPlace> {};

TEST_P(RendererLibraryPlaceTest, FindsTheLibraryBesideTheProgramThenInTheLibraryFolder) {
  const LibraryPlace& place = GetParam();
  test::TempFolder prefix;
  const QString program_folder = prefix.File(QStringLiteral(VESK_INSTALL_BINDIR));
  const QString copies[] = {program_folder, prefix.File(QStringLiteral(VESK_INSTALL_LIBRARY_DIR))};
  const bool wanted[] = {place.beside, place.installed};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(QDir().mkpath(copies[i]));
    if (!wanted[i]) continue;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_RENDERER_LIBRARY),
                            QDir(copies[i]).filePath(RendererLibrary::FileName())));
  }

  QString reason;
  const auto library = RendererLibrary::Load(program_folder, &reason);
  ASSERT_NE(library, nullptr) << reason.toStdString();
  const QString expected = std::string_view(place.expected) == "beside" ? copies[0] : copies[1];
  EXPECT_EQ(QFileInfo(library->Path()).canonicalPath(), QFileInfo(expected).canonicalFilePath());
  EXPECT_TRUE(library->HasEntryPoint());
}

INSTANTIATE_TEST_SUITE_P(Places, RendererLibraryPlaceTest,
                         ::testing::Values(LibraryPlace{"BesideOnly", true, false, "beside"},
                                           LibraryPlace{"InstalledOnly", false, true, "installed"},
                                           LibraryPlace{"BothTakesBeside", true, true, "beside"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk
