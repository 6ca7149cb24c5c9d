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
  struct Case {
    const char* name;
    bool with_lines;
  };
  for (const Case& c : std::vector<Case>{{"the lines given", true}, {"the file on disk", false}}) {
    SCOPED_TRACE(c.name);
    const MissionCheck expected = CheckMissionFile(path, std::nullopt, nullptr, nullptr);
    MissionCheckRun run(
        path, c.with_lines ? std::optional<MissionLines>(SplitMissionLines(text)) : std::nullopt,
        std::nullopt, nullptr);
    MissionCheckRun other(path, std::nullopt, std::nullopt, nullptr);
    EXPECT_NE(run.Id(), other.Id());
    run.Start();
    const MissionCheck check = run.TakeResult();
    EXPECT_FALSE(check.cancelled);
    EXPECT_EQ(check.errors, expected.errors);
    EXPECT_EQ(check.warnings, expected.warnings);
    EXPECT_EQ(check.problems.size(), expected.problems.size());
    EXPECT_GT(check.errors, 0);
  }
  // A missing file is one error, the open's.
  MissionCheckRun missing(folder.File("none.vol"), std::nullopt, std::nullopt, nullptr);
  missing.Start();
  EXPECT_EQ(missing.TakeResult().errors, 1);
}

}  // namespace
}  // namespace vesk
