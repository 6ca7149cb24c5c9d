// "Prt Scr": the renderer library draws the opened mission's map into a BMP file.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "compose/compose_window.h"
#include "compose/composition_view.h"
#include "formats/bmp_file.h"
#include "gui/map_fixture.h"

namespace vesk::test {
namespace {

// Every rule the map view's drawing follows, on one small map: tiles stacked by Object value with
// ties (A and B are both 10, C is 2, the "-" tile takes part with 0), an RLE key colour and one
// carried on from it by a mask without a black probe, mirrors, shifts that start the tiling left
// of and above the tile, a tile partly at negative coordinates, and file names in another letter
// case with "\" between folders.
const char kMission[] =
    "POLY \"A\",0,0,5,5,\n"
    "TILE -3, -2, 12, 8, 2, 1, 0, \"SUB\\TEX.BMP\",\"XY\"\n"
    "TILE 4, 3, 8, 8, -1, -6, 0, \"KEY.RLE\",\"X \"\n"
    "POLY \"B\",0,0,3,7,\n"
    "TILE 6, 2, 0, 0, 0, 0, 0, \"noprobe.RLE\",\" Y\"\n"
    "TILE 1, 1, 5, 5, 0, 0, 0, \"-\",\"   \"\n"
    "POLY \"C\",0,0,1,1,\n"
    "TILE 0, 0, 20, 14, 0, 0, 0, \"sub\\tex.BMP\",\"   \"\n"
    "TILE 9, 0, 6, 5, 3, 0, 0, \"Key.RLE\",\"   \"\n";

class SnapshotTest : public WindowsTest {
 protected:
  SnapshotTest() {
    SaveBmp(game_, "sub/Tex.bmp", DistinctPicture(5, 3, 1));
    const QImage key = DistinctPicture(4, 4, 2);
    SaveBmp(game_, "Key.BMP", key);
    SaveBmp(game_, "key.mask.bmp", MaskWithBlack(4, 4, {{1, 1}}));
    // This picture holds the key colour found last; its mask has no black probe, so that colour
    // is see-through here too.
    QImage no_probe = DistinctPicture(4, 4, 3);
    no_probe.setPixel(2, 1, key.pixel(1, 1));
    SaveBmp(game_, "NoProbe.BMP", no_probe);
    SaveBmp(game_, "NOPROBE.MASK.BMP", MaskWithBlack(4, 4, {}));
  }

  // Starts the program with the renderer library beside it, and opens the mission.
  void OpenWithLibrary(const char* mission, bool library = true) {
    if (library) {
      QFile::copy(QStringLiteral(VESK_RENDERER_LIBRARY), folder_.File("libVeskVolBmp.so"));
    }
    Start();
    OpenMission(game_.Path(), game_.Write("m.vol", Crlf(mission)));
    ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
  }

  void PressPrtScr() { QTest::mouseClick(Find<QPushButton>("Button7"), Qt::LeftButton); }

  // The map view's own drawing of the map's area, over black.
  QImage ViewDrawing(QSize size) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    Find<MapSurface>("ScrollBox1")->scene()->render(&painter, area, area);
    return out;
  }

  static QImage Picture(const QString& path) {
    QString reason;
    return DecodeBmp(ReadAllBytes(path), reason).value_or(QImage());
  }

  TempFolder game_;
  TempFolder pictures_;
};

TEST_F(SnapshotTest, DrawsExactlyWhatTheMapViewShowsIntoTheChosenFile) {
  OpenWithLibrary(kMission);
  main_window()->CurrentSettings().SetFolder(kSnapshotFolder, pictures_.Path() + "/old/");
  dialogs_.Answer(Kind::kSavePicture, pictures_.File("Map"));
  PressPrtScr();

  EXPECT_EQ(dialogs_.Last(Kind::kSavePicture)->start_folder, pictures_.Path() + "/old/");
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kSnapshotFolder), pictures_.Path() + "/");
  EXPECT_EQ(dialogs_.Messages(), std::vector<QString>{"Finished."});
  ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
  const QImage snapshot = Picture(pictures_.File("Map.bmp"));
  EXPECT_EQ(snapshot.size(), QSize(20, 14));
  EXPECT_EQ(snapshot, ViewDrawing(snapshot.size()));
}

// Whether the renderer library is loaded into this process now.
bool LibraryLoaded() {
  return ReadAllBytes(QStringLiteral("/proc/self/maps")).find("libVeskVolBmp.so") !=
         std::string::npos;
}

