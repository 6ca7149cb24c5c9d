/*
 * Drives the line memo on its own with synthetic key and mouse events and checks what it shows,
 * selects, copies and scrolls. A test loads text with SetLines, acts through Keys or Mouse, and
 * reads the outcome from the clipboard, the scroll bars or a grabbed image. The clipboard belongs
 * to the whole process and outlives a test, so the fixture empties it before each one.
 */
#include "widgets/line_memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

namespace vesk::test {
namespace {

// The memo alone, at the main window's size, shown and focused.
class LineMemoTest : public ::testing::Test {
 protected:
  // With both scroll bars always on, the viewport keeps one size whatever text is set, so page
  // steps can be compared between texts.
  void SetUp() override {
    memo_.resize(425, 161);
    memo_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_.show();
    memo_.setFocus();
    QApplication::processEvents();
    QGuiApplication::clipboard()->clear();
  }

  void Keys(std::initializer_list<QKeyCombination> keys) {
    for (QKeyCombination key : keys) QTest::keyClick(&memo_, key.key(), key.keyboardModifiers());
  }

  // Goes through the Copy shortcut, as a user would. With nothing selected the clipboard keeps its
  // earlier text, so the result is then that of the last copy, not an empty string.
  QString Copied() {
    QTest::keySequence(&memo_, QKeySequence::Copy);
    return QGuiApplication::clipboard()->text();
  }

  // The middle of the gap before character `column` of the text's line `line` (the view at top
  // left).
  QPoint At(int line, const QString& before) const {
    const QFontMetricsF metrics(memo_.font());
    return QPoint(static_cast<int>(4 + metrics.horizontalAdvance(before)),
                  static_cast<int>(4 + metrics.height() * (line + 0.5)));
  }

  // `buttons` is the state after the event: the left button for a press or a drag, none for a
  // release. The event is delivered before the call returns, so the result can be checked at once.
  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = memo_.viewport();
    QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, buttons,
                      modifiers);
    QApplication::sendEvent(viewport, &event);
  }

  // Counts exact matches only. Smoothed glyph edges are blends of two colours and do not count, so
  // callers ask for none or more than none, not for a number.
  int CountPixels(const QImage& image, QColor colour) const {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
    }
    return count;
  }

  LineMemo memo_;
};

// The bytes C4 EE EC are "Дом" in Windows-1251. Of the 70000 characters 65536 are shown, followed
// by one ellipsis.
TEST_F(LineMemoTest, ShowsTheLinesDecodedAndCutsAnOverlongLine) {
  const std::string long_line(70000, 'a');
  memo_.SetLines({"TILE 1, 2", "\xC4\xEE\xEC.BMP", "", long_line});
  EXPECT_EQ(memo_.Text(), "TILE 1, 2\nДом.BMP\n\n" + QString(65536, 'a') + QChar(0x2026));
  // The lines themselves stay whole.
  ASSERT_EQ(memo_.LineCount(), 4);
  EXPECT_EQ(memo_.Line(3), long_line);
  // Selecting the cut line copies what is shown.
  Keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::SHIFT | Qt::Key_End});
  EXPECT_EQ(Copied(), QString(65536, 'a') + QChar(0x2026));

  // A memo without any line must still take keys. SelectedText is asked here because Copied would
  // return the previous copy when nothing is selected.
  memo_.SetLines({});
  EXPECT_EQ(memo_.Text(), "");
  Keys({Qt::CTRL | Qt::Key_A, Qt::Key_Down, Qt::SHIFT | Qt::Key_Right});
  EXPECT_EQ(memo_.SelectedText(), "");
}

