#pragma once

#include <QAbstractTableModel>

#include "check/mission_check.h"

namespace vesk {

// Shows the problems of a mission check in a table view: the line, the severity and the message,
// in the interface language. The texts are made when a row is shown, so a list of a million
// problems costs no million texts.
class ProblemListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kLine = 0, kSeverity, kMessage, kColumnCount };

  explicit ProblemListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Shows these problems instead of the ones before.
  void SetCheck(MissionCheck check);
  // Shows no problems (a mission not yet checked, or one whose check failed).
  void Clear();
  void SetLanguage(Language language);
  Language CurrentLanguage() const { return language_; }

  const MissionCheck& Check() const { return check_; }
  // The problem of a row, or null for a row outside the list.
  const MissionProblem* ProblemAt(int row) const;

 private:
  MissionCheck check_;
  Language language_ = Language::kRussian;  // the designed texts' language, until a switch
};

// The severity as a word of the interface language ("error", "warning").
QString SeverityText(Severity severity, Language language);

}  // namespace vesk