TEST_F(SnapshotTest, EachSnapshotLoadsTheLibraryAnewAndReplacesTheCompositingBackground) {
  OpenWithLibrary(kMission);
  const QImage& background = compose()->View()->Background()->Picture();
  dialogs_.Answer(Kind::kSavePicture, pictures_.File("first"));
  PressPrtScr();
  EXPECT_FALSE(LibraryLoaded()) << "released after the snapshot";
  const QImage first = Picture(pictures_.File("first.bmp"));
  EXPECT_EQ(background, first);
  EXPECT_FALSE(compose()->isVisible()) << "the snapshot does not open the compositing window";

  // The library reads the game folder anew: a changed picture shows in the second snapshot.
  SaveBmp(game_, "sub/Tex.bmp", DistinctPicture(5, 3, 7));
  dialogs_.Answer(Kind::kSavePicture, pictures_.File("second.bmp"));
  PressPrtScr();
  EXPECT_FALSE(LibraryLoaded());
  const QImage second = Picture(pictures_.File("second.bmp"));
  EXPECT_NE(second, first);
  EXPECT_EQ(compose()->View()->Background()->Picture(), second);
  EXPECT_EQ(dialogs_.Messages(), (std::vector<QString>{"Finished.", "Finished."}));
  // The composition knows where its background came from.
  EXPECT_EQ(compose()->Composition().Background().path, pictures_.File("second.bmp"));
  EXPECT_TRUE(compose()->Composition().Background().from_snapshot);

  // Each snapshot's background is one step of the compositing window's undo, redone as well. The
  // project file does not hold the background, so it leaves nothing unsaved.
  auto* undo = compose()->findChild<QAction*>("UndoAction");
  auto* redo = compose()->findChild<QAction*>("RedoAction");
  EXPECT_FALSE(compose()->HasUnsavedChanges());
  EXPECT_FALSE(compose()->isWindowModified());
  undo->trigger();
  EXPECT_EQ(compose()->View()->Background()->Picture(), first);
  undo->trigger();
  EXPECT_TRUE(compose()->View()->Background()->Picture().isNull());
  EXPECT_FALSE(undo->isEnabled());
  redo->trigger();
  redo->trigger();
  EXPECT_EQ(compose()->View()->Background()->Picture(), second);

  // The program closes without a question.
  main_window()->close();
  EXPECT_FALSE(main_window()->isVisible());
  EXPECT_TRUE(dialogs_.SaveQuestions().empty());
}

TEST_F(SnapshotTest, PicturesThatCannotBeReadAreListedUnderFinished) {
  OpenWithLibrary(kMission);
  QFile::remove(game_.File("NOPROBE.MASK.BMP"));
  dialogs_.Answer(Kind::kSavePicture, pictures_.File("map.BMP"));
  PressPrtScr();
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<QString>{"Finished.\n\nPicture files not read, their tiles are not drawn:\n"
                                 "noprobe.MASK.BMP"});
  EXPECT_TRUE(QFile::exists(pictures_.File("map.BMP")));
}

TEST_F(SnapshotTest, WithoutLibraryEntryPointMissionOrFittingPathNothingIsDrawn) {
  // No mission opened: nothing at all.
  QFile::copy(QStringLiteral(VESK_RENDERER_LIBRARY), folder_.File("libVeskVolBmp.so"));
  Start();
  PressPrtScr();
  EXPECT_TRUE(dialogs_.History().empty());

  // A path longer than the library's 255 bytes is refused, not cut short to another file's name.
  OpenMission(game_.Path(), game_.Write("m.vol", Crlf(kMission)));
  const QString long_path = pictures_.File(QString(250, QChar('n')));
  dialogs_.Answer(Kind::kSavePicture, long_path);
  PressPrtScr();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0],
            "The path is longer than 255 bytes, which the snapshot library cannot take:\n" +
                long_path + ".bmp");
  EXPECT_TRUE(QDir(pictures_.Path()).isEmpty());

  // A library without the entry point: nothing is shown at all.
  QFile::remove(folder_.File("libVeskVolBmp.so"));
  QFile::copy(QStringLiteral(VESK_LIBRARY_WITHOUT_ENTRY), folder_.File("libVeskVolBmp.so"));
  const size_t shown = dialogs_.History().size();
  PressPrtScr();
  EXPECT_EQ(dialogs_.History().size(), shown);

  // No library beside the program nor on the system's search path.
  QFile::remove(folder_.File("libVeskVolBmp.so"));
  dialogs_.Answer(Kind::kSavePicture, pictures_.File("map"));
  PressPrtScr();
  EXPECT_EQ(dialogs_.Messages().back(), "Не найдена библиотека libVeskVolBmp.so");
  EXPECT_EQ(dialogs_.Unused(), 1u) << "the picture dialog is not shown";
}

TEST_F(SnapshotTest, TheLibrarysFailureShowsTheErrorBoxAndNoFinishedMessage) {
  OpenWithLibrary(kMission);
  QFile::remove(game_.File("m.vol"));  // the library reads the mission file itself
  dialogs_.Answer(Kind::kSavePicture, pictures_.File("map"));
  PressPrtScr();
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(dialogs_.Errors()[0].startsWith("Cannot open file \""))
      << dialogs_.Errors()[0].toStdString();
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_TRUE(compose()->View()->Background()->Picture().isNull()) << "the background stays";
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kSnapshotFolder), pictures_.Path() + "/");
}

}  // namespace
}  // namespace vesk::test
