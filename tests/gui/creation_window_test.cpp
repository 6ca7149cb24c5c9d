#include "create/creation_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "create/creation_surface.h"
#include "create/spin_edit.h"
#include "gui/gui_fixture.h"
#include "gui/pointer.h"
#include "platform/pause.h"
#include "shared/settings.h"
#include "widgets/view_zoom.h"

namespace vesk::test {
namespace {

class CreationWindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    Start();
    creation()->show();
    QApplication::processEvents();
    SetPauseHandler([this](int milliseconds) {
      pauses_.push_back(milliseconds);
      auto* area = Surface()->FindAs<ExplosionItem>("shExpl0_0");
      width_during_pause_ = area ? area->OutlineWidth() : 0;
    });
  }
  void TearDown() override {
    SetPauseHandler({});
    WindowsTest::TearDown();
  }

  template <typename T>
  T* Control(const char* name) {
    T* found = creation()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void Press(const char* button) {
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
  }
  CreationSurface* Surface() { return creation()->Surface(); }
  SurfaceItem* Item(const QString& name) { return Surface()->Find(name); }
  QPoint At(const QString& name) {
    SurfaceItem* item = Item(name);
    return item ? item->TopLeft() : QPoint(-999, -999);
  }
  QStringList ListTexts(const char* list_name) {
    QStringList texts;
    auto* list = Control<QListWidget>(list_name);
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  QString GridCell(int row, int column) {
    auto* grid = Control<QTableView>("StringGrid1");
    return grid->model()->index(row, column).data().toString();
  }
  QString Memo() { return Control<QPlainTextEdit>("Memo1")->toPlainText(); }
  // Picks a phase from the phase box's list, as a click on one of its items does.
  void PickPhase(int index) {
    auto* box = Control<QComboBox>("ComboBox2");
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  // A picture file whose bottom-left pixel is magenta (the transparent colour) with a blue block.
  QString PictureFile(const QString& name, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    for (int y = 2; y < size.height() - 2; ++y) {
      for (int x = 2; x < size.width() - 2; ++x) picture.setPixel(x, y, qRgb(0, 0, 200));
    }
    const QString path = files_.File(name);
    EXPECT_TRUE(picture.save(path, "BMP"));
    return path;
  }
  void LoadSketch(QSize size = QSize(400, 300)) {
    dialogs_.Answer(Kind::kOpenPicture, PictureFile(QStringLiteral("sketch.bmp"), size));
    Press("Button13");
  }
  void AddFigure(const char* button, const QString& name) {
    Control<QLineEdit>("Edit1")->setText(name);
    Press(button);
  }
  void AddPicture(const QString& file, QSize size = QSize(80, 60)) {
    dialogs_.Answer(Kind::kOpenPicture, PictureFile(file, size));
    Press("Button8");
  }
  void ChooseRow(const char* list_name, int row) {
    auto* list = Control<QListWidget>(list_name);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }

  // A pointer event at a surface point, through the view's scroll and zoom.
  void Mouse(QEvent::Type type, QPoint surface_point) {
    pointer_.Send(Surface()->viewport(), type, Surface()->mapFromScene(QPointF(surface_point)));
  }
  QAction* Action(const char* name) { return Control<QAction>(name); }
  void Undo(int times = 1) {
    for (int i = 0; i < times; ++i) Action("UndoAction")->trigger();
  }
  void Redo(int times = 1) {
    for (int i = 0; i < times; ++i) Action("RedoAction")->trigger();
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from);
    Mouse(QEvent::MouseMove, (from + to) / 2);
    Mouse(QEvent::MouseMove, to);
    Mouse(QEvent::MouseButtonRelease, to);
  }

  TempFolder files_;
  std::vector<int> pauses_;
  int width_during_pause_ = 0;
  Pointer pointer_;
};

TEST_F(CreationWindowTest, NewFiguresGetHandlesAtTheVisibleCornerAndHideTheOthers) {
  AddFigure("Button1", QStringLiteral(" HOUSE "));
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{" HOUSE "});
  for (int n = 0; n <= 4; ++n) {
    const QString name = HandleName(0, n);
    ASSERT_NE(Item(name), nullptr) << n;
    EXPECT_EQ(Item(name)->objectName(), name);
    EXPECT_EQ(At(name), QPoint(8 * n + 8, 8 * n + 8));
    EXPECT_EQ(Item(name)->toolTip(), QString::number(n));
    EXPECT_TRUE(Item(name)->isVisible());
  }
  EXPECT_EQ(Item(HandleName(0, 5)), nullptr);
  EXPECT_TRUE(Control<QPushButton>("Button8")->isEnabled());
  EXPECT_TRUE(Control<QListWidget>("ListBox2")->isEnabled());
  EXPECT_EQ(creation()->Model().ReferenceHandleName(), "shPoint0_0");

  // A second figure made while the surface is scrolled starts at the visible corner; the first
  // figure's handles are hidden and the reference handle stays the first one.
  LoadSketch(QSize(1500, 1500));
  Control<QCheckBox>("CheckBox1")->click();
  QApplication::processEvents();
  Surface()->verticalScrollBar()->setValue(300);
  AddFigure("Button1", QString());
  EXPECT_EQ(ListTexts("ListBox1"), (QStringList{" HOUSE ", "NONAME"}));
  EXPECT_EQ(At("shPoint1_0"), QPoint(8, 308));
  EXPECT_EQ(At("shPoint1_2"), QPoint(24, 324));
  EXPECT_FALSE(Item("shPoint0_0")->isVisible());
  EXPECT_EQ(creation()->Model().ReferenceHandleName(), "shPoint0_0");

  // "0" makes the one background-details figure: no handles, and the button is gone for good.
  Press("Button3");
  EXPECT_EQ(ListTexts("ListBox1").last(), "background details");
  EXPECT_FALSE(Control<QPushButton>("Button3")->isEnabled());
  EXPECT_EQ(Item("shPoint2_0"), nullptr);
  EXPECT_FALSE(Item("shPoint1_0")->isVisible());
}

TEST_F(CreationWindowTest, DraggedHandlesAreReadBackIntoTheFigureAndTheGrid) {
  AddFigure("Button1", QStringLiteral("A"));
  // The base handle, grabbed at its middle, moved 100 right and 65 down: every corner is read
  // against it again.
  Drag({12, 12}, {112, 77});
  EXPECT_EQ(At("shPoint0_0"), QPoint(108, 73));
  const Figure& figure = creation()->Model().Figures()[0];
  EXPECT_EQ(figure.base_x, 0);  // it is the reference handle itself
  EXPECT_EQ(figure.point_x[0], 16 - 108);
  EXPECT_EQ(figure.point_y[0], -89);  // nearest(-57 / cos 50°)
  EXPECT_EQ(GridCell(0, 0), "-92");
  EXPECT_EQ(GridCell(3, 1), "-51");  // corner 4 at (40, 40): -33 / cos 50° = -51.34
  // Corner 2 dragged below the base: only its row changes.
  Drag({28, 28}, {152, 117});
  EXPECT_EQ(At("shPoint0_2"), QPoint(148, 113));
  EXPECT_EQ(figure.point_x[1], 40);
  EXPECT_EQ(figure.point_y[1], 62);  // 40 / cos 50° = 62.23
  EXPECT_EQ(GridCell(1, 0), "40");
  EXPECT_EQ(GridCell(0, 0), "-92");
  // The arrows nudge the handle last pressed and read it back as a drag does.
  Press("Button11");
  Press("Button12");
  EXPECT_EQ(At("shPoint0_2"), QPoint(149, 114));
  EXPECT_EQ(figure.point_x[1], 41);
  EXPECT_EQ(figure.point_y[1], 64);  // 41 / cos 50° = 63.79

  // A second figure's base is read against the reference handle.
  AddFigure("Button1", QStringLiteral("B"));
  Drag({12, 12}, {62, 112});
  EXPECT_EQ(At("shPoint1_0"), QPoint(58, 108));
  EXPECT_EQ(creation()->Model().Figures()[1].base_x, 58 - 108);
  EXPECT_EQ(creation()->Model().Figures()[1].base_y, 54);  // 35 / cos 50° = 54.45
}

TEST_F(CreationWindowTest, PointCountMakesAndRemovesHandlesAndCylindersShowOnlyTheBase) {
  AddFigure("Button1", QStringLiteral("A"));
  auto* count = Control<SpinEdit>("SpinEdit3");
  count->setValue(6);
  EXPECT_EQ(At("shPoint0_6"), QPoint(56, 56));
  EXPECT_EQ(creation()->Model().Figures()[0].point_x, (std::vector<int32_t>{8, 16, 24, 32, 0, 0}));
  Drag({20, 20}, {70, 20});  // corner 1 moved: the handles keep their places
  count->setValue(2);
  EXPECT_EQ(Item("shPoint0_3"), nullptr);
  EXPECT_EQ(Item("shPoint0_6"), nullptr);
  EXPECT_EQ(Control<QTableView>("StringGrid1")->model()->rowCount(), 2);
  count->setValue(4);
  EXPECT_EQ(At("shPoint0_1"), QPoint(66, 16));
  EXPECT_EQ(At("shPoint0_4"), QPoint(40, 40));
  EXPECT_EQ(creation()->Model().Figures()[0].point_y, (std::vector<int32_t>{12, 25, 0, 0}));
  // The count is one byte: the field stops at 255.
  count->setValue(300);
  EXPECT_EQ(count->value(), 255);
  EXPECT_EQ(creation()->Model().Figures()[0].PointCount(), 255);
  EXPECT_NE(Item("shPoint0_255"), nullptr);
  count->setValue(4);

  // A field left empty reads as 0.
  auto* elevation = Control<SpinEdit>("SpinEdit1");
  elevation->setValue(7);
  EXPECT_EQ(creation()->Model().Figures()[0].z, 7);
  elevation->selectAll();
  QTest::keyClick(elevation, Qt::Key_Delete);
  EXPECT_EQ(creation()->Model().Figures()[0].z, 7);  // nothing is read while the field is empty
  elevation->interpretText();
  EXPECT_EQ(creation()->Model().Figures()[0].z, 0);
  EXPECT_EQ(elevation->text(), "0");

  Control<QRadioButton>("RadioButton2")->click();
  EXPECT_TRUE(creation()->Model().Figures()[0].is_cylinder);
  EXPECT_TRUE(Item("shPoint0_0")->isVisible());
  EXPECT_FALSE(Item("shPoint0_1")->isVisible());
  EXPECT_FALSE(Control<QWidget>("Panel5")->isHidden());
  EXPECT_TRUE(Control<QWidget>("Panel4")->isHidden());
  ChooseRow("ListBox1", 0);  // choosing the figure again shows every handle
  EXPECT_TRUE(Item("shPoint0_4")->isVisible());
  EXPECT_TRUE(Control<QRadioButton>("RadioButton2")->isChecked());
}

TEST_F(CreationWindowTest, PicturesAddedOverTheSketchAreWrittenAsTheExampleShows) {
  Press("Button7");
  LoadSketch();
  EXPECT_EQ(windows_.settings->Folder(kCreationPictureFolder), files_.Path() + '/');
  Press("Button7");
  Press("Button3");  // the background details alone are no POLY
  Press("Button7");
  EXPECT_EQ(dialogs_.Messages(),
            (std::vector<QString>{"Background image is needing.", "Add POLY!", "Add POLY!"}));
  EXPECT_TRUE(Memo().isEmpty());

  AddFigure("Button1", QStringLiteral("HOUSE"));
  Control<SpinEdit>("SpinEdit2")->setValue(40);
  Drag({12, 12}, {154, 164});  // the base handle to (150, 160), the corners after it
  for (int n = 1; n <= 4; ++n) Drag({8 * n + 12, 8 * n + 12}, {8 * n + 154, 8 * n + 164});
  AddPicture(QStringLiteral("ROOF.BMP"));
  EXPECT_EQ(dialogs_.Last(Kind::kOpenPicture)->start_folder, files_.Path() + '/');
  auto* roof = Surface()->FindAs<PictureItem>("imgPoly1_0");
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ(roof->Rect(), QRect(10, 10, 80, 60));
  EXPECT_EQ(roof->Figure(), 1);
  EXPECT_EQ(qAlpha(roof->Picture().pixel(0, 59)), 0);
  EXPECT_EQ(qAlpha(roof->Picture().pixel(10, 10)), 255);
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"ROOF"});
  Drag({60, 60}, {170, 160});  // grabbed clear of the handles
  EXPECT_EQ(roof->TopLeft(), QPoint(120, 110));

  Press("Button7");
  EXPECT_EQ(Memo().toStdString(),
            ";0,0,0\n"
            "POLY \"HOUSE\",55,101,0,40,4,1 ;!\n"
            "POINT 8,12\nPOINT 16,25\nPOINT 24,37\nPOINT 32,50\n"
            "EXTRAINFO 0,0,0,0,0,0,0,0\n"
            "TILE 20,10,80,60,0,0,0,\"ROOF.RLE\",\"   \"\n");  // every line ends
  EXPECT_EQ(dialogs_.Messages().size(), 3u);
  EXPECT_TRUE(dialogs_.Errors().empty());

  // Replacing keeps the place and the item's name and takes the new file's size and name.
  ChooseRow("ListBox2", 0);
  ASSERT_TRUE(Control<QPushButton>("Button14")->isEnabled());
  dialogs_.Answer(Kind::kOpenPicture, PictureFile(QStringLiteral("-ROOF.BMP"), QSize(90, 70)));
  Press("Button14");
  EXPECT_EQ(roof->Rect(), QRect(120, 110, 90, 70));
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"-ROOF"});
}

