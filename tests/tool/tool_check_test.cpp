// veskvol-tool check run as a program.

#include <gtest/gtest.h>

#include <string>

#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ToolRun;

// Puts the subcommand first, so callers pass only what follows it.
ToolRun Check(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), QStringList{"check"} + args);
}

const char kMission[] =
    "POLY \"A\",1,2,10,40,0,1\n"
    "RADIO 4\n"
    "TILE 10, 20, 0, 0, 0, 0, 0, \"G.BMP\",\"X\"\n"
    "TILE 1, 2, 3, 4, 5, 6, 7, \"NONE.BMP\",\"   \"\n"
    "TILE 1, 2, 3, 4, 5, 6, 7 , \"G.BMP\",\"   \"\n";

TEST(ToolCheckTest, ListsEveryProblemByLineAndExitsByTheWorst) {
  test::TempFolder folder;
  test::SaveBmp(folder, "game/G.BMP", test::DistinctPicture(3, 3));
  const QString mission = folder.Write("m.vol", test::Crlf(kMission));
  const QString game = folder.File("game");

  ToolRun run = Check({"--game", game, mission});
  EXPECT_EQ(run.code, 1);
  const std::string path = mission.toStdString();
  // Findings go to standard output in line order, and the summary to standard error, so each
  // stream is compared whole.
  EXPECT_EQ(run.out, path + ":3: warning: The mirror field [X] has 1 characters, not three.\n" +
                         path + ":4: error: Cannot open file \"" + game.toStdString() +
                         "/NONE.BMP\". No such file or directory\n" + path +
                         ":5: error: light: '7 ' is not a valid integer value\n");
  EXPECT_EQ(run.err, path + ": 2 errors, 1 warning\n");

  run = Check({"--json", "--game", game, mission});
  EXPECT_EQ(run.code, 1);
  // 103 is the length of the expected text, from the opening bracket to the comma after the first
  // object; change both together.
  EXPECT_EQ(run.out.substr(0, 103),
            "[\n  {\"line\": 3, \"severity\": \"warning\", \"message\": \"The mirror field [X] has 1 "
            "characters, not three.\"},");
  EXPECT_NE(run.out.find("{\"line\": 4, \"severity\": \"error\", \"message\": \"Cannot open file "
                         "\\\""),
            std::string::npos)
      << run.out;

  // Warnings alone pass; without --game no picture is looked for.
  const QString fine = folder.Write("fine.vol", test::Crlf("POLY \"A\",1,2,3,4,0,0\nRADIO 1\n"
                                                           "TILE 1, 2, 3, 4, 5, 6, 7, \"NONE.BMP\","
                                                           "\"X\"\n"));
  run = Check({fine});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, fine.toStdString() + ": 0 errors, 1 warning\n");
  // The same mission now fails, because --game makes the tool look for NONE.BMP, which the folder
  // lacks. The option is also accepted after the mission's name.
  run = Check({"--json", fine, "--game", game});
  EXPECT_EQ(run.code, 1);
}

// Exit code 1 stands for a mission that cannot be read, 2 for a wrong command line.
TEST(ToolCheckTest, WrongUseAndUnreadableMissions) {
  test::TempFolder folder;
  const QString mission = folder.Write("m.vol", "POLY \"A\",1,2,3,4,0,0\nRADIO 1\n");
  struct Case {
    QStringList args;
    int code;
    std::string err_start;
  };
  const std::vector<Case> cases = {
      {{mission}, 0, ""},
      {{folder.File("none.vol")},
       1,
       "veskvol-tool: " + folder.File("none.vol").toStdString() + ": File not found\n"},
      {{}, 2, "veskvol-tool: check: expected one mission file"},
      {{mission, mission}, 2, "veskvol-tool: check: expected one mission file"},
      {{"--game"}, 2, "veskvol-tool: check: option '--game' needs a value DIR\n"},
      {{"--fast", mission}, 2, "veskvol-tool: check: unknown option '--fast'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = Check(c.args);
    EXPECT_EQ(run.code, c.code);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    // Whatever the tool prints after it, such as a hint, is left unchecked.
    EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err;
  }
  // Run directly, since Check() would put "check" before --help and ask for that command's help
  // instead of the whole list.
  const ToolRun help = test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), {"--help"});
  EXPECT_NE(help.out.find("check [--game DIR] [--json] MISSION"), std::string::npos);
}

}  // namespace
}  // namespace vesk
