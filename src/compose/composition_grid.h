#pragma once

// The compositing window's grid ("StringGrid1") kept in step with the composition: one row per
// object in order, and the empty last row where the next object goes.

#include <QObject>

class QTableWidget;
class QTableWidgetItem;

namespace vesk {

class CompositionModel;

class CompositionGrid : public QObject {
  Q_OBJECT

 public:
  // The grid's columns: name, X, Y, altitude, package folder, base name.
  static constexpr int kColumnCount = 6;

  CompositionGrid(QTableWidget* grid, CompositionModel& model);

 private:
  void FillRow(int index);
  void ShowAll();
  // A cell's text set on the grid itself becomes the composition's, as the grid was the
  // composition before it had a model. The grid offers no editor, so no user makes such a change:
  // it is no step of undo, and the title's marker follows at the next step, as before.
  void TakeCellText(QTableWidgetItem* item);

  QTableWidget* grid_;
  CompositionModel& model_;
  bool showing_ = false;  // the grid is being set from the composition
};

}  // namespace vesk