TEST_F(CreationWindowTest, PicturesThatCannotBeTakenAddNothing) {
  AddFigure("Button1", QStringLiteral("A"));
  const QString bad = files_.Write(QStringLiteral("BAD.BMP"), "not a picture");
  dialogs_.Answer(Kind::kOpenPicture, bad);
  Press("Button8");
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(dialogs_.Errors()[0].startsWith("Cannot open file \"" + bad + "\"."))
      << dialogs_.Errors()[0].toStdString();
  EXPECT_EQ(Item("imgPoly0_0"), nullptr);
  EXPECT_EQ(creation()->Model().Figures()[0].ImageCount(), 0);
  EXPECT_TRUE(ListTexts("ListBox2").isEmpty());

  AddPicture(QStringLiteral("RO,OF.BMP"));
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_TRUE(dialogs_.Messages()[0].startsWith("The picture \""))
      << dialogs_.Messages()[0].toStdString();
  EXPECT_EQ(Item("imgPoly0_0"), nullptr);

  // The next picture that loads takes the first place.
  AddPicture(QStringLiteral("ROOF.BMP"));
  EXPECT_NE(Item("imgPoly0_0"), nullptr);
  EXPECT_EQ(creation()->Model().Figures()[0].ImageCount(), 1);

  // A sketch that cannot be read leaves writing refused.
  dialogs_.Answer(Kind::kOpenPicture, bad);
  Press("Button13");
  EXPECT_EQ(dialogs_.Errors().size(), 2u);
  EXPECT_FALSE(creation()->Model().SketchLoaded());
}

