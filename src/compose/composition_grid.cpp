/*
 * Keeps a table widget and a composition model showing the same cells, in both directions. The
 * model's signals insert, remove or rewrite grid rows, while text set on the grid itself goes back
 * through itemChanged into SetCell. Both paths share showing_, which marks a change that came from
 * the model so that it is not sent back there.
 */
#include "compose/composition_grid.h"

#include <QTableWidget>

#include "compose/composition_model.h"

namespace vesk {
namespace {

constexpr ObjectField kColumnFields[CompositionGrid::kColumnCount] = {
    ObjectField::kName,     ObjectField::kX,      ObjectField::kY,
    ObjectField::kAltitude, ObjectField::kFolder, ObjectField::kBaseName};

}  // namespace

CompositionGrid::CompositionGrid(QTableWidget* grid, CompositionModel& model)
    : QObject(grid), grid_(grid), model_(model) {
  // Putting back the earlier value, not false, keeps the flag set when one such change runs inside
  // another.
  const auto showing = [this](auto&& change) {
    const bool before = showing_;
    showing_ = true;
    change();
    showing_ = before;
  };
  connect(&model_, &CompositionModel::ObjectInserted, this, [this, showing](int index) {
    showing([&] {
      // With 3 objects the blank row is 3: inserting at 3 puts the new row there and moves the
      // blank one to 4.
      grid_->insertRow(index);
      FillRow(index);
    });
  });
  connect(&model_, &CompositionModel::ObjectRemoved, this,
          [this, showing](int index) { showing([&] { grid_->removeRow(index); }); });
  connect(&model_, &CompositionModel::ObjectChanged, this,
          [this, showing](int index, ObjectFields fields) {
            showing([&] {
              CompositionRow cells = model_.Object(index).cells;
              for (int column = 0; column < kColumnCount; ++column) {
                if (!fields.testFlag(kColumnFields[column])) continue;
                const QString& text = CellOf(cells, kColumnFields[column]);
                if (QTableWidgetItem* item = grid_->item(index, column)) {
                  item->setText(text);
                } else {
                  grid_->setItem(index, column, new QTableWidgetItem(text));
                }
              }
            });
          });
  connect(&model_, &CompositionModel::Replaced, this,
          [this, showing] { showing([&] { ShowAll(); }); });
  connect(grid_, &QTableWidget::itemChanged, this, &CompositionGrid::TakeCellText);
}

void CompositionGrid::FillRow(int index) {
  // A copy, because CellOf takes a mutable row and Object gives a const one.
  CompositionRow cells = model_.Object(index).cells;
  for (int column = 0; column < kColumnCount; ++column) {
    grid_->setItem(index, column, new QTableWidgetItem(CellOf(cells, kColumnFields[column])));
  }
}

void CompositionGrid::ShowAll() {
  // Row by row rather than by clearing the grid, which would lose its current cell.
  const int last = model_.ObjectCount();
  grid_->setRowCount(last + 1);
  for (int index = 0; index < last; ++index) FillRow(index);
  // takeItem hands over ownership, so the item is deleted here; an empty cell gives null, which
  // delete accepts.
  for (int column = 0; column < kColumnCount; ++column) delete grid_->takeItem(last, column);
}

void CompositionGrid::TakeCellText(QTableWidgetItem* item) {
  // Text in the blank last row belongs to no object and stays out of the model.
  if (showing_ || item->row() >= model_.ObjectCount()) return;
  const ObjectField field = kColumnFields[item->column()];
  CompositionRow cells = model_.Object(item->row()).cells;
  if (CellOf(cells, field) == item->text()) return;
  model_.SetCell(item->row(), field, item->text());
}

}  // namespace vesk
