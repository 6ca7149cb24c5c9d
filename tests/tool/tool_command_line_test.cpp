// veskvol-tool's command line as a user of other command-line tools expects it: "--opt=value" and
// "--opt value", --version, one command's help, a short usage error, errors that name the program
// and the file, "-" for standard input and output, and the game's names in the terminal's encoding.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <string>

#include "imagery/picture_fixtures.h"
#include "test_support.h"
#include "veskvol_build.h"

namespace vesk {
namespace {

using test::ToolRun;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

ToolRun Tool(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), args);
}

// Runs the tool with `input` on its standard input.
ToolRun ToolWithInput(const QStringList& args, const std::string& input) {
  QProcess process;
  process.start(QStringLiteral(VESK_TOOL_PATH), args);
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  ToolRun run;
  if (!process.waitForFinished(60000)) return run;
  run.finished = process.exitStatus() == QProcess::NormalExit;
  run.code = run.finished ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

// A tile whose picture and mirror fields are Cyrillic in code page 1251 ("Дом.BMP", "Ель").
const std::string kMission =
    "POLY \"A\",1,2,3,4,0,1\r\nRADIO 1\r\n"
    "TILE 1, 2, 0, 0, 5, 6, 7, \"\xC4\xEE\xEC.BMP\",\"\xC5\xEB\xFC\"\r\n";
const std::string kRow = "1\t2\t0\t0\t5\t6\t7\t\xC4\xEE\xEC.BMP\t\xC5\xEB\xFC\tBMP\t7\n";
const std::string kRowUtf8 =
    "1\t2\t0\t0\t5\t6\t7\t\xD0\x94\xD0\xBE\xD0\xBC.BMP\t\xD0\x95\xD0\xBB\xD1\x8C\tBMP\t7\n";

TEST(ToolCommandLineTest, VersionAndHelpOfOneCommand) {
  ToolRun run = Tool({"--version"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, std::string("veskvol-tool ") + VESK_VERSION + "\n");
  EXPECT_THAT(run.err, IsEmpty());

  // Each form asks for one command's usage: its synopsis and its options, not the whole list.
  for (const QStringList& args :
       {QStringList{"help", "check"}, QStringList{"check", "--help"}, QStringList{"check", "-h"},
        QStringList{"check", "x.vol", "-h"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    run = Tool(args);
    EXPECT_EQ(run.code, 0);
    EXPECT_THAT(run.out, StartsWith("Usage: veskvol-tool check [--game DIR] [--json] MISSION\n"));
    EXPECT_THAT(run.out, HasSubstr("  --json"));
    EXPECT_THAT(run.out, Not(HasSubstr("table")));
    EXPECT_THAT(run.err, IsEmpty());
  }
  // "help" alone is the whole usage, as --help is.
  run = Tool({"help"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, Tool({"--help"}).out);
  EXPECT_THAT(run.out, HasSubstr("  help [COMMAND]"));
  EXPECT_THAT(run.out, HasSubstr("--version"));
}

// A wrong use is one line naming the fault and one line with the hint, on standard error.
TEST(ToolCommandLineTest, AUsageErrorIsOneLineAndAHint) {
  struct Case {
    QStringList args;
    std::string message;
    std::string hint;  // the command whose help the hint names; empty: the whole help
  };
  const Case cases[] = {
      {{}, "no command given", ""},
      {{"frobnicate"}, "unknown command 'frobnicate'", ""},
      {{"--frobnicate"}, "unknown option '--frobnicate'", ""},
      {{"help", "frobnicate"}, "help: unknown command 'frobnicate'", ""},
      {{"table"}, "table: expected one mission file", "table"},
      {{"table", "--bogus", "a.vol"}, "table: unknown option '--bogus'", "table"},
      {{"table", "-x", "a.vol"}, "table: unknown option '-x'", "table"},
      {{"check", "--game"}, "check: option '--game' needs a value DIR", "check"},
      {{"check", "--json=yes", "a.vol"}, "check: option '--json' takes no value", "check"},
      {{"check", "--game", "a", "--game=b", "a.vol"},
       "check: option '--game' given twice",
       "check"},
      {{"extract", "--game=g", "--poly=x", "m.vol", "b"},
       "extract: --poly expects a whole number, not 'x'",
       "extract"},
      {{"snapshot", "m.vol", "o.bmp"}, "snapshot: --game DIR is required", "snapshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.out, IsEmpty());
    const std::string help = c.hint.empty() ? "--help" : "help " + c.hint;
    EXPECT_EQ(run.err, "veskvol-tool: " + c.message + "\nTry 'veskvol-tool " + help +
                           "' for more information.\n");
  }
}

// "--opt=value" and "--opt value" are one option; the value may start with a dash.
TEST(ToolCommandLineTest, OptionValuesStandAfterAnEqualsSignOrAsTheNextArgument) {
  test::TempFolder folder;
  test::SaveBmp(folder, "-game/\xD0\x94\xD0\xBE\xD0\xBC.BMP", test::DistinctPicture(3, 2));
  const QString mission = folder.Write("m.vol", kMission);
  const QString game = folder.File("-game");
  const ToolRun spaced = Tool({"export", "--game", game, mission, "-"});
  ASSERT_EQ(spaced.code, 0) << spaced.err;
  EXPECT_THAT(spaced.out, HasSubstr("TILE  1, 2, 3, 2,"));
  const ToolRun joined = Tool({"export", "--game=" + game, mission, "-"});
  EXPECT_EQ(joined.code, 0) << joined.err;
  EXPECT_EQ(joined.out, spaced.out);
  const ToolRun check = Tool({"check", "--json", "--game=" + game, mission});
  EXPECT_EQ(check.code, 0) << check.err;
  EXPECT_EQ(check.out, "[]\n");
}

// A failure names the program and the file it concerns.
TEST(ToolCommandLineTest, ErrorsNameTheProgramAndTheFile) {
  test::TempFolder folder;
  const QString mission = folder.Write("m.vol", kMission);
  const QString bad = folder.Write("bad.vol", "POLY \"A\",1,2,3,4,5\r\nTILE 1q,2\r\n");
  const QString absent = folder.File("nothere.vol");
  const QString no_folder = folder.File("no/out.txt");
  struct Case {
    QStringList args;
    QString path;
    std::string message;
  };
  const Case cases[] = {
      {{"table", absent}, absent, "File not found"},
      {{"check", absent}, absent, "File not found"},
      {{"geometry", bad, folder.File("o.svg")}, bad, "'1q' is not a valid integer value"},
      {{"export", mission, no_folder}, no_folder, "Cannot create file \""},
      {{"export", mission, mission}, mission, "Cannot create file \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, StartsWith("veskvol-tool: " + c.path.toStdString() + ": " + c.message));
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

// "-" as the mission is standard input, for every command that reads a mission; as an output it is
// standard output.
TEST(ToolCommandLineTest, ADashIsStandardInputForTheMission) {
  test::TempFolder folder;
  test::SaveBmp(folder, "game/\xD0\x94\xD0\xBE\xD0\xBC.BMP", test::DistinctPicture(3, 2));
  const QString mission = folder.Write("m.vol", kMission);
  const QString game = folder.File("game");
  const QStringList commands[] = {
      {"table", "--raw", "MISSION"},
      {"check", "--game", game, "MISSION"},
      {"export", "MISSION", "-"},
      {"geometry", "MISSION", "-"},
      {"snapshot", "--game", game, "MISSION", "-"},
  };
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.join(' ').toStdString());
    QStringList from_file = command;
    from_file.replaceInStrings(QStringLiteral("MISSION"), mission);
    QStringList from_input = command;
    from_input.replaceInStrings(QStringLiteral("MISSION"), QStringLiteral("-"));
    const ToolRun expected = Tool(from_file);
    ASSERT_EQ(expected.code, 0) << expected.err;
    ASSERT_FALSE(expected.out.empty() && command[0] != "check");
    const ToolRun run = ToolWithInput(from_input, kMission);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.out == expected.out) << run.out.substr(0, 200);
  }
  EXPECT_EQ(ToolWithInput({"table", "--raw", "-"}, kMission).out, kRow);
  // The check names standard input "-" in its lines.
  const ToolRun run = ToolWithInput({"check", "-"}, "POLY \"A\",1,2,3,4,5\r\nTILE 1q,2\r\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_THAT(run.out, HasSubstr("\n-:2: error: X: '1q' is not a valid integer value\n"));
  EXPECT_EQ(run.err, "-: 3 errors, 0 warnings\n");
  EXPECT_FALSE(QFile::exists(folder.File("-")));
}

// The table for a person shows the game's names decoded into the terminal's encoding, so that grep
// finds them; --raw prints the mission's bytes, and the files the tool writes keep them.
TEST(ToolCommandLineTest, TheTablePrintsNamesInTheTerminalsEncodingAndRawKeepsTheBytes) {
  test::TempFolder folder;
  const QString mission = folder.Write("m.vol", kMission);
  ToolRun run = Tool({"table", mission});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, kRowUtf8);
  run = Tool({"table", "--raw", mission});
  EXPECT_EQ(run.out, kRow);

  run = Tool({"export", mission, folder.File("out.txt")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_THAT(test::ReadAllBytes(folder.File("out.txt")), HasSubstr("\"\xC4\xEE\xEC.BMP\""));
}

}  // namespace
}  // namespace vesk