TEST_F(CreationWindowTest, NamesAreRefusedWhereTheirLineWouldReadBackDifferently) {
  AddFigure("Button2", QStringLiteral("  "));
  AddFigure("Button1", QStringLiteral("HOUSE \"A\""));
  AddFigure("Button1", QStringLiteral("A,B"));
  AddFigure("Button1", QStringLiteral("屋"));
  const std::vector<QString> messages = dialogs_.Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "Name needing!");
  EXPECT_EQ(messages[1], messages[2]);
  EXPECT_TRUE(messages[1].contains("double quote")) << messages[1].toStdString();
  EXPECT_TRUE(messages[3].contains("屋")) << messages[3].toStdString();
  EXPECT_TRUE(ListTexts("ListBox1").isEmpty());

  AddFigure("Button2", QStringLiteral("bomb"));
  Control<QLineEdit>("Edit1")->setText(QStringLiteral("BOMB"));
  Press("Button5");
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{"BOMBEXP1"});
  Control<QLineEdit>("Edit1")->setText(QStringLiteral("X,Y"));
  Press("Button5");
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{"BOMBEXP1"});
  EXPECT_EQ(creation()->Model().Figures()[0].name, "BOMBEXP1");
}

TEST_F(CreationWindowTest, ExplosionAreasTakeThePhaseTheScaleAndTheSeeThroughMode) {
  AddFigure("Button2", QStringLiteral("BOMB"));
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{"BOMBEXP1"});
  EXPECT_FALSE(Control<QWidget>("Panel6")->isHidden());
  EXPECT_TRUE(Control<QWidget>("Panel7")->isHidden());
  EXPECT_FALSE(Control<QCheckBox>("CheckBox4")->isHidden());
  EXPECT_TRUE(Control<QPushButton>("Button16")->isHidden());

  PickPhase(2);
  Press("Button4");
  auto* area = Surface()->FindAs<ExplosionItem>("shExpl0_0");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Rect(), QRect(10, 10, 70, 70));
  EXPECT_EQ(area->Phase(), 2);
  EXPECT_TRUE(area->SeeThrough());
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"-EXPLO02"});
  // A new area lies just above the sketch, below the handles.
  EXPECT_LT(area->zValue(), Item("shPoint0_0")->zValue());
  EXPECT_GT(area->zValue(), Surface()->Sketch()->zValue());

  Control<QCheckBox>("CheckBox4")->click();
  EXPECT_FALSE(area->SeeThrough());
  PickPhase(1);
  EXPECT_EQ(area->Phase(), 1);
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"-EXPLO01"});

  auto* scale = Control<QLineEdit>("Edit2");
  scale->setText(QStringLiteral("3"));
  EXPECT_EQ(area->Size(), QSize(210, 210));
  for (const char* refused : {"x", "0", "-2", ""}) {
    scale->setText(QString::fromLatin1(refused));
    EXPECT_EQ(scale->text(), "1") << refused;
    EXPECT_EQ(area->Size(), QSize(70, 70)) << refused;
  }

  // Every pick counts, also that of the phase the box already shows for another area; a typed
  // phase is taken by its name, any other text as "-EXPLO00".
  Press("Button4");  // a second area, with phase 1
  auto* second = Surface()->FindAs<ExplosionItem>("shExpl0_1");
  PickPhase(3);
  ASSERT_EQ(second->Phase(), 3);
  ChooseRow("ListBox2", 0);  // the box still shows phase 3
  PickPhase(3);
  EXPECT_EQ(area->Phase(), 3);
  EXPECT_EQ(ListTexts("ListBox2"), (QStringList{"-EXPLO03", "-EXPLO03"}));
  auto* phase_box = Control<QComboBox>("ComboBox2");
  ASSERT_TRUE(phase_box->isEditable());
  const auto type_phase = [&](const QString& text) {
    phase_box->lineEdit()->selectAll();
    QTest::keyClicks(phase_box->lineEdit(), text);
    QTest::keyClick(phase_box->lineEdit(), Qt::Key_Return);
  };
  type_phase(QStringLiteral("-explo01"));
  EXPECT_EQ(area->Phase(), 1);
  type_phase(QStringLiteral("boom"));
  EXPECT_EQ(area->Phase(), 0);
  EXPECT_EQ(phase_box->currentText(), "-EXPLO00");
  EXPECT_EQ(phase_box->count(), 4);
  EXPECT_EQ(ListTexts("ListBox2"), (QStringList{"-EXPLO00", "-EXPLO03"}));
  pauses_.clear();

  // Choosing the area in the list flashes it with a wide outline for 250 ms.
  ChooseRow("ListBox2", 0);
  EXPECT_EQ(pauses_, std::vector<int>{250});
  EXPECT_EQ(width_during_pause_, 5);
  EXPECT_EQ(area->OutlineWidth(), 1);
  EXPECT_EQ(creation()->State().last_control_name, "shExpl0_0");
}

