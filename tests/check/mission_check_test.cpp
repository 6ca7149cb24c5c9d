#include "check/mission_check.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <tuple>
#include <vector>

#include "imagery/picture_fixtures.h"
#include "imagery/picture_store.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

// One planted problem per kind, at known lines of the file (empty lines count, as an editor counts
// them; the open itself skips them).
const char kPlanted[] =
    "; planted problems\n"                                         // 1
    "TILE 0, 0, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n"                // 2 tile before the first POLY
    "\n"                                                           // 3
    "POLY \"HOUSE\",1,2,3,4,3,1 ;!\n"                              // 4 3 corners, 2 POINT lines
    "POINT 0,0\n"                                                  // 5
    "POINT 1,1\n"                                                  // 6
    "TILE 1, 2, 0, 0, 0, 0, 0, \"MISSING.BMP\",\"   \"\n"          // 7 missing picture
    "POLY \"BALL\",1,2,3,4,0,0\n"                                  // 8 no corners, no RADIO
    "POLY \"HOUSE\",Q1,2,3,4,0,0\n"                                // 9 repeated name; X no number
    "RADIO 5\n"                                                    // 10
    "TILE 1, 2, 3, 4 , 5, 6, 7, \"A.BMP\",\"   \"\n"               // 11 Height no number
    "TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\" ,\"   \"\n"               // 12 quote in the file field
    "TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"X\"\n"                  // 13 mirror of one character
    "TILE 1, 2, -3, 4, 5, 6, 7, \"A.BMP\",\"   \"\n"               // 14 negative width
    "; \x98 remark\n"                                              // 15 byte 0x98
    "TILE 1, 2, 3, 4, 5, 6, 7, \"BROKEN.BMP\",\"   \"\n"           // 16 no BMP picture
    "TILE 1, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"\n"                // 17 no picture kind
    "TILE 1, 2, 3, 4, 5, 6, 7, \"R.RLE\",\"   \"\n"                // 18 mask missing
    "TILE 1, 2, 3, 4, 5, 6, 7, \"EMPTY.BMP\",\"   \"\n"            // 19 picture without pixels
    "POLY \"A,B\",1,2,3,4,0,0\n"                                   // 20 comma in the name
    "RADIO 1\n"                                                    // 21
    "TILE 1, 2, 3, 4, 5, 6, 7, A.BMP,\"   \"\n"                    // 22 file without quotes
    "TILE 1, 2, 3, 4, 5, 6, 7, \"-EXPLO.RLE\",\"  L\"\n"           // 23 fine: no picture wanted
    "\x1a"                                                         // 24 end of file, then text
    "TILE garbage after the end\n";

class MissionCheckTest : public testing::Test {
 protected:
  MissionCheckTest() {
    test::SaveBmp(game_, "a.bmp", test::DistinctPicture(4, 4));
    test::SaveBmp(game_, "R.BMP", test::DistinctPicture(4, 4));
    game_.Write("BROKEN.BMP", "BM this is no picture");
    // A header that describes no pixels.
    QImage none = test::DistinctPicture(1, 1);
    std::string empty = test::BmpBytes(none);
    for (int i = 18; i < 26; ++i) empty[i] = 0;  // width and height 0
    game_.Write("EMPTY.BMP", empty);
  }

  TempFolder game_;
};

TEST_F(MissionCheckTest, PlantedProblemsAreFoundAtTheirLines) {
  const MissionCheck check = CheckMissionBytes(test::Crlf(kPlanted), game_.Path());
  using K = ProblemKind;
  constexpr Severity E = Severity::kError;
  constexpr Severity W = Severity::kWarning;
  // line, severity, kind, the tile a double-click shows
  const std::vector<std::tuple<int64_t, Severity, ProblemKind, int32_t>> expected = {
      {2, W, K::kTileBeforePoly, 0},
      {4, W, K::kCornersDiffer, 1},
      {7, E, K::kPictureNotRead, 1},
      {8, W, K::kNoCornersNoRadius, -1},
      {9, W, K::kPolyNameRepeated, 2},
      {9, E, K::kPolyFieldNotInteger, 2},
      {11, E, K::kTileFieldNotInteger, 2},
      {12, W, K::kFileFieldQuote, 3},
      {12, E, K::kPictureNotRead, 3},  // the picture looked for as A.BMP" is not there
      {13, W, K::kMirrorLength, 4},
      {14, W, K::kNegativeSize, 5},
      {15, W, K::kUndefinedByte, 2},  // shows the first tile of its figure
      {16, E, K::kPictureNotRead, 6},
      {17, W, K::kNoPictureKind, 7},
      {18, E, K::kPictureNotRead, 8},
      {19, W, K::kPictureEmpty, 9},
      {20, W, K::kPolyNameComma, 10},
      // The comma shifts the fields as the game reads them: X is the name's end, and the corner
      // count is h.
      {20, E, K::kPolyFieldNotInteger, 10},
      {20, W, K::kCornersDiffer, 10},
      {22, W, K::kFileFieldUnquoted, 10},
      {22, W, K::kNoPictureKind, 10},  // cut by position: ".BM", no kind
      {24, W, K::kTextAfterEnd, 10},  // on the last figure's lines
  };
  ASSERT_EQ(check.problems.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const MissionProblem& p = check.problems[i];
    SCOPED_TRACE(testing::Message() << "line " << p.line << ": "
                                    << ProblemMessage(p, Language::kEnglish).toStdString());
    EXPECT_EQ(p.line, std::get<0>(expected[i]));
    EXPECT_EQ(p.severity, std::get<1>(expected[i]));
    EXPECT_EQ(p.kind, std::get<2>(expected[i]));
    EXPECT_EQ(p.tile, std::get<3>(expected[i]));
    EXPECT_FALSE(ProblemMessage(p, Language::kRussian).isEmpty());
  }
  EXPECT_EQ(check.errors, 7);
  EXPECT_EQ(check.warnings, 15);
}

