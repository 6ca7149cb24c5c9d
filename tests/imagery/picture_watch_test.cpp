#include "imagery/picture_watch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "imagery/game_folder_choice.h"
#include "imagery/picture_fixtures.h"
#include "mission/mission_document.h"
#include "platform/errors.h"

namespace vesk {
namespace {

using test::DistinctPicture;
using test::MakeTable;
using test::Row;
using test::SaveBmp;
using test::TempFolder;

QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// A picture, an RLE picture with its mask in a folder, and an empty folder for one that is missing.
void MakeGameFolder(TempFolder& game) {
  SaveBmp(game, "a.bmp", DistinctPicture(2, 2));
  SaveBmp(game, "sub/R.BMP", DistinctPicture(2, 2));
  SaveBmp(game, "sub/R.MASK.BMP", DistinctPicture(2, 2));
  QDir(game.Path()).mkpath("later");
}

TEST(PictureWatchTest, FindsTheFilesTheTilesReadAndTheTilesOfChangedOnes) {
  TempFolder game;
  MakeGameFolder(game);
  const TileTable table = MakeTable({
      Row({"0", "0", "8", "8", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "SUB\\r.RLE", "", "RLE", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "later\\new.bmp", "", "BMP", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "a.bmp", "", "BMP", "0"}),       // another spelling
      Row({"0", "0", "8", "8", "0", "0", "0", "-A.BMP", "", "BMP", "0"}),      // no tile picture
      Row({"", "0", "8", "8", "0", "0", "0", "gone\\x.bmp", "", "BMP", "0"}),  // no tile picture
      Row({"0", "0", "8", "8", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
  });
  const MapPictureFiles files = FindMapPictureFiles(table, game.Path());
  const QString a = Absolute(game.File("a.bmp"));
  EXPECT_EQ(files.paths, QStringList({a, Absolute(game.File("sub/R.BMP")),
                                      Absolute(game.File("sub/R.MASK.BMP"))}));
  EXPECT_EQ(files.names_of_path.value(a), (std::vector<std::string>{"A.BMP", "a.bmp"}));
  EXPECT_EQ(files.missing, std::vector<std::string>{"later\\new.bmp"});
  EXPECT_EQ(files.folders, QStringList{Absolute(game.File("later"))});

  // A changed file leads to every tile that reads it, under any spelling, mask files included.
  EXPECT_EQ(TilesReadingNames(files, NamesOfChangedFiles(files, {a}, game.Path())),
            (std::vector<int32_t>{0, 3, 6}));
  EXPECT_EQ(TilesReadingNames(
                files, NamesOfChangedFiles(files, {game.File("sub/R.MASK.BMP")}, game.Path())),
            std::vector<int32_t>{1});
  // A file the map does not read changes nothing; a missing one that appears is picked up.
  EXPECT_TRUE(NamesOfChangedFiles(files, {game.File("other.bmp")}, game.Path()).empty());
  SaveBmp(game, "later/NEW.BMP", DistinctPicture(2, 2));
  EXPECT_EQ(TilesReadingNames(files, NamesOfChangedFiles(files, {}, game.Path())),
            std::vector<int32_t>{2});
}

// Found from the mission's lines, without the table, the files are those of the table the lines
// fill: the format cell made from the file's name, the same tile numbers, the end at a line that
// does not read.
TEST(PictureWatchTest, TheMissionsLinesGiveTheFilesOfItsTable) {
  TempFolder game;
  MakeGameFolder(game);
  MissionDocument doc;
  doc.lines = MissionLines{
      "TILE 0,0,8,8,0,0,0,\"A.BMP\",\"\"",
      "TILE 0,0,8,8,0,0,0,\"SUB\\r.RLE\",\"X\"",
      "TILE 0,0,8,8,0,0,0,\"later\\NEW.BMP\",\"\"",
      "TILE 0,0,8,8,0,0,0,\"-A.BMP\",\"\"",
      "TILE 0,0,8,8,0,0,0,\"NODOT\",\"\"",
      "TILE 0,0,8,8,0,0,0,\"a.bmp\",\"\"",
      // File cells met before: their tiles join the lists of the names found then.
      "TILE 0,0,8,8,0,0,0,\"SUB\\r.RLE\",\"\"",
      "TILE 0,0,8,8,0,0,0,\"A.BMP\",\"XY\"",
      "TILE x,0,8,8,0,0,0,\"sub\\r.bmp\",\"\"",
      "TILE 0,0,8,8,0,0,0,\"gone.bmp\",\"\"",
  };
  IndexMission(doc);
  TileTable table;
  EXPECT_THROW(FillTileTable(doc, table), Error);  // the rows before the line that does not read
  const MapPictureFiles of_table = FindMapPictureFiles(table, game.Path());
  const MapPictureFiles of_lines = FindMapPictureFiles(doc.lines, game.Path());
  EXPECT_EQ(of_lines.paths, of_table.paths);
  EXPECT_EQ(of_lines.names_of_path, of_table.names_of_path);
  EXPECT_EQ(of_lines.missing, of_table.missing);
  EXPECT_EQ(of_lines.folders, of_table.folders);
  EXPECT_EQ(of_lines.tiles_of_name, of_table.tiles_of_name);
  EXPECT_EQ(of_lines.paths.size(), 3);
  EXPECT_EQ(of_lines.missing, std::vector<std::string>{"later\\NEW.BMP"});
  EXPECT_EQ(of_lines.tiles_of_name.at("SUB\\r.MASK.BMP"), (std::vector<int32_t>{1, 6}));
}

TEST(GameFolderChoiceTest, TakesTheGivenFolderElseTheFirstThatHoldsEveryPicture) {
  TempFolder settings_game;
  TempFolder mission_folder;
  SaveBmp(settings_game, "A.BMP", DistinctPicture(2, 2));
  SaveBmp(mission_folder, "a.bmp", DistinctPicture(2, 2));
  SaveBmp(mission_folder, "B.BMP", DistinctPicture(2, 2));
  const QStringList candidates = {settings_game.Path(), mission_folder.Path()};
  struct Case {
    QString given;
    std::vector<std::string> names;
    std::optional<QString> chosen;
  };
  const Case cases[] = {
      {"", {"A.BMP"}, settings_game.Path()},
      {"", {"A.BMP", "B.BMP"}, mission_folder.Path()},  // the settings' folder lacks B
      {"", {"C.BMP"}, std::nullopt},                    // nobody holds it: the user is asked
      {"", {}, settings_game.Path()},                   // no pictures: any folder does
      {mission_folder.Path(), {"C.BMP"}, mission_folder.Path()},  // given is taken as it is
      {settings_game.File("none"), {"A.BMP"}, std::nullopt},      // given but no folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseGameFolder(c.given, candidates, c.names), c.chosen) << c.given.toStdString();
  }
  EXPECT_EQ(ChooseGameFolder({}, {QString(), mission_folder.Path()}, {"B.BMP"}),
            mission_folder.Path());
}

}  // namespace
}  // namespace vesk