// Each row moves from the start of the text; the copy is the selection the keys made.
TEST_F(LineMemoTest, KeysMoveAndSelectAcrossLines) {
  // `lines` comes last with a default, so a row names its own text only where the three words do
  // not serve.
  struct Case {
    const char* name;
    std::vector<QKeyCombination> keys;
    QString copied;
    std::vector<std::string> lines = {"alpha", "beta", "gamma"};
  };
  // In the first row two Rights stand after "al"; Shift+End takes "pha", the next step the line
  // break, two more "be". In the "up" row the cursor starts at column 4, is held to column 2 by
  // "xx" and returns to column 4 above, which leaves one "x" of the first line. Had it stayed at
  // column 2, three would be copied. Page down stops at the start of the last line, while Down on
  // that line goes to its end.
  const std::vector<Case> cases = {
      {"into the next line",
       {Qt::Key_Right, Qt::Key_Right, Qt::SHIFT | Qt::Key_End, Qt::SHIFT | Qt::Key_Right,
        Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right},
       "pha\nbe"},
      {"the line break", {Qt::Key_End, Qt::SHIFT | Qt::Key_Right}, "\n"},
      {"back over the line break",
       {Qt::Key_Down, Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left},
       "a\n"},
      {"left collapses the selection to its start",
       {Qt::Key_Down, Qt::SHIFT | Qt::Key_End, Qt::Key_Left, Qt::SHIFT | Qt::Key_Right},
       "b"},
      {"up keeps the column over a shorter line",
       {Qt::CTRL | Qt::Key_End, Qt::SHIFT | Qt::Key_Up, Qt::SHIFT | Qt::Key_Up},
       "x\nxx\nxxxx",
       {"xxxxx", "xx", "xxxx"}},
      {"to the start of the line", {Qt::CTRL | Qt::Key_End, Qt::SHIFT | Qt::Key_Home}, "gamma"},
      {"down on the last line goes to its end",
       {Qt::Key_Down, Qt::Key_Down, Qt::SHIFT | Qt::Key_Down},
       "gamma"},
      {"page down", {Qt::SHIFT | Qt::Key_PageDown}, "alpha\nbeta\n"},
      {"select all after moving", {Qt::Key_Down, Qt::CTRL | Qt::Key_A}, "alpha\nbeta\ngamma"},
  };
  // One memo serves all rows, so each row relies on SetLines putting the cursor back to the start
  // without a selection.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo_.SetLines(c.lines);
    // Keys takes an initializer list, which a vector does not convert to, hence one call for each
    // key.
    for (QKeyCombination key : c.keys) Keys({key});
    EXPECT_EQ(Copied(), c.copied);
  }
}