// What lies past the 32-bit range of map coordinates cannot be shown: the rectangle's last
// column and row (X + Width - 1, Y + Height - 1; a size of 0 is the picture's) are told.
TEST_F(MissionCheckTest, TilesReachingPastTheRangeAreWarnedAbout) {
  struct Case {
    const char* tile;
    bool with_game;
    int64_t last_x, last_y;  // 0, 0: no warning
  };
  const std::vector<Case> cases = {
      {"2147483000, 0, 1000, 10", false, 2147483999, 9},
      {"2147483000, 0, 648, 10", false, 0, 0},  // ends on the range's last column
      {"0, 2147483647, 1, 2", false, 0, 2147483648},
      {"2147483647, 2147483647, 2147483647, 2147483647", false, 4294967293, 4294967293},
      {"2147483645, 0, 0, 0", true, 2147483648, 3},  // the picture's width, 4
      {"2147483645, 0, 0, 0", false, 0, 0},          // no picture to tell the width
      {"-2147483648, -2147483648, 2147483647, 2147483647", false, 0, 0},
      {"2147483000, 0, -1000, 10", false, 0, 0},  // negative: shows nothing, warned about as such
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    const std::string mission = std::string("POLY \"A\",1,2,3,4,0,0\r\nRADIO 1\r\nTILE ") + c.tile +
                                ", 0, 0, 0, \"A.BMP\",\"   \"\r\n";
    const MissionCheck check = CheckMissionBytes(
        mission, c.with_game ? std::optional<QString>(game_.Path()) : std::nullopt);
    const MissionProblem* warned = nullptr;
    for (const MissionProblem& p : check.problems) {
      if (p.kind == ProblemKind::kTileOutOfRange) warned = &p;
    }
    ASSERT_EQ(warned != nullptr, c.last_x != 0 || c.last_y != 0);
    if (!warned) continue;
    EXPECT_EQ(warned->severity, Severity::kWarning);
    EXPECT_EQ(warned->line, 3);
    EXPECT_EQ(warned->tile, 0);
    EXPECT_EQ(ProblemMessage(*warned, Language::kEnglish),
              QStringLiteral("The tile's rectangle reaches past the 32-bit range of map "
                             "coordinates, to x = %1, y = %2: what lies beyond 2147483647 cannot "
                             "be shown.")
                  .arg(c.last_x)
                  .arg(c.last_y));
    EXPECT_TRUE(ProblemMessage(*warned, Language::kRussian).startsWith("Прямоугольник тайла"));
  }
}