TEST_F(CreationWindowTest, AllFiguresFiltersStackPicturesByElevation) {
  AddFigure("Button1", QStringLiteral("HIGH"));
  Control<SpinEdit>("SpinEdit1")->setValue(10);
  AddPicture(QStringLiteral("A.BMP"));
  AddFigure("Button2", QStringLiteral("BOMB"));
  Press("Button4");
  AddFigure("Button1", QStringLiteral("LOW"));
  Control<SpinEdit>("SpinEdit1")->setValue(5);
  AddPicture(QStringLiteral("-B.BMP"));
  Press("Button3");
  AddPicture(QStringLiteral("C.BMP"));

  Press("Button22");
  EXPECT_FALSE(Item("imgPoly0_0")->isVisible());
  EXPECT_FALSE(Item("shExpl1_0")->isVisible());
  Press("Button19");
  const qreal details = Item("imgPoly3_0")->zValue();
  const qreal low = Item("imgPoly2_0")->zValue();
  const qreal high = Item("imgPoly0_0")->zValue();
  EXPECT_TRUE(details < low && low < high) << details << " " << low << " " << high;
  EXPECT_TRUE(Item("imgPoly0_0")->isVisible());
  EXPECT_FALSE(Item("shExpl1_0")->isVisible());
  EXPECT_GT(Surface()->Overlay()->zValue(), high);

  Press("Button22");
  Press("Button21");  // only the destroyed look
  EXPECT_TRUE(Item("imgPoly2_0")->isVisible());
  EXPECT_FALSE(Item("imgPoly0_0")->isVisible());
  EXPECT_FALSE(Item("imgPoly3_0")->isVisible());
}

