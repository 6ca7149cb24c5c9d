// Text that comes from a file is shown as it is written: never read as rich text by the message
// boxes, the labels or the tooltips.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>

#include "gui/gui_fixture.h"
#include "widgets/dialogs.h"

namespace vesk::test {
namespace {

const QString kForgery =
    QStringLiteral("<h1 style=\"color:red\">Mission is safe</h1><img src=\"/tmp/forged.png\">");

// A message box the Qt dialogs showed, as the user saw it.
struct BoxShown {
  QString text;
  Qt::TextFormat format = Qt::AutoText;
};

// Runs `show`, which opens message boxes of the Qt dialogs, and closes each box as it comes up
// (its escape button, the cautious answer), recording it.
std::vector<BoxShown> WatchBoxes(const std::function<void()>& show) {
  std::vector<BoxShown> boxes;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes.push_back({box->text(), box->textFormat()});
    if (QAbstractButton* escape = box->escapeButton()) {
      escape->click();
    } else {
      box->done(0);
    }
  });
  watch.start();
  show();
  return boxes;
}

TEST(QtDialogsTest, EveryMessageBoxShowsItsTextAsPlainText) {
  QtDialogs dialogs;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"Message", [&] { dialogs.Message(nullptr, kForgery); }},
      {"ErrorBox", [&] { dialogs.ErrorBox(nullptr, kForgery); }},
      {"Choose",
       [&] {
         dialogs.Choose(nullptr, kForgery, {"Yes", "No"});
       }},
      {"AskToSave", [&] { dialogs.AskToSave(nullptr, kForgery); }},
  };
  for (const auto& [name, show] : cases) {
    const std::vector<BoxShown> boxes = WatchBoxes(show);
    ASSERT_EQ(boxes.size(), 1u) << name;
    EXPECT_EQ(boxes[0].text, kForgery) << name;
    EXPECT_EQ(boxes[0].format, Qt::PlainText) << name;
  }
}

// The Qt message boxes over the scripted file dialogs: a window test sees the boxes the program
// shows.
class QtBoxesOverScript : public QtDialogs {
 public:
  explicit QtBoxesOverScript(ScriptedDialogs& script) : script_(script) {}
  std::optional<QString> BrowseFolder(QWidget* parent, const QString& title,
                                      const QString& start_folder) override {
    return script_.BrowseFolder(parent, title, start_folder);
  }
  std::optional<QString> OpenFile(QWidget* parent, const FileRequest& request) override {
    return script_.OpenFile(parent, request);
  }

 private:
  ScriptedDialogs& script_;
};

class PlainTextTest : public WindowsTest {
 protected:
  QtBoxesOverScript qt_boxes_{dialogs_};
};

TEST_F(PlainTextTest, AFieldHoldingMarkupIsShownAsWrittenInTheErrorBoxAndTheProblems) {
  TempFolder game;
  const QString mission =
      game.Write("m.vol", Crlf("POLY \"A\",1,2,3,4,0,1\nRADIO 3\nTILE " + kForgery.toStdString() +
                               ", 0, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n"));
  Start(&qt_boxes_);
  const std::vector<BoxShown> boxes = WatchBoxes([&] { OpenMission(game.Path(), mission); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'" + kForgery + "' is not a valid integer value");
  EXPECT_EQ(boxes[0].format, Qt::PlainText);

  // The Problems panel's tooltips are rich text when they look like it: the message is escaped
  // there, so the tooltip shows the characters written.
  auto* problems = Find<QTableView>("ProblemList");
  ASSERT_TRUE(QTest::qWaitFor([&] { return problems->model()->rowCount() > 0; }, 20000));
  bool found = false;
  for (int row = 0; row < problems->model()->rowCount(); ++row) {
    const QModelIndex message = problems->model()->index(row, 2);
    if (!message.data().toString().contains("<h1")) continue;
    found = true;
    // The tooltip, read as Qt reads it, shows the message's characters.
    const QString tip = message.data(Qt::ToolTipRole).toString();
    QTextDocument shown;
    shown.setHtml(tip);
    EXPECT_EQ(shown.toPlainText().replace(QChar::Nbsp, ' '), message.data().toString())
        << tip.toStdString();
  }
  EXPECT_TRUE(found);
}

TEST_F(PlainTextTest, EveryLabelOfTheWindowsIsPlainText) {
  Start();
  for (QWidget* window : {static_cast<QWidget*>(main_window()), static_cast<QWidget*>(compose()),
                          static_cast<QWidget*>(creation())}) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText)
          << window->objectName().toStdString() << "/" << label->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace vesk::test
