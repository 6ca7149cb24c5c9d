#include "widgets/view_zoom.h"

#include <QAction>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "widgets/menu_items.h"
#include "widgets/named_widget.h"

namespace vesk {
namespace {

// Whole ratios both ways, with a step between each pair that keeps a notch of the wheel from
// doubling or halving at once.
constexpr std::array<double, 25> kSteps = {
    1.0 / 256, 1.0 / 192, 1.0 / 128, 1.0 / 96, 1.0 / 64, 1.0 / 48, 1.0 / 32, 1.0 / 24, 1.0 / 16,
    1.0 / 12,  1.0 / 8,   1.0 / 6,   1.0 / 4,  1.0 / 3,  1.0 / 2,  2.0 / 3,  1,        3.0 / 2,
    2,         3,         4,         6,        8,        12,       16};
static_assert(kSteps.front() == ViewZoom::kMinScale && kSteps.back() == ViewZoom::kMaxScale);

// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
// Scales this close count as the same step (fit and the steps are computed in floating point).
constexpr double kSameScale = 1e-6;

// A button of the control row; `width` 0 leaves its width to its caption, which the language
// switch sets.
QPushButton* ZoomButton(QWidget* parent, const QString& name, const QString& text, int width) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setFixedHeight(21);
  if (width > 0) button->setFixedWidth(width);
  button->setFocusPolicy(Qt::NoFocus);  // a click leaves the keyboard where it was
  return button;
}

}  // namespace

ViewZoom::ViewZoom(QGraphicsView* view, const QString& name_suffix)
    : QObject(view), view_(view), viewport_(view->viewport()), suffix_(name_suffix) {
  viewport_->installEventFilter(this);
  view_->installEventFilter(this);
  const auto add_action = [this](const char* name, QList<QKeySequence> keys,
                                 void (ViewZoom::*zoom)()) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name) + suffix_);
    action->setShortcuts(keys);
    // Anywhere in the window, but only while the view itself is shown: a window may hold a
    // second zoomed view that shows in its place.
    action->setShortcutContext(Qt::WindowShortcut);
    view_->addAction(action);
    actions_.push_back(action);
    connect(action, &QAction::triggered, this, zoom);
  };
  add_action("ZoomInAction",
             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             &ViewZoom::ZoomIn);
  add_action("ZoomOutAction", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &ViewZoom::ZoomOut);
  add_action("ZoomActualAction", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &ViewZoom::ActualSize);
}

QWidget* ViewZoom::Controls(QWidget* parent) {
  if (controls_) return controls_;
  controls_ = new QWidget(parent);
  controls_->setObjectName(QStringLiteral("ZoomControls") + suffix_);
  auto* row = new QHBoxLayout(controls_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* title = new QLabel(controls_);
  title->setObjectName(QStringLiteral("ZoomTitle") + suffix_);
  MakePlainLabel(title);
  label_ = new QLabel(controls_);
  label_->setObjectName(QStringLiteral("ZoomLabel") + suffix_);
  MakePlainLabel(label_);
  label_->setAlignment(Qt::AlignCenter);
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("1:66.6")) + 8);
  label_->setText(ScaleText(scale_));
  QPushButton* out =
      ZoomButton(controls_, QStringLiteral("ZoomOut") + suffix_, QString(QChar(u'\u2212')), 25);
  QPushButton* in =
      ZoomButton(controls_, QStringLiteral("ZoomIn") + suffix_, QStringLiteral("+"), 25);
  QPushButton* fit = ZoomButton(controls_, QStringLiteral("ZoomFit") + suffix_, QString(), 0);
  QPushButton* actual =
      ZoomButton(controls_, QStringLiteral("ZoomActual") + suffix_, QStringLiteral("1:1"), 37);
  connect(out, &QPushButton::clicked, this, &ViewZoom::ZoomOut);
  connect(in, &QPushButton::clicked, this, &ViewZoom::ZoomIn);
  connect(fit, &QPushButton::clicked, this, &ViewZoom::Fit);
  connect(actual, &QPushButton::clicked, this, &ViewZoom::ActualSize);
  row->addWidget(title);
  row->addWidget(out);
  row->addWidget(label_);
  row->addWidget(in);
  row->addSpacing(4);
  row->addWidget(fit);
  row->addWidget(actual);
  row->addStretch(1);
  return controls_;
}

QString ViewZoom::ScaleText(double scale) {
  const auto number = [](double value) { return QString::number(value, 'g', 3); };
  if (scale >= 1 - kSameScale) return number(scale) + QStringLiteral(":1");
  return QStringLiteral("1:") + number(1 / scale);
}

void ViewZoom::ZoomAt(double scale, QPoint viewport_point) {
  scale = std::clamp(scale, kMinScale, kMaxScale);
  // The scene point under the pointer is found before and put back under it after: the scroll
  // bars count view pixels, which the new scale changes.
  const QPointF anchor = view_->mapToScene(viewport_point);
  scale_ = scale;
  view_->setTransform(QTransform::fromScale(scale, scale));
  const QPoint shift = view_->mapFromScene(anchor) - viewport_point;
  view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value() + shift.x());
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + shift.y());
  if (label_) label_->setText(ScaleText(scale_));
  emit ScaleChanged(scale_);
}