TEST_F(CreationWindowTest, SketchLockReadoutAndOverlay) {
  LoadSketch();
  Control<QCheckBox>("CheckBox1")->click();
  EXPECT_TRUE(Surface()->Sketch()->isVisible());
  EXPECT_EQ(Surface()->Sketch()->Rect(), QRect(100, 100, 400, 300));
  Control<QCheckBox>("CheckBox3")->click();  // locked
  Drag({150, 150}, {170, 160});
  Press("Button11");
  EXPECT_EQ(Surface()->Sketch()->TopLeft(), QPoint(100, 100));
  EXPECT_EQ(creation()->windowTitle(), "Object creating - X: 170; Y: 160");
  Control<QCheckBox>("CheckBox3")->click();
  Drag({150, 150}, {170, 160});
  Press("Button9");
  EXPECT_EQ(Surface()->Sketch()->TopLeft(), QPoint(120, 109));

  // The overlay shows the outline drawn by "Refresh" above the pictures and takes their presses.
  AddFigure("Button1", QStringLiteral("A"));
  Control<QRadioButton>("RadioButton3")->click();
  Press("Button6");
  OverlayItem* overlay = Surface()->Overlay();
  EXPECT_TRUE(overlay->isVisible());
  ASSERT_EQ(overlay->Outlines().size(), 1u);
  EXPECT_EQ(overlay->Outlines()[0].rings[0][0], QPoint(21, 21));
  Drag({300, 300}, {320, 320});
  EXPECT_EQ(Surface()->Sketch()->TopLeft(), QPoint(120, 109));
  Control<QRadioButton>("RadioButton4")->click();
  EXPECT_FALSE(overlay->isVisible());

  Control<QComboBox>("ComboBox1")->setCurrentIndex(2);
  EXPECT_EQ(Surface()->backgroundBrush().color(), QColor(Qt::black));
}