TEST_F(LineMemoTest, MouseSelectsAcrossLinesWordsAndLines) {
  memo_.SetLines({"alpha one", "beta two", "gamma"});
  Mouse(QEvent::MouseButtonPress, At(0, "al"), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(1, "bet"), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(1, "bet"), Qt::NoButton);
  EXPECT_EQ(Copied(), "pha one\nbet");

  // Shift+click moves the selection's end.
  Mouse(QEvent::MouseButtonPress, At(2, "g"), Qt::LeftButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonRelease, At(2, "g"), Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(Copied(), "pha one\nbeta two\ng");

  // A double click takes the word, a third click the line.
  const QPoint in_two = At(1, "beta t");
  // Qt reports the second press of a double click as MouseButtonDblClick and has no event for a
  // triple click. The third click is therefore a plain press, which the memo must recognise by its
  // following the double click at the same point.
  Mouse(QEvent::MouseButtonPress, in_two, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, in_two, Qt::NoButton);
  Mouse(QEvent::MouseButtonDblClick, in_two, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, in_two, Qt::NoButton);
  EXPECT_EQ(Copied(), "two");
  Mouse(QEvent::MouseButtonPress, in_two, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, in_two, Qt::NoButton);
  EXPECT_EQ(Copied(), "beta two");

  // A plain click drops the selection; copying then leaves the clipboard alone.
  Mouse(QEvent::MouseButtonPress, At(0, "a"), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(0, "a"), Qt::NoButton);
  EXPECT_EQ(memo_.CursorPosition(), (LineMemo::Position{0, 1}));
  EXPECT_EQ(Copied(), "beta two");
}

// The vertical bar counts lines, not pixels: with a page of 9 lines, 100 lines give a maximum of
// 91. The horizontal bar counts pixels.
TEST_F(LineMemoTest, ScrollRangesFollowTheLines) {
  QScrollBar* vertical = memo_.verticalScrollBar();
  QScrollBar* horizontal = memo_.horizontalScrollBar();
  memo_.SetLines(std::vector<std::string>(100, "TILE"));
  EXPECT_GT(vertical->pageStep(), 3);
  EXPECT_EQ(vertical->maximum() + vertical->pageStep(), 100);
  EXPECT_EQ(horizontal->maximum(), 0);

  memo_.SetLines(std::vector<std::string>(3, "TILE"));
  EXPECT_EQ(vertical->maximum(), 0);

  // Each character more widens the range by its width.
  memo_.SetLines({std::string(100, 'W'), "x"});
  // The widest line comes first here and last in the next text, so the range has to follow it
  // wherever it stands.
  const int narrower = horizontal->maximum();
  EXPECT_GT(narrower, 0);
  memo_.SetLines({"x", std::string(300, 'W')});
  QFont font = memo_.font();
  font.setKerning(false);
  // The difference between 300 and 100 characters is 200 widths of "W". Margins and viewport width
  // cancel out in the subtraction, and one pixel is left for rounding.
  EXPECT_NEAR(horizontal->maximum() - narrower, 200 * QFontMetricsF(font).horizontalAdvance('W'),
              1);

  // A larger font is measured again: wider lines, fewer of them in view.
  const int wide = horizontal->maximum();
  memo_.SetLines(std::vector<std::string>(100, std::string(300, 'W')));
  const int page = vertical->pageStep();
  // QFontInfo gives the pixel size really in use; QFont::pixelSize() is -1 for a font set in
  // points.
  font.setPixelSize(QFontInfo(font).pixelSize() * 2);
  memo_.setFont(font);
  EXPECT_GT(horizontal->maximum(), wide * 3 / 2);
  EXPECT_LT(vertical->pageStep(), page);
  EXPECT_EQ(vertical->maximum() + vertical->pageStep(), 100);
}

// The widths the scroll range is made of are the widths drawn: End on the widest line shows its
// end with the scroll bar at its maximum.
TEST_F(LineMemoTest, EndOfTheWidestLineIsTheEndOfTheRange) {
  std::string line;
  // Tabs, double spaces, Cyrillic and "fi", which some fonts join into one glyph, are where
  // measured and drawn widths could part. Twelve repeats add up a small error beyond the tolerance
  // of one pixel.
  for (int i = 0; i < 12; ++i) line += "\tTILE  10, -20, \"\xC4\xEE\xEC.BMP\",\"X- \" fi ";
  memo_.SetLines({"short", line});
  Keys({Qt::Key_Down, Qt::Key_End});
  QScrollBar* horizontal = memo_.horizontalScrollBar();
  // Without a range to scroll, the next check would compare 0 with 0 and prove nothing.
  EXPECT_GT(horizontal->maximum(), 0);
  EXPECT_NEAR(horizontal->value(), horizontal->maximum(), 1);
  Keys({Qt::Key_Home});
  EXPECT_EQ(horizontal->value(), 0);
}

TEST_F(LineMemoTest, PaintsTheLinesInViewAndTheSelection) {
  std::vector<std::string> lines;
  lines.reserve(100000);
  for (int i = 0; i < 100000; ++i) lines.push_back("\tTILE  " + std::to_string(i) + ", 20, 4");
  memo_.SetLines(std::move(lines));
  const QColor text = memo_.palette().color(QPalette::Text);
  const QColor highlight = memo_.palette().color(QPalette::Highlight);
  // Grabbed before anything is selected, so that the highlight colour must be absent here and can
  // only come from the selection later.
  QImage top = memo_.viewport()->grab().toImage();
  EXPECT_GT(CountPixels(top, text), 0);
  EXPECT_EQ(CountPixels(top, highlight), 0);

  // Select all leaves the cursor at the end of the text, and the view follows it there.
  Keys({Qt::CTRL | Qt::Key_A});
  EXPECT_EQ(memo_.verticalScrollBar()->value(), memo_.verticalScrollBar()->maximum());
  EXPECT_EQ(memo_.CursorPosition().line, 99999);
  const QImage end = memo_.viewport()->grab().toImage();
  EXPECT_GT(CountPixels(end, highlight), 0);
  // 100000 lines have 99999 breaks between them and none after the last. The copy covers the lines
  // out of view too.
  EXPECT_EQ(Copied().count('\n'), 99999);
}

}  // namespace
}  // namespace vesk::test
