/*
 * Draws a read-only text of many lines, fetched by number and laid out only when needed. SetLines
 * measures the widest line with a per-byte width table, from which the horizontal scroll range
 * follows; a font change measures again. The selection is what lies between anchor_ and cursor_.
 * Keys, mouse and the autoscroll timer move them through MoveCursor, which scrolls the cursor into
 * view, restarts its blinking and asks for a repaint. Columns count characters of the shown text,
 * which for an overlong line is its beginning and an ellipsis; copying takes that shown text too.
 */
#include "widgets/line_memo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/code_page.h"

namespace vesk {
namespace {

// The blank a text box leaves between its frame and the text.
constexpr qreal kMargin = 4;
// A text box's tab stops, in pixels.
constexpr qreal kTabStop = 80;
// Counted into the content width and the right edge, so that the cursor after the last character
// of the widest line can still be scrolled into view.
constexpr int kCursorWidth = 1;
// Pixels per single step of the horizontal scroll bar; the vertical one counts in lines.
constexpr int kHorizontalStep = 20;
// Milliseconds between two steps while a drag is held outside the viewport.
constexpr int kAutoscrollInterval = 50;
// Laid-out lines kept for painting and pointing; a view shows a dozen.
constexpr size_t kKeptLayouts = 64;
// Wide enough for the longest shown line, small enough for the layout's fixed-point numbers.
constexpr qreal kNoWrapWidth = 8e6;

// What a key does to the cursor, apart from which key it is and whether it selects; MoveByKey
// carries it out.
enum class Move {
  kNextChar,
  kPreviousChar,
  kNextWord,
  kPreviousWord,
  kNextLine,
  kPreviousLine,
  kNextPage,
  kPreviousPage,
  kStartOfLine,
  kEndOfLine,
  kStartOfText,
  kEndOfText,
};

// Pairs the plain and the selecting form of one move, so both share one branch in MoveByKey.
struct MoveKey {
  QKeySequence::StandardKey move;
  QKeySequence::StandardKey select;
  Move kind;
};

// The standard keys follow the platform's bindings. Lines are not wrapped, so start and end of a
// block are the same moves as start and end of a line.
constexpr MoveKey kMoveKeys[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::kNextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::kPreviousChar},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::kNextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::kPreviousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::kNextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::kPreviousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::kNextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::kPreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::kStartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::kEndOfLine},
    {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, Move::kStartOfLine},
    {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, Move::kEndOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::kStartOfText},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::kEndOfText},
};

// The move a key asks for, and whether it extends the selection.
std::optional<std::pair<Move, bool>> MoveOfKey(QKeyEvent* event) {
  // The first match wins, and within an entry the plain move is tried before the selecting one.
  for (const MoveKey& key : kMoveKeys) {
    if (event->matches(key.move)) return std::pair{key.kind, false};
    if (event->matches(key.select)) return std::pair{key.kind, true};
  }
  return std::nullopt;
}

// Digits and the underscore count as part of a word for a double click; the word keys use
// QTextLayout's own rules instead.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

namespace {

// What a screen reader learns of the box: a read-only text of many lines, named by the language's
// caption, whose value is the line the cursor is on.
class LineMemoAccessible : public QAccessibleWidget {
 public:
  explicit LineMemoAccessible(LineMemo* memo)
      : QAccessibleWidget(memo, QAccessible::EditableText), memo_(memo) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
    const int line = memo_->CursorPosition().line;
    return line < memo_->LineCount() ? memo_->ShownLine(line) : QString();
  }

 private:
  LineMemo* memo_;
};

// Qt asks the installed factories by class name; a null answer leaves other classes to other
// factories.
QAccessibleInterface* MakeLineMemoAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("vesk::LineMemo")) return nullptr;
  auto* memo = qobject_cast<LineMemo*>(object);
  return memo ? new LineMemoAccessible(memo) : nullptr;
}

}  // namespace

