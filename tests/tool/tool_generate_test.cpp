// veskvol-tool generate run as a program.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "test_support.h"

namespace vesk {
namespace {

using test::ToolRun;

ToolRun Generate(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), QStringList{"generate"} + args);
}

class ToolGenerateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Package texts are found without regard to letter case; no pictures are needed.
    folder_.Write("pk/HOUSE.TXT",
                  test::Crlf(";100,50,5\nTILE 110, 60, 0, 0, 0, 0, 0, \"A.RLE\",\"   \"\n"
                             "POLY \"HOUSE!\",120,80,5,30,0,2 ;x\n"));
    folder_.Write("pk/well.txt", test::Crlf(";0,0,0\nPOLY \"WELL\",10,20,0,8,0,1;!\n"));
  }
  QString Project(const std::string& house_altitude) {
    const std::string pk = (folder_.Path() + "/pk/").toStdString();
    return folder_.Write("plan.txt", test::Crlf("4\nhouse\n301\n201\n" + house_altitude + "\n" +
                                                pk + "\nwell\n40\n60\n0\n" + pk + "\n"));
  }
  test::TempFolder folder_;
};

TEST_F(ToolGenerateTest, WritesBothMemosWithCrLf) {
  const ToolRun run =
      Generate({Project("20"), folder_.File("tiles.txt"), folder_.File("poly.txt")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(test::ReadAllBytes(folder_.File("tiles.txt")),
            "1\r\n\tTILE  311,211, 0, 0, 0, 0, 0, \"A.RLE\",\"   \"\r\n");
  EXPECT_EQ(test::ReadAllBytes(folder_.File("poly.txt")),
            "POLY \"HOUSE01\",321,333,20,30,0,2 ;x\r\nPOLY \"WELL\",50,113,0,8,0,1;01\r\n");
}

TEST_F(ToolGenerateTest, FailuresWriteNothingAndSayWhatTheWindowSays) {
  struct Case {
    std::string project;  // empty: the standard project with a bad altitude
    std::string message;  // after the program's and the project's names
  };
  const Case cases[] = {
      {"", "Error! EConvertError: 'abc' is not a valid integer value\n"},
      {"1\r\n", "Error! EConvertError: '1' is no row count of a project (2 or more)\n"},
      {"3\r\nhouse\r\n", "Error! EInOutError: The project promises 1 objects but holds 0\n"},
  };
  for (const Case& c : cases) {
    const QString project =
        c.project.empty() ? Project("abc") : folder_.Write("bad.txt", c.project);
    const ToolRun run = Generate({project, folder_.File("tiles.txt"), folder_.File("poly.txt")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "veskvol-tool: " + project.toStdString() + ": " + c.message);
    EXPECT_FALSE(QFile::exists(folder_.File("tiles.txt")));
    EXPECT_FALSE(QFile::exists(folder_.File("poly.txt")));
  }
  // An empty composition gives the count line and an empty POLY file.
  const ToolRun run = Generate(
      {folder_.Write("empty.txt", "2\r\n"), folder_.File("tiles.txt"), folder_.File("poly.txt")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(test::ReadAllBytes(folder_.File("tiles.txt")), "0\r\n");
  EXPECT_EQ(test::ReadAllBytes(folder_.File("poly.txt")), "");
  EXPECT_TRUE(QFile::exists(folder_.File("poly.txt")));
}

// An empty package text has no header line: the list's first position is out of bounds.
TEST_F(ToolGenerateTest, AnEmptyPackageTextIsAListIndexError) {
  folder_.Write("pk/well.txt", "");
  const QString project = Project("20");
  const ToolRun run = Generate({project, folder_.File("tiles.txt"), folder_.File("poly.txt")});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "veskvol-tool: " + project.toStdString() +
                         ": Error! EStringListError: List index out of bounds (0)\n");
}

// An output that is an input (by name or by a link) would be replaced by what it is read for.
TEST_F(ToolGenerateTest, RefusesAnOutputThatIsItsInput) {
  const QString project = Project("20");
  const std::string before = test::ReadAllBytes(project);
  ASSERT_TRUE(QFile::link(project, folder_.File("link.txt")));
  const QStringList outputs[] = {{project, folder_.File("poly.txt")},
                                 {folder_.File("tiles.txt"), folder_.File("link.txt")},
                                 {folder_.File("same.txt"), folder_.File("same.txt")}};
  for (const QStringList& out : outputs) {
    const ToolRun run = Generate(QStringList{project} + out);
    EXPECT_EQ(run.code, 1) << out.join(' ').toStdString();
    EXPECT_NE(run.err.find("is also an input"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadAllBytes(project), before);
    EXPECT_FALSE(QFile::exists(folder_.File("tiles.txt")));
  }
}

// Output names keep the bytes given, also where they are no UTF-8, and two such names stay two.
TEST_F(ToolGenerateTest, OutputNamesThatAreNoUtf8KeepTheirBytes) {
  const QString project = Project("20");
  QProcess shell;
  shell.setWorkingDirectory(folder_.Path());
  shell.start("sh",
              {"-c", "exec \"$0\" generate \"$1\" \"$(printf 't\\377')\" \"$(printf 'p\\376')\"",
               QStringLiteral(VESK_TOOL_PATH), project});
  ASSERT_TRUE(shell.waitForFinished(60000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  QStringList names;
  for (const QByteArray& name : test::RawFolderEntries(folder_.Path())) {
    if (name.size() == 2 && static_cast<unsigned char>(name[1]) >= 0x80) {
      names << QString::fromLatin1(name.toHex());
    }
  }
  names.sort();
  EXPECT_EQ(names, (QStringList{"70fe", "74ff"}));
}

}  // namespace
}  // namespace vesk
