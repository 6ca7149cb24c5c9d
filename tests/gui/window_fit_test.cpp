// The windows' first size: the designed one where the screen holds it, the screen's otherwise.

#include "widgets/window_fit.h"

#include <QStatusBar>

#include "gui/gui_fixture.h"

namespace vesk::test {
namespace {

// A window fits when its size plus the frame margins fits: 1159 + 4 + 4 = 1167 wide and 809 + 34 +
// 4 = 847 high. Then the size stays and no position is given. Otherwise each side is cut to the
// available length less the frame, though not below the minimum, and the framed window is centred
// across at the top of the area: on 1366 x 741 the height becomes 741 - 38 = 703 and x is (1366 -
// 1167) / 2 = 99. A frame wider than the area starts at its left edge.
TEST(WindowFitTest, KeepsTheDesignedSizeWhereItFitsAndFitsTheAvailableAreaOtherwise) {
  const QSize designed(1159, 809);
  const QSize minimum(825, 625);
  const QMargins frame(4, 34, 4, 4);
  const struct {
    const char* screen;
    QRect available;
    QSize size;
    std::optional<QPoint> position;
  } cases[] = {
      {"1920x1080, a panel below", {0, 0, 1920, 1040}, designed, std::nullopt},
      {"exactly the designed size with its frame", {0, 0, 1167, 847}, designed, std::nullopt},
      {"one pixel short", {0, 0, 1167, 846}, {1159, 808}, QPoint(0, 0)},
      {"1366x768, a panel above", {0, 27, 1366, 741}, {1159, 703}, QPoint(99, 27)},
      {"1280x800, a panel below", {0, 0, 1280, 773}, {1159, 735}, QPoint(56, 0)},
      {"1024x600: the minimum height wins", {0, 0, 1024, 600}, {1016, 625}, QPoint(0, 0)},
      {"800x600: the minimum size wins", {0, 0, 800, 600}, minimum, QPoint(0, 0)},
      {"a second screen to the right", {1920, 0, 1366, 768}, {1159, 730}, QPoint(2019, 0)},
  };
  for (const auto& c : cases) {
    const WindowFit fit = FitWindow(designed, minimum, frame, c.available);
    EXPECT_EQ(fit.size, c.size) << c.screen;
    EXPECT_EQ(fit.frame_position, c.position) << c.screen;
  }
}

class WindowFitWindowsTest : public WindowsTest {
 protected:
  // Whether `name` lies wholly inside the main window, with some height.
  bool Inside(const char* name) {
    auto* widget = Find<QWidget>(name);
    if (!widget || !widget->isVisible() || widget->height() <= 0) return false;
    // mapTo carries the widget's corner up through its parents, so a nested widget is measured in
    // the same coordinates as the window's rect().
    const QRect placed(widget->mapTo(main_window(), QPoint(0, 0)), widget->size());
    return main_window()->rect().contains(placed);
  }
};

TEST_F(WindowFitWindowsTest, OnA1366x768ScreenTheStatusBarTheProblemsAndTheZoomRowAreOnTheScreen) {
  Start();
  const QRect available(0, 0, 1366, 740);
  FitWindowsToScreen(windows_, available);
  QApplication::processEvents();
  for (QWidget* window : {static_cast<QWidget*>(main_window()), static_cast<QWidget*>(compose()),
                          static_cast<QWidget*>(creation())}) {
    // geometry() leaves out the window manager's frame, so the allowance is added before comparing
    // with the screen.
    const QRect framed = window->geometry().marginsAdded(kFrameAllowance);
    EXPECT_LE(framed.height(), available.height()) << window->objectName().toStdString();
    EXPECT_LE(framed.width(), available.width()) << window->objectName().toStdString();
  }
  EXPECT_EQ(main_window()->width(), 1159);  // only the height needed fitting
  for (const char* name : {"StatusBar", "ProblemList", "ZoomControlsMap", "StringGrid1"}) {
    EXPECT_TRUE(Inside(name)) << name;
  }

  // On a screen that holds it, the window keeps its designed size.
  main_window()->resize(1159, 809);
  // The first fit left the window lower than designed, hence the resize before this call.
  FitWindowsToScreen(windows_, QRect(0, 0, 1920, 1040));
  EXPECT_EQ(main_window()->size(), QSize(1159, 809));
}

}  // namespace
}  // namespace vesk::test