LineMemo::LineMemo(QWidget* parent) : QAbstractScrollArea(parent) {
  // A static local is initialised once, so the factory is installed with the first memo and not
  // again for later ones.
  static const bool accessible = [] {
    QAccessible::installFactory(&MakeLineMemoAccessible);
    return true;
  }();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  copy_action_ = new QAction(this);
  copy_action_->setObjectName(QStringLiteral("CopyAction"));
  copy_action_->setShortcut(QKeySequence::Copy);
  // The memo's own key handling copies; the shortcut is shown in the menu only.
  copy_action_->setShortcutContext(Qt::WidgetShortcut);
  copy_action_->setShortcutVisibleInContextMenu(true);
  connect(copy_action_, &QAction::triggered, this, [this] { Copy(); });
  select_all_action_ = new QAction(this);
  select_all_action_->setObjectName(QStringLiteral("SelectAllAction"));
  select_all_action_->setShortcut(QKeySequence::SelectAll);
  select_all_action_->setShortcutContext(Qt::WidgetShortcut);
  select_all_action_->setShortcutVisibleInContextMenu(true);
  connect(select_all_action_, &QAction::triggered, this, [this] { SelectAll(); });
  // The order matters: the scroll bars divide by the line height, which MeasureFont sets.
  MeasureFont();
  UpdateScrollBars();
}

LineMemo::~LineMemo() = default;

// The vector moves into the callback, which then owns the text behind the views it returns. The
// count is taken beforehand because the vector may be moved from before the other argument would
// be evaluated.
void LineMemo::SetLines(std::vector<std::string> lines) {
  const int count = static_cast<int>(lines.size());
  SetLines(count, [lines = std::move(lines)](int line) -> std::string_view {
    return lines[static_cast<size_t>(line)];
  });
}

// The source is set before the measuring, which reads it, and the scroll ranges come after, since
// they use the widest line. Cached layouts are keyed by line number and would otherwise show the
// old text.
void LineMemo::SetLines(int count, std::function<std::string_view(int)> line) {
  line_count_ = count;
  line_ = count > 0 ? std::move(line) : nullptr;
  layouts_.clear();
  cursor_ = anchor_ = {};
  wanted_x_ = -1;
  MeasureWidestLine();
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

// Cuts the bytes before decoding, so an overlong line costs no more than the shown length. In this
// code page one byte gives one character, and ShownLength relies on that.
QString LineMemo::ShownLine(int line) const {
  const std::string_view bytes = Line(line);
  QString text = DecodeCp1251(bytes.substr(0, kShownLineLength));
  if (bytes.size() > static_cast<size_t>(kShownLineLength)) text += QChar(0x2026);
  return text;
}

// Must agree with the length of ShownLine, since columns and selections are bounded by it; the
// added 1 is the ellipsis.
int LineMemo::ShownLength(int line) const {
  const size_t size = Line(line).size();
  return size > static_cast<size_t>(kShownLineLength) ? kShownLineLength + 1
                                                      : static_cast<int>(size);
}

QString LineMemo::Text() const {
  QString text;
  qsizetype total = 0;
  // Counts a line break for each line, one more than is written, so the text grows without
  // reallocating.
  for (int i = 0; i < LineCount(); ++i) total += ShownLength(i) + 1;
  text.reserve(total);
  for (int i = 0; i < LineCount(); ++i) {
    if (i) text += QLatin1Char('\n');
    text += ShownLine(i);
  }
  return text;
}

std::pair<int, int> LineMemo::SelectedColumns(int line, Position from, Position to) const {
  return {line == from.line ? from.column : 0, line == to.line ? to.column : ShownLength(line)};
}

QString LineMemo::SelectedText() const {
  const Position from = std::min(anchor_, cursor_);
  const Position to = std::max(anchor_, cursor_);
  QString text;
  for (int i = from.line; i <= to.line && i < LineCount(); ++i) {
    const auto [start, end] = SelectedColumns(i, from, to);
    if (i > from.line) text += QLatin1Char('\n');
    text += ShownLine(i).mid(start, end - start);
  }
  return text;
}

void LineMemo::SelectAll() {
  if (line_count_ == 0) return;
  Select({}, {LineCount() - 1, ShownLength(LineCount() - 1)});
}

// The anchor is set first; MoveCursor then leaves it alone because it is told to select.
void LineMemo::Select(Position from, Position to) {
  anchor_ = from;
  MoveCursor(to, true);
  OfferSelection();
}

void LineMemo::Copy() const {
  // With nothing selected the clipboard keeps what it holds.
  if (anchor_ == cursor_) return;
  QGuiApplication::clipboard()->setText(SelectedText());
}

// X11 and Wayland hand the selection to a middle click elsewhere.
void LineMemo::OfferSelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (anchor_ != cursor_ && clipboard->supportsSelection()) {
    clipboard->setText(SelectedText(), QClipboard::Selection);
  }
}

