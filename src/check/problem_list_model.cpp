/*
 * Feeds the problems of one mission check to a Qt table view. The view asks for row and column
 * counts, then calls data for each cell and role it needs, and the answer is made then from the
 * stored problem and the current language. A new check resets the whole model, while a language
 * switch keeps the rows and only announces that their texts have changed.
 */
#include "check/problem_list_model.h"

#include <QBrush>
#include <QColor>

#include "platform/shown_text.h"

namespace vesk {

ProblemListModel::ProblemListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ProblemListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent means a view is asking for the children of a cell, and there
  // are none.
  if (parent.isValid()) return 0;
  // A view counts its rows in an int; a list longer than that shows its first rows.
  return static_cast<int>(std::min<size_t>(check_.problems.size(), INT32_MAX));
}

int ProblemListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

const MissionProblem* ProblemListModel::ProblemAt(int row) const {
  // An invalid index has row -1, so this test also covers data called with one.
  if (row < 0 || static_cast<size_t>(row) >= check_.problems.size()) return nullptr;
  return &check_.problems[static_cast<size_t>(row)];
}

QVariant ProblemListModel::data(const QModelIndex& index, int role) const {
  const MissionProblem* problem = ProblemAt(index.row());
  if (!problem) return {};
  if (role == Qt::ToolTipRole) {
    // A message quotes the mission, which may hold what a tooltip would read as markup.
    return PlainToolTip(data(index, Qt::DisplayRole).toString());
  }
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kLine:
        // A line number of 0 or below means the problem has no line, and its cell stays empty.
        return problem->line > 0 ? QVariant(QString::number(problem->line)) : QVariant();
      case kSeverity:
        return SeverityText(problem->severity, language_);
      case kMessage:
        return ProblemMessage(*problem, language_);
      default:
        return {};
    }
  }
  if (role == Qt::ForegroundRole && problem->severity == Severity::kError &&
      index.column() == kSeverity) {
    return QBrush(QColor(0xb0, 0x00, 0x20));
  }
  if (role == Qt::TextAlignmentRole && index.column() == kLine) {
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant ProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  const CheckTexts& texts = CheckTextsFor(language_);
  switch (section) {
    case kLine:
      return texts.line_header;
    case kSeverity:
      return texts.kind_header;
    case kMessage:
      return texts.message_header;
    default:
      return {};
  }
}

void ProblemListModel::SetCheck(MissionCheck check) {
  // The list may change only between these two calls, as the reset makes views drop their indexes
  // into the old rows.
  beginResetModel();
  check_ = std::move(check);
  endResetModel();
}

void ProblemListModel::Clear() { SetCheck({}); }

void ProblemListModel::SetLanguage(Language language) {
  if (language == language_) return;
  language_ = language;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
  // An empty list has no valid corner indexes to announce.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

QString SeverityText(Severity severity, Language language) {
  const CheckTexts& texts = CheckTextsFor(language);
  return severity == Severity::kError ? texts.error_kind : texts.warning_kind;
}

}  // namespace vesk
