#pragma once

// Zoom for a scrollable surface (a QGraphicsView whose scene coordinates are map coordinates).
// Only the view's transform changes: every position read through the view (mapToScene) stays a
// map position at any zoom, so what a click, a drag or a readout yields does not depend on it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <initializer_list>
#include <vector>

class QAction;
class QMenu;

class QGraphicsView;
class QLabel;
class QWidget;

namespace vesk {

class ViewZoom : public QObject {
  Q_OBJECT

 public:
  // The zoom steps run from 1:256 to 16:1 (1:3 and 4:1 among them); "fit" may fall between them.
  // At 1:256 a map of a million tiles (65536 pixels a side) fits in a viewport of 256 pixels.
  static constexpr double kMinScale = 1.0 / 256;
  static constexpr double kMaxScale = 16;

  // Attaches to `view` at 1:1 and owns its scale. Ctrl + wheel over the view zooms around the
  // pointer; Ctrl++ (also Ctrl+=), Ctrl+− and Ctrl+0 (1:1) zoom around the view's centre anywhere
  // in its window while the view is shown. The control row's object names end in `name_suffix`
  // (for a window with more than one zoomed view).
  explicit ViewZoom(QGraphicsView* view, const QString& name_suffix = {});

  // The row of controls shown beside the view, made on the first call as a child of `parent`:
  // "ZoomTitle", "ZoomOut" (−), "ZoomLabel" (the zoom, as "1:3" or "4:1"), "ZoomIn" (+),
  // "ZoomFit" and "ZoomActual" (1:1). The language switch names the title and "fit".
  QWidget* Controls(QWidget* parent);

  double Scale() const { return scale_; }
  // Sets the scale, clamped to the steps' range, keeping the scene point under `viewport_point`
  // where it is.
  void ZoomAt(double scale, QPoint viewport_point);
  // One step up or down, around the view's centre.
  void ZoomIn();
  void ZoomOut();
  // The whole scene rectangle in the visible part, top-left corner first.
  void Fit();
  // 1:1, around the view's centre.
  void ActualSize();

  // Zoomed views shown together in one window share the keys: they zoom the one the pointer last
  // entered or that last took the focus, the first of them at the start.
  static void ShareKeys(std::initializer_list<ViewZoom*> zooms);

  // The View menu's zoom items: "ZoomInItem" (the standard Zoom in key, Ctrl++ and Ctrl+=),
  // "ZoomOutItem" (Ctrl+-), "ZoomFitItem" and "ZoomActualItem" (Ctrl+0), acting on the one of
  // `zooms` that has the keys (ShareKeys) while its view is shown. The items take the keys from
  // the views, so that the menu shows them.
  static void AddMenuItems(QWidget* window, QMenu* menu, std::initializer_list<ViewZoom*> zooms);

  // The zoom as the label shows it: "1:1", "4:1", "1:3", "1:2.5".
  static QString ScaleText(double scale);

 signals:
  void ScaleChanged(double scale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The next step above (up) or below the scale.
  double NextStep(bool up) const;
  QPoint ViewCentre() const;
  // Makes this view's keys the ones that work, turning off those of the views it shares them with.
  void TakeKeys();

  QGraphicsView* view_;
  // The view's viewport, kept apart: events still arrive while the view is being destroyed, when
  // the view can no longer be asked for it.
  QWidget* viewport_;
  QString suffix_;
  double scale_ = 1;
  int wheel_rest_ = 0;  // wheel turns short of a whole notch
  QWidget* controls_ = nullptr;
  QLabel* label_ = nullptr;
  std::vector<QAction*> actions_;
  // The others, when the keys are shared; one whose view is gone drops out.
  std::vector<QPointer<ViewZoom>> key_sharers_;
};

}  // namespace vesk