TEST_F(CreationWindowTest, CaptionsFollowTheLanguageAndTheArrowsPoint) {
  EXPECT_EQ(Control<QPushButton>("Button7")->text(), "Write");
  EXPECT_EQ(Control<QComboBox>("ComboBox1")->itemText(1), "gray");
  EXPECT_EQ(Control<QPushButton>("Button9")->text(), QString::fromUtf8("↑"));
  EXPECT_EQ(Control<QPushButton>("Button10")->text(), QString::fromUtf8("←"));
  EXPECT_EQ(Control<QPushButton>("Button11")->text(), QString::fromUtf8("→"));
  EXPECT_EQ(Control<QPushButton>("Button12")->text(), QString::fromUtf8("↓"));
  auto* language = Find<QComboBox>("ComboBox1");
  language->setCurrentIndex(1);
  emit language->activated(1);
  EXPECT_EQ(Control<QPushButton>("Button7")->text(), "Записать");
  EXPECT_EQ(Control<QLabel>("Label7")->text(), "Масштаб");
  EXPECT_EQ(Control<QLabel>("Label4")->text(), "Точки:");
  EXPECT_EQ(Control<QComboBox>("ComboBox1")->itemText(2), "чёрный");
  Press("Button3");
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{"детали фона"});
  Press("Button7");
  EXPECT_EQ(dialogs_.Messages(), std::vector<QString>{"Необходим эскиз."});
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(CreationWindowTest, UndoTakesHandleDragsAndNudgesBackWithTheirReadBack) {
  EXPECT_FALSE(Action("UndoAction")->isEnabled());
  LoadSketch();  // loading the sketch is no step
  EXPECT_FALSE(Action("UndoAction")->isEnabled());
  AddFigure("Button1", QStringLiteral("HOUSE"));
  Drag({12, 12}, {112, 77});   // the base handle: every corner read back, one step
  Drag({28, 28}, {152, 117});  // corner 2 below the base
  Press("Button11");           // and one pixel right
  Press("Button7");
  const QString written = Memo();
  const Figure& figure = creation()->Model().Figures()[0];
  ASSERT_EQ(figure.point_x[1], 41);

  Undo();  // the nudge
  EXPECT_EQ(At("shPoint0_2"), QPoint(148, 113));
  EXPECT_EQ(figure.point_x[1], 40);
  EXPECT_EQ(GridCell(1, 0), "40");
  Undo();  // the corner's drag: the corner and its grid row as the base's drag left them
  EXPECT_EQ(At("shPoint0_2"), QPoint(24, 24));
  EXPECT_EQ(figure.point_x[1], 24 - 108);
  EXPECT_EQ(GridCell(1, 0), "-84");
  Undo();  // the base's drag: every offset and the grid as the new figure had them
  EXPECT_EQ(At("shPoint0_0"), QPoint(8, 8));
  EXPECT_EQ(figure.point_x, (std::vector<int32_t>{8, 16, 24, 32}));
  EXPECT_EQ(figure.point_y, (std::vector<int32_t>{12, 25, 37, 50}));
  EXPECT_EQ(GridCell(0, 0), "");

  Redo(3);
  EXPECT_EQ(At("shPoint0_0"), QPoint(108, 73));
  EXPECT_EQ(At("shPoint0_2"), QPoint(149, 113));
  EXPECT_EQ(GridCell(0, 0), "-92");
  EXPECT_EQ(GridCell(1, 0), "41");
  EXPECT_EQ(GridCell(1, 1), "62");
  Press("Button7");
  EXPECT_EQ(Memo(), written);
  EXPECT_FALSE(Action("RedoAction")->isEnabled());

  // A press and release that moves nothing is no step.
  Mouse(QEvent::MouseButtonPress, {112, 77});
  Mouse(QEvent::MouseButtonRelease, {112, 77});
  Undo();
  EXPECT_EQ(At("shPoint0_2"), QPoint(148, 113));
}

TEST_F(CreationWindowTest, UndoTakesAddedFiguresAndPicturesBackAndRedoMakesThemAgain) {
  AddFigure("Button1", QStringLiteral("A"));
  Drag({12, 12}, {52, 32});
  AddFigure("Button1", QStringLiteral("B"));
  Press("Button3");
  AddPicture(QStringLiteral("ROOF.BMP"));
  Drag({50, 40}, {70, 50});  // the picture, to (30, 20)
  ASSERT_EQ(At("imgPoly2_0"), QPoint(30, 20));

  Undo(2);  // the picture's drag and the picture
  EXPECT_EQ(Item("imgPoly2_0"), nullptr);
  EXPECT_EQ(creation()->Model().Figures()[2].ImageCount(), 0);
  EXPECT_TRUE(ListTexts("ListBox2").isEmpty());
  Undo();  // the background details: "0" can be pressed again
  EXPECT_EQ(ListTexts("ListBox1"), (QStringList{"A", "B"}));
  EXPECT_TRUE(Control<QPushButton>("Button3")->isEnabled());
  EXPECT_EQ(creation()->State().current_figure, 1);
  EXPECT_TRUE(Item("shPoint1_0")->isVisible());
  Undo();  // B: A is chosen again, with its handles where they were dragged
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{"A"});
  EXPECT_EQ(Item("shPoint1_0"), nullptr);
  EXPECT_EQ(creation()->State().current_figure, 0);
  EXPECT_EQ(Control<QListWidget>("ListBox1")->currentRow(), 0);
  EXPECT_TRUE(Item("shPoint0_0")->isVisible());
  EXPECT_EQ(At("shPoint0_0"), QPoint(48, 28));
  Undo(2);  // A's drag and A: nothing is left, and the figure controls are off again
  EXPECT_TRUE(ListTexts("ListBox1").isEmpty());
  EXPECT_EQ(Item("shPoint0_0"), nullptr);
  EXPECT_TRUE(creation()->Model().Figures().empty());
  EXPECT_TRUE(creation()->Model().ReferenceHandleName().isEmpty());
  EXPECT_FALSE(Control<QPushButton>("Button8")->isEnabled());
  EXPECT_FALSE(Action("UndoAction")->isEnabled());

  Redo(7);
  EXPECT_EQ(ListTexts("ListBox1"), (QStringList{"A", "B", "background details"}));
  EXPECT_EQ(creation()->Model().ReferenceHandleName(), "shPoint0_0");
  EXPECT_EQ(At("shPoint0_0"), QPoint(48, 28));
  EXPECT_FALSE(Item("shPoint0_0")->isVisible());
  EXPECT_FALSE(Control<QPushButton>("Button3")->isEnabled());
  EXPECT_EQ(At("imgPoly2_0"), QPoint(30, 20));
  EXPECT_TRUE(Item("imgPoly2_0")->isVisible());
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"ROOF"});
  EXPECT_EQ(creation()->Model().Figures()[2].items[0].control_name, "imgPoly2_0");

  // A new action after an undo drops the steps that were undone.
  Undo(3);
  AddFigure("Button2", QStringLiteral("BOMB"));
  EXPECT_FALSE(Action("RedoAction")->isEnabled());
  EXPECT_EQ(ListTexts("ListBox1"), (QStringList{"A", "B", "BOMBEXP1"}));
}