// Returns the cached layout or builds one. A full cache is emptied as a whole, so a returned
// reference may be dead after the next call for another line.
const QTextLayout& LineMemo::LayoutOf(int line) const {
  auto found = layouts_.find(line);
  if (found != layouts_.end()) return *found->second;
  if (layouts_.size() >= kKeptLayouts) layouts_.clear();
  auto layout = std::make_unique<QTextLayout>(ShownLine(line), text_font_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(kTabStop);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine text_line = layout->createLine();
  // The huge width keeps the text on one line, which is why callers can use lineAt(0) throughout.
  text_line.setLineWidth(kNoWrapWidth);
  text_line.setPosition({0, 0});
  layout->endLayout();
  return *layouts_.emplace(line, std::move(layout)).first->second;
}

// Fills the width table and the line height from the widget's font. Callers must then measure the
// widest line and set the scroll bars again, as both depend on these numbers.
void LineMemo::MeasureFont() {
  text_font_ = font();
  // Without kerning a line is as wide as the sum of its characters, which the width table gives.
  text_font_.setKerning(false);
  const QFontMetricsF metrics(text_font_);
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    advance_[static_cast<size_t>(byte)] = metrics.horizontalAdvance(DecodeCp1251({&c, 1}));
  }
  ellipsis_advance_ = metrics.horizontalAdvance(QChar(0x2026));
  QTextLayout sample(QStringLiteral("X"), text_font_);
  sample.beginLayout();
  const QTextLine line = sample.createLine();
  sample.endLayout();
  // FullLinesInView, PositionAt and paintEvent divide by this height, so it is kept at 1 or more.
  line_height_ = std::max<qreal>(1, line.height());
  // The kept layouts were made with the former font.
  layouts_.clear();
}

// One pass over the bytes with the width table: a few milliseconds for 100,000 lines, where laying
// out every line would take the better part of a second.
void LineMemo::MeasureWidestLine() {
  qreal widest = 0;
  for (int number = 0; number < line_count_; ++number) {
    const std::string_view line = Line(number);
    const size_t shown = std::min(line.size(), static_cast<size_t>(kShownLineLength));
    qreal x = 0;
    for (size_t i = 0; i < shown; ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      if (byte == '\t') {
        // A tab goes to the next stop, a full step on when it already stands at one: x = 30 gives
        // 80 and x = 80 gives 160. This follows the tab distance set in LayoutOf.
        x = (std::floor(x / kTabStop) + 1) * kTabStop;
      } else {
        x += advance_[byte];
      }
    }
    if (line.size() > shown) x += ellipsis_advance_;
    widest = std::max(widest, x);
  }
  widest_line_ = widest;
}

// Counts whole lines only: a height of 200 with lines of 16 gives (200 - 8) / 16 = 12. At least 1
// is returned, so that paging still moves in a very low view.
int LineMemo::FullLinesInView() const {
  const qreal room = viewport()->height() - 2 * kMargin;
  return std::max(1, static_cast<int>(room / line_height_));
}

int LineMemo::TopLine() const { return verticalScrollBar()->value(); }

// The vertical bar counts lines and the horizontal one pixels. With 100 lines and 12 in view the
// top line goes up to 88, which puts the last line at the bottom.
void LineMemo::UpdateScrollBars() {
  const int page = FullLinesInView();
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, std::max(0, LineCount() - page));
  vertical->setPageStep(page);
  vertical->setSingleStep(1);
  const int content = static_cast<int>(std::ceil(widest_line_ + 2 * kMargin)) + kCursorWidth;
  const int view = viewport()->width();
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, std::max(0, content - view));
  horizontal->setPageStep(view);
  horizontal->setSingleStep(kHorizontalStep);
}

