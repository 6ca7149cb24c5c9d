// A plugin that the real editor loads in the recovery tests (QT_QPA_GENERIC_PLUGINS), so that a
// test drives the program itself, not a copy of it: it answers the message boxes the program
// shows, makes the edits a user would, and says what the windows hold. The program knows nothing
// of it.
//
// VESK_DRIVER_ANSWERS: button texts, "|" between them; each box shown is answered by the first of
// them that it offers (then taken from the list), else closed with its escape button. Every box's
// text is printed as "BOX: ...".
// VESK_DRIVER=edit: once the mission is open, edits a cell, adds a composition object and moves
// it, adds a figure, then prints "EDITED".
// VESK_DRIVER=report: once the program runs its own event loop (the start's boxes answered), prints
// what the windows hold ("CELL", "MODIFIED", "MISSION", "OBJECT", "FIGURES") and "REPORTED".

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "app/main_window.h"
#include "compose/commands/add_object.h"
#include "compose/commands/move_object.h"
#include "compose/compose_window.h"
#include "create/creation_window.h"

namespace {

void Say(const QString& line) {
  std::fprintf(stdout, "%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

template <typename Window>
Window* FindWindow(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String(name)) return static_cast<Window*>(widget);
  }
  return nullptr;
}

class EditorDriver : public QObject {
 public:
  EditorDriver() {
    const QString answers = qEnvironmentVariable("VESK_DRIVER_ANSWERS");
    if (!answers.isEmpty()) answers_ = answers.split(QLatin1Char('|'));
    mode_ = qEnvironmentVariable("VESK_DRIVER");
    qApp->installEventFilter(this);
    connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
    tick_.start(100);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        Say(QStringLiteral("BOX: ") + box->text().replace(QLatin1Char('\n'), QLatin1String(" / ")));
        QTimer::singleShot(50, box, [this, box] { Answer(box); });
      }
    }
    return false;
  }

 private:
  void Answer(QMessageBox* box) {
    for (int i = 0; i < answers_.size(); ++i) {
      for (QAbstractButton* button : box->buttons()) {
        if (button->text().remove(QLatin1Char('&')) == answers_[i]) {
          answers_.removeAt(i);
          button->click();
          return;
        }
      }
    }
    if (QAbstractButton* escape = box->escapeButton()) {
      escape->click();
    } else {
      box->reject();
    }
  }

  void Tick() {
    // Only in the program's own event loop, not in a box's: the start's offer is over by then.
    auto* main = FindWindow<vesk::MainWindow>("Form1");
    if (!main || !main->isVisible() || QThread::currentThread()->loopLevel() != 1 ||
        QApplication::activeModalWidget() || done_) {
      return;
    }
    if (mode_ == QLatin1String("edit") && !main->Mission().Path().isEmpty()) {
      done_ = true;
      Edit(*main);
    } else if (mode_ == QLatin1String("report")) {
      done_ = true;
      Report(*main);
    }
  }

  void Edit(vesk::MainWindow& main) {
    // The table's cell typed into, editing switched on first, as a user does it.
    auto* editing = main.findChild<QAbstractButton*>(QStringLiteral("CheckBox3"));
    if (!editing->isChecked()) editing->click();
    auto* table = main.findChild<QAbstractItemModel*>(QStringLiteral("StringGrid1Model"));
    table->setData(table->index(1, vesk::kColX), QStringLiteral("77"));
    auto* compose = FindWindow<vesk::ComposeWindow>("Form2");
    vesk::CompositionModel& composition = compose->Composition();
    vesk::ComposedObject object;
    object.cells = {QStringLiteral("house"), QStringLiteral("0"),         QStringLiteral("0"),
                    QStringLiteral("5"),     QStringLiteral("/nowhere/"), QString()};
    object.stacking = composition.NewStacking();
    object.picture = QImage(8, 8, QImage::Format_RGB32);
    composition.UndoStack()->push(new vesk::compose::AddObject(composition, 0, object));
    composition.UndoStack()->push(new vesk::compose::MoveObject(
        composition, 0, composition.PlaceOf(0), vesk::DraggedPlace(QPoint(40, 50))));
    auto* creation = FindWindow<vesk::CreationWindow>("Form3");
    creation->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    Say(QStringLiteral("EDITED"));
  }

  void Report(vesk::MainWindow& main) {
    vesk::OpenedMission& mission = main.Mission();
    Say(QStringLiteral("MISSION ") + mission.Path());
    Say(QStringLiteral("MODIFIED %1").arg(mission.IsModified() ? 1 : 0));
    if (mission.Table().RowCount() > 2) {
      Say(QStringLiteral("CELL %1").arg(
          QString::fromStdString(mission.Table().Cell(2, vesk::kColX))));
    }
    auto* compose = FindWindow<vesk::ComposeWindow>("Form2");
    const vesk::CompositionModel& composition = compose->Composition();
    for (int i = 0; i < composition.ObjectCount(); ++i) {
      const vesk::ComposedObject& object = composition.Object(i);
      Say(QStringLiteral("OBJECT %1 %2 %3 %4")
              .arg(object.cells.name, object.cells.x, object.cells.y, object.cells.altitude));
    }
    Say(QStringLiteral("FIGURES %1")
            .arg(FindWindow<vesk::CreationWindow>("Form3")->Model().FigureCount()));
    Say(QStringLiteral("REPORTED"));
  }

  QStringList answers_;
  QString mode_;
  QTimer tick_;
  bool done_ = false;
};

class EditorDriverPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "editor_driver.json")

 public:
  QObject* create(const QString&, const QString&) override { return new EditorDriver; }
};

}  // namespace

#include "editor_driver.moc"