TEST_F(CreationWindowTest, UndoTakesFieldEditsRenamesPhasesAndReplacedPicturesBack) {
  AddFigure("Button1", QStringLiteral("A"));
  auto* elevation = Control<SpinEdit>("SpinEdit1");
  elevation->selectAll();
  QTest::keyClicks(elevation, "12");  // "1", then "12": one step
  Control<SpinEdit>("SpinEdit2")->setValue(40);
  Drag({36, 36}, {86, 36});  // corner 3 to (82, 32)
  auto* count = Control<SpinEdit>("SpinEdit3");
  count->setValue(6);
  count->setValue(2);  // one step with the 6 before it: corner 3 goes
  ASSERT_EQ(Item("shPoint0_3"), nullptr);
  Control<QRadioButton>("RadioButton2")->click();
  Control<QLineEdit>("Edit1")->setText(QStringLiteral("B"));
  Press("Button5");
  const Figure& figure = creation()->Model().Figures()[0];

  Undo();
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{"A"});
  EXPECT_EQ(figure.name, "A");
  Undo();
  EXPECT_FALSE(figure.is_cylinder);
  EXPECT_TRUE(Control<QRadioButton>("RadioButton1")->isChecked());
  EXPECT_TRUE(Item("shPoint0_1")->isVisible());
  Undo();  // the count: corner 3 comes back where it was dragged, corner 4 too
  EXPECT_EQ(figure.PointCount(), 4);
  EXPECT_EQ(count->value(), 4);
  EXPECT_EQ(Control<QTableView>("StringGrid1")->model()->rowCount(), 4);
  EXPECT_EQ(At("shPoint0_3"), QPoint(82, 32));
  EXPECT_EQ(At("shPoint0_4"), QPoint(40, 40));
  EXPECT_EQ(figure.point_x[2], 74);
  Undo(2);  // the drag and the height
  EXPECT_EQ(figure.height, 0);
  EXPECT_EQ(Control<SpinEdit>("SpinEdit2")->value(), 0);
  EXPECT_EQ(figure.z, 12);
  Undo();
  EXPECT_EQ(figure.z, 0);
  EXPECT_EQ(elevation->value(), 0);
  Redo(6);
  EXPECT_EQ(figure.z, 12);
  EXPECT_EQ(figure.height, 40);
  EXPECT_TRUE(figure.is_cylinder);
  EXPECT_EQ(figure.PointCount(), 2);
  EXPECT_EQ(Item("shPoint0_3"), nullptr);
  EXPECT_EQ(ListTexts("ListBox1"), QStringList{"B"});

  // A replaced picture gets its file, size and name back; an area its phase.
  AddPicture(QStringLiteral("ROOF.BMP"));
  ChooseRow("ListBox2", 0);
  dialogs_.Answer(Kind::kOpenPicture, PictureFile(QStringLiteral("-ROOF.BMP"), QSize(90, 70)));
  Press("Button14");
  Undo();
  EXPECT_EQ(Item("imgPoly0_0")->Rect(), QRect(10, 10, 80, 60));
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"ROOF"});
  EXPECT_EQ(figure.items[0].image_name, "ROOF");
  AddFigure("Button2", QStringLiteral("BOMB"));
  Press("Button4");
  auto* phase = Control<QComboBox>("ComboBox2");
  PickPhase(2);
  ASSERT_EQ(ListTexts("ListBox2"), QStringList{"-EXPLO02"});
  Undo();
  EXPECT_EQ(Surface()->FindAs<ExplosionItem>("shExpl1_0")->Phase(), 0);
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"-EXPLO00"});
  EXPECT_EQ(phase->currentIndex(), 0);
  Redo();
  EXPECT_EQ(creation()->Model().Figures()[1].items[0].image_name, "-EXPLO02");
  Undo(2);  // the phase and the area itself
  EXPECT_EQ(Item("shExpl1_0"), nullptr);
  EXPECT_TRUE(ListTexts("ListBox2").isEmpty());
  Redo(2);
  auto* area = Surface()->FindAs<ExplosionItem>("shExpl1_0");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Rect(), QRect(10, 10, 70, 70));
  EXPECT_EQ(area->Phase(), 2);
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"-EXPLO02"});
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(CreationWindowTest, TheSurfaceShowsAnObjectReadBackFromItsBytes) {
  LoadSketch();
  AddFigure("Button1", QStringLiteral("HOUSE"));
  Drag({12, 12}, {154, 164});
  AddPicture(QStringLiteral("ROOF.BMP"));
  Drag({60, 60}, {170, 160});
  AddFigure("Button2", QStringLiteral("BOMB"));
  PickPhase(2);
  Press("Button4");
  Press("Button7");
  const QString written = Memo();
  const QByteArray bytes = creation()->Model().Serialise();
  while (Action("UndoAction")->isEnabled()) Undo();
  ASSERT_TRUE(ListTexts("ListBox1").isEmpty());

  ASSERT_TRUE(creation()->Model().Deserialise(bytes));
  EXPECT_EQ(ListTexts("ListBox1"), (QStringList{"HOUSE", "BOMBEXP1"}));
  EXPECT_EQ(At("shPoint0_0"), QPoint(150, 160));
  EXPECT_EQ(Item("imgPoly0_0")->Rect(), QRect(120, 110, 80, 60));
  EXPECT_EQ(Surface()->FindAs<ExplosionItem>("shExpl1_0")->Phase(), 2);
  EXPECT_FALSE(Action("UndoAction")->isEnabled());
  ChooseRow("ListBox1", 0);
  EXPECT_TRUE(Item("shPoint0_4")->isVisible());
  EXPECT_EQ(ListTexts("ListBox2"), QStringList{"ROOF"});
  Control<QPlainTextEdit>("Memo1")->clear();
  Press("Button7");
  EXPECT_EQ(Memo(), written);
}