QPoint ViewZoom::ViewCentre() const { return view_->viewport()->rect().center(); }

double ViewZoom::NextStep(bool up) const {
  if (up) {
    for (double step : kSteps) {
      if (step > scale_ * (1 + kSameScale)) return step;
    }
    return kMaxScale;
  }
  for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
    if (*step < scale_ * (1 - kSameScale)) return *step;
  }
  return kMinScale;
}

void ViewZoom::ZoomIn() { ZoomAt(NextStep(true), ViewCentre()); }

void ViewZoom::ZoomOut() { ZoomAt(NextStep(false), ViewCentre()); }

void ViewZoom::ActualSize() { ZoomAt(1, ViewCentre()); }

void ViewZoom::Fit() {
  const QRectF scene = view_->sceneRect();
  if (scene.width() <= 0 || scene.height() <= 0) return;
  // The room without scroll bars: the fitted scene needs none.
  const QSize room = view_->maximumViewportSize();
  const double scale =
      std::min(room.width() / scene.width(), room.height() / scene.height()) * (1 - kSameScale);
  ZoomAt(scale, QPoint(0, 0));
  view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->minimum());
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->minimum());
}

void ViewZoom::AddMenuItems(QWidget* window, QMenu* menu, std::initializer_list<ViewZoom*> zooms) {
  std::vector<QPointer<ViewZoom>> group(zooms.begin(), zooms.end());
  for (ViewZoom* zoom : zooms) {
    for (QAction* action : zoom->actions_) action->setShortcuts({});
  }
  // The view whose keys these are: the one that has them, or else one shown.
  const auto active = [group]() -> ViewZoom* {
    ViewZoom* shown = nullptr;
    for (ViewZoom* zoom : group) {
      if (!zoom || !zoom->view_->isVisible()) continue;
      if (zoom->actions_.front()->isEnabled()) return zoom;
      if (!shown) shown = zoom;
    }
    return shown;
  };
  const auto add = [&](const char* name, QList<QKeySequence> keys, void (ViewZoom::*zoom)()) {
    QAction* item = AddMenuItem(window, menu, name, std::move(keys));
    connect(item, &QAction::triggered, window, [active, zoom] {
      if (ViewZoom* target = active()) (target->*zoom)();
    });
  };
  add("ZoomInItem",
      StandardKeys(QKeySequence::ZoomIn,
                   {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
      &ViewZoom::ZoomIn);
  add("ZoomOutItem", StandardKeys(QKeySequence::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}),
      &ViewZoom::ZoomOut);
  add("ZoomFitItem", {}, &ViewZoom::Fit);
  add("ZoomActualItem", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &ViewZoom::ActualSize);
}

void ViewZoom::ShareKeys(std::initializer_list<ViewZoom*> zooms) {
  for (ViewZoom* zoom : zooms) {
    zoom->key_sharers_.clear();
    for (ViewZoom* other : zooms) {
      if (other != zoom) zoom->key_sharers_.push_back(other);
    }
  }
  if (zooms.size() > 0) (*zooms.begin())->TakeKeys();
}

void ViewZoom::TakeKeys() {
  // Two enabled actions with the same keys in one window would be ambiguous and neither would work.
  for (ViewZoom* other : key_sharers_) {
    if (!other) continue;
    for (QAction* action : other->actions_) action->setEnabled(false);
  }
  for (QAction* action : actions_) action->setEnabled(true);
}

bool ViewZoom::eventFilter(QObject* watched, QEvent* event) {
  if (!key_sharers_.empty()) {
    if ((watched == viewport_ && event->type() == QEvent::Enter) ||
        (watched == view_ && event->type() == QEvent::FocusIn)) {
      TakeKeys();
    } else if (watched == view_ && event->type() == QEvent::Hide && actions_.front()->isEnabled()) {
      // A hidden view's keys do nothing: a view still shown takes them.
      for (ViewZoom* other : key_sharers_) {
        if (other && other->view_->isVisible()) {
          other->TakeKeys();
          break;
        }
      }
    }
  }
  if (watched != viewport_ || event->type() != QEvent::Wheel) {
    return QObject::eventFilter(watched, event);
  }
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
  // A wheel that turns finely (a touch pad) zooms once its turns add up to a notch.
  wheel_rest_ += wheel->angleDelta().y();
  const QPoint pointer = wheel->position().toPoint();
  while (wheel_rest_ >= kWheelNotch) {
    wheel_rest_ -= kWheelNotch;
    ZoomAt(NextStep(true), pointer);
  }
  while (wheel_rest_ <= -kWheelNotch) {
    wheel_rest_ += kWheelNotch;
    ZoomAt(NextStep(false), pointer);
  }
  return true;
}

}  // namespace vesk
