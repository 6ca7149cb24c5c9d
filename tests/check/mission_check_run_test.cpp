#include "check/mission_check_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace vesk {
namespace {

using test::Crlf;
using test::TempFolder;

// The run checks what it is given off the caller's thread and hands over what the check found, as
// the check would on the caller's own thread; runs are told apart by their ids.
TEST(MissionCheckRunTest, HandsOverWhatTheCheckFinds) {
  TempFolder folder;
  const std::string text =
      Crlf("POLY \"A\",0,0,0,0,\nTILE 0, 1q, 0, 0, 0, 0, 0, \"P.BMP\",\"   \"\n");
  const QString path = folder.Write("m.vol", text);
  const std::string clean = Crlf("POLY \"A\",1,2,3,4,0,1\nRADIO 3\n");
  using Lines = MissionCheckRun::LinesToCheck;
  struct Case {
    const char* name;
    Lines lines;
    bool of_file;  // the file's problems, else none
  };
  const std::vector<Case> cases = {
      {"the lines given", [&] { return std::optional(SplitMissionLines(text)); }, true},
      {"lines other than the file's", [&] { return std::optional(SplitMissionLines(clean)); },
       false},
      {"the file on disk", Lines(), true},
      {"no lines made: the file on disk", [] { return std::optional<MissionLines>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MissionCheck expected =
        c.of_file ? CheckMissionFile(path, std::nullopt, nullptr, nullptr) : MissionCheck();
    MissionCheckRun run(path, c.lines, std::nullopt, nullptr);
    MissionCheckRun other(path, {}, std::nullopt, nullptr);
    EXPECT_NE(run.Id(), other.Id());
    run.Start();
    const MissionCheck check = run.TakeResult();
    EXPECT_FALSE(check.cancelled);
    EXPECT_EQ(check.errors, expected.errors);
    EXPECT_EQ(check.warnings, expected.warnings);
    EXPECT_EQ(check.problems.size(), expected.problems.size());
    EXPECT_EQ(check.errors > 0, c.of_file);
  }
  // A missing file is one error, the open's.
  MissionCheckRun missing(folder.File("none.vol"), {}, std::nullopt, nullptr);
  missing.Start();
  EXPECT_EQ(missing.TakeResult().errors, 1);
}

}  // namespace
}  // namespace vesk