LineMemo::Position LineMemo::PositionAt(QPoint point) const {
  if (line_count_ == 0) return {};
  // Rounding down, not towards zero, gives row -1 for a point just above the text. A drag held
  // there thus reaches the line above the view and scrolls up.
  const int row = static_cast<int>(std::floor((point.y() - kMargin) / line_height_));
  // Points above the first or below the last line are taken to that line.
  const int line = std::clamp(TopLine() + row, 0, LineCount() - 1);
  const qreal x = point.x() - kMargin + horizontalScrollBar()->value();
  return {line, LayoutOf(line).lineAt(0).xToCursor(std::max<qreal>(0, x))};
}

// Measured from the start of the text, without margin or scrolling; callers add those.
qreal LineMemo::XOf(Position position) const {
  if (line_count_ == 0) return 0;
  return LayoutOf(position.line).lineAt(0).cursorToX(position.column);
}

// Without `select` the anchor follows and the selection is gone. The remembered x is dropped
// unless the caller keeps it, so a sideways move starts a new column for later moves up and down.
void LineMemo::MoveCursor(Position to, bool select, bool keep_column_x) {
  cursor_ = to;
  if (!select) anchor_ = to;
  if (!keep_column_x) wanted_x_ = -1;
  EnsureCursorVisible();
  RestartBlink();
  viewport()->update();
}

void LineMemo::EnsureCursorVisible() {
  QScrollBar* vertical = verticalScrollBar();
  const int page = FullLinesInView();
  if (cursor_.line < vertical->value()) {
    vertical->setValue(cursor_.line);
  } else if (cursor_.line >= vertical->value() + page) {
    vertical->setValue(cursor_.line - page + 1);
  }
  QScrollBar* horizontal = horizontalScrollBar();
  const int x = static_cast<int>(std::round(XOf(cursor_) + kMargin));
  const int view = viewport()->width();
  // The margin is kept free on both sides, so a cursor at column 0 scrolls back fully to the left.
  if (x - kMargin < horizontal->value()) {
    horizontal->setValue(x - static_cast<int>(kMargin));
  } else if (x + kCursorWidth + kMargin > horizontal->value() + view) {
    horizontal->setValue(x + kCursorWidth + static_cast<int>(kMargin) - view);
  }
}

// Returns whether the key is one of the memo's moves, even when the cursor has nowhere to go;
// keyPressEvent passes on only the keys that are not. In an empty memo a move key is consumed
// without effect.
bool LineMemo::MoveByKey(QKeyEvent* event) {
  const auto key = MoveOfKey(event);
  if (!key || line_count_ == 0) return key.has_value();
  const auto [kind, select] = *key;
  const int last = LineCount() - 1;
  const int length = ShownLength(cursor_.line);
  Position to = cursor_;
  // Laid out anew at each use: a reference could outlive the kept layouts.
  const auto layout = [this]() -> const QTextLayout& { return LayoutOf(cursor_.line); };
  // Up, down and the page keys keep the column the cursor started in.
  const auto at_wanted_x = [&](int line) -> Position {
    // The x is remembered at the first vertical move and reused until another move drops it, so
    // passing a short line does not lose the column.
    if (wanted_x_ < 0) wanted_x_ = XOf(cursor_);
    return {line, LayoutOf(line).lineAt(0).xToCursor(wanted_x_)};
  };
  bool keep_x = false;
  // A plain left or right with a selection only closes it at that side: with columns 2 to 7
  // selected, right goes to 7 and left to 2.
  const bool collapse = !select && anchor_ != cursor_;
  switch (kind) {
    case Move::kNextChar:
      if (collapse) {
        to = std::max(anchor_, cursor_);
      } else if (to.column < length) {
        to.column = layout().nextCursorPosition(to.column);
      } else if (to.line < last) {
        to = {to.line + 1, 0};
      }
      break;
    case Move::kPreviousChar:
      if (collapse) {
        to = std::min(anchor_, cursor_);
      } else if (to.column > 0) {
        to.column = layout().previousCursorPosition(to.column);
      } else if (to.line > 0) {
        to = {to.line - 1, ShownLength(to.line - 1)};
      }
      break;
    case Move::kNextWord:
      if (to.column < length) {
        to.column = layout().nextCursorPosition(to.column, QTextLayout::SkipWords);
      } else if (to.line < last) {
        to = {to.line + 1, 0};
      }
      break;
    case Move::kPreviousWord:
      if (to.column > 0) {
        to.column = layout().previousCursorPosition(to.column, QTextLayout::SkipWords);
      } else if (to.line > 0) {
        to = {to.line - 1, ShownLength(to.line - 1)};
      }
      break;
    case Move::kNextLine:
      // On the last line, down goes to its end; the line then stays the same, so the remembered x
      // is not kept.
      to = to.line < last ? at_wanted_x(to.line + 1) : Position{last, length};
      keep_x = to.line != cursor_.line;
      break;
    case Move::kPreviousLine:
      to = to.line > 0 ? at_wanted_x(to.line - 1) : Position{0, 0};
      keep_x = to.line != cursor_.line;
      break;
    case Move::kNextPage:
    case Move::kPreviousPage: {
      const int step = kind == Move::kNextPage ? FullLinesInView() : -FullLinesInView();
      to = at_wanted_x(std::clamp(to.line + step, 0, last));
      keep_x = true;
      // The view moves by the page with the cursor, as a text box's does.
      verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
      break;
    }
    case Move::kStartOfLine:
      to.column = 0;
      break;
    case Move::kEndOfLine:
      to.column = length;
      break;
    case Move::kStartOfText:
      to = {};
      break;
    case Move::kEndOfText:
      to = {last, ShownLength(last)};
      break;
  }
  MoveCursor(to, select, keep_x);
  if (select) OfferSelection();
  return true;
}

