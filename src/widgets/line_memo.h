#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QTextLayout;

namespace vesk {

// A read-only box of 8-bit lines (code page 1251) that lays out only the lines in view, so that
// showing 100,000 lines costs little more than holding them. It looks and behaves like a read-only
// text box without word wrap: the widget's font and palette, a text cursor, selection by mouse and
// keyboard, copying, a context menu. The vertical scroll bar steps by line; the horizontal one
// covers the widest line.
class LineMemo : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // A place between two characters: `column` characters into line `line`.
  struct Position {
    int line = 0;
    int column = 0;
    auto operator<=>(const Position&) const = default;
  };

  // A line longer than this many bytes is shown cut there, with "…" after it.
  static constexpr int kShownLineLength = 65536;

  explicit LineMemo(QWidget* parent = nullptr);
  ~LineMemo() override;

  // Shows `lines` (taken over, not copied), puts the cursor at the start with nothing selected and
  // scrolls to the top left.
  void SetLines(std::vector<std::string> lines);
  // The same for `count` lines held elsewhere: line i is the bytes `line(i)` gives, which must stay
  // valid for as long as the memo keeps `line` (it may hold what owns them). A million lines of a
  // mission are then shown without a copy of their bytes.
  void SetLines(int count, std::function<std::string_view(int)> line);
  int LineCount() const { return line_count_; }
  std::string_view Line(int line) const { return line_(line); }

  // The text shown: the lines as decoded and cut for showing, joined by '\n'.
  QString Text() const;
  // One line as shown.
  QString ShownLine(int line) const;
  QString SelectedText() const;
  Position CursorPosition() const { return cursor_; }

  void SelectAll();
  // Puts the selected text on the clipboard; nothing happens when nothing is selected.
  void Copy() const;

  // The context menu's actions, named "CopyAction" and "SelectAllAction" for the caption tables,
  // which give them their texts.
  QAction* CopyAction() const { return copy_action_; }
  QAction* SelectAllAction() const { return select_all_action_; }

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int ShownLength(int line) const;
  // The columns [first, second) of `line` that the selection from `from` to `to` covers.
  std::pair<int, int> SelectedColumns(int line, Position from, Position to) const;
  // The line laid out in the text font (kept for the lines last used).
  const QTextLayout& LayoutOf(int line) const;
  void MeasureFont();
  void MeasureWidestLine();
  void UpdateScrollBars();
  int FullLinesInView() const;
  int TopLine() const;
  // Where a point of the viewport falls in the text.
  Position PositionAt(QPoint point) const;
  // The x of a position in the text, from the left edge of the text.
  qreal XOf(Position position) const;
  // Moves the cursor; the anchor follows unless `select`.
  void MoveCursor(Position to, bool select, bool keep_column_x = false);
  bool MoveByKey(QKeyEvent* event);
  void EnsureCursorVisible();
  void RestartBlink();
  // Selects from `from` to `to`, the cursor at `to`, and offers the selection.
  void Select(Position from, Position to);
  void SelectWordAt(Position position);
  void SelectLine(int line);
  void OfferSelection() const;

  int line_count_ = 0;
  std::function<std::string_view(int)> line_;
  mutable std::map<int, std::unique_ptr<QTextLayout>> layouts_;
  QFont text_font_;                   // the widget's font without kerning
  std::array<qreal, 256> advance_{};  // width of each byte's character in text_font_
  qreal ellipsis_advance_ = 0;
  qreal line_height_ = 1;
  qreal widest_line_ = 0;

  Position cursor_;
  Position anchor_;
  qreal wanted_x_ = -1;  // the x that up and down keep; -1: the cursor's own
  bool cursor_on_ = false;
  bool dragging_ = false;
  QPoint last_drag_point_;
  QPoint double_click_point_;
  QBasicTimer blink_timer_;
  QBasicTimer triple_click_timer_;
  QBasicTimer autoscroll_timer_;

  QAction* copy_action_ = nullptr;
  QAction* select_all_action_ = nullptr;
};

}  // namespace vesk