TEST_F(MissionCheckTest, MessagesUseTheReadersAndTheLoadersOwnTexts) {
  const MissionCheck check = CheckMissionBytes(test::Crlf(kPlanted), game_.Path());
  const auto message = [&](int64_t line, ProblemKind kind, Language language) {
    for (const MissionProblem& p : check.problems) {
      if (p.line == line && p.kind == kind) return ProblemMessage(p, language);
    }
    return QStringLiteral("none");
  };
  EXPECT_EQ(message(9, ProblemKind::kPolyFieldNotInteger, Language::kEnglish),
            "X: 'Q1' is not a valid integer value");
  EXPECT_EQ(message(9, ProblemKind::kPolyFieldNotInteger, Language::kRussian),
            "X: 'Q1' — не целое число");
  EXPECT_EQ(message(11, ProblemKind::kTileFieldNotInteger, Language::kEnglish),
            "Height: '4 ' is not a valid integer value");
  EXPECT_EQ(message(7, ProblemKind::kPictureNotRead, Language::kEnglish),
            QStringLiteral("Cannot open file \"%1/MISSING.BMP\". No such file or directory")
                .arg(game_.Path()));
  EXPECT_EQ(message(18, ProblemKind::kPictureNotRead, Language::kEnglish),
            QStringLiteral("Cannot open file \"%1/R.MASK.BMP\". No such file or directory")
                .arg(game_.Path()));
  EXPECT_EQ(message(9, ProblemKind::kPolyNameRepeated, Language::kEnglish),
            "A second POLY statement named \"HOUSE\" (the first is on line 4).");
  EXPECT_EQ(message(4, ProblemKind::kCornersDiffer, Language::kEnglish),
            "The figure's corner count (3) differs from its number of POINT lines (2).");
  EXPECT_EQ(message(13, ProblemKind::kMirrorLength, Language::kEnglish),
            "The mirror field [X] has 1 characters, not three.");
  EXPECT_EQ(ProblemCounts(1, 2, Language::kEnglish), "1 error, 2 warnings");
  EXPECT_EQ(ProblemCounts(1, 2, Language::kRussian), "ошибок: 1, предупреждений: 2");
}

// Without a game folder the pictures are not looked for; everything else is the same.
TEST_F(MissionCheckTest, WithoutAGameFolderNoPictureIsLookedFor) {
  const MissionCheck check = CheckMissionBytes(test::Crlf(kPlanted), std::nullopt);
  for (const MissionProblem& p : check.problems) {
    EXPECT_NE(p.kind, ProblemKind::kPictureNotRead) << p.line;
    EXPECT_NE(p.kind, ProblemKind::kPictureEmpty) << p.line;
  }
  EXPECT_EQ(check.errors, 3);
}

// The open reads past none of these, nor does the check: what the reader takes is no problem.
TEST_F(MissionCheckTest, WellFormedLinesOfEveryShapeGiveNoProblem) {
  const char mission[] =
      "POLY \"P\",$10,-2,+3,0x4,3,1 ;!\n"
      "  POINT 1,2\r\n"
      "POINT 3,4\n"
      "POINT 5,6\n"
      "EXTRAINFO 0,0,0,0,0,0,0,0\n"
      "\tTILEID 5,6,7,8,9,10,11,\"A.BMP\",\"XY \"\n"
      "TILE 1, 2, 0, 0, -3, -4, 0, \"R.RLE\",\"  L\"\n"
      "POLY \"C\",1,2,3,4,0,0\n"
      "RADIO 9\n"
      "TILE 1, 2, 3, 4, 5, 6, 7, \"-EXPLO00.RLE\",\"  L\"\n"
      "\x1a";
  test::SaveBmp(game_, "R.MASK.BMP", test::MaskWithBlack(4, 4, {{1, 1}}));
  test::SaveBmp(game_, "A.BMP", test::DistinctPicture(4, 4));
  const MissionCheck check = CheckMissionBytes(mission, game_.Path());
  for (const MissionProblem& p : check.problems) {
    ADD_FAILURE() << p.line << ": " << ProblemMessage(p, Language::kEnglish).toStdString();
  }
}

// A picture larger than the load takes is refused with the load's message.
TEST_F(MissionCheckTest, PicturesTooLargeForTheLoadAreErrors) {
  std::string huge = test::BmpBytes(test::DistinctPicture(1, 1));
  const auto put = [&huge](size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(18, 20000);  // 20000 x 20000 pixels claimed
  put(22, 20000);
  game_.Write("HUGE.BMP", huge);
  const MissionCheck check = CheckMissionBytes(
      "POLY \"A\",1,2,3,4,0,0\nRADIO 1\nTILE 1, 2, 3, 4, 5, 6, 7, \"HUGE.BMP\",\"   \"\n",
      game_.Path());
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0].kind, ProblemKind::kPictureNotRead);
  EXPECT_TRUE(check.problems[0].text.startsWith("Cannot open file"))
      << check.problems[0].text.toStdString();
}

TEST_F(MissionCheckTest, MirroredCopiesCountAgainstTheBudgetAsTheLoadCountsThem) {
  // Two 4 x 4 pictures fill a budget of 40 pixels with their files; the mirrored copy of one
  // (16 more pixels) passes it.
  PictureStore store(game_.Path(), 40);
  const StoredPicture& a = store.Get("a.bmp");
  const StoredPicture& r = store.Get("R.BMP");
  store.CountVariant(a, Mirror{}, std::nullopt);  // the picture itself: nothing more
  EXPECT_THROW(store.CountVariant(r, Mirror{true, false}, std::nullopt), Error);
  PictureStore roomy(game_.Path(), 48);
  const StoredPicture& b = roomy.Get("a.bmp");
  roomy.CountVariant(b, Mirror{true, false}, std::nullopt);
  roomy.CountVariant(b, Mirror{true, false}, std::nullopt);  // counted once
  roomy.CountVariant(b, Mirror{true, false}, qRgb(1, 2, 3));  // the keyed copy is another
  roomy.CountVariant(b, Mirror{true, false}, qRgb(1, 2, 3));
  EXPECT_THROW(roomy.CountVariant(b, Mirror{}, qRgb(4, 5, 6)), Error);
}

