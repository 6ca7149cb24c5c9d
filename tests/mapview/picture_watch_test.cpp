#include "mapview/picture_watch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "mapview/game_folder_choice.h"
#include "mapview/picture_fixtures.h"

namespace vesk {
namespace {

using test::DistinctPicture;
using test::MakeTable;
using test::Row;
using test::SaveBmp;
using test::TempFolder;

QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

TEST(PictureWatchTest, FindsTheFilesTheTilesReadAndTheTilesOfChangedOnes) {
  TempFolder game;
  SaveBmp(game, "a.bmp", DistinctPicture(2, 2));
  SaveBmp(game, "sub/R.BMP", DistinctPicture(2, 2));
  SaveBmp(game, "sub/R.MASK.BMP", DistinctPicture(2, 2));
  QDir(game.Path()).mkpath("later");
  const TileTable table = MakeTable({
      Row({"0", "0", "8", "8", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "SUB\\r.RLE", "", "RLE", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "later\\new.bmp", "", "BMP", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "a.bmp", "", "BMP", "0"}),  // another spelling
      Row({"0", "0", "8", "8", "0", "0", "0", "-A.BMP", "", "BMP", "0"}),  // no tile picture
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
