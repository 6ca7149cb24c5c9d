// The interface's texts go through Qt's translation: a pseudo-translation that marks every text
// it is asked for shows each visible text marked, and a translator's catalogue of a further
// language, compiled by lrelease, speaks in the windows at once.

#include "shared/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <set>

#include "gui/gui_fixture.h"

namespace vesk::test {
namespace {

// Marks every text of the program's own contexts with `open` and `close`; Qt's own texts (key
// names, dialog buttons) it leaves to Qt.
class PseudoTranslator : public QTranslator {
 public:
  PseudoTranslator(QString open, QString close)
      : open_(std::move(open)), close_(std::move(close)) {}
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    static const std::set<QString> contexts = {"MainWindow", "ComposeWindow", "CreationWindow",
                                               "Messages",   "MissionFiles",  "MissionCheck",
                                               "Edits",      "Dialogs",       "Packages"};
    if (!contexts.contains(QString::fromLatin1(context))) return {};
    return open_ + QString::fromUtf8(source) + close_;
  }

 private:
  QString open_;
  QString close_;
};

// The texts that no language changes, which no catalogue is asked for.
const std::set<QString> kUntranslated = {
    "POLY:",    "TILE:",    "Poly",     "Tile",     "English", "Русский", "+", "EXP1", "0", "1:1",
    "-EXPLO00", "-EXPLO01", "-EXPLO02", "-EXPLO03", "−",       "↑",       "←", "→",    "↓"};

class TranslationTest : public WindowsTest {
 protected:
  void TearDown() override {
    WindowsTest::TearDown();
    SetCatalogue(Language::kEnglish, nullptr);
  }
  void SelectEnglish() {
    auto* box = Find<QComboBox>("ComboBox1");
    box->setCurrentIndex(0);
    emit box->activated(0);
  }

  // Every text a user can see on the three windows and in their menus, with where it stands.
  std::vector<std::pair<std::string, QString>> ShownTexts() {
    std::vector<std::pair<std::string, QString>> texts;
    const auto add = [&texts](const QObject* where, const QString& text) {
      if (!text.isEmpty()) texts.emplace_back(where->objectName().toStdString(), text);
    };
    for (QWidget* window : {static_cast<QWidget*>(main_window()), static_cast<QWidget*>(compose()),
                            static_cast<QWidget*>(creation())}) {
      for (QWidget* widget : window->findChildren<QWidget*>()) {
        // The program's folder and the zoom's scale are not words; Qt's own parts of a control
        // (a tab strip's scroll buttons, a panel's float and close buttons) speak Qt's
        // translation.
        const QString name = widget->objectName();
        if (name == "Label3" && window == main_window()) continue;
        if (name.startsWith("ZoomLabel") || name.startsWith("Scroll") && name.endsWith("Button") ||
            name.startsWith("qt_dockwidget_")) {
          continue;
        }
        add(widget, widget->accessibleName());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(button, button->text());
        if (auto* label = qobject_cast<QLabel*>(widget)) add(label, label->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget)) add(group, group->title());
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
          for (int i = 0; i < tabs->count(); ++i) add(tabs, tabs->tabText(i));
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
          for (int i = 0; i < combo->count(); ++i) add(combo, combo->itemText(i));
        }
        if (auto* view = qobject_cast<QTableView*>(widget); view && view->model()) {
          for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c)) continue;
            add(view, view->model()->headerData(c, Qt::Horizontal).toString());
          }
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
          add(menu, menu->title());
          for (QAction* action : menu->actions()) {
            if (action->objectName() != "RecentMission" && !action->menu()) {
              add(action, action->text());
            }
          }
        }
      }
    }
    return texts;
  }
};

TEST_F(TranslationTest, APseudoTranslationMarksEveryTextShownAndEveryMessage) {
  Start();
  SelectEnglish();
  // A catalogue for the language chosen: every window takes its texts again from Qt's
  // LanguageChange, with no switch of the language box.
  SetCatalogue(Language::kEnglish, std::make_unique<PseudoTranslator>("[", "]"));
  QApplication::processEvents();
  const auto texts = ShownTexts();
  EXPECT_GT(texts.size(), 150u);
  for (const auto& [where, text] : texts) {
    bool number = false;
    text.toInt(&number);  // a grid's row or column number
    if (kUntranslated.contains(text) || number) continue;
    EXPECT_TRUE(text.startsWith('[') && text.endsWith(']')) << where << ": " << text.toStdString();
  }
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), "[Open]");
  EXPECT_EQ(creation()->windowTitle(), "[Object creating]");

  // The messages too, with their placeholders filled after the translation.
  main_window()->findChild<QAction*>("AboutAction")->trigger();
  EXPECT_TRUE(dialogs_.Messages().back().startsWith("[VeskVOL 0."))
      << dialogs_.Messages().back().toStdString();
  QTest::mouseClick(compose()->findChild<QPushButton*>("Button6"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.Messages().back(), "[Object is not selected!]");
  QTest::mouseClick(compose()->findChild<QPushButton*>("InsertIntoMission"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.Messages().back(), "[No mission is open.]");

  // Another catalogue in its place, the same way.
  SetCatalogue(Language::kEnglish, std::make_unique<PseudoTranslator>("<", ">"));
  QApplication::processEvents();
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), "<Open>");
  EXPECT_EQ(Find<QMenu>("FileMenu")->title(), "<&File>");
  EXPECT_EQ(compose()->findChild<QPushButton*>("Button1")->text(), "<Add object>");
  EXPECT_EQ(creation()->findChild<QPushButton*>("Button7")->text(), "<Write>");
  EXPECT_EQ(Find<QGroupBox>("ProblemsPanel")->title(), "<Problems>");

  // Its own catalogue again: the English texts the Parts give.
  SetCatalogue(Language::kEnglish, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), "Open");
  EXPECT_EQ(Find<QTabBar>("TabControl1")->tabText(1), "Object extraction");
}

TEST_F(TranslationTest, ACatalogueCompiledFromAFurtherLanguagesFileSpeaksInTheWindows) {
  auto catalogue = std::make_unique<QTranslator>();
  ASSERT_TRUE(catalogue->load(QStringLiteral(":/test_translations/veskvol_xx.qm")));
  Start();
  SetCatalogue(Language::kEnglish, std::move(catalogue));
  SelectEnglish();
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), "Malfermi");
  EXPECT_EQ(Find<QMenu>("FileMenu")->title(), "&Dosiero");
  EXPECT_EQ(compose()->findChild<QPushButton*>("Button1")->text(), "Aldoni objekton");
  // What the catalogue does not translate stays English.
  EXPECT_EQ(Find<QPushButton>("Button2")->text(), "Reset");
  EXPECT_EQ(main_window()->Messages().finished, "Finita.");
}

}  // namespace
}  // namespace vesk::test
