// Takes the user guide's picture of the Packages panel: the compositing window with a folder of
// packages made here (pictures drawn here, one package damaged), two of them placed on a map, as
// a user sees it after dragging them. Run it with the offscreen platform
// (scripts/make_library_screenshot.sh).

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "app/app_start.h"
#include "compose/compose_window.h"
#include "library/package_list_model.h"
#include "shared/settings.h"
#include "shared/ui_texts.h"
#include "widgets/dialogs.h"

namespace {

// The parent folders are made first, so a caller can name a file in a folder that is not there
// yet, such as trees/oak.txt.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// The picture is encoded in memory through a buffer over `bytes`; the conversion gives each file
// the same pixel format, whatever the picture was made in.
QByteArray Bmp(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
  return bytes;
}

// A package: its text with `figures` POLY and `tiles` TILE lines, and a picture painted by `draw`
// on a white fill, which the windows show transparent.
void Package(const QString& base, QSize size, int figures, int tiles,
             const std::function<void(QPainter&)>& draw) {
  // With 2 figures and 6 tiles this gives nine lines: the first one, six TILE lines and then two
  // POLY lines, each ended by CR LF.
  QByteArray text = ";100,100,0\r\n";
  for (int t = 0; t < tiles; ++t) text += "TILE 100, 100, 64, 64, 0, 0, 0, \"A.BMP\",\"   \"\r\n";
  for (int f = 0; f < figures; ++f) text += "POLY \"OBJ!\",100,100,0,20,0,2\r\n";
  Write(base + ".txt", text);
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  // The painter must be done with the picture before Bmp() reads it.
  painter.end();
  Write(base + ".bmp", Bmp(picture));
  QDir().mkpath(base + "_WAD");
}

// Drawn for a picture of 120 by 110. The walls start at y 50 and the roof's base lies at y 52, so
// the two overlap and no white, which would show as a transparent gap, is left between them.
void House(QPainter& p, QColor roof) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 170, 120));
  p.drawRect(20, 50, 80, 50);
  p.setBrush(roof);
  p.drawPolygon(QPolygon({{10, 52}, {60, 10}, {110, 52}}));
  p.setBrush(QColor(90, 60, 30));
  p.drawRect(52, 70, 16, 30);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList arguments = QApplication::arguments();
  // The program's name counts as one; QApplication has already taken out Qt's own options, such as
  // -platform.
  if (arguments.size() != 2) {
    std::fputs("usage: veskvol_library_screenshot OUT.png\n", stderr);
    return 2;
  }
  // Declared before the windows and so destroyed after them: the packages and the map stay on disk
  // as long as a window may read them.
  QTemporaryDir folder;
  const QString root = folder.path() + "/objects/";
  Package(root + "house_red", {120, 110}, 2, 6, [](QPainter& p) { House(p, QColor(170, 40, 30)); });
  Package(root + "house_blue", {120, 110}, 2, 5,
          [](QPainter& p) { House(p, QColor(40, 70, 160)); });
  Package(root + "trees/oak", {90, 100}, 1, 2, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 70, 40));
    p.drawRect(40, 60, 10, 38);
    p.setBrush(QColor(40, 130, 50));
    p.drawEllipse(QPoint(45, 40), 35, 32);
  });
  Package(root + "walls/stone_wall", {200, 50}, 1, 8, [](QPainter& p) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(150, 150, 150));
    // Eight steps of 25 pixels, each with a stone in both rows. The lower row is shifted by 12, so
    // its last stone, from x 188 to 211, is cut off by the picture's edge at 200.
    for (int x = 0; x < 200; x += 25) p.drawRect(x + 1, 10, 23, 16), p.drawRect(x + 13, 27, 23, 16);
  });
  Write(root + "old_tower.txt", "this is no package text");
  Write(root + "old_tower.bmp", Bmp(QImage(10, 10, QImage::Format_RGB32)));
  QImage map(900, 700, QImage::Format_RGB32);
  map.fill(QColor(120, 160, 90));
  {
    // The block ends the painter before the map is encoded below.
    QPainter p(&map);
    p.setPen(QPen(QColor(160, 140, 100), 30));
    p.drawLine(0, 420, 900, 380);
  }
  Write(folder.path() + "/map.bmp", Bmp(map));

  QTemporaryDir settings;
  vesk::QtDialogs dialogs;
  vesk::AppEnvironment environment;
  environment.dialogs = &dialogs;
  environment.program_folder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + '/';
  environment.settings_folder = settings.path() + '/';
  vesk::Windows windows = vesk::CreateWindows(environment);
  // The main window reads the settings file when it is first shown, which does not happen here. So
  // the object folder, the language and the hidden columns are set by hand, the folder before
  // FollowObjectFolder() lists it.
  windows.settings->SetFolder(vesk::kObjectFolder, root);
  vesk::ComposeWindow& compose = *windows.compose;
  compose.ApplyLanguage(vesk::Language::kEnglish);
  compose.HideSpareColumns();
  compose.resize(1280, 720);
  compose.show();
  compose.FollowObjectFolder();
  compose.LoadBackground(folder.path() + "/map.bmp");
  QElapsedTimer waited;
  waited.start();
  // The list is filled while events are handled, so the loop runs them until all five packages,
  // the damaged one included, have a row and the model is idle, or three seconds have passed.
  while (waited.elapsed() < 3000 &&
         (compose.Packages().rowCount() < 5 || compose.Packages().IsBusy())) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Two packages as dropped from the panel.
  compose.findChild<QLineEdit*>("Edit1")->setText("10");
  compose.AddPackage(root + "house_red.txt", {140, 220}, true);
  compose.AddPackage(root + "trees/oak.txt", {320, 250}, true);
  // Handles what the two additions have posted before the window is grabbed.
  QApplication::processEvents();
  if (!compose.grab().save(arguments[1], "PNG")) {
    std::fprintf(stderr, "veskvol_library_screenshot: cannot write %s\n", qPrintable(arguments[1]));
    return 1;
  }
  return 0;
}