TEST(MissionCheckFileTest, ExampleAndGeneratedMissionsHaveNoError) {
  TempFolder folder;
  std::vector<std::pair<QString, QString>> missions = {
      {QStringLiteral(VESK_EXAMPLES_DIR "/mission.vol"), QStringLiteral(VESK_EXAMPLES_DIR "/game")}};
  if (QFileInfo::exists(QStringLiteral(VESK_GENMISSION))) {
    QProcess generator;
    generator.start("python3", {VESK_GENMISSION, "--tiles", "3000", "--pictures", "40", "--seed",
                                "3", "--out", folder.File("gen")});
    ASSERT_TRUE(generator.waitForFinished(60000));
    missions.emplace_back(folder.File("gen/mission.vol"), folder.File("gen/game"));
  }
  for (const auto& [mission, game] : missions) {
    SCOPED_TRACE(mission.toStdString());
    const MissionCheck check = CheckMissionFile(mission, game);
    EXPECT_EQ(check.errors, 0);
    EXPECT_EQ(check.warnings, 0);
    for (const MissionProblem& p : check.problems) {
      ADD_FAILURE() << p.line << ": " << ProblemMessage(p, Language::kEnglish).toStdString();
    }
  }
  EXPECT_THROW(CheckMissionFile(folder.File("none.vol"), std::nullopt), Error);
}

// A repeated name is named as the open reads it and as it stands: a CR inside a line is dropped
// by the open (so these two names are one), and a "%2" in a name is not a place for the line.
TEST(MissionCheckFileTest, RepeatedNamesAreNamedAsTheOpenReadsThem) {
  struct Case {
    const char* mission;
    const char* message;
  };
  const Case cases[] = {
      {"POLY \"A\rB\",1,2,3,4,0,0\nRADIO 1\nPOLY \"AB\",1,2,3,4,0,0\nRADIO 1\n",
       "A second POLY statement named \"AB\" (the first is on line 1)."},
      {"POLY \"A%2\",1,2,3,4,0,0\nRADIO 1\nPOLY \"A%2\",1,2,3,4,0,0\nRADIO 1\n",
       "A second POLY statement named \"A%2\" (the first is on line 1)."},
  };
  for (const Case& c : cases) {
    const MissionCheck check = CheckMissionBytes(c.mission, std::nullopt);
    ASSERT_EQ(check.problems.size(), 1u) << c.message;
    EXPECT_EQ(ProblemMessage(check.problems[0], Language::kEnglish), c.message);
  }
}

// A name of megabytes is quoted shortened, as a field is.
TEST(MissionCheckFileTest, LongNamesAreQuotedShortened) {
  const std::string name(2'000'000, 'N');
  const std::string shown = name.substr(0, 100) + "...";
  for (const std::string& figure : {name, name + ",x"}) {
    const std::string poly = "POLY \"" + figure + "\",1,2,3,4,0,0\nRADIO 1\n";
    const MissionCheck check = CheckMissionBytes(poly + poly, std::nullopt);
    ASSERT_EQ(std::count_if(check.problems.begin(), check.problems.end(),
                            [](const MissionProblem& p) {
                              return p.kind == ProblemKind::kPolyNameComma ||
                                     p.kind == ProblemKind::kPolyNameRepeated;
                            }),
              figure == name ? 1 : 3);
    for (const MissionProblem& problem : check.problems) {
      const QString message = ProblemMessage(problem, Language::kEnglish);
      EXPECT_LT(message.size(), 300) << message.left(300).toStdString();
      if (problem.kind == ProblemKind::kPolyNameComma ||
          problem.kind == ProblemKind::kPolyNameRepeated) {
        EXPECT_TRUE(message.contains(QString::fromStdString(shown)))
            << message.left(300).toStdString();
      }
    }
  }
}

TEST(MissionCheckFileTest, ACheckStoppedEarlySaysSo) {
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "TILE 1, 2, 3, 4, 5, 6, 7, \"-\",\"   \"\n";
  const std::atomic<bool> cancel = true;
  const MissionCheck check = CheckMissionBytes(many, std::nullopt, &cancel);
  EXPECT_TRUE(check.cancelled);
  EXPECT_LT(check.problems.size(), 10000u);
}

}  // namespace
}  // namespace vesk
