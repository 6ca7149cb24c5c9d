// The main window's Problems panel: the mission check's list below the tile table, filled off the
// window's thread after every open, refresh and save, and once the edits settle.

#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/main_window.h"
#include "check/mission_check.h"
#include "check/mission_check_run.h"
#include "check/problem_list_model.h"
#include "mapview/map_surface.h"
#include "mission/mission_lines.h"
#include "mission/mission_text.h"
#include "mission/tile_table_model.h"
#include "platform/errors.h"
#include "widgets/dialogs.h"

namespace vesk {

void MainWindow::CheckRunStop::operator()(MissionCheckRun* run) const { delete run; }

QWidget* MainWindow::BuildProblemsPanel(QWidget* above) {
  auto* splitter = new QSplitter(Qt::Vertical, table_panel_);
  splitter->setObjectName(QStringLiteral("ProblemsSplitter"));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(above);

  problems_panel_ = new QGroupBox(splitter);
  problems_panel_->setObjectName(QStringLiteral("ProblemsPanel"));
  problem_list_ = new QTableView(problems_panel_);
  problem_list_->setObjectName(QStringLiteral("ProblemList"));
  problem_model_ = new ProblemListModel(problem_list_);
  problem_list_->setModel(problem_model_);
  problem_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  problem_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  problem_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  problem_list_->setWordWrap(false);
  problem_list_->verticalHeader()->setVisible(false);
  problem_list_->verticalHeader()->setDefaultSectionSize(20);
  problem_list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  problem_list_->horizontalHeader()->setStretchLastSection(true);
  problem_list_->horizontalHeader()->setHighlightSections(false);
  problem_list_->setColumnWidth(ProblemListModel::kLine, 48);
  // The severity column fits its longest word in either language.
  int severity_width = 0;
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    for (const Severity severity : {Severity::kError, Severity::kWarning}) {
      severity_width = std::max(severity_width, problem_list_->fontMetrics().horizontalAdvance(
                                                    SeverityText(severity, language)));
    }
  }
  problem_list_->setColumnWidth(ProblemListModel::kSeverity, severity_width + 12);
  auto* layout = new QVBoxLayout(problems_panel_);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(problem_list_);
  splitter->addWidget(problems_panel_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);

  connect(problem_list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    RunGuarded(dialogs_, this, [&] { ShowProblem(index.row()); });
  });
  ShowProblemsTitle();

  // Every step of the history (an edit, an action on the map, an undo, a redo) checks again once
  // the steps settle; a run of them checks once.
  check_after_edit_ = new QTimer(this);
  check_after_edit_->setSingleShot(true);
  check_after_edit_->setInterval(kCheckAfterEditMs);
  connect(check_after_edit_, &QTimer::timeout, this,
          [this] { CheckMission(CheckOf::kLinesAsEdited); });
  connect(&mission_.UndoStack(), &QUndoStack::indexChanged, check_after_edit_,
          qOverload<>(&QTimer::start));
  connect(&mission_, &OpenedMission::Replaced, check_after_edit_, &QTimer::stop);
  return splitter;
}

void MainWindow::ApplyProblemsLanguage() {
  // Text typed into the language box selects no language: the panel keeps the one it has.
  const int index = LanguageIndex();
  if (index == 0 || index == 1) {
    problem_model_->SetLanguage(index == 1 ? Language::kRussian : Language::kEnglish);
  }
  ShowProblemsTitle();
}

void MainWindow::ShowProblemsTitle() {
  const Language language = problem_model_->CurrentLanguage();
  const CheckTexts& texts = CheckTextsFor(language);
  QString title = texts.panel_title;
  if (check_run_) {
    title += texts.panel_checking;
  } else if (!doc_.path.isEmpty()) {
    const MissionCheck& check = problem_model_->Check();
    title += QStringLiteral(" (%1)").arg(ProblemCounts(check.errors, check.warnings, language));
  }
  problems_panel_->setTitle(title);
}

void MainWindow::CheckMission(CheckOf what) {
  check_run_.reset();
  check_after_edit_->stop();
  if (doc_.path.isEmpty()) return;
  const QString game_folder = settings_.Folder(kGameFolder);
  MissionCheckRun::LinesToCheck lines;
  if (what == CheckOf::kLinesAsRead) {
    lines = [read = doc_.lines] { return std::optional<MissionLines>(read); };
  } else if (what == CheckOf::kLinesAsEdited && mission_.IsModified()) {
    // The bytes Save would write, made and split on the check's thread; a file another program
    // changed is checked as it is.
    lines = [make = mission_.BytesToSave()]() -> std::optional<MissionLines> {
      std::optional<std::string> bytes = make();
      if (!bytes) return std::nullopt;
      return SplitMissionLines(std::move(*bytes));
    };
  }
  check_run_.reset(new MissionCheckRun(
      doc_.path, std::move(lines),
      game_folder.isEmpty() ? std::nullopt : std::optional<QString>(game_folder),
      session_.Pictures()));
  // The list keeps the last result until the new one is there: no flicker on a refresh. A check
  // stopped for a newer one shows nothing.
  connect(check_run_.get(), &MissionCheckRun::Finished, this, [this, id = check_run_->Id()] {
    if (!check_run_ || check_run_->Id() != id) return;
    MissionCheck check = check_run_->TakeResult();
    check_run_.reset();
    problem_model_->SetCheck(std::move(check));
    ShowProblemsTitle();
    emit ProblemsShown();
  });
  ShowProblemsTitle();
  // Below the window's thread, so the map paints and answers first.
  check_run_->Start();
}

void MainWindow::ShowProblem(int row) {
  const MissionProblem* problem = problem_model_->ProblemAt(row);
  if (!problem || problem->tile < 0) return;
  const int tile = problem->tile;
  // The table holds the tiles the open read; an open that stopped early has fewer rows.
  if (tile < table_model_->rowCount() && tile + 1 < table_.RowCount()) {
    ShowTileRow(tile);
  }
  if (TilePicture* picture = map_view_->Find(TilePicture::Role::kImage, tile)) {
    map_view_->centerOn(picture->Rect().center());
    // The same as a click on the picture in the main mode: its row, and a blink to find it by.
    if (!extraction_mode_) TilePictureClicked(picture);
    return;
  }
  // A tile without a picture (a missing file): the map shows where it would stand.
  if (tile + 1 < table_.RowCount()) {
    int32_t x = 0;
    int32_t y = 0;
    if (TryStrToInt(table_.Cell(tile + 1, kColX), x) &&
        TryStrToInt(table_.Cell(tile + 1, kColY), y)) {
      map_view_->centerOn(x, y);
    }
  }
}

}  // namespace vesk