bool LineMemo::event(QEvent* event) {
  // Keys the memo uses take precedence over the window's shortcuts while it has the focus.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
        MoveOfKey(key)) {
      // Accepting the override makes Qt send the key on as an ordinary press, so the keys tested
      // here should be those that keyPressEvent handles.
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void LineMemo::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // Each step uses the result of the one before: character widths, then the widest line, then
    // the scroll ranges.
    MeasureFont();
    MeasureWidestLine();
    UpdateScrollBars();
    viewport()->update();
  } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange ||
             event->type() == QEvent::EnabledChange) {
    viewport()->update();
  }
}

// Draws only the lines that touch the exposed area, a partly visible last one included: down to y
// = 199 with lines of 16, (199 - 4) / 16 gives row 12, the thirteenth.
void LineMemo::paintEvent(QPaintEvent* event) {
  if (line_count_ == 0) return;
  QPainter painter(viewport());
  const QPalette& colours = palette();
  const QRect exposed = event->rect();
  const int top = TopLine();
  const int first = top + std::max(0, static_cast<int>((exposed.top() - kMargin) / line_height_));
  const int last =
      std::min(LineCount() - 1,
               top + static_cast<int>(std::floor((exposed.bottom() - kMargin) / line_height_)));
  const qreal left = kMargin - horizontalScrollBar()->value();
  const Position from = std::min(anchor_, cursor_);
  const Position to = std::max(anchor_, cursor_);
  QTextCharFormat selected;
  selected.setBackground(colours.brush(QPalette::Highlight));
  selected.setForeground(colours.brush(QPalette::HighlightedText));
  const bool show_cursor = hasFocus() && cursor_on_;
  painter.setPen(colours.color(QPalette::Text));
  for (int i = first; i <= last; ++i) {
    const QPointF origin(left, kMargin + (i - top) * line_height_);
    // The reference holds for this pass of the loop, since nothing below asks for another layout.
    const QTextLayout& layout = LayoutOf(i);
    QList<QTextLayout::FormatRange> selections;
    if (from != to && i >= from.line && i <= to.line) {
      const auto [start, end] = SelectedColumns(i, from, to);
      if (end > start) selections.append({start, end - start, selected});
      if (i < to.line) {
        // The selected line break, a space wide after the text, as a text box marks it.
        const qreal x = origin.x() + layout.lineAt(0).naturalTextWidth();
        painter.fillRect(QRectF(x, origin.y(), advance_[' '], line_height_),
                         colours.brush(QPalette::Highlight));
      }
    }
    layout.draw(&painter, origin, selections);
    if (show_cursor && i == cursor_.line) layout.drawCursor(&painter, origin, cursor_.column);
  }
}

void LineMemo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Both ranges and page steps come from the viewport's size.
  UpdateScrollBars();
}

// No pixels are shifted: paintEvent works out its positions from the scroll bars, so a repaint is
// enough.
void LineMemo::scrollContentsBy(int, int) { viewport()->update(); }