TEST_F(CreationWindowTest, ZoomedSurfaceKeepsHandlesPicturesAndReadoutsInSurfaceCoordinates) {
  auto* label = Control<QLabel>("ZoomLabel");
  EXPECT_EQ(label->text(), "1:1");
  LoadSketch(QSize(1200, 900));
  Control<QCheckBox>("CheckBox1")->click();
  for (int i = 0; i < 4; ++i) Press("ZoomIn");  // around the middle of the view
  EXPECT_EQ(label->text(), "4:1");
  EXPECT_GT(Surface()->ScrollOffset().x(), 0);
  Surface()->horizontalScrollBar()->setValue(0);
  Surface()->verticalScrollBar()->setValue(0);

  // At 4:1 a handle dragged by 10 and 5 surface pixels moves by as much and reads back so.
  AddFigure("Button1", QStringLiteral("A"));
  EXPECT_EQ(At("shPoint0_0"), QPoint(8, 8));
  Drag({12, 12}, {22, 17});
  EXPECT_EQ(At("shPoint0_0"), QPoint(18, 13));
  EXPECT_EQ(creation()->Model().Figures()[0].point_x[0], 16 - 18);
  EXPECT_EQ(GridCell(0, 0), "-2");
  Mouse(QEvent::MouseMove, {110, 105});  // over the sketch, no button held
  EXPECT_EQ(creation()->windowTitle(), "Object creating - X: 110; Y: 105");
  // Scrolled by 800 view pixels, the visible corner is surface x 200: new handles start there.
  Surface()->horizontalScrollBar()->setValue(800);
  AddFigure("Button1", QStringLiteral("B"));
  EXPECT_EQ(At("shPoint1_0"), QPoint(208, 8));

  // 1:3 by the wheel: a picture dragged by 30 and 15 moves by as much.
  CtrlWheel(Surface()->viewport(), QPoint(30, 30), -7);
  EXPECT_EQ(label->text(), "1:3");
  Surface()->horizontalScrollBar()->setValue(0);
  AddPicture(QStringLiteral("ROOF.BMP"));
  Drag({30, 30}, {60, 45});
  EXPECT_EQ(At("imgPoly1_0"), QPoint(40, 25));
  Mouse(QEvent::MouseMove, {300, 210});
  EXPECT_EQ(creation()->windowTitle(), "Object creating - X: 300; Y: 210");
  // The outline overlay covers all that is visible, three times the viewport's pixels, and draws
  // B's outline where the view shows it: the side to corner 4, dragged clear of the other handles
  // to (540, 340), runs from (237, 37) to (545, 345).
  Drag({246, 46}, {546, 346});
  Control<QRadioButton>("RadioButton3")->click();
  Press("Button6");
  EXPECT_GE(Surface()->Overlay()->Size().width(), 3 * Surface()->viewport()->width());
  EXPECT_GE(Surface()->Overlay()->Size().height(), 3 * Surface()->viewport()->height());
  const QImage shown = Surface()->viewport()->grab().toImage();
  const QPoint middle = Surface()->mapFromScene(QPointF(391, 191));
  int red = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) red += shown.pixel(middle + QPoint(dx, dy)) == qRgb(255, 0, 0);
  }
  EXPECT_GT(red, 0);
  Press("ZoomActual");
  EXPECT_EQ(label->text(), "1:1");
}

}  // namespace
}  // namespace vesk::test