void LineMemo::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (!MoveByKey(event)) {
    // The base class gets the key and decides whether it is accepted; the return skips the accept
    // below.
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  event->accept();
}

void LineMemo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  // A third press soon after a double click and close to it selects the line. It returns without
  // starting a drag, so a small movement does not undo that selection.
  if (triple_click_timer_.isActive() &&
      (point - double_click_point_).manhattanLength() < QApplication::startDragDistance()) {
    triple_click_timer_.stop();
    SelectLine(PositionAt(point).line);
    return;
  }
  // With Shift the anchor stays, and the click extends the selection.
  MoveCursor(PositionAt(point), event->modifiers() & Qt::ShiftModifier);
  dragging_ = true;
  last_drag_point_ = point;
}

void LineMemo::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  last_drag_point_ = event->position().toPoint();
  // PositionAt may name a line outside the view; MoveCursor then scrolls to it.
  MoveCursor(PositionAt(last_drag_point_), true);
  // Held outside the text, the pointer keeps the text scrolling towards it.
  if (viewport()->rect().contains(last_drag_point_)) {
    autoscroll_timer_.stop();
  } else if (!autoscroll_timer_.isActive()) {
    autoscroll_timer_.start(kAutoscrollInterval, this);
  }
}

void LineMemo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  autoscroll_timer_.stop();
  if (dragging_) OfferSelection();
  dragging_ = false;
}

void LineMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  double_click_point_ = event->position().toPoint();
  triple_click_timer_.start(QApplication::doubleClickInterval(), this);
  // Moving the mouse with the button still down must not replace the word just selected.
  dragging_ = false;
  SelectWordAt(PositionAt(double_click_point_));
}

// Grows from the pointer to both sides: in "ab_1 + c" column 2 selects columns 0 to 4. Column 4,
// just after the word, selects it too, as the character before it belongs to a word.
void LineMemo::SelectWordAt(Position position) {
  if (line_count_ == 0) return;
  const QString text = ShownLine(position.line);
  int start = position.column;
  int end = position.column;
  while (start > 0 && IsWordCharacter(text[start - 1])) --start;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  // Between two non-word characters the one after the pointer is taken.
  if (start == end && end < text.size()) ++end;
  Select({position.line, start}, {position.line, end});
}

void LineMemo::SelectLine(int line) {
  if (line_count_ == 0) return;
  Select({line, 0}, {line, ShownLength(line)});
}

void LineMemo::contextMenuEvent(QContextMenuEvent* event) {
  // The actions live as long as the memo, so their state is brought up to date before each
  // showing.
  copy_action_->setEnabled(anchor_ != cursor_);
  select_all_action_->setEnabled(!line_count_ == 0);
  QMenu menu(this);
  menu.addAction(copy_action_);
  menu.addSeparator();
  menu.addAction(select_all_action_);
  menu.exec(event->globalPos());
}

void LineMemo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The base class comes first; RestartBlink starts the timer only while the memo has the focus.
  RestartBlink();
  viewport()->update();
}

void LineMemo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_timer_.stop();
  cursor_on_ = false;
  viewport()->update();
}

// Shows the cursor at once, so it does not vanish while it is being moved. The flash time is a
// full cycle, hence half of it for each phase; a time of 0 leaves the cursor steadily on.
void LineMemo::RestartBlink() {
  cursor_on_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_timer_.start(flash / 2, this);
  } else {
    blink_timer_.stop();
  }
}

void LineMemo::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_timer_.timerId()) {
    cursor_on_ = !cursor_on_;
    const int y = static_cast<int>(kMargin + (cursor_.line - TopLine()) * line_height_);
    viewport()->update(0, y - 1, viewport()->width(), static_cast<int>(line_height_) + 2);
  } else if (event->timerId() == triple_click_timer_.timerId()) {
    // The timer would go on firing, so its first tick ends the time allowed for a third click.
    triple_click_timer_.stop();
  } else if (event->timerId() == autoscroll_timer_.timerId()) {
    if (dragging_) {
      // The pointer has not moved, but the text under it has scrolled, so the same point names a
      // further line at each tick.
      MoveCursor(PositionAt(last_drag_point_), true);
    } else {
      autoscroll_timer_.stop();
    }
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

}  // namespace vesk
